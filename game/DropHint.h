#pragma once
// How to drop, shown on the first level: a hand that drags to and fro under the held ball-man
// until the player's first drop of the level.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "foundation/QSBehaviour.h"

class DropHint : public QSBehaviour {
public:
    DF_REFLECTED(DropHint);
    void LateUpdate() override;

    // The level whose players are shown how to drop.
    int level = 1;
    // Canvas units the hand travels each side of its place, and seconds of one to-and-fro.
    float reach = 260;
    float period = 1.6f;

    // Whether the hint shows now.
    bool showing() const { return _hand && _hand->gameObject().activeSelf(); }

private:
    engine::Ref<engine::RectTransform> _hand;
    engine::Vector2 _rest{0};
    bool _restKnown = false;
};
