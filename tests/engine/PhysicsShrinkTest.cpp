#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physics_test;

namespace {

// A weapon hidden by shrinking its transform to nothing, then shown again: the shrink is no data
// fault, so it logs nothing, and the blade cuts again once it has grown back. A small shot held
// under the weapon vanishes long before the blade does.
TEST(PhysicsShrink, ACollapsedScaleEmptiesAGoodColliderQuietlyUntilItGrowsAgain) {
    Engine engine;
    auto& target = Zone("Target", {0, 0}, {1, 1});
    target.GetComponent<BoxCollider2D>()->SetIsTrigger(false);
    auto& holder = GameObject::Create("Holder");
    holder.AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto& blade = GameObject::Create("Blade", &holder.transform());
    auto* box = blade.AddComponent<BoxCollider2D>();
    box->SetSize({0.45f, 0.8f});
    box->SetIsTrigger(true);
    auto& shot = GameObject::Create("Shot", &blade.transform());
    auto* ball = shot.AddComponent<CircleCollider2D>();
    ball->SetRadius(0.1f);
    ball->SetIsTrigger(true);
    auto* log = target.AddComponent<ContactLog>();
    holder.transform().SetPosition({5, 0, 0});
    engine.Frame(STEP);
    ASSERT_TRUE(box->hasShape());
    ASSERT_TRUE(ball->hasShape());

    LogCapture capture;
    for (float s : {0.5f, 0.3f, 0.05f, -0.04f, 0.0f}) {  // an overshooting ease passes below zero
        blade.transform().SetLocalScale({s, s, s});
        engine.Frame(STEP);
    }
    EXPECT_FALSE(box->hasShape());
    EXPECT_FALSE(ball->hasShape());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);

    holder.transform().SetPosition({0, 0, 0});
    engine.Frame(STEP);
    EXPECT_TRUE(log->entries.empty()) << "nothing left to touch with";

    blade.transform().SetLocalScale({1, 1, 1});
    engine.Frame(STEP);
    EXPECT_TRUE(box->hasShape());
    EXPECT_TRUE(ball->hasShape());
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.front().what, "trigger-enter");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

}  // namespace
