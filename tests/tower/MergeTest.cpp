/*
 * Checks how two ball-men become one, and that a refused merge changes nothing. The family tests
 * call Merge on the first ball-man's family, or let two bodies touch under physics, and then look
 * for the result by kind name among the map's children. The swap tests use a separate object that
 * turns a touched ball-man's kind into one of another family. Consumed objects are disabled at
 * once but destroyed only at the end of the frame, so many checks come in two steps with a frame
 * between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/FightManager.h"
#include "engine/core/Trace.h"
#include "game/ResourcesManager.h"
#include "tests/tower/TowerWorld.h"
#include "tower/Mergable.h"
#include "tower/MergeFamilySO.h"
#include "tower/MergeSwapFamilySO.h"

using namespace tower_test;
using dropfort::test::TraceLog;

namespace {

// Live ball-men of the map by kind.
std::vector<BallMan*> Alive(GameWorld& w, const std::string& kind) {
    // Objects marked for destruction remain children of the map until the frame ends. They are
    // skipped here, or merged sources would still count as alive. The pointers are good only as
    // long as the ball-men are, so use them before running more frames.
    std::vector<BallMan*> out;
    for (Transform* t : w.map().transform().children())
        if (auto* b = t->gameObject().GetComponent<BallMan>();
            b && t->gameObject().name == kind && !t->gameObject().pendingDestroy())
            out.push_back(b);
    return out;
}

// The ball-man must have a Mergable with a family; neither is checked here.
MergeFamilySO& FamilyOf(BallMan& b) { return *b.GetComponent<Mergable>()->Family(); }

TEST(FamilyMerge, TwinsBecomeOneOfTheNextKindBetweenThemWithTheRotationAndParentOfTheFirst) {
    GameWorld w;
    // Without gravity both stay where they were put, so the midpoint can be compared exactly.
    NoGravity();
    TraceLog trace;
    BallMan& a = Kind(w, "K1", {-1, 2}, Team::Red);
    BallMan& b = Kind(w, "K1", {1, 4}, Team::Red);
    // Only the first source is turned, which shows that the result copies its rotation instead of
    // averaging the two (30 and not 15 degrees).
    a.transform().SetRotation(Euler({0, 0, 30}));
    w.Frames(1);
    Mergable& ma = *a.GetComponent<Mergable>();
    Mergable& mb = *b.GetComponent<Mergable>();

    // The midpoint of (-1, 2) and (1, 4) is (0, 3), where both the result and the smoke are
    // expected.
    ASSERT_TRUE(FamilyOf(a).Merge(ma, mb));
    // Both sources are off before the frame ends, although their objects still exist until then.
    EXPECT_FALSE(ma.enabled());
    EXPECT_FALSE(mb.enabled());
    const std::vector<BallMan*> results = Alive(w, "K2");
    ASSERT_EQ(results.size(), 1u);
    BallMan& r = *results[0];
    EXPECT_EQ(r.name(), "K2") << "exactly the template's name";
    EXPECT_NEAR(glm::distance(r.transform().position(), Vector3(0, 3, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(r.transform().eulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(r.transform().parent(), &w.map().transform());
    EXPECT_EQ(r.team, Team::Red) << "the team of the first";
    ASSERT_EQ(trace.Of("merge").size(), 1u);
    EXPECT_EQ(trace.Of("merge")[0]["from"], "K1");
    EXPECT_EQ(trace.Of("merge")[0]["into"], "K2");
    EXPECT_EQ(trace.Of("merge")[0]["team"], "Red");

    w.Frames(1);
    EXPECT_TRUE(Alive(w, "K1").empty()) << "both sources are gone at the end of the frame";
    bool smoke = false;
    for (GameObject* root : w.engine.RootObjects())
        if (root->name == "Puff")
            smoke = glm::distance(root->transform().position(), Vector3(0, 3, 0)) < 1e-5f;
    EXPECT_TRUE(smoke) << "a smoke effect at the midpoint, at the scene root";
}

// K3 is the last of the family's four kinds, so two of them have nothing to become. K0 with K1
// fails because the kinds differ.
TEST(FamilyMerge, OnlyTwinsBelowTheLargestKindMerge) {
    const struct {
        const char* a;
        const char* b;
        bool merges;
    } cases[] = {{"K0", "K0", true}, {"K2", "K2", true}, {"K3", "K3", false}, {"K0", "K1", false}};
    for (const auto& c : cases) {
        GameWorld w;
        NoGravity();
        BallMan& a = Kind(w, c.a, {-1, 2});
        BallMan& b = Kind(w, c.b, {1, 2});
        // Turns empty when the ball-man is destroyed, so after the frame it tells whether the
        // source was consumed.
        const Ref<BallMan> source(a);
        w.Frames(1);
        EXPECT_EQ(FamilyOf(a).Merge(*a.GetComponent<Mergable>(), *b.GetComponent<Mergable>()), c.merges)
            << c.a << " + " << c.b;
        EXPECT_EQ(a.GetComponent<Mergable>()->enabled(), !c.merges) << "no side effect when refused";
        w.Frames(1);
        EXPECT_EQ(!source, c.merges) << "the sources go only in a merge";
    }
}

TEST(FamilyMerge, TheResultFightsWhenEitherSourceFought) {
    const struct {
        bool aActive, bActive, resultActive;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        GameWorld w;
        NoGravity();
        BallMan& a = Kind(w, "K0", {-1, 2});
        BallMan& b = Kind(w, "K0", {1, 2});
        w.Frames(1);
        // Activation comes after a frame has run and before the merge, since the merge reads the
        // state of both sources at that moment.
        if (c.aActive) a.GetComponent<BallmanAI>()->Activate();
        if (c.bActive) b.GetComponent<BallmanAI>()->Activate();
        ASSERT_TRUE(FamilyOf(a).Merge(*a.GetComponent<Mergable>(), *b.GetComponent<Mergable>()));
        // The vector's at() throws when there is no result, which fails the test instead of
        // reading past the end.
        BallMan& r = *Alive(w, "K1").at(0);
        EXPECT_EQ(r.GetComponent<BallmanAI>()->IsActivated(), c.resultActive) << c.aActive << c.bActive;
        size_t listed = 0;
        // The roster also holds the blue tower, so entries equal to the result are counted rather
        // than the size of the list.
        for (const auto& e : w.fight().BlueTeam()) listed += e.Get() == &r;
        EXPECT_EQ(listed, c.resultActive ? 1u : 0u) << "registered only when it fights";
        for (const auto& e : w.fight().BlueTeam()) EXPECT_NE(e.Get(), &a) << "the sources left the roster";
    }
}

// Here no one calls Merge: gravity is on and the upper ball-man falls onto the lower, so the
// contact itself has to start the merge.
TEST(FamilyMerge, TouchingTwinsOfOneTeamMergeButNotAcrossTeamsOrWhileHeld) {
    const struct {
        Team otherTeam;
        bool held;
        bool merges;
    } cases[] = {{Team::Blue, false, true}, {Team::Red, false, false}, {Team::Blue, true, false}};
    for (const auto& c : cases) {
        GameWorld w;
        Kind(w, "K0", {0, 1.2f});
        BallMan& b = Kind(w, "K0", {0, 2.6f}, c.otherTeam);
        if (c.held) {
            // Freezing the height is how a ball-man on the spawn line is held. This one is set 0.7
            // m above the other, closer than the 1 m width of a full-grown K0.
            b.GetComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
            b.transform().SetPosition({0, 1.9f, 0});
        }
        w.RunFor(1.5f);
        EXPECT_EQ(Alive(w, "K1").size(), c.merges ? 1u : 0u)
            << "team " << (c.otherTeam == Team::Red ? "Red" : "Blue") << (c.held ? " held" : "");
        // A refused pair must survive whole: two K0 left, not one.
        EXPECT_EQ(Alive(w, "K0").size(), c.merges ? 0u : 2u);
    }
}

TEST(FamilySize, MembersSizeByRankGrowingFromThePreviousKindsSize) {
    GameWorld w;
    NoGravity();
    // The fixture's size curve goes from 1 at rank 0 to 2 at rank 1.
    MergeFamilySO& family = *Resources::Load<MergeFamilySO>("Ballmen/Family");
    // The sizes fit the curve read at index / 4, with four kinds in the family. Index 1 gives 1 +
    // 0.25 = 1.25 and index 3 gives 1.75, so the largest kind stays below the curve's end of 2.
    const float expected[] = {1.0f, 1.25f, 1.5f, 1.75f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(family.GetScale(i), expected[i]) << "rank " << i;

    // Growth begins at the size of the kind one rank below: K2 starts at K1's 1.25 and ends at its
    // own 1.5. K0 has no smaller kind and starts at 0.5.
    const struct {
        const char* kind;
        float start, end;
    } cases[] = {{"K0", 0.5f, 1.0f}, {"K2", 1.25f, 1.5f}, {"K3", 1.5f, 1.75f}};
    for (const auto& c : cases) {
        BallMan& b = Kind(w, c.kind, {0, 5});
        w.Frames(1, 0.001f);  // it has started; no physics step yet
        EXPECT_FLOAT_EQ(b.transform().localScale().x, c.start) << c.kind;
        // Half a second is enough for the whole growth, so the end size can be compared closely.
        w.RunFor(0.5f);
        EXPECT_NEAR(b.transform().localScale().y, c.end, 1e-4f) << c.kind;
        // The next kind is created at the same place, so this one has to go first or the two would
        // overlap.
        Object::Destroy(b.gameObject());
    }
}

TEST(SwapMerge, TurnsTheTouchedKindIntoTheOtherFamilysKindOfTheSameRank) {
    GameWorld w;
    NoGravity();
    auto swap = Resources::Load<MergeSwapFamilySO>("Ballmen/Swap");
    // The swapper is a bare object with a Mergable and no ball-man. What it can do comes entirely
    // from the merge options set on it.
    auto& swapper = GameObject::Create("Swapper", &w.map().transform());
    auto* a = swapper.AddComponent<Mergable>();
    a->SetMergeOptions({swap});
    BallMan& b = Kind(w, "K1", {0, 3});
    b.transform().SetRotation(Euler({0, 0, 45}));
    w.Frames(1);
    // Noted before the swap, because the result must appear where the touched ball-man is and with
    // its 45 degree turn, not at the swapper.
    const Vector3 place = b.transform().position();

    const Ref<Mergable> swapperRef(a);
    a->TryMerge(*b.GetComponent<Mergable>());
    EXPECT_FALSE(a->enabled());
    // K1 has rank 1 in its family, so the result is the other family's rank 1, O1.
    const std::vector<BallMan*> results = Alive(w, "O1");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(glm::distance(results[0]->transform().position(), place), 0.0f, 1e-5f);
    EXPECT_NEAR(results[0]->transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(results[0]->transform().parent(), &w.map().transform());
    w.Frames(1);
    EXPECT_FALSE(swapperRef) << "the swapper is consumed";
    EXPECT_EQ(Alive(w, "K1").size(), 1u) << "the touched one stays";
    EXPECT_TRUE(b.GetComponent<Mergable>()->enabled());
}

TEST(SwapMerge, RefusesWithoutSideEffectsWhatItCannotSwap) {
    GameWorld w;
    NoGravity();
    auto swap = Resources::Load<MergeSwapFamilySO>("Ballmen/Swap");
    auto& swapper = GameObject::Create("Swapper");
    auto* a = swapper.AddComponent<Mergable>();
    auto& loose = GameObject::Create("Loose");
    auto* noFamily = loose.AddComponent<Mergable>();
    BallMan& k3 = Kind(w, "K3", {0, 3});  // the other family has no rank 3
    w.Frames(1);
    // Two separate reasons to refuse: the first target has no family and so no rank to look up,
    // the second has a rank that the other family lacks.
    EXPECT_FALSE(swap->Merge(*a, *noFamily));
    EXPECT_FALSE(swap->Merge(*a, *k3.GetComponent<Mergable>()));
    EXPECT_TRUE(a->enabled());
    const Ref<Mergable> swapperRef(a);
    // Destruction takes effect at the end of a frame, so only now is it certain that the swapper
    // was not consumed.
    w.Frames(1);
    EXPECT_TRUE(swapperRef);
}

}  // namespace
