#include "services/SettingManager.h"

#include "engine/assets/Reflect.h"
#include "services/QSManager.h"

DF_REFLECT(SettingManager, "SettingManager") { type.Base<BaseManager>(); }

void SettingManager::Awake() { qsManager()->settingManager = this; }
