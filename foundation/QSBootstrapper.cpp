/*
 * Loads the service template and instantiates it as an object that outlives scene changes; a
 * failed load is logged and the launch goes on without services.
 */
#include "foundation/QSBootstrapper.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

void QSBootstrapper::ExecuteQSManager() {
    auto prefab = engine::Resources::Load<engine::Prefab>("QSManager");
    if (!prefab) {
        // Required: without it the service layer does not exist.
        engine::Log::Error("the template \"QSManager\" cannot be loaded; the services are not started");
        return;
    }
    if (engine::GameObject* root = engine::Instantiate(prefab)) engine::Object::DontDestroyOnLoad(*root);
}
