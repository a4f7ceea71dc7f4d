/*
 * Runs the cache's own check over a folder, then the registered extra checks, all adding to one
 * list of errors.
 */
#include "engine/assets/CheckResources.h"

#include "engine/assets/ResourceCache.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
std::vector<ResourceCheck>& Checks() {
    // Built on first use, so checks can be registered from static initialisers in any order.
    static std::vector<ResourceCheck> checks;
    return checks;
}
}  // namespace

void RegisterResourceCheck(ResourceCheck check) { Checks().push_back(std::move(check)); }

std::vector<std::string> CheckResources(const std::string& root) {
    ResourceCache& cache = Engine::Current().Module<ResourceCache>();
    std::vector<std::string> errors = cache.Check(root);
    if (Checks().empty()) return errors;
    const std::string saved = cache.root();
    cache.SetRoot(root);
    for (const ResourceCheck& check : Checks()) check(errors);
    cache.SetRoot(saved);
    return errors;
}

}  // namespace engine
