#pragma once
// A weapon held by a wielder T (an Entity with a stat set) on a child object of it. Use() starts
// a cooldown of the wielder's AttackSpeed stat x useSpeed seconds and performs the attack
// (OnUse); while cooling down it does nothing. The cooldown runs on game time, and only while
// the weapon's object is active: a hidden weapon does not cool down.
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "foundation/QSBehaviour.h"
#include "foundation/StatType.h"

template <class T>
class Weapon : public QSBehaviour {
public:
    // Multiplies the cooldown.
    float useSpeed = 1;
    // Natural length of the wielder's attack animation, in seconds.
    float animationDuration = 0;
    // Seconds of cooldown left; usable at <= 0.
    float useTimer = 0;

    // The wielder; set by Init.
    const engine::Ref<T>& Context() const { return _context; }
    float UseSpeed() const { return useSpeed; }
    float AnimationDuration() const { return animationDuration; }
    bool IsUsable() const { return useTimer <= 0; }

    // Called by the wielder when it starts.
    virtual void Init(T& context) { _context = engine::Ref<T>(context); }

    // Throws std::out_of_range when the wielder's stats lack AttackSpeed.
    void Use() {
        if (useTimer > 0) return;
        useTimer = _context->statSystem->Get(StatSystem::StatType::AttackSpeed).Value() * useSpeed;
        OnUse();
    }

    // Cools down on game time while the weapon's object is active.
    void Update() override {
        if (useTimer > 0) useTimer -= engine::Time::deltaTime();
    }

protected:
    Weapon() = default;

    // The attack itself; called by Use after a new cooldown has started.
    virtual void OnUse() = 0;

private:
    engine::Ref<T> _context;
};
