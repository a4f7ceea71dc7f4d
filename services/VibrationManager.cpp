#include "services/VibrationManager.h"

#include "engine/assets/Reflect.h"
#include "services/QSManager.h"

DF_REFLECT(VibrationManager, "VibrationManager") { type.Base<BaseManager>(); }

void VibrationManager::Awake() { qsManager()->vibrationManager = this; }
