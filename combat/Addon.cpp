/*
 * Registers Addon for reflection under its base QSBehaviour, with no fields.
 */
#include "combat/Addon.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(Addon, "Addon") { type.Base<QSBehaviour>(); }
