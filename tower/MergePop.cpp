/*
 * Plays the feedback for a finished merge in order of dependence: sound, haptic and body punch
 * come first and need no effect template, then the effect object is spawned and its labels are
 * filled and animated. Each missing piece ends or skips only what depends on it. Rank drives the
 * pitch, the effect's size and the label's rise; combo drives the spark colour and the extra text.
 */
#include "tower/MergePop.h"

#include "combat/BallMan.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ResourcesManager.h"
#include "game/ServiceLayer.h"

namespace tween = engine::tween;

namespace {

// The body starts this much bigger than it is and settles.
constexpr float PUNCH = 1.35f;
constexpr float PUNCH_SECONDS = 0.3f;
// The merge sound's pitch for rank 1 and its rise per rank.
constexpr float PITCH_BASE = 0.8f;
// Rank 2 plays at 0.8 + 0.2 = 1.0 and rank 5 at 1.3.
constexpr float PITCH_STEP = 0.1f;
// The rank label rises this far (world units) while it shows.
constexpr float LABEL_RISE = 0.9f;

const engine::Color GOLD{1.0f, 0.82f, 0.25f, 1.0f};

// Sets one label and schedules its fade; a missing holder or text component is skipped, so an
// effect need not have every label.
void ShowText(engine::Transform* holder, const std::string& text) {
    if (!holder) return;
    if (auto* label = holder->gameObject().GetComponent<engine::Text>()) {
        label->text = text;
        // The delay of 0.55 and the fade of 0.35 add up to 0.9 seconds, the length of the rise in
        // Play, so the text vanishes as it stops moving.
        tween::Fade(*label, 0.0f, 0.35f).SetDelay(0.55f);
    }
}

}  // namespace

std::string MergePop::RankText(int rank) { return "Rank " + std::to_string(rank); }

std::string MergePop::ComboText(int combo) {
    return combo < 2 ? std::string() : "Combo \u00d7" + std::to_string(combo) + "!";
}

void MergePop::Play(BallMan& result, int rank, int combo) {
    const bool mine = result.team == Team::Blue;
    ServiceLayer::PlayEffect("Merge", mine ? 1.0f : 0.35f, PITCH_BASE + PITCH_STEP * static_cast<float>(rank),
                             std::string(engine::EnumToString(result.team)));
    if (mine && rank >= HAPTIC_RANK) ServiceLayer::Vibrate(ServiceLayer::Haptic::Merge);

    if (result.BodySprite) {
        engine::Transform& body = result.BodySprite->transform();
        // A running punch is dropped where it stands, without a jump to its end, so that two
        // tweens do not drive one scale. The start and end sizes are fixed values, so an
        // interrupted punch leaves no drift.
        tween::Kill(body, false);
        body.SetLocalScale(engine::Vector3(PUNCH));
        tween::LocalScale(body, engine::Vector3(1.0f), PUNCH_SECONDS).SetEase(tween::Ease::OutBack);
    }

    const engine::Ref<ResourcesManager>& resources = QSBehaviour::resourcesManager();
    if (!resources || !resources->mergeFX) return;
    const engine::Vector3 at = result.transform().position();
    engine::GameObject* fx = engine::Instantiate(resources->mergeFX, at, engine::Quaternion(1, 0, 0, 0));
    if (!fx) return;
    // Bigger kinds pop bigger.
    const float size = 0.8f + 0.15f * static_cast<float>(rank);
    // Rank 2 gives 1.1 and rank 5 gives 1.55; the depth scale stays 1.
    fx->transform().SetLocalScale(engine::Vector3(size, size, 1.0f));
    if (combo >= 2)
        if (auto* sparks = fx->GetComponent<engine::ParticleSystem>()) sparks->startColor = GOLD;
    engine::Transform* rankHolder = fx->transform().Find("Rank");
    if (!rankHolder) return;
    ShowText(rankHolder->Find("Label"), RankText(rank));
    ShowText(rankHolder->Find("Shadow"), RankText(rank));
    // For a combo below 2 this writes an empty string, which replaces whatever text the template
    // holds.
    ShowText(rankHolder->Find("Combo"), ComboText(combo));
    // The template's own scale is kept as the tween's target before the holder shrinks to 0.4 of
    // it.
    const engine::Vector3 scale = rankHolder->localScale();
    rankHolder->SetLocalScale(scale * 0.4f);
    tween::LocalScale(*rankHolder, scale, 0.25f).SetEase(tween::Ease::OutBack);
    // The rise grows with the effect: 0.9 units times 1.1 is 0.99 for rank 2.
    tween::Move(*rankHolder, rankHolder->position() + engine::Vector3(0, LABEL_RISE * size, 0), 0.9f)
        .SetEase(tween::Ease::OutQuad);
}
