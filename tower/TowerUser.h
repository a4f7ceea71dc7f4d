#pragma once
// An operator of a tower: holds one ball-man at a time on the spawn line above its tower and
// drops it in. After each drop the next one appears `spawnDelay` seconds of real time later,
// drawn one step ahead from the tower's spawn table (OnNextBallChanged announces the one after).
// Spawning stops for good once the tower's door is open.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/QSBehaviour.h"

class BallMan;
class Tower;

class TowerUser : public QSBehaviour {
public:
    DF_REFLECTED(TowerUser);

    // Seconds of real time between a drop and the next ball-man.
    float spawnDelay = 1.0f;
    // Half-width of the drop range.
    float clampX = 2.0f;
    // The fixed marker: its height is the spawn height, its x the computer's range centre and the
    // rest position of the moving marker.
    engine::Ref<engine::Transform> spawnLineY;
    // The moving marker: its x is the spawn x of every new ball-man.
    engine::Ref<engine::Transform> spawnLineX;

    engine::Ref<Tower> tower;
    // Held on the spawn line, or none.
    engine::Ref<BallMan> currentBall;
    // The template spawned next; none before the first draw.
    std::shared_ptr<BallMan> nextBall;
    // The new next template, after every draw.
    engine::Event<std::shared_ptr<BallMan>> OnNextBallChanged;
    // Scratch space of Move and of the computer's drop.
    engine::Vector3 position{0};

    // Stores the tower and subscribes OnKillzoneTrigger to its killzone event (a previous
    // tower's subscription stays).
    void SetTower(engine::Ref<Tower> value);
    // Moves the held ball-man and the moving marker to world x, clamped to
    // [e - clampX, clampX - e] around x = 0 (e: half the ball-man's width). Nothing when none
    // is held.
    void Move(float x);
    // Releases the held ball-man into the tower and schedules the next spawn.
    virtual void Drop();
    // The template to spawn now, drawing the one after and announcing it.
    virtual std::shared_ptr<BallMan> GetBallmanTemplate();
    // Puts a new ball-man on the spawn line, under the current map, unless the door is open.
    virtual void Spawn();
    virtual void OnKillzoneTrigger() {}
    void SetActiveSpawnLines(bool value);

protected:
    TowerUser() = default;
    // Destroys the held ball-man, if any, and forgets it.
    void DestroyCurrentBall();
};
