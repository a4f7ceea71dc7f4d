#include "services/I18nManager.h"

#include "engine/assets/Reflect.h"
#include "services/QSManager.h"

DF_REFLECT(I18nManager, "I18nManager") { type.Base<BaseManager>(); }

void I18nManager::Awake() { qsManager()->i18nManager = this; }
