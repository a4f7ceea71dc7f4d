#include "services/NoInternetManager.h"

#include "engine/assets/Reflect.h"
#include "services/QSManager.h"

DF_REFLECT(NoInternetManager, "NoInternetManager") { type.Base<BaseManager>(); }

void NoInternetManager::Awake() { qsManager()->noInternetManager = this; }
