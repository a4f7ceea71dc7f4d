/*
 * Registers Shortcut for reflection with QSBehaviour as base and no fields.
 */
#include "game/Shortcut.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(Shortcut, "Shortcut") { type.Base<QSBehaviour>(); }
