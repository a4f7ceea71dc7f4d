/*
 * Creates a shot as a child of the weapon, so it follows the weapon while growing, and leaves its
 * launch to a delayed call.
 */
#include "combat/Range.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/ServiceLayer.h"

DF_REFLECT(Range, "Range") {
    type.Base<QSBehaviour>();
    type.Field<float>("useSpeed", &Range::useSpeed);
    type.Field<float>("animationDuration", &Range::animationDuration);
    type.Field("_firePoint", &Range::_firePoint);
    type.Field("_projectilePF", &Range::_projectilePF);
    type.Field("_shotDelay", &Range::_shotDelay);
}

void Range::OnUse() {
    engine::Transform& weapon = transform();
    Projectile* shot =
        engine::Instantiate(_projectilePF, weapon.TransformPoint(_firePoint), weapon.rotation(), &weapon);
    // Without a projectile there is no sound, no growth and no pending launch.
    if (!shot) return;
    ServiceLayer::PlayEffect("Shoot", 0.5f);
    shot->transform().SetLocalScale(engine::Vector3(0.5f));
    engine::tween::LocalScale(shot->transform(), engine::Vector3(1), 0.25f)
        .SetEase(engine::tween::Ease::OutBack);

    // Either object may be destroyed during the delay, so the callback holds Refs and tests them
    // before use instead of keeping raw pointers or this.
    engine::Ref<Projectile> projectile(shot);
    engine::Ref<BallMan> wielder = Context();
    engine::tween::DelayedCall(
        _shotDelay,
        [projectile, wielder] {
            if (!projectile) return;
            if (wielder && wielder->IsAlive())
                projectile->Launch(*wielder);
            else
                engine::Object::Destroy(projectile->gameObject());
        },
        true);
}
