/*
 * Registers the row's template and weight by name for the reflection system.
 */
#include "tower/Spawnable.h"

#include "combat/BallMan.h"
#include "engine/assets/Reflect.h"

DF_REFLECT(Spawnable, "Spawnable") {
    type.Field("Template", &Spawnable::Template);
    type.Field("Weight", &Spawnable::Weight);
}
