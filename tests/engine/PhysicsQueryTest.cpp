/*
 * Checks 2D overlap, distance, closest-point, bounds and extents queries against geometry small
 * enough to work out by hand. The tests place colliders, run a step where a body or a changed
 * transform has to be brought up to date, and then compare the answer with a table of cases. Exact
 * comparisons work on the bits of the floats, others allow a small tolerance. Objects stay in the
 * scene until their engine goes or they are destroyed, so within a test the order of changes
 * matters, and later cases start from what earlier ones left.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "PhysicsScene.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsQueryTest : public ::testing::Test {
protected:
    // Built anew for each test, as gtest makes a new fixture object per TEST_F, and alive before
    // the body creates its first object. No test sees colliders left by another.
    Engine engine;
};

TEST_F(PhysicsQueryTest, OverlapCircleHonoursTheLayerMaskAndSeesTriggers) {
    auto& solid = GameObject::Create("Solid");
    solid.transform().SetPosition({0, 0, 0});
    solid.AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto& zone = Zone("Zone", {5, 0}, {1, 1});
    zone.layer = LayerMask::NameToLayer("Water");
    auto& hidden = GameObject::Create("Hidden");
    hidden.transform().SetPosition({10, 0, 0});
    hidden.layer = LayerMask::NameToLayer("Ignore Raycast");
    hidden.AddComponent<CircleCollider2D>();

    struct Case {
        Vector2 at;
        float radius;
        int mask;
        const char* expected;  // nullptr: nothing
    };
    // The first two rows bracket the touching distance: the radii add up to 0.5 + 0.5 = 1, so a
    // centre 0.9 away overlaps and one 1.1 away does not. The Water rows show that the mask picks
    // by layer, since the same point gives nothing under Default. The last two differ in the mask
    // alone: the default one leaves out Ignore Raycast, the full one finds the collider.
    const Case cases[] = {
        {{0.9f, 0}, 0.5f, Physics2D::DEFAULT_RAYCAST_LAYERS, "Solid"},
        {{1.1f, 0}, 0.5f, Physics2D::DEFAULT_RAYCAST_LAYERS, nullptr},
        {{5, 0}, 0.1f, Physics2D::DEFAULT_RAYCAST_LAYERS, "Zone"},  // triggers included
        {{5, 0}, 0.1f, LayerMask::GetMask("Default"), nullptr},
        {{5, 0}, 0.1f, LayerMask::GetMask("Water"), "Zone"},
        {{10, 0}, 0.1f, Physics2D::DEFAULT_RAYCAST_LAYERS, nullptr},
        {{10, 0}, 0.1f, Physics2D::ALL_LAYERS, "Hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + " mask " + std::to_string(c.mask));
        Collider2D* hit = Physics2D::OverlapCircle(c.at, c.radius, c.mask);
        if (!c.expected)
            EXPECT_EQ(hit, nullptr);
        else {
            // Must be an ASSERT, as the next line dereferences the hit.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->gameObject().name, c.expected);
        }
    }
    // The zone is 1 wide around x = 5 and so ends at 5.5: 5.4 lies inside and 5.6 outside, with y
    // = 0.4 within its half height of 0.5.
    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f})->gameObject().name, "Zone");
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0.4f}), nullptr);
}

TEST_F(PhysicsQueryTest, OverlapCircleIgnoresDisabledAndInactiveColliders) {
    auto& a = GameObject::Create("A");
    auto* circle = a.AddComponent<CircleCollider2D>();
    // No step has run yet: a collider must be found as soon as it is added, and each change below
    // must show in the very next query.
    EXPECT_NE(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    circle->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    // Enabled again first, so that the next miss can come only from the inactive object and not
    // from the disabled collider.
    circle->SetEnabled(true);
    a.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
}

TEST_F(PhysicsQueryTest, DistanceGivesPointsAndNormalOfTwoCircles) {
    auto& a = GameObject::Create("A");
    auto* ca = a.AddComponent<CircleCollider2D>();
    ca->SetRadius(1);
    auto& b = GameObject::Create("B");
    auto* cb = b.AddComponent<CircleCollider2D>();
    cb->SetRadius(0.5f);

    struct Case {
        Vector2 bAt;
        float distance;
        Vector2 pointA, pointB, normal;
    };
    // The distance is that of the centres less both radii: 4 - 1 - 0.5 = 2.5, with the points at 1
    // and 4 - 0.5 = 3.5. For the overlapping pair 1.2 - 1.5 = -0.3, and the points pass each other
    // (1 on A, 0.7 on B), yet the normal still points from A to B.
    const Case cases[] = {
        {{4, 0}, 2.5f, {1, 0}, {3.5f, 0}, {1, 0}},
        {{0, -3}, 1.5f, {0, -1}, {0, -2.5f}, {0, -1}},
        {{1.2f, 0}, -0.3f, {1, 0}, {0.7f, 0}, {1, 0}},  // overlapping: negative distance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bAt.x) + "," + std::to_string(c.bAt.y));
        b.transform().SetPosition(Vector3(c.bAt, 0));
        // The step carries the position set by code into the physics world before the distance is
        // asked.
        engine.Frame(STEP);
        const ColliderDistance2D d = Physics2D::Distance(*ca, *cb);
        ASSERT_TRUE(d.isValid);
        EXPECT_NEAR(d.distance, c.distance, 1e-4f);
        EXPECT_NEAR(d.pointA.x, c.pointA.x, 1e-4f);
        EXPECT_NEAR(d.pointA.y, c.pointA.y, 1e-4f);
        EXPECT_NEAR(d.pointB.x, c.pointB.x, 1e-4f);
        EXPECT_NEAR(d.pointB.y, c.pointB.y, 1e-4f);
        EXPECT_NEAR(d.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(d.normal.y, c.normal.y, 1e-4f);
        const ColliderDistance2D back = cb->Distance(*ca);
        EXPECT_NEAR(back.normal.x, -c.normal.x, 1e-4f) << "the other way round, the normal turns";
    }
    // Without a shape on one side there is no distance, which the result reports through isValid
    // and not through a special number.
    cb->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Distance(*ca, *cb).isValid);
}

TEST_F(PhysicsQueryTest, ClosestPointAndBoundsOfEachShape) {
    auto& box = GameObject::Create("Box");
    box.transform().SetPosition({2, 1, 0});
    auto* bc = box.AddComponent<BoxCollider2D>();
    bc->SetSize({2, 1});
    auto& edge = GameObject::Create("Edge");
    auto* ec = edge.AddComponent<EdgeCollider2D>();
    ec->SetPoints({{-1, -3}, {1, -3}, {1, -1}});
    auto& circle = GameObject::Create("Circle");
    circle.transform().SetPosition({-4, 0, 0});
    auto* cc = circle.AddComponent<CircleCollider2D>();
    cc->SetRadius(1);

    struct Case {
        const Collider2D* collider;
        Vector2 query, expected;
    };
    // The box spans x 1 to 3 and y 0.5 to 1.5, so (0, 3) is clamped on both axes to the corner (1,
    // 1.5). The edge is an open line with no inside: (3, -2) goes to its upright segment at x = 1.
    // The circle's top lies at y = 0 + 1.
    const Case cases[] = {
        {bc, {5, 1}, {3, 1}},    {bc, {2.2f, 1.1f}, {2.2f, 1.1f}},  // inside: the point itself
        {bc, {0, 3}, {1, 1.5f}}, {ec, {0, -5}, {0, -3}},           {ec, {3, -2}, {1, -2}},
        {cc, {-4, 5}, {-4, 1}},  {cc, {-4.2f, 0}, {-4.2f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collider->gameObject().name);
        const Vector2 p = c.collider->ClosestPoint(c.query);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
    EXPECT_NEAR(bc->bounds().min().x, 1.0f, 1e-5f);
    EXPECT_NEAR(bc->bounds().max().y, 1.5f, 1e-5f);
    EXPECT_NEAR(ec->bounds().min().y, -3.0f, 1e-5f);
    EXPECT_NEAR(ec->bounds().max().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cc->bounds().extents.x, 1.0f, 1e-5f);

    // Rotated by code, the box's bounds turn with it after the next step.
    box.transform().SetEulerAngles({0, 0, 90});
    // A quarter turn swaps the half sizes: 1 by 0.5 becomes 0.5 by 1.
    engine.Frame(STEP);
    EXPECT_NEAR(bc->bounds().extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(bc->bounds().extents.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsQueryTest, ExtentsAreTheBoundsExtentsBitForBit) {
    // Far from the origin the box's corners round, so its extents are not the shape's half size:
    // the two must still agree to the bit.
    auto& circle = GameObject::Create("Circle");
    circle.transform().SetPosition({12345.67f, -321.1f, 3});
    auto* cc = circle.AddComponent<CircleCollider2D>();
    cc->SetRadius(0.37f);
    auto& box = GameObject::Create("Box");
    box.transform().SetPosition({-9876.5f, 77.7f, 0});
    box.transform().SetEulerAngles({0, 0, 33});
    auto* bc = box.AddComponent<BoxCollider2D>();
    bc->SetSize({1.3f, 0.7f});
    auto& edge = GameObject::Create("Edge");
    edge.transform().SetPosition({4000.1f, 0.3f, 0});
    auto* ec = edge.AddComponent<EdgeCollider2D>();
    ec->SetPoints({{-1.1f, -3}, {1, -3.3f}, {1.7f, -1}});
    engine.Frame(STEP);

    // Comparing bits is stricter than comparing floats, for which 0 and -0 are equal.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const Collider2D* c : {static_cast<const Collider2D*>(cc), static_cast<const Collider2D*>(bc),
                                static_cast<const Collider2D*>(ec)}) {
        SCOPED_TRACE(c->gameObject().name);
        const Bounds b = c->bounds();
        // Keeps the comparison from passing on two empty results, where zero would equal zero.
        ASSERT_GT(b.extents.x, 0);
        EXPECT_EQ(bits(c->extents().x), bits(b.extents.x));
        EXPECT_EQ(bits(c->extents().y), bits(b.extents.y));
    }
    // Near 12345 neighbouring floats lie about 0.001 apart, so the circle's minimum and maximum
    // round and half their difference is not 0.37. Were it still 0.37, extents that merely
    // returned the radius would pass unnoticed.
    EXPECT_NE(bits(cc->extents().x), bits(0.37f)) << "the fixture should show the rounding";

    cc->SetEnabled(false);
    EXPECT_EQ(cc->extents(), Vector2(0)) << "no shape, no extent, as the bounds";
    EXPECT_EQ(cc->bounds().extents, Vector3(0));
}

}  // namespace

namespace {

// A rotated child collider under a mirrored parent lies where its transform draws it.
TEST(PhysicsMirroredChild, ARotatedChildUnderANegativeScaleTurnsAsItIsDrawn) {
    Engine engine;
    for (const float parentScaleX : {1.0f, -1.0f}) {
        SCOPED_TRACE(parentScaleX);
        auto& parent = GameObject::Create("Parent");
        auto* rb = parent.AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        parent.transform().SetLocalScale(Vector3(parentScaleX, 1, 1));
        auto& blade = GameObject::Create("Blade", &parent.transform());
        auto* box = blade.AddComponent<BoxCollider2D>();
        box->SetSize({0.2f, 2});
        // The offset puts the whole box on one side of its pivot, local y from 0 to 2. A box
        // turned the wrong way therefore lands on the opposite side, where the second query
        // expects nothing.
        box->SetOffset({0, 1});
        blade.transform().SetLocalRotation(Euler(Vector3(0, 0, 90)));
        engine.Frame(STEP);
        engine.Frame(STEP);

        // A quarter turn takes (0, 1.5) to (-1.5, 0), and the parent's scale of -1 mirrors that to
        // (1.5, 0).
        const Vector3 tip = blade.transform().TransformPoint(Vector3(0, 1.5f, 0));
        EXPECT_NEAR(tip.x, -1.5f * parentScaleX, 1e-4f);
        EXPECT_EQ(Physics2D::OverlapPoint(Vector2(tip)), box);
        EXPECT_EQ(Physics2D::OverlapPoint(Vector2(-tip.x, tip.y)), nullptr);
        // Destroyed at once, not left for later: the first blade covers x = -1.5, the very point
        // that the mirrored pass expects to be empty.
        Object::DestroyImmediate(Ref<GameObject>(&parent));
    }
}

// A child collider on a body turned (and mirrored) by code between steps lies where its transform
// draws it after each; the same pose twice in a row must not keep the previous one's frame.
TEST(PhysicsMirroredChild, AChildFollowsItsBodyTurnedByCodeBetweenSteps) {
    Engine engine;
    auto& parent = GameObject::Create("Parent");
    auto* rb = parent.AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto& blade = GameObject::Create("Blade", &parent.transform());
    blade.transform().SetLocalPosition({2, 0, 0});
    auto* box = blade.AddComponent<BoxCollider2D>();
    box->SetSize({0.4f, 0.4f});
    // Flipping the scale at an unchanged angle sends the blade to the opposite point: at 180
    // degrees it goes from (-2, 0) to (2, 0). A frame kept from the pose before would then fail
    // both queries, missing at the new place and hitting at the old one.
    const struct {
        float angle, scaleX;
    } poses[] = {{0, 1}, {90, 1}, {90, 1}, {180, 1}, {180, -1}, {30, -1}, {30, 1}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(testing::Message() << pose.angle << " " << pose.scaleX);
        parent.transform().SetEulerAngles({0, 0, pose.angle});
        parent.transform().SetLocalScale({pose.scaleX, 1, 1});
        // Moved by code itself as well, so that it is reshaped on its body.
        blade.transform().SetLocalPosition({2, 0, 0});
        engine.Frame(STEP);
        const Vector2 at(blade.transform().position());
        EXPECT_EQ(Physics2D::OverlapPoint(at), box);
        EXPECT_EQ(Physics2D::OverlapPoint(-at), nullptr);
    }
}

TEST_F(PhysicsQueryTest, ExtentsFollowEveryChangeOfTheShapesAndTheBody) {
    // Asked again after each change, the extents must be those of the shapes as they are now,
    // never the ones of an earlier ask.
    auto& ball = Ball("Ball", {1000.3f, 5});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    // Without gravity, the steps below move the ball only by the velocities they set.
    rb->SetGravityScale(0);
    auto* cc = ball.GetComponent<CircleCollider2D>();
    auto& box = GameObject::Create("Box");
    box.transform().SetParent(&ball.transform());
    box.transform().SetLocalPosition({0.7f, 0.1f, 0});
    auto* bc = box.AddComponent<BoxCollider2D>();
    bc->SetSize({0.4f, 0.9f});
    engine.Frame(STEP);

    using Bits = std::pair<uint32_t, uint32_t>;
    auto bits = [](Vector2 v) { return Bits(std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)); };
    struct Change {
        const char* what;
        std::function<void()> apply;
        // False demands nothing: a move can still change the last bits of the extents through
        // rounding, so for those changes only the agreement with the bounds is checked.
        bool alters;  // the extents of one of the two differ afterwards
    };
    // The changes build on each other and keep their order. The spin set by one is not reset
    // before the later steps, and "enabled" differs from its predecessor only because "disabled"
    // emptied the circle just before.
    const Change changes[] = {
        {"radius", [&] { cc->SetRadius(0.8f); }, true},
        {"offset",
         [&] {
             cc->SetOffset({0.3f, -0.2f});
         },
         false},
        {"box size",
         [&] {
             bc->SetSize({1.1f, 0.3f});
         },
         true},
        {"turned by a step",
         [&] {
             rb->SetAngularVelocity(3);
             engine.Frame(STEP);
         },
         true},
        {"moved by a step",
         [&] {
             rb->SetVelocity({-40, 13});
             engine.Frame(STEP);
         },
         false},
        {"scaled",
         [&] {
             ball.transform().SetLocalScale({1.7f, 0.6f, 1});
             engine.Frame(STEP);
         },
         true},
        {"disabled", [&] { cc->SetEnabled(false); }, true},
        {"enabled", [&] { cc->SetEnabled(true); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // This ask is part of the test and not just a record: it gives any remembered value the
        // chance to be stale after the change.
        const Bits before[] = {bits(cc->extents()), bits(bc->extents())};
        change.apply();
        const Bits after[] = {bits(cc->extents()), bits(bc->extents())};
        for (const Collider2D* c : {static_cast<const Collider2D*>(cc), static_cast<const Collider2D*>(bc)}) {
            SCOPED_TRACE(c->gameObject().name);
            const Bounds b = c->bounds();
            EXPECT_EQ(bits(c->extents()), bits(Vector2(b.extents)));
            // The second ask must give the same bits, whether the answer is worked out again or
            // remembered from the first.
            EXPECT_EQ(bits(c->extents()), bits(Vector2(b.extents))) << "asked twice";
        }
        if (change.alters) {
            // One differing collider is enough, as a new radius, for instance, leaves the box
            // alone.
            EXPECT_TRUE(before[0] != after[0] || before[1] != after[1]);
        }
    }
}

}  // namespace
