/*
 * Hands the engine its queued destructions by swapping or filtering lists, so that whatever is
 * asked for later goes to a list the caller is not walking.
 */
#include "engine/core/DestructionQueue.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void DestructionQueue::TakeComponents(std::vector<Ref<Component>>& out) {
    out.clear();
    out.swap(_components);
}

void DestructionQueue::TakeObjects(std::vector<Ref<GameObject>>& out) {
    out.clear();
    out.swap(_objects);
}

void DestructionQueue::TakeDue(double now, std::vector<Due>& out) {
    out.clear();
    if (_delayed.empty()) return;
    std::erase_if(_delayed, [&](const Delayed& d) {
        if (!d.target) return true;
        // The slack absorbs rounding in summed frame times: due 0.3 passes at 0.2999999999.
        if (d.due > now + 1e-9) return false;
        out.push_back({d.target, d.isObject});
        return true;
    });
}

void DestructionQueue::Clear() {
    _objects.clear();
    _components.clear();
    _delayed.clear();
}

}  // namespace engine
