/*
 * Shows the sprite of the next ball-man whenever the player announces one.
 */
#include "game/PrevisionUI.h"

#include "combat/BallMan.h"
#include "engine/assets/Reflect.h"
#include "engine/tween/Tweens.h"
#include "tower/Player.h"

DF_REFLECT(PrevisionUI, "PrevisionUI") {
    type.Base<QSBehaviour>();
    type.Field("_iNext", &PrevisionUI::_iNext);
}

void PrevisionUI::Awake() {
    QSBehaviour::Awake();
    if (player()) player()->OnNextBallChanged.Add(this, &PrevisionUI::ShowNext);
}

void PrevisionUI::ShowNext(std::shared_ptr<BallMan> ballman) {
    if (!ballman) return;
    _iNext->SetSprite(ballman->BodySprite ? ballman->BodySprite->sprite() : nullptr);
    engine::Transform& t = _iNext->transform();
    // Stops a running pop without finishing it, since the scale restarts at 0.25 anyway and grows
    // to 1 in half a second.
    engine::tween::Kill(t, false);
    t.SetLocalScale(engine::Vector3(0.25f));
    engine::tween::LocalScale(t, engine::Vector3(1.0f), 0.5f).SetEase(engine::tween::Ease::OutBack);
}
