/*
 * Raises the quit flag at application quit, so a later destruction skips the clean-up hook.
 */
#include "services/BaseManager.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(BaseManager, "BaseManager") { type.Base<engine::Behaviour>(); }

void BaseManager::OnApplicationQuit() { isQuitting = true; }

void BaseManager::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}
