#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsContactTest : public ::testing::Test {
protected:
    // Built anew for each test along with the fixture. Loops inside one test share it, so they
    // have to clean up or reset their own objects.
    Engine engine;
};

TEST_F(PhysicsContactTest, CollisionEntersOnceStaysAndExitsForBothParties) {
    auto& floor = Floor({0, 0}, {20, 1});
    auto* floorLog = floor.AddComponent<ContactLog>();
    auto& ball = Ball("Ball", {0, 2});
    auto* ballLog = ball.AddComponent<ContactLog>();
    engine.RunFor(1.5f, STEP);

    // An assertion rather than an expectation, because First("enter") is dereferenced below and
    // needs a recorded event.
    ASSERT_EQ(ballLog->Count("enter", "Floor"), 1);
    EXPECT_EQ(floorLog->Count("enter", "Ball"), 1);
    // The ball falls one unit and then rests for the remainder of the run, so several stays must
    // follow the single enter.
    EXPECT_GT(ballLog->Count("stay", "Floor"), 5);
    // Normals point from the other party towards the receiver.
    const auto* hit = ballLog->First("enter");
    EXPECT_GE(hit->points, 1);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // The same contact seen from the floor has the opposite normal: +1 for the ball, -1 for the
    // floor.
    EXPECT_NEAR(floorLog->First("enter")->normal.y, -1.0f, 1e-3f);
    // Stays carry the current contact, seen from each side.
    ASSERT_NE(ballLog->First("stay"), nullptr);
    EXPECT_GE(ballLog->First("stay")->points, 1);
    EXPECT_NEAR(ballLog->First("stay")->normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(floorLog->First("stay")->normal.y, -1.0f, 1e-3f);

    // An upward speed lifts the ball off the floor, which ends the contact for both sides in the
    // following steps.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 8});
    engine.RunFor(0.3f, STEP);
    EXPECT_EQ(ballLog->Count("exit", "Floor"), 1);
    EXPECT_EQ(floorLog->Count("exit", "Ball"), 1);
}

TEST_F(PhysicsContactTest, ContactStaysReadableAfterTheCallbackEndsIt) {
    // Deactivating the other party inside a stay ends the contact while the callback runs.
    Floor({0, 0}, {20, 1});
    auto& ball = Ball("Ball", {0, 1});
    struct Leaver : Behaviour {
        // -1 marks that no stay has been handled yet; the callback runs its body once and returns
        // early afterwards.
        int points = -1;
        Vector2 normal{0};
        void OnCollisionStay2D(const Collision2D& c) override {
            if (points >= 0) return;
            // The order is the point of the test: the floor is deactivated first and the contact
            // read afterwards. Swapping these lines would no longer check that the data outlives
            // the contact.
            c.gameObject().SetActive(false);
            points = c.contactCount();
            normal = c.GetContact(0).normal;
        }
    };
    auto* leaver = ball.AddComponent<Leaver>();
    auto* log = ball.AddComponent<ContactLog>();
    engine.RunFor(0.5f, STEP);
    // A circle touches a flat box in one point, and that count must survive the contact's end.
    EXPECT_EQ(leaver->points, 1);
    EXPECT_NEAR(leaver->normal.y, 1.0f, 1e-3f);
    // The contact ends inside a callback, and the exit must still be delivered exactly once.
    EXPECT_EQ(log->Count("exit", "Floor"), 1);
    EXPECT_LT(ball.transform().position().y, 0.5f) << "the floor is gone";
}

// An index past the contacts is a programmer error: fatal in a debug build, a zero point in a
// release one.
TEST_F(PhysicsContactTest, ContactIndexOutOfRangeIsAnError) {
    Floor({0, 0}, {20, 1});
    auto& ball = Ball("Ball", {0, 1});
    struct Reader : Behaviour {
        int count = -1;
        ContactPoint2D past, before;
        void OnCollisionEnter2D(const Collision2D& c) override {
            count = c.contactCount();
            // Valid indices run from 0 to the count minus 1, so the count itself is the first one
            // past the end; the next read tries the other side with -1.
            past = c.GetContact(c.contactCount());
            before = c.GetContact(-1);
        }
    };
    // The branch for aborting asserts never reads the pointer, hence maybe_unused.
    [[maybe_unused]] auto* reader = ball.AddComponent<Reader>();
#if DF_ASSERT_ABORTS
    // In this style the test binary is run again for the child process instead of only being
    // forked, which is more dependable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine.RunFor(0.5f, STEP), "Collision2D::GetContact: index out of range");
#else
    LogCapture log;
    engine.RunFor(0.5f, STEP);
    // count starts at -1, so this proves the callback ran before the two points are judged.
    ASSERT_GE(reader->count, 1);
    for (const ContactPoint2D& p : {reader->past, reader->before}) {
        EXPECT_EQ(p.point, Vector2(0));
        EXPECT_EQ(p.normal, Vector2(0));
    }
    // Two bad reads happen in the callback, but the message is expected in the log only once.
    EXPECT_EQ(log.Count("Collision2D::GetContact: index out of range"), 1u);
#endif
}

TEST_F(PhysicsContactTest, ImpactReportsContactPointAndRelativeVelocity) {
    Floor({0, 0}, {20, 1});
    auto& ball = Ball("Ball", {2, 3});
    struct Impact : Behaviour {
        Vector2 point{0}, relative{0};
        Rigidbody2D* body = nullptr;
        Rigidbody2D* own = nullptr;
        void OnCollisionEnter2D(const Collision2D& c) override {
            point = c.GetContact(0).point;
            relative = c.relativeVelocity();
            // The names are easy to confuse: rigidbody() is the other party's body, here null for
            // the floor, while otherRigidbody() is the receiver's own.
            body = c.rigidbody();
            own = c.otherRigidbody();
        }
    };
    auto* impact = ball.AddComponent<Impact>();
    engine.RunFor(1.0f, STEP);
    EXPECT_NEAR(impact->point.x, 2.0f, 0.01f);
    // The contact lies straight below the ball's centre at x = 2, on the floor's top at y = 0.5.
    EXPECT_NEAR(impact->point.y, 0.5f, 0.05f);
    EXPECT_LT(impact->relative.y, -5.0f) << "the ball was falling onto the floor";
    EXPECT_EQ(impact->body, nullptr) << "the floor has no body";
    EXPECT_EQ(impact->own, ball.GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsContactTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    Floor({0, 0}, {20, 1});
    auto& root = GameObject::Create("Root");
    root.transform().SetPosition({0, 2, 0});
    root.AddComponent<Rigidbody2D>();
    auto* rootLog = root.AddComponent<ContactLog>();
    auto& foot = GameObject::Create("Foot", &root.transform());
    // The collider sits on the child and the body on the root, so a callback has two objects to
    // reach: the one that owns the shape and the one that owns the body.
    foot.AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* footLog = foot.AddComponent<ContactLog>();
    engine.RunFor(1.5f, STEP);
    EXPECT_EQ(rootLog->Count("enter", "Floor"), 1);
    EXPECT_EQ(footLog->Count("enter", "Floor"), 1);
    // The foot is at the root's origin with radius 0.5, so the root itself comes to rest at 0.5 +
    // 0.5 = 1.
    EXPECT_NEAR(root.transform().position().y, 1.0f, 0.02f) << "the child's shape carries the root";
}

// Stays go only to classes that take them: found for an override declared protected, one
// inherited from a base, a receiver added while the contact goes on, and a trigger stay on the
// body's object of a child collider.
TEST_F(PhysicsContactTest, StaysReachEveryClassThatTakesThem) {
    struct Hidden : Behaviour {
        int stays = 0, triggerStays = 0;

    protected:
        void OnCollisionStay2D(const Collision2D&) override { ++stays; }
        void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
    };
    struct Inherited : Hidden {};
    struct TriggersOnly : Behaviour {
        int triggerStays = 0;
        void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
    };
    Floor({0, 0}, {20, 1});
    auto& root = GameObject::Create("Root");
    root.transform().SetPosition({0, 1, 0});
    root.AddComponent<Rigidbody2D>();
    auto& foot = GameObject::Create("Foot", &root.transform());
    foot.AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* hidden = root.AddComponent<Hidden>();
    engine.Frames(10, STEP);
    EXPECT_GE(hidden->stays, 8);
    auto* inherited = root.AddComponent<Inherited>();
    engine.Frames(10, STEP);
    EXPECT_GE(inherited->stays, 8);
    EXPECT_EQ(hidden->triggerStays, 0);
    auto* triggersOnly = root.AddComponent<TriggersOnly>();
    Zone("Zone", {0, 1}, {4, 4});
    engine.Frames(3, STEP);
    EXPECT_GE(hidden->triggerStays, 1);
    EXPECT_GE(inherited->triggerStays, 1);
    EXPECT_GE(triggersOnly->triggerStays, 1) << "a receiver of trigger stays alone";
    const int stays = hidden->stays;
    engine.Frames(3, STEP);
    EXPECT_GE(hidden->stays, stays + 2) << "collision stays go on beside the trigger's";
}

TEST_F(PhysicsContactTest, AReceiverSwappedInsideACallbackIsHeardFromTheNextPairOn) {
    // The ball rests on two floors: two pairs, delivered one after the other in each step. The
    // first stay destroys a receiver and adds another, leaving the component count as it was.
    struct Swapper : Behaviour {
        Behaviour* victim = nullptr;
        ContactLog* added = nullptr;
        std::string firstFloor;
        void OnCollisionStay2D(const Collision2D& c) override {
            if (added) return;
            firstFloor = c.gameObject().name;
            Object::DestroyImmediate(*victim);
            added = gameObject().AddComponent<ContactLog>();
        }
    };
    Floor({-1, 0}, {2, 1}).name = "Left";
    Floor({1, 0}, {2, 1}).name = "Right";
    auto& ball = Ball("Ball", {0, 1});
    auto* swapper = ball.AddComponent<Swapper>();
    swapper->victim = ball.AddComponent<ContactLog>();
    const size_t components = ball.components().size();
    for (int i = 0; i < 50 && !swapper->added; ++i) engine.Frame(STEP);
    ASSERT_NE(swapper->added, nullptr);
    EXPECT_EQ(ball.components().size(), components);
    ASSERT_EQ(swapper->added->Count("stay"), 1) << "the second pair of that step reaches it";
    EXPECT_NE(swapper->added->First("stay")->other, swapper->firstFloor);
    engine.Frame(STEP);
    EXPECT_EQ(swapper->added->Count("stay"), 3);
}

// The ways a visitor can stop overlapping the zone. Only the first is a movement; the others take
// away the object or its collider while it is still inside.
enum class Leave { MoveAway, Deactivate, Destroy, DisableCollider };

struct LeaveCase {
    const char* name;
    Leave how;
};

// The zone must hear one exit whichever way the visitor goes. A missing exit would leave it
// believing that the visitor is still inside.
TEST_F(PhysicsContactTest, TriggerEnterAndExitHoweverTheOtherLeaves) {
    const LeaveCase cases[] = {{"move away", Leave::MoveAway},
                               {"deactivate", Leave::Deactivate},
                               {"destroy", Leave::Destroy},
                               {"disable collider", Leave::DisableCollider}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& zone = Zone("Zone", {0, 0}, {4, 4});
        auto* zoneLog = zone.AddComponent<ContactLog>();
        auto& ball = Ball("Visitor", {0, 0});
        ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* ballLog = ball.AddComponent<ContactLog>();
        engine.Frames(3, STEP);
        EXPECT_EQ(zoneLog->Count("trigger-enter", "Visitor"), 1);
        EXPECT_EQ(ballLog->Count("trigger-enter", "Zone"), 1);
        EXPECT_EQ(zoneLog->Count("enter"), 0) << "a trigger makes no collision";
        EXPECT_GE(zoneLog->Count("trigger-stay", "Visitor"), 1);

        switch (c.how) {
            case Leave::MoveAway:
                // The zone reaches 2 units from its centre, so x = 10 is well outside.
                ball.transform().SetPosition({10, 0, 0});
                break;
            case Leave::Deactivate:
                ball.SetActive(false);
                break;
            case Leave::Destroy:
                Object::Destroy(ball);
                break;
            case Leave::DisableCollider:
                ball.GetComponent<Collider2D>()->SetEnabled(false);
                break;
        }
        engine.Frames(2, STEP);
        EXPECT_EQ(zoneLog->Count("trigger-exit", "Visitor"), 1);
        EXPECT_EQ(zoneLog->Count("trigger-enter"), 1) << "no second enter";
        // The visitor's own log is read only where it stays alive and active. After Destroy the
        // pointer must not be used, and for a deactivated visitor no expectation is set.
        if (c.how == Leave::MoveAway || c.how == Leave::DisableCollider) {
            EXPECT_EQ(ballLog->Count("trigger-exit", "Zone"), 1);
        }
        // Snapshot taken after the exit; three more frames must add nothing to it.
        const int stays = zoneLog->Count("trigger-stay");
        engine.Frames(3, STEP);
        EXPECT_EQ(zoneLog->Count("trigger-stay"), stays) << "no stays after the exit";
        Object::Destroy(zone);
        // The Destroy case has already removed the ball, and its reference is no longer valid to
        // pass on.
        if (c.how != Leave::Destroy) Object::Destroy(ball);
        engine.Frame(STEP);
    }
}

TEST_F(PhysicsContactTest, CallbackDestroysOnePartyAndCreatesANewObject) {
    // Two balls meet; one destroys the other and spawns a third where they met.
    static int merges;
    // The static keeps its value if the test is repeated in the same process, so it is reset at
    // the start.
    merges = 0;
    struct Merger : Behaviour {
        void OnCollisionEnter2D(const Collision2D& c) override {
            if (c.gameObject().name != "B") return;
            ++merges;
            Object::Destroy(c.gameObject());
            Object::Destroy(gameObject());
            auto& made = GameObject::Create("Merged");
            // The contact is read after both parties were passed to Destroy, so the collision data
            // has to stay readable until the callback returns.
            made.transform().SetPosition(Vector3(c.GetContact(0).point, 0));
            made.AddComponent<Rigidbody2D>()->SetGravityScale(0);
            made.AddComponent<CircleCollider2D>()->SetRadius(1.0f);
            made.AddComponent<ContactLog>();
        }
    };
    auto& a = Ball("A", {-2, 0});
    auto& b = Ball("B", {2, 0});
    for (auto* go : {&a, &b}) go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // The centres start 4 apart and touch at a distance of 1. Closing at 10 units per second, the
    // balls meet after about 0.3 seconds near x = 0.
    a.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    b.GetComponent<Rigidbody2D>()->SetVelocity({-5, 0});
    // Only A carries the Merger. With one on each ball the merge could be handled twice.
    a.AddComponent<Merger>();
    // These handles turn false once their object is destroyed, whereas the references a and b must
    // not be used after the run.
    Ref<GameObject> aRef(a), bRef(b);

    auto& wall = Zone("Sensor", {0, 0}, {0.2f, 0.2f});  // sits where the merged ball appears
    auto* sensorLog = wall.AddComponent<ContactLog>();
    engine.RunFor(1.0f, STEP);

    EXPECT_EQ(merges, 1);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    GameObject* merged = nullptr;
    for (GameObject* r : engine.RootObjects())
        if (r->name == "Merged") merged = r;
    ASSERT_NE(merged, nullptr);
    EXPECT_NEAR(merged->transform().position().x, 0.0f, 0.05f);
    EXPECT_EQ(sensorLog->Count("trigger-enter", "Merged"), 1)
        << "the new object takes part in the next steps";
    // A's front edge may or may not reach the sensor before the merge, depending on where the
    // steps fall. Whatever number of enters it had, the exits must match.
    EXPECT_EQ(sensorLog->Count("trigger-exit", "A"), sensorLog->Count("trigger-enter", "A"));
}

TEST_F(PhysicsContactTest, GrowingBodyKeepsItsContactsWhileItsScaleChanges) {
    // A merge result grows for a while: its contacts must not exit and enter again.
    Floor({0, 0}, {20, 1});
    auto& zone = Zone("Zone", {0, 1}, {4, 2});
    auto* zoneLog = zone.AddComponent<ContactLog>();
    auto& ball = Ball("Grower", {0, 1}, 0.25f);
    auto* log = ball.AddComponent<ContactLog>();
    engine.RunFor(1.0f, STEP);
    ASSERT_EQ(log->Count("enter", "Floor"), 1);
    // The scale rises from 1.05 to 2.0 in twenty steps, taking the radius from 0.25 to 0.5. Each
    // change alters the shape while it touches the floor and overlaps the zone.
    for (int i = 1; i <= 20; ++i) {
        const float s = 1.0f + 0.05f * static_cast<float>(i);
        ball.transform().SetLocalScale({s, s, 1});
        engine.Frame(STEP);
    }
    engine.RunFor(0.5f, STEP);
    EXPECT_EQ(log->Count("enter", "Floor"), 1);
    // Counted without a name, so an exit from any party would fail the test.
    EXPECT_EQ(log->Count("exit"), 0);
    EXPECT_EQ(zoneLog->Count("trigger-enter", "Grower"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 0);
    EXPECT_NEAR(ball.GetComponent<Collider2D>()->bounds().extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f) << "rests on the floor at its new size";
}

TEST_F(PhysicsContactTest, SwitchingTriggerOffTurnsAnOverlapIntoACollision) {
    auto& held = Ball("Held", {0, 0});
    auto* rb = held.GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    held.GetComponent<Collider2D>()->SetIsTrigger(true);
    // Two radii of 0.5 reach 1.0, so at a distance of 0.8 the balls overlap by 0.2 from the start.
    auto& other = Ball("Other", {0.8f, 0});
    other.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* log = other.AddComponent<ContactLog>();
    engine.Frames(2, STEP);
    EXPECT_EQ(log->Count("trigger-enter", "Held"), 1);
    EXPECT_EQ(log->Count("enter"), 0);
    held.GetComponent<Collider2D>()->SetIsTrigger(false);
    engine.Frames(2, STEP);
    // The log belongs to Other, whose collider was not changed. It must see the trigger contact
    // close and a collision open, although neither ball left the other.
    EXPECT_EQ(log->Count("trigger-exit", "Held"), 1);
    EXPECT_EQ(log->Count("enter", "Held"), 1);
}

TEST_F(PhysicsContactTest, LayerChangeAtRunTimeUpdatesFiltering) {
    // Layers and their collisions come from the resources folder's ProjectSettings.json.
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/physics");
    const int ghost = LayerMask::NameToLayer("Ghost");
    ASSERT_EQ(ghost, 6);
    EXPECT_EQ(LayerMask::LayerToName(7), "Solid");
    EXPECT_EQ(LayerMask::GetMask("Ghost", "Solid"), (1 << 6) | (1 << 7));
    EXPECT_TRUE(Physics2D::Current().GetIgnoreLayerCollision(ghost, 0));
    EXPECT_FALSE(Physics2D::Current().GetIgnoreLayerCollision(ghost, ghost));

    Floor({0, 0}, {20, 1});
    auto& ball = Ball("Ball", {0, 3});
    // Assigned after the ball was made, so the filter of an existing collider has to follow the
    // new value.
    ball.layer = ghost;  // Ghost collides only with Ghost: it falls through the floor
    engine.RunFor(1.0f, STEP);
    EXPECT_LT(ball.transform().position().y, 0.0f);

    // Back on a colliding layer (also one past Box2D's 16 filter bits), it lands.
    for (int layer : {0, LayerMask::NameToLayer("High")}) {
        SCOPED_TRACE(layer);
        ball.transform().SetPosition({0, 3, 0});
        ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        ball.layer = layer;
        engine.RunFor(1.5f, STEP);
        EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    }

    // Ignoring a pair of layers at run time ends a resting contact: the ball drops.
    auto* log = ball.AddComponent<ContactLog>();
    // The loop left the ball on High, and the floor is on layer 0. Ignoring that pair has to end a
    // contact that already exists, not only prevent new ones.
    Physics2D::Current().IgnoreLayerCollision(LayerMask::NameToLayer("High"), 0);
    engine.RunFor(0.5f, STEP);
    EXPECT_EQ(log->Count("exit", "Floor"), 1);
    EXPECT_LT(ball.transform().position().y, 0.5f);
}

TEST_F(PhysicsContactTest, BadCollisionSettingsLogAndKeepTheMatrix) {
    LogCapture log;
    Physics2D& physics = Physics2D::Current();
    // A marker in the matrix: if a failed load cleared or replaced it, this pair would collide
    // again.
    physics.IgnoreLayerCollision(4, 5);
    EXPECT_FALSE(physics.LoadLayerCollisions(DROPFORT_FIXTURES_DIR "/physics/bad/ProjectSettings.json"));
    EXPECT_EQ(log.Count("unknown layer \"Nowhere\""), 1u);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(4, 5)) << "the matrix in use is kept";
    EXPECT_TRUE(physics.LoadLayerCollisions(DROPFORT_FIXTURES_DIR "/physics/missing.json"))
        << "no file: every layer collides";
    // A missing file counts as success and resets the matrix, so the marker set above is gone.
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(4, 5));
    // The one error belongs to the unknown layer; loading the missing file must add none.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
