/*
 * Checks which listeners an event calls when owners die, when the list changes in the middle of an
 * invocation, and when a listener is removed by owner and method. Owned listeners are components
 * that record the values they get; the test of changes during an invocation uses plain lambdas,
 * which need no Engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace engine;

namespace {

struct Listener : Behaviour {
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
};

TEST(Event, RaisingWithoutListenersDoesNothing) {
    Event<int> e;
    e.Invoke(1);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, SkipsAndDropsListenersWhoseOwnerWasDestroyed) {
    Engine engine;
    auto* a = GameObject::Create("a").AddComponent<Listener>();
    auto* b = GameObject::Create("b").AddComponent<Listener>();
    Event<int> e;
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    Ref<Listener> keep(a);
    Object::Destroy(b->gameObject());
    // Destruction happens at the end of the frame; without this step `b` would still be alive and
    // get the value.
    engine.Frame(0.016f);
    e.Invoke(7);
    EXPECT_EQ(keep->got, std::vector<int>{7});
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ChangesDuringAnInvocationTakeEffectOnTheNextOne) {
    Event<> e;
    std::vector<char> calls;
    ListenerHandle second;
    // This listener adds another `c` on each invocation. The second run calls only the one added
    // by the first, so `c` counts 1 although two were added by then.
    e.Add([&] {
        calls.push_back('a');
        e.Remove(second);
        e.Add([&] { calls.push_back('c'); });
    });
    second = e.Add([&] { calls.push_back('b'); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls.front(), 'a');
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 'b'), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 'c'), 1);
}

// Object is not the first base here, so the owner's address differs from its Object's.
struct Weighted {
    virtual ~Weighted() = default;
    int weight = 1;
};
struct MixedListener : Weighted, Behaviour {
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
};

template <class L>
void ExpectRemovedByOwnerAndMethod() {
    Engine engine;
    auto* a = GameObject::Create("a").AddComponent<L>();
    auto* b = GameObject::Create("b").AddComponent<L>();
    Event<int> e;
    e.Add(a, &L::OnValue);
    e.Add(b, &L::OnValue);
    // `b` has the same method registered, so the owner has to decide which entry goes.
    e.Remove(a, &L::OnValue);
    e.Invoke(1);
    EXPECT_TRUE(a->got.empty());
    EXPECT_EQ(b->got, std::vector<int>{1});
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, RemovesByOwnerAndMethodWhateverTheOwnersBaseOrder) {
    ExpectRemovedByOwnerAndMethod<Listener>();
    ExpectRemovedByOwnerAndMethod<MixedListener>();
}

}  // namespace
