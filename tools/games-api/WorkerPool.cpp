/*
 * Runs queued jobs on detached threads that share one queue under a mutex. enqueue starts another
 * thread when fewer workers are idle than jobs are waiting, and each thread loops in Work until it
 * is surplus or the pool shuts down. Since nothing joins the threads, shutdown waits for their
 * count to reach zero before the members they use can go.
 */
#include "WorkerPool.h"

#include <chrono>
#include <thread>

namespace gamesapi {

WorkerPool::WorkerPool(size_t kept, size_t most) : _kept(kept), _most(most < kept ? kept : most) {
    std::lock_guard lock(_mutex);
    for (; _threads < _kept; ++_threads) std::thread([this] { Work(); }).detach();
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> fn) {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(fn));
    // Every worker busy: one more, so a waiting connection never queues behind slow ones.
    if (_idle < _jobs.size() && _threads < _most) {
        ++_threads;
        std::thread([this] { Work(); }).detach();
    }
    _ready.notify_one();
}

void WorkerPool::shutdown() {
    std::unique_lock lock(_mutex);
    _shutdown = true;
    _ready.notify_all();
    _ended.wait(lock, [this] { return _threads == 0; });
}

void WorkerPool::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        ++_idle;
        const bool woke = _ready.wait_for(lock, std::chrono::seconds(IDLE_SECONDS),
                                          [this] { return _shutdown || !_jobs.empty(); });
        --_idle;
        // A worker leaves only with the queue empty, so jobs queued before shutdown still run.
        // Without a shutdown it must also have timed out and be above the kept number.
        if (_jobs.empty() && (_shutdown || (!woke && _threads > _kept))) break;
        if (_jobs.empty()) continue;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        // Unlocked while the job runs, so other workers can take jobs and enqueue does not block.
        lock.unlock();
        job();
        lock.lock();
    }
    --_threads;
    _ended.notify_all();
}

}  // namespace gamesapi
