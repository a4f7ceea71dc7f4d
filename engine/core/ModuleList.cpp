/*
 * Orders the modules for the phase calls and destroys them, with creation order as the basis of
 * both.
 */
#include "engine/core/ModuleList.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void ModuleList::Sort() {
    _order.clear();
    for (const auto& t : _creation) _order.push_back(_modules.at(t).get());
    // Modules made with orders 0, -1, 0 run as second, first, third.
    std::stable_sort(_order.begin(), _order.end(), [](const EngineModule* a, const EngineModule* b) {
        return a->ModuleOrder() < b->ModuleOrder();
    });
    _orderDirty = false;
}

size_t ModuleList::ResumeAfter(const EngineModule* current) {
    Sort();
    // Call's loop increment then steps past `current`, so it does not run twice.
    return static_cast<size_t>(std::find(_order.begin(), _order.end(), current) - _order.begin());
}

void ModuleList::Report(const std::exception& e) { Log::Error(std::string("engine module: ") + e.what()); }

void ModuleList::Clear() {
    for (auto it = _creation.rbegin(); it != _creation.rend(); ++it) _modules.erase(*it);
    _creation.clear();
    _order.clear();
    _orderDirty = true;
}

}  // namespace engine
