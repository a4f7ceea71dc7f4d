/*
 * Finds, creates and restyles objects in the hierarchy below a given one. The lookups walk
 * transform children, either one level or recursively through the two file-local helpers, and
 * compare names exactly or by prefix; a miss returns null or an empty list and reaches the log
 * only on request. The creation helpers return the new child, and the restyling ones act on the
 * whole subtree, the root included.
 */
#include "foundation/QsSceneObjectExtensions.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/QsRendererExtensions.h"

using engine::GameObject;

namespace {

// Depth first, excluding `obj` itself. With children A and X, where A also has a child X, the X
// under A is returned, because A's subtree is finished before the second child is looked at.
GameObject* FindRec(GameObject& obj, std::string_view name) {
    for (engine::Transform* c : obj.transform().children()) {
        if (c->gameObject().name == name) return &c->gameObject();
        if (GameObject* found = FindRec(c->gameObject(), name)) return found;
    }
    return nullptr;
}

// Descends only into children that do not match, so an X nested inside another X is left out and
// the results never contain one another.
void CollectRec(GameObject& obj, std::string_view name, std::vector<GameObject*>& out) {
    for (engine::Transform* c : obj.transform().children()) {
        if (c->gameObject().name == name) out.push_back(&c->gameObject());
        else CollectRec(c->gameObject(), name, out);
    }
}

}  // namespace

void QsSceneObjectExtensions::LogMissing(const GameObject& obj, std::string_view searched) {
    engine::Log::Error(obj.name + " do not have object " + std::string(searched), &obj);
}

std::string QsSceneObjectExtensions::ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc and belongs to the caller; it is copied into
    // `name` before being freed. On failure the pointer is null, the raw type name is used
    // instead, and freeing null does nothing.
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : type.name();
    std::free(d);
    // Cuts after the last "::", so StatSystem::Health becomes "Health"; a name without a qualifier
    // is kept whole.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

GameObject* QsSceneObjectExtensions::GetChildByName(GameObject& obj, std::string_view name, bool assert) {
    for (engine::Transform* c : obj.transform().children())
        if (c->gameObject().name == name) return &c->gameObject();
    if (assert) LogMissing(obj, name);
    return nullptr;
}

// The comparison is case-sensitive and the first match in child order wins. A name shorter than
// the prefix cannot match, while an empty prefix matches the first child.
GameObject* QsSceneObjectExtensions::GetChildByNameStart(GameObject& obj, std::string_view prefix, bool assert) {
    for (engine::Transform* c : obj.transform().children())
        if (std::string_view(c->gameObject().name).substr(0, prefix.size()) == prefix) return &c->gameObject();
    if (assert) LogMissing(obj, prefix);
    return nullptr;
}

GameObject* QsSceneObjectExtensions::GetChildByNameRec(GameObject& obj, std::string_view name, bool assert) {
    GameObject* found = FindRec(obj, name);
    if (!found && assert) LogMissing(obj, name);
    return found;
}

std::vector<GameObject*> QsSceneObjectExtensions::GetChildrenByNameRec(GameObject& obj, std::string_view name,
                                                                       bool assert) {
    std::vector<GameObject*> out;
    CollectRec(obj, name, out);
    // The log entry is written once for the whole search, not for each subtree without a match.
    if (out.empty() && assert) LogMissing(obj, name);
    return out;
}

GameObject& QsSceneObjectExtensions::AddChild(GameObject& obj, const std::string& name) {
    GameObject& child = GameObject::Create(name);
    // Created without a parent and attached afterwards, with `true` keeping the world placement:
    // under a parent at x = 5 the local x becomes -5, if that parent is neither rotated nor
    // scaled.
    child.transform().SetParent(&obj.transform(), true);
    return child;
}

void QsSceneObjectExtensions::SetLayerRec(GameObject& obj, int layer) {
    obj.layer = layer;
    for (engine::Transform* c : obj.transform().children()) SetLayerRec(c->gameObject(), layer);
}

GameObject& QsSceneObjectExtensions::AddUiRectChild(GameObject& obj, const std::string& name, float width,
                                                    float height) {
    // Parented from the start, unlike AddChild, since the placement is then set relative to the
    // parent.
    GameObject& child = GameObject::Create(name, &obj.transform());
    auto* rect = child.AddComponent<engine::RectTransform>();
    child.transform().SetLocalPosition({0, 0, 0});
    child.transform().SetLocalScale({1, 1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSize({width, height});
    return child;
}

void QsSceneObjectExtensions::ChangeAllMaterial(GameObject& obj, const std::shared_ptr<engine::Material>& material) {
    // `true` takes in inactive objects too, so parts hidden now have the new material when they
    // are shown.
    for (engine::Renderer* r : obj.GetComponentsInChildren<engine::Renderer>(true))
        QsRendererExtensions::ChangeAllMaterial(*r, material);
}

void QsSceneObjectExtensions::FadeAll(GameObject& obj, float fade, float time) {
    // Images and texts are the UI graphics.
    for (engine::Graphic* g : obj.GetComponentsInChildren<engine::Graphic>(true)) {
        // Finishing the old tweens first keeps an earlier fade from writing the opacity alongside
        // the new one; the new fade then starts from their end value.
        engine::tween::Complete(*g);
        engine::tween::Fade(*g, fade, time);
    }
}
