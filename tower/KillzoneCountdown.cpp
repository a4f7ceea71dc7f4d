/*
 * Late in each frame the killzone's timer is turned into a whole number, and the holder, texts and
 * tween are touched only when that number differs from the last one shown.
 */
#include "tower/KillzoneCountdown.h"

#include <cmath>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/tween/Tweens.h"
#include "tower/Killzone.h"

DF_REFLECT(KillzoneCountdown, "KillzoneCountdown") {
    type.Base<QSBehaviour>();
    type.Field("_killzone", &KillzoneCountdown::_killzone);
    type.Field("_holder", &KillzoneCountdown::_holder);
    type.Field("_label", &KillzoneCountdown::_label);
    type.Field("_shadow", &KillzoneCountdown::_shadow);
}

int KillzoneCountdown::SecondsShown(float timer) {
    // The small subtraction absorbs float error just above a whole number: 2.00005 shows 2, while
    // 2.5 shows 3.
    return timer > 0 ? static_cast<int>(std::ceil(timer - 1e-4f)) : 0;
}

void KillzoneCountdown::LateUpdate() {
    if (!_killzone || !_holder) return;
    const int seconds = SecondsShown(_killzone->timer());
    // The shown value starts at -1, which no timer gives, so the first pass always sets the
    // holder's state, even for 0.
    if (seconds == _shown) return;
    _shown = seconds;
    _holder->SetActive(seconds > 0);
    if (seconds <= 0) return;
    const std::string text = std::to_string(seconds);
    if (_label) _label->text = text;
    if (_shadow) _shadow->text = text;
    // A number pops in from bigger; a running pop jumps to its end first, so the size holds.
    engine::Transform& t = _holder->transform();
    engine::tween::Kill(t, true);
    // Read only after the kill has put the scale at its end; read mid-pop, the enlarged size would
    // become the new rest size.
    const engine::Vector3 rest = t.localScale();
    t.SetLocalScale(rest * 1.6f);
    engine::tween::LocalScale(t, rest, 0.3f).SetEase(engine::tween::Ease::OutBack);
}
