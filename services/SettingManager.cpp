#include "services/SettingManager.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(SettingManager, "SettingManager") { type.Base<BaseManager>(); }
