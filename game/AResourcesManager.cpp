/*
 * Turns release requests into at most one unload per frame and builds the log lines for the
 * loading templates in the header.
 */
#include "game/AResourcesManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "game/ServiceLayer.h"

DF_REFLECT(AResourcesManager, "AResourcesManager") { type.Base<QSBehaviour>(); }

void AResourcesManager::Update() {
    if (!_needUnload) return;
    // Cleared before the call, so a request made during the unload is kept for the next frame.
    _needUnload = false;
    engine::Resources::UnloadUnusedAssets();
}

void AResourcesManager::DebugLog(std::string_view message) {
    if (!ServiceLayer::IsLogActive(QSLogCategories::LKResourceLoad)) return;
    std::string line = "[Ludokit - Ressource Loader] ";
    line += message;
    engine::Log::Info(line);
}

std::string AResourcesManager::Summary(const std::string& path, size_t count, const std::type_info& type) {
    int status = 0;
    // The returned buffer is heap-allocated and must be freed, but only after name has copied it.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    // Drops the namespace: engine::TextAsset is logged as TextAsset.
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return "[" + path + "] : " + std::to_string(count) + " " + name + " load !";
}
