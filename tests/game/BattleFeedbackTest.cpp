// What the player sees and feels of the fight on the shipped scene: a hit tower flashes and the
// fight camera shakes, a beaten tower falls before the result card, the overflow counts down at
// the red line, the computer's pile is measured, and quick merges count as a combo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BallMan.h"
#include "combat/FightManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/MenuWin.h"
#include "game/ResultCard.h"
#include "tests/support/GameWorld.h"
#include "tower/Killzone.h"
#include "tower/Player.h"
#include "tower/Tower.h"
#include "tower/TowerAI.h"
#include "tower/TowerPile.h"

using namespace dropfort::test;
using States = Game::States;

namespace {

// Enters the level by setting the state directly instead of pressing the play button, then lets
// two frames pass before the test goes on.
void Play(GameWorld& w) {
    w.game().SetState(States::Playing);
    w.Frames(2);
}

// Copies the colours of all sprites under the tower in the order the search returns them. Two such
// snapshots can be compared as whole vectors as long as no sprite is added or removed in between.
std::vector<engine::Color> Colours(Tower& tower) {
    std::vector<engine::Color> out;
    for (engine::SpriteRenderer* s : tower.gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
        out.push_back(s->color);
    return out;
}

// The camera is looked up by its name in the scene and dereferenced without a check, so renaming
// that object breaks the tests that call this.
engine::VirtualCamera& FightCamera(GameWorld& w) {
    return *w.Find("FightCamera").GetComponent<engine::VirtualCamera>();
}

// A ball-man of `kind` ("Red/Melee1") that stays where it is put: no gravity.
engine::Rigidbody2D& FloatingBallman(const std::string& kind, engine::Vector3 at) {
    BallMan* man = engine::Instantiate(engine::Resources::Load<BallMan>("Ballmen/" + kind), at,
                                       engine::Quaternion(1, 0, 0, 0));
    auto* body = man->GetComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    return *body;
}

TEST(BattleFeedback, AHitTowerFlashesAndTheFightCameraShakes) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    Play(w);
    w.fight().StartFight();
    // The fight runs for a second before the snapshot, so that the colours and the camera are at
    // rest and any later difference comes from the hit.
    w.RunFor(1.0f);
    Tower& red = w.redTower();
    const std::vector<engine::Color> before = Colours(red);
    EXPECT_EQ(FightCamera(w).shakeOffset, engine::Vector2(0));

    red.TakeDamages({}, 1);
    // The two waits bound the length of the effects: both must be visible after four frames and
    // over 0.6 s later. Slower or longer effects need other waits here.
    w.Frames(4);
    EXPECT_NE(Colours(red), before) << "the tower flashes";
    EXPECT_GT(glm::length(FightCamera(w).shakeOffset), 0.0f) << "the camera shakes";
    w.RunFor(0.6f);
    EXPECT_EQ(Colours(red), before) << "the flash ends where it started";
    EXPECT_EQ(FightCamera(w).shakeOffset, engine::Vector2(0)) << "the shake dies down";

    red.TakeDamages({}, 0);
    w.Frames(2);
    EXPECT_EQ(Colours(red), before) << "no damage, no flash";
}

TEST(BattleFeedback, ABeatenTowerFallsOnceBeforeTheResultCardShows) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    Play(w);
    w.fight().StartFight();
    w.RunFor(0.5f);
    Tower& red = w.redTower();
    // Read before the hit, because the fall shrinks this same scale. The end is checked against
    // it: a tower standing at 1 comes to rest at 0.12.
    const float height = red.transform().localScale().y;

    // Damage equal to the remaining health beats the tower exactly. No frame runs before the next
    // check, so the game must be won within this call.
    red.TakeDamages({}, red.health()->Value());
    ASSERT_EQ(w.game().state(), States::Win);
    EXPECT_TRUE(red.collapsing());
    // Enabled must equal trigger for each collider: the solid ones are switched off when the fall
    // begins, while the triggers stay on.
    for (engine::Collider2D* c : red.gameObject().GetComponentsInChildren<engine::Collider2D>())
        EXPECT_EQ(c->enabled(), c->isTrigger()) << c->gameObject().name << ": nothing hits a falling tower";

    const ResultCard& card = *w.game().menuWin->gameObject().GetComponent<ResultCard>();
    w.Frames(2);
    EXPECT_TRUE(w.game().menuWin->gameObject().activeSelf()) << "the win screen is on at once";
    EXPECT_FALSE(card.shown()) << "its card waits for the fall";
    red.TakeDamages({}, 5);  // a late hit starts no second fall
    // Runs past the end of the fall by 0.1 s, so the scale is read when it no longer changes.
    w.RunFor(Tower::COLLAPSE_SECONDS + 0.1f);
    EXPECT_NEAR(red.transform().localScale().y, height * 0.12f, 1e-3f) << "fallen into its base";
    EXPECT_EQ(w.fight().shot().kind, FightFraming::Kind::Fall);
    // Together with the waits above, this brings the time since the hit to DELAY plus 0.1 s and
    // two frames, just past the moment the card is due. It relies on DELAY being no shorter than
    // COLLAPSE_SECONDS.
    w.RunFor(ResultCard::DELAY - Tower::COLLAPSE_SECONDS);
    EXPECT_TRUE(card.shown());
}

