#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Log.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/HingeJoint2D.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsJointTest : public ::testing::Test {
protected:
    Engine engine;

    // A door 2 m wide and 0.2 m thick, hinged to the world at its left end (the origin).
    HingeJoint2D& Door() {
        auto& door = GameObject::Create("Door");
        door.transform().SetPosition({1, 0, 0});
        door.AddComponent<Rigidbody2D>()->SetMass(5);
        door.AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
        auto* hinge = door.AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-1, 0});
        return *hinge;
    }
};

TEST_F(PhysicsJointTest, DoorSwingsOpenUnderItsMotorAndStopsAtItsLimit) {
    HingeJoint2D& hinge = Door();
    hinge.SetUseLimits(true);
    hinge.SetLimits({0, 90});
    engine.Frames(10, STEP);
    EXPECT_NEAR(hinge.jointAngle(), 0.0f, 0.5f) << "the limit holds the closed door against gravity";

    JointMotor2D motor = hinge.motor();
    motor.motorSpeed = 180;
    motor.maxMotorTorque = 1000;
    hinge.SetMotor(motor);
    hinge.SetUseMotor(true);
    engine.Frames(10, STEP);  // 0.2 s at 180 deg/s
    EXPECT_NEAR(hinge.jointAngle(), 36.0f, 4.0f);
    EXPECT_NEAR(hinge.jointSpeed(), 180.0f, 5.0f);
    engine.RunFor(1.0f, STEP);
    EXPECT_NEAR(hinge.jointAngle(), 90.0f, 1.0f);
    EXPECT_NEAR(hinge.jointSpeed(), 0.0f, 1.0f);
    // The far end points up, still 1 m from the hinge.
    const Vector3 centre = hinge.transform().position();
    EXPECT_NEAR(centre.x, 0.0f, 0.05f);
    EXPECT_NEAR(centre.y, 1.0f, 0.05f);
    EXPECT_EQ(hinge.motor().motorSpeed, 180.0f);

    // Closing: a new motor value, written whole, turns it back to the other limit.
    motor.motorSpeed = -180;
    hinge.SetMotor(motor);
    engine.RunFor(1.0f, STEP);
    EXPECT_NEAR(hinge.jointAngle(), 0.0f, 1.0f);
}

TEST_F(PhysicsJointTest, HingeToAConnectedBodyFollowsIt) {
    auto& frame = GameObject::Create("Frame");
    auto* frameBody = frame.AddComponent<Rigidbody2D>();
    frameBody->SetIsKinematic(true);
    frame.AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    HingeJoint2D& hinge = Door();
    hinge.SetConnectedBody(frameBody);
    engine.Frames(5, STEP);
    frameBody->SetVelocity({0, 1});
    engine.RunFor(1.0f, STEP);
    // The hinge end rides up with the frame; the free end hangs below it.
    EXPECT_NEAR(frame.transform().position().y, 1.0f, 0.03f);
    const Vector3 c = hinge.transform().position();
    EXPECT_NEAR(glm::length(Vector2(c.x, c.y - frame.transform().position().y)), 1.0f, 0.05f);
}

TEST_F(PhysicsJointTest, JointWithoutABodyLogsAnError) {
    LogCapture log;
    auto& go = GameObject::Create("Loose");
    go.AddComponent<HingeJoint2D>();
    engine.Frames(3, STEP);
    EXPECT_EQ(log.Count("HingeJoint2D needs a Rigidbody2D"), 1u);
    EXPECT_EQ(log.Count("Loose"), 1u);
}

TEST_F(PhysicsJointTest, BadLimitsAreSwappedWithAnError) {
    LogCapture log;
    HingeJoint2D& hinge = Door();
    hinge.SetLimits({90, 0});
    EXPECT_EQ(log.Count("min is above max"), 1u);
    EXPECT_EQ(hinge.limits().min, 0.0f);
    EXPECT_EQ(hinge.limits().max, 90.0f);
    hinge.SetUseLimits(true);
    engine.Frames(5, STEP);  // Box2D would abort on inverted limits
}

TEST_F(PhysicsJointTest, ConveyorCarriesARestingBallOffItsEnd) {
    auto& belt = Floor({0, 0}, {6, 0.5f});  // top at 0.25, right end at x = 3
    auto* conveyor = belt.AddComponent<ConveyorSurface2D>();
    conveyor->speed = 2;
    auto& ball = Ball("Ball", {-2, 0.75f});
    // A sliding box takes the belt's speed; a ball also spins, so its centre moves slower.
    auto& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({-2, 1.5f, 0});
    crate.AddComponent<Rigidbody2D>();
    crate.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    engine.RunFor(2.0f, STEP);
    EXPECT_NEAR(crate.GetComponent<Rigidbody2D>()->velocity().x, 2.0f, 0.1f);
    EXPECT_GT(ball.GetComponent<Rigidbody2D>()->velocity().x, 0.5f);
    EXPECT_GT(ball.transform().position().y, 0.7f) << "still on the belt";
    engine.RunFor(9.0f, STEP);
    EXPECT_GT(ball.transform().position().x, 3.0f);
    EXPECT_LT(ball.transform().position().y, 0.0f) << "fell off the end";
}

TEST_F(PhysicsJointTest, DisabledConveyorCarriesNothing) {
    auto& belt = Floor({0, 0}, {6, 0.5f});
    auto* conveyor = belt.AddComponent<ConveyorSurface2D>();
    conveyor->speed = 2;
    conveyor->SetEnabled(false);
    auto& ball = Ball("Ball", {-2, 0.75f});
    engine.RunFor(1.0f, STEP);
    EXPECT_NEAR(ball.transform().position().x, -2.0f, 0.01f);
}

}  // namespace
