/*
 * Steps coroutines from a single list. Start appends an entry and runs it to its first wait;
 * ResumeDue then tests the waits and resumes the routines that are due. Stopping only sets a flag,
 * and DropStopped destroys the flagged frames once no step is running, because a step may stop its
 * own routine or start others while the list is being walked.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {

RoutineHandle RoutineScheduler::Start(const Behaviour& owner, Routine::Handle routine) {
    const uint64_t id = _nextId++;
    _routines.push_back({id, routine, &owner, false});
    // A copy: the first step may start others and move the list.
    Entry copy = _routines.back();
    // A step may itself call Start, so the outer id is put back afterwards; a nonzero `previous`
    // tells the inner call not to erase entries.
    const uint64_t previous = _running;
    _running = id;
    Resume(copy);
    _running = previous;
    for (auto& e : _routines)
        if (e.id == id && copy.stopped) e.stopped = true;
    // Inside another routine's step or a frame's resumptions, the caller drops them afterwards.
    if (!_resuming && previous == 0) DropStopped();
    return copy.stopped ? RoutineHandle{} : RoutineHandle{id};
}

// The promise stores an escaping exception and the coroutine still reaches its final suspend, so
// done() covers both endings. The frame stays allocated there, which lets the exception be read
// and leaves its destruction to DropStopped.
void RoutineScheduler::Resume(Entry& e) {
    e.handle.resume();
    if (!e.handle.done()) return;
    if (auto ex = e.handle.promise().exception) {
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& err) {
            Log::Error(std::string("routine: ") + err.what());
        } catch (...) {
            Log::Error("routine: unknown exception");
        }
    }
    e.stopped = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : _routines)
        if (e.id == handle.id) {
            e.stopped = true;
            // The entry can stay listed for a while, so the pointer is cleared to keep it from
            // matching a later behaviour at the same address.
            e.owner = nullptr;
        }
}

void RoutineScheduler::StopOwnedBy(const Behaviour& owner) {
    for (auto& e : _routines)
        if (e.owner == &owner) {
            e.stopped = true;
            e.owner = nullptr;
        }
}

size_t RoutineScheduler::Count(const Behaviour* owner) const {
    size_t n = 0;
    for (const auto& e : _routines)
        if (!e.stopped && (!owner || e.owner == owner)) ++n;
    return n;
}

bool RoutineScheduler::Due(size_t i, uint64_t frame, double time, double realtime) {
    // By index: a condition may start routines and move the list.
    auto& p = _routines[i].handle.promise();
    if (frame <= p.startFrame) return false;
    switch (p.clock) {
        case WaitClock::Frame:
            return true;
        case WaitClock::GameTime:
            // The slack absorbs rounding: 0.1f widens to about 0.1000000015, so without it a clock
            // that advanced by exactly 0.1 would miss its frame.
            return time - p.start >= p.duration - 1e-6;
        case WaitClock::RealTime:
            return realtime - p.start >= p.duration - 1e-6;
        case WaitClock::Predicate:
            try {
                return !p.predicate || p.predicate();
            } catch (const std::exception& err) {
                Log::Error(std::string("routine condition: ") + err.what());
                _routines[i].stopped = true;
                return false;
            }
    }
    return false;
}

void RoutineScheduler::ResumeDue(uint64_t frame, double time, double realtime) {
    if (_routines.empty()) return;
    _resuming = true;
    // Routines started by these steps wait for the next frame.
    const size_t n = _routines.size();
    // Start erases nothing while `_resuming` is set and only appends, so the first n indices keep
    // their meaning.
    for (size_t i = 0; i < n; ++i) {
        if (_routines[i].stopped || !Due(i, frame, time, realtime)) continue;
        Entry copy = _routines[i];
        _running = copy.id;
        Resume(copy);
        _running = 0;
        // Only completion is carried over from the copy; a Stop made during the step has marked
        // the list's own entry and must not be overwritten.
        if (copy.stopped) _routines[i].stopped = true;
    }
    _resuming = false;
    DropStopped();
}

void RoutineScheduler::DropStopped() {
    std::erase_if(_routines, [](Entry& e) {
        if (!e.stopped) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

void RoutineScheduler::Clear() {
    for (auto& e : _routines)
        if (e.handle) e.handle.destroy();
    _routines.clear();
}

}  // namespace engine
