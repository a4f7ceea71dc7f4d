#include "combat/CamShakeAddon.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(CamShakeAddon, "CamShakeAddon") {
    type.Base<Addon>();
    type.Field("_duration", &CamShakeAddon::_duration);
    type.Field("_amplitude", &CamShakeAddon::_amplitude);
    type.Field("_frequence", &CamShakeAddon::_frequence);
}
