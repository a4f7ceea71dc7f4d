#include "engine/assets/CheckResources.h"

#include "engine/assets/ResourceCache.h"
#include "engine/core/Engine.h"

namespace engine {

std::vector<std::string> CheckResources(const std::string& root) {
    return Engine::Current().Module<ResourceCache>().Check(root);
}

}  // namespace engine
