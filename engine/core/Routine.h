#pragma once
// Timed routines on C++20 coroutines. A routine waits with
//   co_await Seconds(0.5f);      // game time (follows the time scale)
//   co_await RealSeconds(0.5f);  // real time
//   co_await NextFrame();
//   co_await WaitUntil([&] { return done; });
// A wait never completes in the frame it began, so a delay of 0 resumes in a later frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitClock : uint8_t { Frame, GameTime, RealTime, Predicate };

class Routine {
public:
    struct promise_type {
        WaitClock clock = WaitClock::Frame;
        double start = 0;
        double duration = 0;
        uint64_t startFrame = 0;
        std::function<bool()> predicate;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        // Records a wait that begins now.
        void BeginWait(WaitClock c, double seconds);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = o._handle;
            o._handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    // Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    Handle _handle;
};

namespace detail {
struct WaitAwaiter {
    WaitClock clock;
    double seconds;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().predicate = std::move(predicate);
        h.promise().BeginWait(clock, seconds);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Seconds(float s) { return {WaitClock::GameTime, s, {}}; }
inline detail::WaitAwaiter RealSeconds(float s) { return {WaitClock::RealTime, s, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitClock::Frame, 0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) {
    return {WaitClock::Predicate, 0, std::move(p)};
}

}  // namespace engine
