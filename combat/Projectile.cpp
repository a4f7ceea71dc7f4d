/*
 * Flies a shot along an arc and passes what it touches to its add-ons. Launch must come first: it
 * detaches the shot, fixes both end points and initialises the add-ons, and UpdateMovement then
 * derives each position from those points. The hit test follows the move, so it sees the frame's
 * new position.
 */
#include "combat/Projectile.h"

#include <algorithm>
#include <cmath>

#include "combat/BallmanAI.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

DF_REFLECT(Projectile, "Projectile") {
    type.Base<QSBehaviour>();
    type.Field("radius", &Projectile::radius);
    type.Field("speed", &Projectile::speed);
    type.Field("height", &Projectile::height);
    type.Field("dimension", &Projectile::dimension);
    type.Field("addons", &Projectile::addons);
}

namespace {

// Below this horizontal span the arc's formula loses all precision: the shot goes straight.
constexpr float MIN_SPAN = 1e-4f;

// Lands exactly on the goal once it is within one step, so a long frame cannot overshoot.
float MoveTowards(float from, float to, float maxStep) {
    return std::fabs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void Projectile::Update() {
    if (isInit) UpdateMovement();
    engine::Collider2D* hit = nullptr;
    if (CheckHit(hit)) OnHit(*hit);
}

void Projectile::Launch(Entity& shooter) {
    source = engine::Ref<Entity>(shooter);
    isInit = true;
    // Reparenting comes before the scale fix, because keeping the world pose can change the local
    // scale.
    transform().SetParent(shooter.transform().parent(), true);
    // Its rotation alone points it from now on: a shooter facing +x must not leave it mirrored.
    engine::Vector3 scale = transform().localScale();
    scale.x = std::fabs(scale.x);
    transform().SetLocalScale(scale);
    const auto* driver = shooter.GetComponent<BallmanAI>();
    const Entity* target = driver ? driver->target().TryGet() : nullptr;
    if (!target) {
        // Every enemy went during the shot delay: nothing to aim at.
        isInit = false;
        engine::Object::Destroy(gameObject());
        return;
    }
    endPoint = target->transform().position();
    startPoint = transform().position();
    for (const engine::Ref<Addon>& addon : addons) addon->Init(source);
}

engine::Quaternion Projectile::LookAtTarget(engine::Vector2 r) {
    return glm::angleAxis(std::atan2(r.y, r.x), engine::Vector3(0, 0, 1));
}

void Projectile::UpdateMovement() {
    const engine::Vector3 current = transform().position();
    const float x0 = startPoint.x, y0 = startPoint.y, x1 = endPoint.x, y1 = endPoint.y;
    const float step = speed * engine::Time::deltaTime();
    const float nx = MoveTowards(current.x, x1, step);
    const float span = x1 - x0;
    float ny;
    if (std::fabs(span) < MIN_SPAN) {
        ny = MoveTowards(current.y, y1, step);
    } else {
        const float u = nx - x0;
        const float t = std::clamp(u / span, 0.0f, 1.0f);
        // The last term is zero at both ends and equals height at mid-span. With x0 = 0, x1 = 4,
        // height = 2 and nx = 2 it is 2 * 2 * (-2) / (4 * -1) = 2; at nx = 1 it is 1.5.
        ny = y0 + (y1 - y0) * t + height * u * (nx - x1) / (span * (-0.25f * span));
    }
    transform().SetRotation(LookAtTarget(engine::Vector2(nx - current.x, ny - current.y)));
    transform().SetPosition(engine::Vector3(nx, ny, current.z));
}

bool Projectile::CheckHit(engine::Collider2D*& hit) {
    const engine::Vector3 at = transform().position();
    hit = engine::Physics2D::OverlapCircle(engine::Vector2(at), radius);
    if (!hit) return false;
    const engine::Rigidbody2D* body = hit->attachedRigidbody();
    // The shooter's own body is ignored, but hit stays set, so callers must go by the returned
    // value. Colliders without a body count as hits.
    if (body && source && &body->transform() == &source->transform()) return false;
    return true;
}

void Projectile::OnHit(engine::Collider2D& hit) {
    const engine::ColliderDistance2D d = engine::Physics2D::Distance(hit, *dimension);
    // Add-on order matters: the first one whose Hit returns false keeps the later ones from seeing
    // this hit.
    for (const engine::Ref<Addon>& addon : addons)
        if (!addon->Hit(source, hit, d.pointA, d.normal)) break;
}
