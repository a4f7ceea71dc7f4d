#pragma once
// The server's connection workers: a few threads kept, more started while every one is busy,
// up to a bound. A connection holds its worker while it is read, so clients that trickle their
// requests would otherwise hold a fixed pool and leave a real request waiting; here they only
// cost threads, which end again once idle for a while.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include <httplib.h>

namespace gamesapi {

class WorkerPool : public httplib::TaskQueue {
public:
    WorkerPool(size_t kept, size_t most);
    ~WorkerPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // An extra worker idle this long ends.
    static constexpr int IDLE_SECONDS = 30;

private:
    void Work();

    const size_t _kept;
    const size_t _most;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::condition_variable _ended;
    std::deque<std::function<void()>> _jobs;
    size_t _threads = 0;
    size_t _idle = 0;
    bool _shutdown = false;
};

}  // namespace gamesapi
