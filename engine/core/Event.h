#pragma once
// Event<Args...>: an ordered list of listeners. Invoke walks a snapshot, and Add/Remove replace
// the list, so a listener may subscribe or unsubscribe during an invocation without affecting
// it. A listener bound to an owner object is skipped, and dropped, once the owner is destroyed.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct ListenerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event;

// The listeners of all events, counted for the whole process: events are members of modules,
// services and plain objects alike, made and dropped outside any one engine. Main thread only.
class EventListeners {
public:
    // Listeners added and not yet removed or dropped, over all events (the soak report watches
    // it for leaks).
    static int64_t Live() { return s_live; }

private:
    template <class... Args>
    friend class Event;
    // Unique over all events, so a handle given to the wrong event removes nothing.
    static ListenerHandle NextHandle() { return ListenerHandle{++s_lastHandle}; }

    static inline uint64_t s_lastHandle = 0;
    static inline int64_t s_live = 0;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (_list) EventListeners::s_live -= static_cast<int64_t>(_list->size());
    }

    ListenerHandle Add(Callback fn) { return Insert(std::move(fn), nullptr, {}); }
    // Bound to `owner`: skipped and dropped once the owner is destroyed.
    ListenerHandle Add(const Object* owner, Callback fn) { return Insert(std::move(fn), owner, {}); }
    template <class T>
    ListenerHandle Add(T* owner, void (T::*method)(Args...)) {
        return Insert([owner, method](Args... a) { (owner->*method)(a...); }, owner, KeyOf(method));
    }

    void Remove(ListenerHandle h) {
        Replace([&](const Listener& l) { return l.id == h.id; });
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        // As Add stored it: Object need not be T's first base, so the addresses may differ.
        const Object* object = owner;
        const MethodKey key = KeyOf(method);
        Replace([&](const Listener& l) { return l.ownerPtr == object && l.method == key; });
    }
    void RemoveAll(const Object* owner) {
        Replace([&](const Listener& l) { return l.ownerPtr == owner; });
    }
    void Clear() {
        Replace([](const Listener&) { return true; });
    }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) return;
        bool stale = false;
        for (const Listener& l : *snapshot) {
            if (l.owner && !l.owner->alive) {
                stale = true;
                continue;
            }
            l.fn(args...);
        }
        if (stale)
            const_cast<Event*>(this)->Replace([](const Listener& l) { return l.owner && !l.owner->alive; });
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        uint64_t id;
        Callback fn;
        std::shared_ptr<LifeToken> owner;
        const Object* ownerPtr;
        MethodKey method;
    };
    using List = std::vector<Listener>;

    template <class M>
    static MethodKey KeyOf(M method) {
        MethodKey key{};
        static_assert(sizeof(M) <= sizeof(MethodKey));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    ListenerHandle Insert(Callback fn, const Object* owner, MethodKey key) {
        auto next = std::make_shared<List>();
        if (_list) *next = *_list;
        const ListenerHandle handle = EventListeners::NextHandle();
        next->push_back(Listener{handle.id, std::move(fn), owner ? owner->lifeToken() : nullptr, owner, key});
        _list = std::move(next);
        ++EventListeners::s_live;
        return handle;
    }

    template <class Pred>
    void Replace(Pred remove) {
        if (!_list) return;
        auto next = std::make_shared<List>();
        next->reserve(_list->size());
        for (const Listener& l : *_list)
            if (!remove(l)) next->push_back(l);
        EventListeners::s_live -= static_cast<int64_t>(_list->size() - next->size());
        _list = std::move(next);
    }

    std::shared_ptr<const List> _list;
};

}  // namespace engine
