#include "tower/TowerPile.h"

#include <algorithm>

#include "combat/BallMan.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

DF_REFLECT(TowerPile, "TowerPile") {
    type.Base<QSBehaviour>();
    type.Field("floorHeight", &TowerPile::floorHeight);
    type.Field("_bounds", &TowerPile::_bounds);
    type.Field("_line", &TowerPile::_line);
}

void TowerPile::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only ball-men make the pile: not the tower's own door, nor anything else passing by.
    const engine::Rigidbody2D* body = other.attachedRigidbody();
    if (body && body->gameObject().GetComponent<BallMan>()) _inside.emplace_back(&other);
}

void TowerPile::OnTriggerExit2D(engine::Collider2D& other) {
    // By address: a destroyed collider's ref no longer compares equal to a live one.
    auto it = std::find_if(_inside.begin(), _inside.end(), [&](const engine::Ref<engine::Collider2D>& c) {
        return c.GetUnchecked() == &other;
    });
    if (it != _inside.end()) _inside.erase(it);
}

float TowerPile::Fill() const {
    if (!_bounds || !_line) return 0;
    const float floor = _bounds->bounds().center.y - _bounds->bounds().extents.y + floorHeight;
    const float line = _line->position().y;
    float top = floor;
    for (const engine::Ref<engine::Collider2D>& entry : _inside) {
        if (!entry) continue;
        const engine::Rigidbody2D* body = entry->attachedRigidbody();
        if (!body || body->constraints() != engine::RigidbodyConstraints2D::None) continue;
        // A ball-man still falling into the tower is not yet part of the pile.
        if (glm::length(body->velocity()) > SETTLED_SPEED) continue;
        const engine::Bounds b = entry->bounds();
        top = std::max(top, b.center.y + b.extents.y);
    }
    return line > floor ? std::max(0.0f, (top - floor) / (line - floor)) : 0.0f;
}
