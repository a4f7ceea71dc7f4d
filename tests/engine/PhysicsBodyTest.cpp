/*
 * Runs rigid bodies and colliders through the engine's frame loop and checks where they end up,
 * which body a collider belongs to, and what happens to bad input. Scenes are built from game
 * objects, stepped with a fixed frame length, and then read back through transforms, bodies and
 * collider bounds. Changes made to a transform by code reach the physics shapes in the next frame,
 * so the tests step once before reading bounds after such a change. Collider setters act at once
 * and need no frame. Log captures check that refused values are reported and do not stop the step.
 */
#include <gtest/gtest.h>

#include <limits>
#include "PhysicsScene.h"
#include "PolygonBits.h"
#include "engine/core/Log.h"

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/detail/PhysicsAccess.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

using namespace engine;
using namespace physics_test;

namespace {

// Gives each test a fresh engine, in which the static GameObject::Create places its objects.
class PhysicsBodyTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(PhysicsBodyTest, BallFallsAndComesToRestOnTheFloor) {
    Floor({0, 0}, {20, 1});  // top at y = 0.5
    auto& ball = Ball("Ball", {0, 5}, 0.5f);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    engine.Frame(STEP);
    EXPECT_LT(ball.transform().position().y, 5.0f) << "gravity pulls it down from the first step";
    EXPECT_LT(rb->velocity().y, 0.0f);
    engine.RunFor(4.0f, STEP);
    // Resting height is the floor's top at 0.5 plus the radius of 0.5. The tolerance leaves room
    // for the small overlap Box2D allows between touching shapes.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    EXPECT_TRUE(rb->IsSleeping()) << "a body resting long enough sleeps";
}

// A sleeping body is skipped by the solver until something wakes it, so a change to the floor's
// transform or active state has to wake what rests on it; otherwise the ball would hang in the
// air.
TEST_F(PhysicsBodyTest, SleepingBallRollsOffAFloorTiltedOrRemovedByCode) {
    struct Case {
        const char* name;
        void (*change)(GameObject& floor);
    };
    const Case cases[] = {
        {"tilted",
         [](GameObject& f) {
             f.transform().SetEulerAngles({0, 0, -30});
         }},
        {"moved down",
         [](GameObject& f) {
             f.transform().SetPosition({0, -2, 0});
         }},
        {"swapped for a tilted one",
         [](GameObject& f) {
             // The old floor goes and the slope comes between two steps, so the ball must be woken
             // by the loss of its contact or by the new shape.
             f.SetActive(false);
             auto& slope = GameObject::Create("Slope");
             slope.transform().SetEulerAngles({0, 0, -30});
             slope.AddComponent<BoxCollider2D>()->SetSize({20, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own engine, so the floor and ball of one case cannot touch those of
        // the next.
        Engine local;
        auto& floor = Floor({0, 0}, {20, 1});
        auto& ball = Ball("Ball", {0, 1});
        local.RunFor(2.0f, STEP);
        // Without a ball that is really asleep, the checks after the change would prove nothing
        // about waking.
        ASSERT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping());
        c.change(floor);
        local.RunFor(1.0f, STEP);
        EXPECT_FALSE(ball.GetComponent<Rigidbody2D>()->IsSleeping());
        // The ball rested at about 1.0, so a height below 0.8 shows that it has truly left its
        // place, not just been flagged awake.
        EXPECT_LT(ball.transform().position().y, 0.8f);
    }
}

TEST_F(PhysicsBodyTest, FrozenHeightHoldsWhileCodeMovesItSidewaysAndFallsWhenCleared) {
    Floor({0, 0}, {20, 1});
    auto& ball = Ball("Held", {0, 4});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
    for (int i = 1; i <= 30; ++i) {
        // Writes the position before each step, 30 times 0.1 up to x = 3, with the height given as
        // 4 each time.
        ball.transform().SetPosition(Vector3(0.1f * static_cast<float>(i), 4, 0));
        engine.Frame(STEP);
    }
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 4.0f, 1e-4f);
    // Compared exactly: gravity must not build up speed behind the frozen axis, or the body would
    // shoot down once it is released.
    EXPECT_EQ(rb->velocity().y, 0.0f);

    rb->SetConstraints(RigidbodyConstraints2D::None);
    rb->SetVelocity({0, -1});
    engine.RunFor(3.0f, STEP);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    // Moving the transform sets a place and not a speed, so the ball drops straight down from x =
    // 3.
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, FrozenRotationKeepsTheBodyUpright) {
    // A box dropped on its corner tips over unless its rotation is frozen.
    Floor({0, 0}, {20, 1});
    // Both boxes start with the same 30 degree tilt and differ only in the constraint; they stand
    // 6 apart so that they do not meet.
    auto make = [](const char* name, float x, bool frozen) -> GameObject& {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition({x, 2, 0});
        go.transform().SetEulerAngles({0, 0, 30});
        auto* rb = go.AddComponent<Rigidbody2D>();
        go.AddComponent<BoxCollider2D>()->SetSize({1, 1});
        if (frozen) rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
        return go;
    };
    auto& free = make("Free", -3, false);
    auto& fixed = make("Fixed", 3, true);
    engine.RunFor(3.0f, STEP);
    EXPECT_NEAR(fixed.GetComponent<Rigidbody2D>()->rotation(), 30.0f, 0.01f);
    const float a = free.GetComponent<Rigidbody2D>()->rotation();
    // A square lies flat at any quarter turn and may have tipped either way, so the sign and whole
    // quarters are dropped: -90.2 gives 0.2, within the one degree allowed.
    EXPECT_NEAR(std::fmod(std::abs(a), 90.0f), 0.0f, 1.0f) << "the free box settles flat, got " << a;
}

TEST_F(PhysicsBodyTest, ImpulseAndKinematicSwitch) {
    auto& ball = Ball("Ball", {0, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetMass(2);
    // Without gravity the impulse is the only thing that changes the velocity.
    rb->SetGravityScale(0);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f) << "an impulse changes velocity by impulse / mass";
    engine.Frames(50, STEP);
    // 50 steps of 0.02 s at speed 2 cover 2 units.
    EXPECT_NEAR(ball.transform().position().x, 2.0f, 0.01f);

    rb->SetIsKinematic(true);
    rb->SetGravityScale(1);
    // A kinematic body still moves by its velocity, so the 2 units per second left from the
    // impulse are cleared to leave gravity as the only possible cause of movement.
    rb->SetVelocity({0, 0});
    engine.Frames(25, STEP);
    EXPECT_NEAR(ball.transform().position().y, 0.0f, 1e-5f) << "kinematic bodies ignore gravity";
    rb->SetIsKinematic(false);
    engine.Frames(25, STEP);
    // The gravity scale set while the body was kinematic takes effect once it is dynamic again,
    // here over half a second of falling.
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST_F(PhysicsBodyTest, DeactivatedBodyLeavesTheSimulationAndComesBackWhereItWas) {
    Floor({0, 0}, {20, 1});
    auto& ball = Ball("Ball", {0, 5});
    // Stops the ball in mid-fall, well above the floor, so that any further movement while
    // inactive would show.
    engine.Frames(10, STEP);
    ball.SetActive(false);
    const float y = ball.transform().position().y;
    engine.Frames(30, STEP);
    // Exact equality: an inactive body must not be written back to its transform at all.
    EXPECT_EQ(ball.transform().position().y, y);
    ball.SetActive(true);
    engine.RunFor(3.0f, STEP);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsBodyTest, ScalingTheTransformScalesItsCollider) {
    auto& go = GameObject::Create("Scaled");
    go.transform().SetPosition({1, 2, 0});
    auto* circle = go.AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetOffset({1, 0});
    // The bounds can be read before any frame has run.
    EXPECT_NEAR(circle->bounds().extents.x, 0.5f, 1e-5f);

    go.transform().SetLocalScale({3, 2, 1});
    // The step picks up the new scale and rebuilds the shape: radius 0.5 * max(3, 2) = 1.5, and
    // centre x = 1 + 1 * 3 = 4.
    engine.Frame(STEP);
    // The radius follows the larger axis; the offset scales with x.
    EXPECT_NEAR(circle->bounds().extents.x, 1.5f, 1e-4f);
    EXPECT_NEAR(circle->bounds().center.x, 1 + 3.0f, 1e-4f);
    EXPECT_NEAR(circle->bounds().center.y, 2.0f, 1e-4f);

    // A child collider under a body follows its parent's scale, mirrored too.
    auto& body = GameObject::Create("Body");
    // Keeps the body in place, so the bounds below change through the scale alone.
    body.AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto& child = GameObject::Create("Part", &body.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    auto* box = child.AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    EXPECT_NEAR(box->bounds().center.x, 1.0f, 1e-4f);
    EXPECT_EQ(box->attachedRigidbody(), body.GetComponent<Rigidbody2D>());
    // A negative scale mirrors the child's place from x = 1 to x = -2, while sizes use the
    // absolute value: the width of 1 becomes 2, an extent of 1, and the height stays 1.
    body.transform().SetLocalScale({-2, 1, 1});
    engine.Frame(STEP);
    EXPECT_NEAR(box->bounds().center.x, -2.0f, 1e-4f);
    EXPECT_NEAR(box->bounds().extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->bounds().extents.y, 0.5f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ChildColliderFollowsTheBodyOfItsParentAfterTheHierarchyChanges) {
    auto makeBody = [](const char* name, Vector2 at) -> GameObject& {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(Vector3(at, 0));
        go.AddComponent<Rigidbody2D>()->SetGravityScale(0);
        return go;
    };
    auto& a = makeBody("A", {0, 0});
    auto& b = makeBody("B", {10, 0});
    // An empty object between body and part, so the changes below happen above the collider's own
    // parent link and the part itself is not told directly.
    auto& holder = GameObject::Create("Holder", &a.transform());
    auto& part = GameObject::Create("Part", &holder.transform());
    part.transform().SetLocalPosition({1, 0, 0});
    auto* box = part.AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    engine.Frame(STEP);
    ASSERT_EQ(box->attachedRigidbody(), a.GetComponent<Rigidbody2D>());

    // Each change below is followed by a move of the part on its body, which reshapes it.
    Vector2 local{1, 0};
    auto moveAndStep = [&] {
        // A different height on every call makes sure that the local pose really changes and the
        // collider has to be reshaped.
        local.y += 0.25f;
        part.transform().SetLocalPosition(Vector3(local, 0));
        engine.Frame(STEP);
    };
    moveAndStep();
    EXPECT_EQ(box->attachedRigidbody(), a.GetComponent<Rigidbody2D>());

    // With false the holder keeps its local pose and jumps along with the new parent, which puts
    // the part at 10 + 0 + 1 = 11.
    holder.transform().SetParent(&b.transform(), false);
    moveAndStep();
    EXPECT_EQ(box->attachedRigidbody(), b.GetComponent<Rigidbody2D>()) << "a parent above it moved to B";
    EXPECT_NEAR(box->bounds().center.x, 11.0f, 1e-4f);

    // A body on the holder is nearer than B's; without one again, B holds the part.
    auto* own = holder.AddComponent<Rigidbody2D>();
    own->SetGravityScale(0);
    moveAndStep();
    EXPECT_EQ(box->attachedRigidbody(), own);
    // A disabled body no longer counts in the search up the hierarchy, so the part goes back to
    // the next one above, B.
    own->SetEnabled(false);
    moveAndStep();
    EXPECT_EQ(box->attachedRigidbody(), b.GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsBodyTest, BoxMakesTheSamePolygonAsItsCornersInAnyOrder) {
    struct Case {
        Vector2 size, offset;
        float degrees;
        Vector3 scale;
    };
    // The cases cover quarter turns, negative angles and scales mirrored on one or both axes.
    // Mirroring one axis reverses the order of the corners, which Box2D needs counter-clockwise;
    // mirroring both leaves it as it was.
    const Case cases[] = {
        {{1, 1}, {0, 0}, 0, {1, 1, 1}},
        {{0.45f, 0.8f}, {0, 0.1f}, 30, {1, 1, 1}},
        {{0.45f, 0.8f}, {0, 0.1f}, 90, {-1, 1, 1}},
        {{2, 0.3f}, {0.5f, -1}, 137, {2, -0.5f, 1}},
        {{0.7f, 3}, {-0.2f, 0}, -45, {-1.5f, -1, 1}},
        // A thin box, and a small one far from its body, take the general hull.
        {{1e-2f, 5}, {0, 0}, 10, {1, 1, 1}},
        {{0.1f, 0.1f}, {100, 0}, 20, {1, 1, 1}},
    };
    auto& body = GameObject::Create("Body");
    body.transform().SetPosition({3, -2, 0});
    // A turned and shifted body makes the collider's pose relative to it differ from its world
    // pose, so mixing up the two would show.
    body.transform().SetRotation(glm::angleAxis(0.3f, Vector3(0, 0, 1)));
    body.AddComponent<Rigidbody2D>()->SetGravityScale(0);
    // Reads the Box2D shape behind a collider. The cast holds for box and polygon colliders only,
    // and at(0) throws if no fixture was made.
    auto shapeOf = [](const Collider2D& c) -> const b2PolygonShape& {
        const auto& fixtures = detail::PhysicsAccess::Fixtures(c);
        EXPECT_EQ(fixtures.size(), 1u);
        return *static_cast<const b2PolygonShape*>(fixtures.at(0)->GetShape());
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.size.x << " x " << k.size.y << " at " << k.degrees);
        // Called twice per case with the same pose, so the two colliders differ only in how their
        // corners are given. No frame is run, so the body does not move between them.
        auto make = [&](const char* name) -> GameObject& {
            auto& go = GameObject::Create(name, &body.transform());
            go.transform().SetLocalPosition({0.4f, 0.2f, 0});
            go.transform().SetLocalRotation(glm::angleAxis(glm::radians(k.degrees), Vector3(0, 0, 1)));
            go.transform().SetLocalScale(k.scale);
            return go;
        };
        auto* box = make("Box").AddComponent<BoxCollider2D>();
        box->SetOffset(k.offset);
        box->SetSize(k.size);
        auto* poly = make("Poly").AddComponent<PolygonCollider2D>();
        poly->SetOffset(k.offset);
        const Vector2 h = k.size * 0.5f;
        // Corners crossing over: only the general hull can sort them.
        poly->SetPoints({{-h.x, -h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, h.y}});
        // Compares bits rather than near values: the box's own way of making its polygon must
        // round exactly as the general one does.
        ExpectSameBits(shapeOf(*box), shapeOf(*poly));
    }
}

TEST_F(PhysicsBodyTest, MirroredPolygonKeepsItsShape) {
    auto& go = GameObject::Create("Wedge");
    auto* poly = go.AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {0, 1}});
    // Inside the triangle, as 0.5 / 2 + 0.2 / 1 = 0.45 is less than 1. After mirroring, the same
    // point with x = -0.5 must be inside and this one outside.
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 0.2f}));
    go.transform().SetLocalScale({-1, 1, 1});
    engine.Frame(STEP);
    // Mirroring turns the corners clockwise; stops here if no shape could be made from them.
    ASSERT_TRUE(poly->hasShape());
    EXPECT_TRUE(poly->OverlapPoint({-0.5f, 0.2f}));
    EXPECT_FALSE(poly->OverlapPoint({0.5f, 0.2f}));
    EXPECT_NEAR(poly->bounds().min().x, -2.0f, 1e-4f);
}

// One bad setup: `make` adds the collider to the object it is given, and `message` is a part of
// the error text expected in the log.
struct BadCase {
    const char* name;
    void (*make)(GameObject&);
    const char* message;
};

TEST_F(PhysicsBodyTest, BadCollidersLogOneErrorAndMakeNoShape) {
    const BadCase cases[] = {
        {"zero radius", [](GameObject& g) { g.AddComponent<CircleCollider2D>()->SetRadius(0); },
         "CircleCollider2D: radius"},
        {"negative radius", [](GameObject& g) { g.AddComponent<CircleCollider2D>()->SetRadius(-1); },
         "CircleCollider2D: radius"},
        {"flat box",
         [](GameObject& g) {
             g.AddComponent<BoxCollider2D>()->SetSize({1, 0});
         },
         "BoxCollider2D: size"},
        {"two points",
         [](GameObject& g) {
             g.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
         },
         "3 to 8 points"},
        {"nine points",
         [](GameObject& g) {
             std::vector<Vector2> p;
             // Steps of 0.7 radians reach 5.6, less than a full turn, so the nine points are
             // distinct corners of a convex outline and only their number is wrong.
             for (int i = 0; i < 9; ++i)
                 p.push_back(
                     {std::cos(0.7f * static_cast<float>(i)), std::sin(0.7f * static_cast<float>(i))});
             g.AddComponent<PolygonCollider2D>()->SetPoints(p);
         },
         "3 to 8 points"},
        {"collinear",
         [](GameObject& g) {
             g.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {2, 2}});
         },
         "no area"},
        {"welded",
         [](GameObject& g) {
             // Three different points with a small true area, but so close together that Box2D
             // joins them into one.
             g.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {0.001f, 0}, {0, 0.001f}});
         },
         "no area"},
        {"one point edge",
         [](GameObject& g) {
             g.AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}});
         },
         "at least 2 points"},
        {"zero length edge",
         [](GameObject& g) {
             g.AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}, {1, 1}});
         },
         "no segment"},
        {"scaled to nothing",
         [](GameObject& g) {
             // The box itself has a valid size; the zero x scale alone flattens it, so the check
             // has to be made on the scaled corners.
             g.transform().SetLocalScale({0, 1, 1});
             g.AddComponent<BoxCollider2D>();
         },
         "no area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, so the counts of 1 below belong to this collider alone.
        LogCapture log;
        auto& go = GameObject::Create(std::string("Bad ") + c.name);
        go.AddComponent<Rigidbody2D>();
        c.make(go);
        // Looking up the base class finds whichever kind of collider the case added.
        const auto* collider = go.GetComponent<Collider2D>();
        EXPECT_FALSE(collider->hasShape());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(c.message), 1u);
        EXPECT_EQ(log.Count(go.name), 1u) << "the error names the object";
        engine.Frames(3, STEP);  // the step runs with it
        // Takes the bad object out before the next case; the frame after it carries out the
        // destruction.
        Object::Destroy(go);
        engine.Frame(STEP);
    }
}

