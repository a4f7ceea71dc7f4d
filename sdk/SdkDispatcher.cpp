#include "sdk/SdkDispatcher.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sdk {

SdkDispatcher& SdkDispatcher::Current() { return engine::Engine::Current().Module<SdkDispatcher>(); }

void SdkDispatcher::Post(const SdkLife& life, std::function<void()> fn) {
    PostAfter(life, 0.0, std::move(fn));
}

uint64_t SdkDispatcher::PostAfter(const SdkLife& life, double realSeconds, std::function<void()> fn) {
    const engine::Engine& e = engine::Engine::Current();
    const uint64_t id = _nextId++;
    _pending.push_back(Pending{id, life, e.realtimeSinceStartup() + std::max(0.0, realSeconds),
                               e.frameCount() + 1, std::move(fn)});
    return id;
}

void SdkDispatcher::Cancel(uint64_t handle) {
    std::erase_if(_pending, [&](const Pending& p) { return p.id == handle; });
}

void SdkDispatcher::OnPlatformEvents() {
    if (_pending.empty()) return;
    const engine::Engine& e = engine::Engine::Current();
    const double now = e.realtimeSinceStartup() + 1e-9;
    const uint64_t frame = e.frameCount();
    // Take out what is due first: callbacks posted while these run wait for a later frame.
    std::vector<Pending> due;
    std::erase_if(_pending, [&](Pending& p) {
        if (p.life.expired()) return true;
        if (p.due > now || p.frame > frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Timed callbacks that fall due in the same frame run in the order of their due times.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : due) {
        if (p.life.expired()) continue;  // an earlier callback destroyed its SDK
        try {
            p.fn();
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("SDK callback: ") + ex.what());
        }
    }
}

}  // namespace sdk
