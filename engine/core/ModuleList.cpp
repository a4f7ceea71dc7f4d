/*
 * Keeps the modules' call order, their lookup table by type address, and their teardown. Sort
 * rebuilds the order from the creation list, and ResumeAfter lets Call carry on when a hook has
 * added modules. Learn fills the table that Seen probes.
 */
#include "engine/core/ModuleList.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void ModuleList::Sort() {
    _order.clear();
    for (const auto& t : _creation) _order.push_back(_modules.at(t).get());
    std::stable_sort(_order.begin(), _order.end(), [](const EngineModule* a, const EngineModule* b) {
        return a->ModuleOrder() < b->ModuleOrder();
    });
    _orderDirty = false;
}

// Call's loop then steps one past this index: if a hook of the module at 1 adds one sorting before
// it, the caller moves to 2 and the loop goes on at 3.
size_t ModuleList::ResumeAfter(const EngineModule* current) {
    Sort();
    return static_cast<size_t>(std::find(_order.begin(), _order.end(), current) - _order.begin());
}

void ModuleList::Report(const std::exception& e) { Log::Error(std::string("engine module: ") + e.what()); }

void ModuleList::Learn(const std::type_info* type, EngineModule* module) const {
    // At most half full, so a probe always meets an empty slot and ends. With 64 slots the 33rd
    // entry doubles the table, as 33 * 2 > 64.
    if ((_seenCount + 1) * 2 > _seen.size()) {
        std::vector<SeenSlot> old(_seen.empty() ? 64 : _seen.size() * 2);
        old.swap(_seen);
        _seenCount = 0;
        for (const SeenSlot& s : old)
            if (s.type) InsertSeen(s.type, s.module);
    }
    InsertSeen(type, module);
}

void ModuleList::InsertSeen(const std::type_info* type, EngineModule* module) const {
    size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (_seen.size() - 1);
    while (_seen[i].type) i = (i + 1) & (_seen.size() - 1);
    _seen[i] = {type, module};
    ++_seenCount;
}

void ModuleList::Clear() {
    for (auto it = _creation.rbegin(); it != _creation.rend(); ++it) {
        // A module going may look others up; none may find it through an old entry.
        _seen.assign(_seen.size(), SeenSlot{});
        _seenCount = 0;
        _modules.erase(*it);
    }
    _seen.clear();
    _seenCount = 0;
    _creation.clear();
    _order.clear();
    _orderDirty = true;
}

}  // namespace engine
