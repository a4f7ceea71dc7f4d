/*
 * Turns live pointers back into the "#" and "@" texts that the reference codecs read, or into null
 * when the target has no such name.
 */
#include "engine/assets/AssetCodecs.h"

#include "engine/assets/TypeRegistry.h"

namespace engine::detail {

namespace {

std::string PathFromRoot(const GameObject& obj) {
    std::string path;
    // The loop stops at the transform without a parent, so the root's own name is left out and the
    // root itself gives an empty path. For B under A under the root it builds "B", then "A/B".
    for (const Transform* t = &obj.transform(); t->parent(); t = t->parent())
        path = t->gameObject().name + (path.empty() ? "" : "/" + path);
    return path;
}

}  // namespace

Json WriteObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* obj = dynamic_cast<const GameObject*>(target)) return "#" + PathFromRoot(*obj);
    auto* c = dynamic_cast<const Component*>(target);
    if (!c) return nullptr;
    return "#" + PathFromRoot(c->gameObject()) + ":" + DisplayTypeName(typeid(*c));
}

Json WriteAssetRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* a = dynamic_cast<const Asset*>(target)) return "@" + a->path;
    const GameObject* obj = dynamic_cast<const GameObject*>(target);
    auto* c = dynamic_cast<const Component*>(target);
    if (c) obj = &c->gameObject();
    const Prefab* prefab = obj ? OwningPrefab(*obj) : nullptr;
    if (!prefab) return nullptr;
    return "@" + prefab->path + (c ? ":" + DisplayTypeName(typeid(*c)) : "");
}

}  // namespace engine::detail
