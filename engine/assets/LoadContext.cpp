#include "engine/assets/LoadContext.h"

#include "engine/assets/ResourceCache.h"
#include "engine/core/Engine.h"

namespace engine {

void LoadContext::DeferRef(std::string path, std::string type, std::string expected,
                           std::function<bool(Object*)> assign) {
    if (!refsAllowed)
        throw FieldError("\"#\" refs name objects of a template or scene; a data asset has none");
    if (inProperty) throw FieldError("a \"#\" ref cannot be set through a property");
    pendingRefs.push_back({std::move(path), std::move(type), Where(), std::move(assign), std::move(expected),
                           scopeRoot, sceneRoots});
}

std::string LoadContext::Where() const {
    // One string, sized once: a ref read while an instance is built makes one.
    if (objectPath.empty() && field.empty()) return file;
    std::string where;
    where.reserve(file.size() + 2 + objectPath.size() + 1 + field.size());
    where.append(file).append(": ").append(objectPath);
    if (!objectPath.empty() && !field.empty()) where += '/';
    return where.append(field);
}

std::shared_ptr<Asset> LoadContext::FindAsset(std::string_view path, unsigned kinds,
                                              bool (*accepts)(const Asset&), std::string_view expected) {
    const auto found = Engine::Current().Module<ResourceCache>().Find(path, kinds, accepts);
    if (found.status == ResourceCache::Status::Found) return found.asset;
    const std::string quoted = "\"" + std::string(path) + "\"";
    switch (found.status) {
        case ResourceCache::Status::Found:
            return found.asset;
        case ResourceCache::Status::Missing:
            throw FieldError("missing asset " + quoted);
        case ResourceCache::Status::Broken:
            throw FieldError("asset " + quoted + " has errors");
        case ResourceCache::Status::OtherKind:
            break;
    }
    throw FieldError(quoted + " is not a " + std::string(expected));
}

}  // namespace engine
