#pragma once
// The engine's modules: one of each kind, made on first use, called phase by phase in
// ModuleOrder (ties keep creation order), destroyed in reverse order of creation.
#include <exception>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class ModuleList {
public:
    ModuleList() = default;
    ~ModuleList() { Clear(); }
    ModuleList(const ModuleList&) = delete;
    ModuleList& operator=(const ModuleList&) = delete;

    template <class T>
    T& Get();
    template <class T>
    T* Find() const;

    // Calls `hook` on every module in order. A module made by a hook joins from the next call
    // when it sorts before the caller, else in this one; none runs twice. A hook that throws is
    // logged and the others still run.
    template <class... A>
    void Call(void (EngineModule::*hook)(A...), A... args);

    // Destroys the modules, the last made first; the others stay findable meanwhile.
    void Clear();

private:
    void Sort();
    // Index of `current` in the order after a re-sort.
    size_t ResumeAfter(const EngineModule* current);
    static void Report(const std::exception& e);

    std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> _modules;
    std::vector<std::type_index> _creation;
    std::vector<EngineModule*> _order;
    bool _orderDirty = true;
};

template <class T>
T& ModuleList::Get() {
    auto it = _modules.find(typeid(T));
    if (it != _modules.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    _modules.emplace(typeid(T), std::move(owned));
    _creation.emplace_back(typeid(T));
    _orderDirty = true;
    return ref;
}

template <class T>
T* ModuleList::Find() const {
    auto it = _modules.find(typeid(T));
    return it == _modules.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class... A>
void ModuleList::Call(void (EngineModule::*hook)(A...), A... args) {
    if (_orderDirty) Sort();
    for (size_t i = 0; i < _order.size(); ++i) {
        EngineModule* current = _order[i];
        try {
            (current->*hook)(args...);
        } catch (const std::exception& e) {
            Report(e);
        }
        if (_orderDirty) i = ResumeAfter(current);
    }
}

}  // namespace engine
