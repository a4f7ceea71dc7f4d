#include "services/NoInternetManager.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(NoInternetManager, "NoInternetManager") { type.Base<BaseManager>(); }
