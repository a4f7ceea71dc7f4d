#include "game/HealthUI.h"

#include "combat/Entity.h"
#include "engine/assets/Reflect.h"
#include "engine/tween/Tweens.h"

DF_REFLECT(HealthUI, "HealthUI") {
    type.Base<QSBehaviour>();
    type.Field("_entity", &HealthUI::_entity);
    type.Field("_iHealth", &HealthUI::_iHealth);
}

void HealthUI::Start() {
    // Only a filled image shows its fill amount, and a file cannot make an image filled (the
    // field's key, "type", names the component there), so the bar makes its image filled.
    if (_iHealth->type == engine::ImageType::Simple) _iHealth->type = engine::ImageType::Filled;
    StatSystem::Health* health = _entity->health();
    _iHealth->SetFillAmount(health->Value() / health->Max());
    health->onHealthChanged.Add(this, &HealthUI::OnHealthChanged);
    _listening = true;
}

void HealthUI::OnHealthChanged(float) {
    namespace tween = engine::tween;
    StatSystem::Health* health = _entity->health();
    tween::Kill(_iHealth, true);
    tween::FillAmount(*_iHealth, health->Value() / health->Max(), 0.25f).SetEase(engine::tween::Ease::Flash);
    tween::Color(*_iHealth, engine::Color(1, 1, 1, 1), 0.15f).SetEase(engine::tween::Ease::Flash).SetFlash(2);
}

void HealthUI::OnDestroy() {
    QSBehaviour::OnDestroy();
    // The entity may have gone first (a level torn down as a whole), and its health with it.
    if (_listening && _entity && _entity->health())
        _entity->health()->onHealthChanged.Remove(this, &HealthUI::OnHealthChanged);
}
