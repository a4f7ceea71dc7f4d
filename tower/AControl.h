#pragma once
// Base of the player's controls: each drives the player's operator handed to it by its
// control handler.
#include "engine/core/Ref.h"
#include "foundation/QSBehaviour.h"

class Player;

namespace Controller {

class AControl : public QSBehaviour {
public:
    DF_REFLECTED(AControl);

    engine::Ref<Player> context;

    virtual void SetContext(Player& value);

protected:
    AControl() = default;
};

}  // namespace Controller
