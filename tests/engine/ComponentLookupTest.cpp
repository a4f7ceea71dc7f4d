// Lookups by type give what dynamic_cast gives, also once the class's answer is remembered: the
// same object for a base at a non-zero offset (a second base class), none for unrelated types,
// and the first match in component order.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct Unrelated {
    virtual ~Unrelated() = default;
};
struct Plain : Behaviour {};
// Tagged sits after Behaviour in the object: the pointer must be moved to it.
struct TaggedBehaviour : Behaviour, Tagged {};
struct MoreTagged : TaggedBehaviour {
    double extra = 0;
};

TEST(ComponentLookup, AgreesWithDynamicCastEveryTime) {
    Engine engine;
    auto& a = GameObject::Create("A");
    auto* plain = a.AddComponent<Plain>();
    auto* tagged = a.AddComponent<TaggedBehaviour>();
    auto& b = GameObject::Create("B");
    auto* more = b.AddComponent<MoreTagged>();
    auto* secondMore = b.AddComponent<MoreTagged>();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.GetComponent<Tagged>(), dynamic_cast<Tagged*>(tagged));
        EXPECT_NE(static_cast<void*>(a.GetComponent<Tagged>()), static_cast<void*>(tagged));
        EXPECT_EQ(a.GetComponent<Tagged>()->tag, 7);
        EXPECT_EQ(a.GetComponent<Behaviour>(), plain);
        EXPECT_EQ(a.GetComponent<TaggedBehaviour>(), tagged);
        EXPECT_EQ(a.GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(a.GetComponent<MoreTagged>(), nullptr);
        EXPECT_EQ(b.GetComponent<Tagged>(), dynamic_cast<Tagged*>(more));
        EXPECT_EQ(b.GetComponent<TaggedBehaviour>(), more);
        const std::vector<Tagged*> all = b.GetComponents<Tagged>();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1], dynamic_cast<Tagged*>(secondMore));
        EXPECT_EQ(b.GetComponent<Plain>(), nullptr);
    }
}

// A virtual base breaks the rule the remembered answers rest on: a programmer error. In a
// release build the lookup still answers right, by the slow cast, every time.
struct VirtuallyTagged : Behaviour, virtual Tagged {};

TEST(ComponentLookup, ClassWithAVirtualBaseIsAnErrorAnsweredTheSlowWay) {
    Engine engine;
    auto& a = GameObject::Create("A");
    [[maybe_unused]] auto* tagged = a.AddComponent<VirtuallyTagged>();
#if DF_ASSERT_ABORTS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(a.GetComponent<Tagged>(), "component class with a virtual base: .*VirtuallyTagged");
#else
    LogCapture log;
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(a.GetComponent<Tagged>(), dynamic_cast<Tagged*>(tagged));
    EXPECT_EQ(log.Count("component class with a virtual base"), 1u);
#endif
}

}  // namespace
