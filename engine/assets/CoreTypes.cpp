// Reflection of the engine core's own classes.
#include "engine/assets/Reflect.h"

namespace engine {

DF_REFLECT(Behaviour, "Behaviour") { type.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled); }

}  // namespace engine
