/*
 * Tracks where a loader is in a file, queues "#" refs until the objects exist and turns failed
 * asset lookups into FieldErrors. Reset readies the same context for another build without giving
 * up its memory.
 */
#include "engine/assets/LoadContext.h"

#include "engine/assets/ResourceCache.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

void LoadContext::DeferRef(std::string_view path, std::string_view type, const std::type_info* expected,
                           std::function<bool(Object*)> assign) {
    if (!refsAllowed)
        throw FieldError("\"#\" refs name objects of a template or scene; a data asset has none");
    if (inProperty) throw FieldError("a \"#\" ref cannot be set through a property");
    // Slots beyond pendingCount are taken before the list grows: with 5 slots and 2 pending, the
    // new ref goes into slot 2.
    if (pendingCount == pendingRefs.size()) pendingRefs.emplace_back();
    PendingRef& p = pendingRefs[pendingCount++];
    p.path.assign(path);
    p.type.assign(type);
    // Saved as text now, since file, objectPath and field will have moved on by the time the ref
    // is resolved.
    WriteWhere(p.where);
    p.assign = std::move(assign);
    p.expected = expected;
    p.scopeRoot = scopeRoot;
    p.sceneRoots = sceneRoots;
}

void LoadContext::Reset() {
    file.clear();
    objectPath.clear();
    field.clear();
    scopeRoot = nullptr;
    sceneRoots = nullptr;
    refsAllowed = true;
    inProperty = false;
    // Old slots keep their contents, callbacks included, so nothing at or past pendingCount may be
    // read as a live ref.
    pendingCount = 0;
}

std::string LoadContext::Where() const {
    std::string where;
    WriteWhere(where);
    return where;
}

// Gives "A.prefab.json: Root/Door/Light.range", or the file alone while neither object nor field
// is set.
void LoadContext::WriteWhere(std::string& where) const {
    where.assign(file);
    if (objectPath.empty() && field.empty()) return;
    where.append(": ").append(objectPath);
    if (!objectPath.empty() && !field.empty()) where += '/';
    where.append(field);
}

std::shared_ptr<Asset> LoadContext::FindAsset(std::string_view path, unsigned kinds,
                                              bool (*accepts)(const Asset&), const std::type_info& expected) {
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
    throw FieldError(quoted + " is not a " + DisplayTypeName(expected));
}

}  // namespace engine
