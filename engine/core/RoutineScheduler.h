#pragma once
// The timed routines of every behaviour, owned by the engine. A routine runs at once up to its
// first wait and is then resumed once a frame when its wait is over; it ends when its body
// returns, when stopped by its handle, or with its owner.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler() { Clear(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the coroutine frame and runs it up to its first wait. An empty handle when it has
    // already finished.
    RoutineHandle Start(const Behaviour& owner, Routine::Handle routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Behaviour& owner);
    // Running routines, of `owner` or of all.
    size_t Count(const Behaviour* owner = nullptr) const;

    // Resumes the routines whose wait is over at frame `frame` (a wait never ends in the frame
    // it began), on the game clock `time` or the real clock `realtime`.
    void ResumeDue(uint64_t frame, double time, double realtime);

    // Drops every routine without resuming it.
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        const Behaviour* owner;
        bool stopped;
    };

    // Resumes one step; marks the entry stopped when the body has returned.
    static void Resume(Entry& e);
    // Whether routine `i`'s wait is over; a condition that throws stops it.
    bool Due(size_t i, uint64_t frame, double time, double realtime);
    void DropStopped();

    std::vector<Entry> _routines;
    uint64_t _nextId = 1;
    uint64_t _running = 0;   // id of the routine whose step runs now, 0 between steps
    bool _resuming = false;  // inside ResumeDue
};

}  // namespace engine
