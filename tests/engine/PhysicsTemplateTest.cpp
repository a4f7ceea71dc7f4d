/*
 * Loads one prefab from the fixtures and follows its stored values into live components and from
 * there into the simulation. Layers, constraints, shapes and joint settings are read right after
 * instantiation, before a frame has run. Then the scene runs, to show that the motor, the limit
 * and the frozen axis also act on the bodies.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsTemplateTest, TemplateFieldsReachTheSimulation) {
    Engine engine;
    LogCapture log;
    // Set before the load, since "Gate" is looked up under this root.
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/physics");
    GameObject* gate = Instantiate(Resources::Load<Prefab>("Gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    GameObject& held = gate->transform().Find("Held")->gameObject();
    EXPECT_EQ(held.layer, LayerMask::NameToLayer("Ghost"));
    auto* rb = held.GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezePositionY);
    auto* circle = held.GetComponent<CircleCollider2D>();
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_NEAR(circle->bounds().extents.x, 0.75f, 1e-5f);
    // The circle's centre is 0.25 above the height of 3 that the object itself is expected to keep
    // below.
    EXPECT_NEAR(circle->bounds().center.y, 3.25f, 1e-5f);
    EXPECT_TRUE(gate->transform().Find("Wedge")->gameObject().GetComponent<PolygonCollider2D>()->OverlapPoint(
        {10.5f, 0.2f}));
    EXPECT_NEAR(
        gate->transform().Find("Belt")->gameObject().GetComponent<EdgeCollider2D>()->bounds().size().x, 6.0f,
        1e-5f);
    EXPECT_EQ(gate->transform().Find("Belt")->gameObject().GetComponent<ConveyorSurface2D>()->speed, 2.0f);

    auto* hinge = gate->transform().Find("Leaf")->gameObject().GetComponent<HingeJoint2D>();
    EXPECT_EQ(hinge->motor().motorSpeed, 180.0f);
    EXPECT_EQ(hinge->limits().max, 90.0f);
    // A link between two objects of the prefab must lead to the Frame of this very instance.
    EXPECT_EQ(hinge->connectedBody().Get(),
              gate->transform().Find("Frame")->gameObject().GetComponent<Rigidbody2D>());
    // At 180 degrees per second the leaf needs about 0.5 s for 90 degrees, so the rest of the run
    // tests that it stays at its limit.
    engine.RunFor(1.5f, STEP);
    EXPECT_NEAR(hinge->jointAngle(), 90.0f, 1.0f);
    EXPECT_NEAR(held.transform().position().y, 3.0f, 1e-4f) << "held on its height";
}

}  // namespace
