#pragma once
// How full a tower is while its operator drops: on the tower's bounds trigger, it keeps the
// ball-men's colliders inside and measures the top of the dropped pile (bodies without constraints:
// not held, not fighting; and settled: not still falling in) against the killzone's line, so screens can show
// the other side's progress.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "foundation/QSBehaviour.h"

class TowerPile : public QSBehaviour {
public:
    DF_REFLECTED(TowerPile);

    // Metres per second under which a ball-man counts as lying on the pile.
    static constexpr float SETTLED_SPEED = 1.5f;

    // Metres between the bottom of the tower's bounds and its floor.
    float floorHeight = 0.6f;

    // The pile's top from the floor (0) to the killzone's line (1); above the line it goes on
    // past 1. 0 for an empty tower.
    float Fill() const;

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // The tower's bounds trigger on this object, and the killzone, whose height is the line.
    engine::Ref<engine::Collider2D> _bounds;
    engine::Ref<engine::Transform> _line;
    std::vector<engine::Ref<engine::Collider2D>> _inside;
};
