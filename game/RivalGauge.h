#pragma once
// The computer's progress while both sides drop: how full the red tower is, as a bar and a
// percentage of the way up to its overflow line, so the player can see the race without seeing
// the red tower. Shown only while dropping (Playing, red door closed).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/QSBehaviour.h"

class Tower;
class TowerPile;

class RivalGauge : public QSBehaviour {
public:
    DF_REFLECTED(RivalGauge);
    void LateUpdate() override;

    // The percentage shown for a pile's fill: 0..100, whole.
    static int PercentShown(float fill);

private:
    // What shows (switched on and off), its filled bar and its label.
    engine::Ref<engine::GameObject> _holder;
    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::Text> _label;

    engine::Ref<Tower> _tower;
    engine::Ref<TowerPile> _pile;
    int _shown = -1;
};
