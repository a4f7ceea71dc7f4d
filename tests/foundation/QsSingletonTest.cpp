/*
 * Creates components derived from QsSingleton and checks which of them Instance returns. The first
 * one to wake holds the place, a later one has its whole object destroyed at the end of the frame,
 * and the place is free again once the holder or its engine is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "foundation/QsSingleton.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

struct Coordinator : QsSingleton<Coordinator> {
    bool setUp = false;

protected:
    void Awake() override {
        // The base call comes first because it settles who the instance is; a duplicate then
        // leaves before its own set-up.
        QsSingleton::Awake();
        if (Instance() != this) return;
        setUp = true;
    }
};

TEST(QsSingleton, SecondInstanceDestroysItsObjectAndLeavesTheFirstInPlace) {
    Engine engine;
    EXPECT_FALSE(Coordinator::Instance());
    auto* first = GameObject::Create("FightManager").AddComponent<Coordinator>();
    EXPECT_TRUE(Coordinator::Instance() == first);
    EXPECT_TRUE(first->setUp);

    auto& duplicateObject = GameObject::Create("FightManager (2)");
    auto& child = GameObject::Create("Camera", &duplicateObject.transform());
    auto* duplicate = duplicateObject.AddComponent<Coordinator>();
    EXPECT_FALSE(duplicate->setUp);
    // Refs test false once their object is destroyed, whereas the plain references must not be
    // used after the frame.
    Ref<GameObject> duplicateRef(duplicateObject), childRef(child);
    engine.Frame(DT);
    EXPECT_FALSE(duplicateRef);
    EXPECT_FALSE(childRef) << "the whole object goes";
    EXPECT_TRUE(Coordinator::Instance() == first);

    Object::Destroy(first->gameObject());
    engine.Frame(DT);
    EXPECT_FALSE(Coordinator::Instance());
    auto* next = GameObject::Create("FightManager").AddComponent<Coordinator>();
    EXPECT_TRUE(Coordinator::Instance() == next);
}

TEST(QsSingleton, InstanceOfAPreviousEngineCountsAsNone) {
    {
        Engine engine;
        GameObject::Create("FightManager").AddComponent<Coordinator>();
    }
    Engine engine;
    auto* fresh = GameObject::Create("FightManager").AddComponent<Coordinator>();
    EXPECT_TRUE(Coordinator::Instance() == fresh);
    EXPECT_TRUE(fresh->setUp);
}

}  // namespace