TEST_F(PhysicsBodyTest, InvalidNumbersAreRefusedWithoutAbortingTheStep) {
    // Box2D aborts the process on such values; each one is caught before it gets there.
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto& lost = GameObject::Create("Lost");
    // Set before the body is added, so the bad number is met when the body is created. The ball
    // further down covers the other path, a body that already exists and is then moved.
    lost.transform().SetPosition({nan, 0, 0});
    lost.AddComponent<Rigidbody2D>();
    lost.AddComponent<CircleCollider2D>();
    auto& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0, nan, 0});
    wall.AddComponent<BoxCollider2D>();
    auto& ball = Ball("Ball", {0, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetVelocity({nan, 0});
    rb->AddForce({0, nan});
    rb->SetMass(-1);
    ball.GetComponent<CircleCollider2D>()->SetOffset({nan, 0});
    auto* hinge = ball.AddComponent<HingeJoint2D>();
    // Joins the body to itself, which is refused as well: no joint exists at the end.
    hinge->SetConnectedBody(rb);
    engine.Frames(3, STEP);
    // Comes after three good steps, so the body has a valid position to fall back on.
    ball.transform().SetPosition({nan, nan, 0});
    engine.Frames(3, STEP);
    // The six messages counted below give the lower bound; the refused velocity and force may add
    // more.
    EXPECT_GE(log.Count(LogLevel::Error), 6u);
    // Exactly one, although six frames run: a bad object is reported once and not again at every
    // step.
    EXPECT_EQ(log.Count("Lost: Rigidbody2D"), 1u);
    EXPECT_EQ(log.Count("Wall: BoxCollider2D"), 1u);
    EXPECT_EQ(log.Count("Rigidbody2D.mass"), 1u);
    EXPECT_EQ(log.Count("offset is not a number"), 1u);
    EXPECT_EQ(log.Count("its own body"), 1u);
    EXPECT_EQ(log.Count("moved to an invalid position"), 1u);
    EXPECT_TRUE(std::isfinite(lost.transform().position().x)) << "the body's pose is written back";
    EXPECT_FALSE(hinge->hasJoint());
    EXPECT_TRUE(std::isfinite(rb->position().x));
    // The refused mass of -1 leaves the earlier value in place.
    EXPECT_EQ(rb->mass(), 1.0f);
}

// A refused value does not spoil the collider for good: each SetRadius tries again to make the
// shape, so the valid radius of 2 brings it back with no frame in between.
TEST_F(PhysicsBodyTest, FixingBadDataGivesTheColliderItsShape) {
    LogCapture log;
    auto& go = GameObject::Create("Fixable");
    auto* circle = go.AddComponent<CircleCollider2D>();
    circle->SetRadius(-2);
    EXPECT_FALSE(circle->hasShape());
    circle->SetRadius(2);
    EXPECT_TRUE(circle->hasShape());
    EXPECT_NEAR(circle->bounds().extents.y, 2.0f, 1e-5f);
}

}  // namespace
