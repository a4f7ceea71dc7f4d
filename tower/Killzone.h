#pragma once
// A trigger zone inside a tower that watches how high the pile reaches. Each frame it counts the
// dropped, unconstrained bodies inside it whose bottom is strictly above its own height; after
// KILL_TIMER seconds of game time with a count, it raises its tower's killzone event, and again
// every KILL_TIMER seconds while something stays counted. One frame without a count resets it.
// Bodies with any constraint (held on a spawn line, or fighting) and colliders without a body
// are never counted.
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "foundation/QSBehaviour.h"

class Tower;

class Killzone : public QSBehaviour {
public:
    DF_REFLECTED(Killzone);
    // Per-frame hook (public for the engine\'s schedule).
    void Update() override;

    static constexpr float KILL_TIMER = 3.0f;

    // Seconds left before the event; 0 while nothing is counted.
    float timer() const { return _timer; }
    // The count of this frame's rule, over the colliders inside now.
    int Count() const;

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Ref<Tower> _tower;
    std::unordered_set<engine::Ref<engine::Collider2D>> _triggers;
    float _timer = 0;
};
