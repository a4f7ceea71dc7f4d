/*
 * Registers this manager with the service root on creation, where other code can reach it.
 */
#include "services/PushNotificationManager.h"

#include "engine/assets/Reflect.h"
#include "services/QSManager.h"

DF_REFLECT(PushNotificationManager, "PushNotificationManager") { type.Base<BaseManager>(); }

void PushNotificationManager::Awake() { qsManager()->pushNotificationManager = this; }
