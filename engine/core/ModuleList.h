#pragma once
// The engine's modules: one of each kind, made on first use, called phase by phase in
// ModuleOrder (ties keep creation order), destroyed in reverse order of creation.
#include <cstdint>
#include <exception>
#include <memory>
#include <typeindex>
#include <typeinfo>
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
    // The module a type_info stands for, by its address: nullptr when not learnt yet.
    EngineModule* Seen(const std::type_info* type) const;
    void Learn(const std::type_info* type, EngineModule* module) const;
    void InsertSeen(const std::type_info* type, EngineModule* module) const;

    std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> _modules;
    // Modules are looked up by type every frame from everywhere (the screen's size, cameras,
    // canvases), and a type_index hashes the type's whole name. One type may have a type_info
    // in each shared library; each address is learnt on its first lookup. Forgotten whenever
    // a module goes.
    struct SeenSlot {
        const std::type_info* type = nullptr;
        EngineModule* module = nullptr;
    };
    mutable std::vector<SeenSlot> _seen;  // open addressing, a power of two long
    mutable size_t _seenCount = 0;
    std::vector<std::type_index> _creation;
    std::vector<EngineModule*> _order;
    bool _orderDirty = true;
};

inline EngineModule* ModuleList::Seen(const std::type_info* type) const {
    if (_seen.empty()) return nullptr;
    for (size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (_seen.size() - 1);;
         i = (i + 1) & (_seen.size() - 1)) {
        if (_seen[i].type == type) return _seen[i].module;
        if (!_seen[i].type) return nullptr;
    }
}

template <class T>
T& ModuleList::Get() {
    if (EngineModule* seen = Seen(&typeid(T))) return static_cast<T&>(*seen);
    auto it = _modules.find(typeid(T));
    if (it != _modules.end()) {
        Learn(&typeid(T), it->second.get());
        return static_cast<T&>(*it->second);
    }
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    _modules.emplace(typeid(T), std::move(owned));
    _creation.emplace_back(typeid(T));
    _orderDirty = true;
    Learn(&typeid(T), &ref);
    return ref;
}

template <class T>
T* ModuleList::Find() const {
    if (EngineModule* seen = Seen(&typeid(T))) return static_cast<T*>(seen);
    auto it = _modules.find(typeid(T));
    if (it == _modules.end()) return nullptr;
    Learn(&typeid(T), it->second.get());
    return static_cast<T*>(it->second.get());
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
