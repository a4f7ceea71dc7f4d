#include "services/QSManager.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(QSManager, "QSManager") { type.Base<BaseManager>(); }

bool QSManager::IsTestBuild() { return DROPFORT_STORE_BUILD == 0; }
