#include "tower/Killzone.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "tower/Tower.h"

DF_REFLECT(Killzone, "Killzone") {
    type.Base<QSBehaviour>();
    type.Field("_tower", &Killzone::_tower);
}

void Killzone::OnTriggerEnter2D(engine::Collider2D& other) {
    _triggers.insert(engine::Ref<engine::Collider2D>(&other));
}

void Killzone::OnTriggerExit2D(engine::Collider2D& other) {
    // A destroyed collider's ref no longer compares equal to a live one: find it by address.
    for (auto it = _triggers.begin(); it != _triggers.end(); ++it)
        if (it->GetUnchecked() == &other) {
            _triggers.erase(it);
            return;
        }
}

int Killzone::Count() const {
    const float line = transform().position().y;
    int count = 0;
    for (const engine::Ref<engine::Collider2D>& entry : _triggers) {
        if (!entry) continue;
        const engine::Rigidbody2D* body = entry->attachedRigidbody();
        if (!body || body->constraints() != engine::RigidbodyConstraints2D::None) continue;
        // Extents are never negative: an object at or below the line cannot reach above it with
        // its bottom, so the bounds (every vertex of every shape) are read only above the line.
        const float py = entry->transform().position().y;
        if (py <= line) continue;
        const float ey = entry->extents().y;
        if (py - ey > line) ++count;
    }
    return count;
}

void Killzone::Update() {
    // After firing, the timer is at or below zero, so the next frame with a count arms it again;
    // that is what makes the event repeat.
    if (Count() == 0)
        _timer = 0;
    else if (_timer <= 0)
        _timer = KILL_TIMER;
    if (_timer > 0) {
        _timer -= engine::Time::deltaTime();
        if (_timer <= 0) _tower->KillzoneTriggered();
    }
}
