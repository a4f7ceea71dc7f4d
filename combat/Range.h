#pragma once
// A ranged weapon: a use grows a projectile at the fire point on the weapon and, after the shot
// delay (real time), launches it at the wielder's target if the wielder is still alive, or
// destroys it otherwise.
#include <memory>

#include "combat/BallMan.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "engine/core/Math.h"

class Range : public Weapon<BallMan> {
public:
    DF_REFLECTED(Range);

    // For code-built weapons; templates set these as fields.
    void SetProjectile(std::shared_ptr<Projectile> projectilePF, engine::Vector3 firePoint, float shotDelay) {
        _projectilePF = std::move(projectilePF);
        _firePoint = firePoint;
        _shotDelay = shotDelay;
    }

protected:
    void OnUse() override;

private:
    // In the weapon's local space.
    engine::Vector3 _firePoint{0, 0, 0};
    std::shared_ptr<Projectile> _projectilePF;
    // Seconds of real time between the projectile's appearance and its launch.
    float _shotDelay = 0;
};