TEST(BattleFeedback, TheOverflowCountsDownAtTheRedLine) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    Play(w);
    Tower& blue = w.blueTower();
    const Killzone& killzone = *blue.gameObject().GetComponentInChildren<Killzone>();
    engine::GameObject& countdown = killzone.transform().Find("Countdown")->gameObject();
    const engine::Text& label =
        *countdown.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    EXPECT_FALSE(countdown.activeSelf());

    const engine::Vector3 above = killzone.transform().position() + engine::Vector3(0, 1.5f, 0);
    // Without gravity the ball-man stays 1.5 above the line, so the overflow is not interrupted
    // and the countdown can run to its end.
    engine::Rigidbody2D& ball = FloatingBallman("Blue/Melee1", above);
    std::vector<std::string> shown;
    for (int i = 0; i < 200 && !blue.IsOpen(); ++i) {
        w.Frames(1);
        // A text is noted only when it differs from the last one, so a 3 that stays up for many
        // frames counts once. A countdown that skipped a number or started over would give another
        // list.
        if (countdown.activeSelf() && (shown.empty() || shown.back() != label.text))
            shown.push_back(label.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(blue.IsOpen()) << "the overflow started the fight";
    // Destroy takes effect at the end of a frame, so the ball-man still counts until frames have
    // run.
    engine::Object::Destroy(ball.gameObject());
    w.Frames(3);
    EXPECT_FALSE(countdown.activeSelf()) << "nothing counted, nothing shown";
}

TEST(BattleFeedback, TheComputersPileIsMeasuredFromItsFloorToItsRedLine) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    Play(w);
    Tower& red = w.redTower();
    const TowerPile& pile = *red.gameObject().GetComponentInChildren<TowerPile>();
    const Killzone& killzone = *red.gameObject().GetComponentInChildren<Killzone>();
    // The computer would drop ball-men of its own into this tower. With it switched off, the pile
    // consists of what the test puts there.
    w.ai().SetEnabled(false);
    w.Frames(2);
    EXPECT_EQ(pile.Fill(), 0.0f) << "the door and the empty tower are no pile";

    const float line = killzone.transform().position().y;
    // One unit below the red line, in the middle of the tower, is high in the pile but not over
    // it, hence a fill between 0.5 and 1.
    engine::Rigidbody2D& ball =
        FloatingBallman("Red/Melee1", engine::Vector3(red.transform().position().x, line - 1, 0));
    w.Frames(3);
    EXPECT_GT(pile.Fill(), 0.5f);
    EXPECT_LT(pile.Fill(), 1.0f) << "below the line";
    // After a single frame the ball-man is still close to where it gave more than 0.5, so the fill
    // of 0 comes from its speed and not from its place.
    ball.SetVelocity({0, -6});
    w.Frames(1);
    EXPECT_EQ(pile.Fill(), 0.0f) << "a ball-man still falling in is not the pile";
}

TEST(BattleFeedback, QuickMergesOfThePlayerCountAsACombo) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    Play(w);
    Player& player = w.player();
    struct Step {
        float wait;  // seconds of game time since the previous merge
        int combo;
    };
    // The time allowed runs from the previous merge, not from the first: the third merge comes 2 s
    // after the first but 1.5 s after the second, and still makes 3. A gap of 2 s starts again at
    // 1, so the limit lies above 1.5 s and at most at 2 s.
    const Step steps[] = {{0, 1}, {0.5f, 2}, {1.5f, 3}, {2.0f, 1}, {0.1f, 2}};
    for (const Step& s : steps) {
        if (s.wait > 0) w.RunFor(s.wait, 0.05f);
        EXPECT_EQ(player.CountMerge(), s.combo) << "after " << s.wait << " s";
    }
}

}  // namespace

namespace {

TEST(BattleFeedback, ARankBadgeNeverReadsMirrored) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    BallMan* man = engine::Instantiate(engine::Resources::Load<BallMan>("Ballmen/Blue/Melee3"),
                                       engine::Vector3(0, 20, 0), engine::Quaternion(1, 0, 0, 0));
    w.Frames(1);
    engine::Transform* badge = man->transform().Find("Body/Rank");
    ASSERT_NE(badge, nullptr);
    // Turning there and back again shows that the correction follows each turn and is not applied
    // just once.
    for (float facing : {1.0f, -1.0f, 1.0f}) {
        man->LookAt(facing);
        // A positive facing mirrors the body, giving it a negative x scale. The badge hangs below
        // it and inherits that sign, so its lossy scale, which includes its parents, stays
        // positive only if the mirroring is undone further down: -1 times -1 is 1.
        EXPECT_EQ(man->transform().localScale().x<0, facing> 0) << "the body turns";
        EXPECT_GT(badge->lossyScale().x, 0) << "the badge does not, facing " << facing;
    }
}

}  // namespace
