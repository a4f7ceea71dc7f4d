/*
 * Exercises the health bar and the next ball preview through the events that drive them. The
 * health tests build an entity and its bar in a bare Engine with MakeBar, deal damage and advance
 * time until fill and colour settle. The preview test needs a whole GameWorld, because it raises
 * the event of that world's player. An assertion directly after a call checks what happens inside
 * the call; one after Frame or RunFor checks what the tween did since.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/BallMan.h"
#include "combat/Entity.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/StatBehaviour.h"
#include "game/Game.h"
#include "game/HealthUI.h"
#include "game/MenuGame.h"
#include "game/PrevisionUI.h"
#include "tests/support/GameWorld.h"
#include "tower/Player.h"

using namespace engine;
using namespace dropfort::test;

namespace {

struct Target : Entity {};

struct Bar {
    Target* entity;
    Image* image;
    HealthUI* ui;
};

Bar MakeBar(float health) {
    // Both objects are built and bound inside one batch, so the bar has its entity and image
    // before the first frame.
    Engine::Current().BeginBatch();
    auto& e = GameObject::Create("Entity");
    auto* stats = e.AddComponent<StatSystem::StatBehaviour>();
    stats->SetStat(StatSystem::StatType::Health, health);
    auto* entity = e.AddComponent<Target>();
    entity->Reset();
    auto& bar = GameObject::Create("Bar");
    auto* image = bar.AddComponent<Image>();
    image->type = ImageType::Filled;
    auto* ui = bar.AddComponent<HealthUI>();
    ui->Bind(Ref<Entity>(entity), Ref<Image>(image));
    Engine::Current().EndBatch();
    return {entity, image, ui};
}

TEST(HealthBar, FollowsTheHealthWithAFlashAndEndsWhereTheHealthIs) {
    Engine engine;
    Bar b = MakeBar(100);
    b.entity->TakeDamages({}, 40);  // before the bar starts: it reads the value when it starts
    engine.Frame(FRAME);
    EXPECT_FLOAT_EQ(b.image->fillAmount(), 0.6f);

    const Color red(1, 0.2f, 0.2f, 1);
    b.image->SetColor(red);
    b.entity->TakeDamages({}, 10);
    engine.RunFor(0.05f);
    // The green channel is 0.2 in red and 1 in white, so a value above 0.3 can only come from the
    // blink.
    EXPECT_GT(b.image->color().g, 0.3f) << "the bar blinks white";
    engine.RunFor(0.3f);
    // Health went 100, 60, 50, so the fill ends at 50 / 100.
    EXPECT_NEAR(b.image->fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(b.image->color().g, red.g, 1e-4f) << "two flashes end where they started";
}

TEST(HealthBar, ASecondHitCompletesTheFirstTweenAtOnce) {
    Engine engine;
    Bar b = MakeBar(100);
    engine.Frame(FRAME);
    b.entity->TakeDamages({}, 50);
    engine.RunFor(0.1f);
    b.entity->TakeDamages({}, 25);
    // No frame runs between the second hit and this check, so the jump to 0.5 happens within
    // TakeDamages.
    EXPECT_NEAR(b.image->fillAmount(), 0.5f, 1e-4f) << "the first tween jumped to its end";
    engine.RunFor(0.3f);
    EXPECT_NEAR(b.image->fillAmount(), 0.25f, 1e-4f);
}

TEST(HealthBar, ABarThatOutlivesItsEntityLetsGoQuietly) {
    Engine engine;
    Bar b = MakeBar(100);
    engine.Frame(FRAME);
    // The entity goes a full frame before its bar, so the bar lives on with a reference to
    // something destroyed.
    Object::Destroy(b.entity->gameObject());
    engine.Frame(FRAME);
    Object::Destroy(b.ui->gameObject());
    engine.Frame(FRAME);
    EXPECT_EQ(engine.Counts().objects, 0u);
}

TEST(NextBallPreview, ShowsTheAnnouncedTemplateWithAPopThatRestartsOnEachAnnouncement) {
    GameWorld w;
    PrevisionUI& preview = *w.game().menuGame->previsionUI;
    auto k0 = Resources::Load<BallMan>("Ballmen/K0");
    auto k1 = Resources::Load<BallMan>("Ballmen/K1");
    w.player().OnNextBallChanged.Invoke(k0);
    EXPECT_EQ(preview.image()->sprite(), k0->BodySprite->sprite());
    EXPECT_FLOAT_EQ(preview.image()->transform().localScale().x, 0.25f);
    w.RunFor(0.2f);
    const float midway = preview.image()->transform().localScale().x;
    // The scale must have left 0.25 here, or the restart below would prove nothing.
    EXPECT_GT(midway, 0.25f);

    w.player().OnNextBallChanged.Invoke(k1);
    EXPECT_EQ(preview.image()->sprite(), k1->BodySprite->sprite());
    EXPECT_FLOAT_EQ(preview.image()->transform().localScale().x, 0.25f) << "the pop starts again";
    w.RunFor(0.6f);
    EXPECT_NEAR(preview.image()->transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
