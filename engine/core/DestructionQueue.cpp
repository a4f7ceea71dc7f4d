/*
 * Hands the engine its queued destructions by swapping whole lists out, so whatever a teardown
 * callback adds lands in an emptied list for the next round.
 */
#include "engine/core/DestructionQueue.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

std::vector<Ref<Component>> DestructionQueue::TakeComponents() {
    std::vector<Ref<Component>> out;
    out.swap(_components);
    return out;
}

std::vector<Ref<GameObject>> DestructionQueue::TakeObjects() {
    std::vector<Ref<GameObject>> out;
    out.swap(_objects);
    return out;
}

std::vector<DestructionQueue::Due> DestructionQueue::TakeDue(double now) {
    std::vector<Due> due;
    if (_delayed.empty()) return due;
    std::erase_if(_delayed, [&](const Delayed& d) {
        if (!d.target) return true;
        // The slack keeps rounding in the summed game time from holding a destruction back one
        // more frame.
        if (d.due > now + 1e-9) return false;
        due.push_back({d.target, d.isObject});
        return true;
    });
    return due;
}

void DestructionQueue::Clear() {
    _objects.clear();
    _components.clear();
    _delayed.clear();
}

}  // namespace engine
