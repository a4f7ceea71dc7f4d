/*
 * Registers the controls' base type for reflection and stores the player as a reference.
 */
#include "tower/AControl.h"

#include "engine/assets/Reflect.h"
#include "tower/Player.h"

DF_REFLECT(Controller::AControl, "AControl") { type.Base<QSBehaviour>(); }

namespace Controller {

void AControl::SetContext(Player& value) { context = engine::Ref<Player>(&value); }

}  // namespace Controller
