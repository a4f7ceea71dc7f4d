/*
 * Builds scene copies of a template from its JSON. The overloads and InstantiatePart reduce their
 * input to a Prefab, an optional placement and a component index, and Build does the work inside
 * one engine batch. Failures are logged and come back as nullptr.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/AssetAccess.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds `prefab` and returns its root, or the root's component at `componentIndex` (>= 0).
Object* Build(Prefab& prefab, const Vector3* position, const Quaternion* rotation, Transform* parent,
              int componentIndex) {
    if (prefab.json().is_null()) {
        Log::Error("Instantiate: the template \"" + prefab.path + "\" is empty");
        return nullptr;
    }
    if (parent && parent->gameObject().isAsset()) {
        Log::Error("Instantiate: \"" + prefab.path + "\" cannot go under an object of a template");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    Ref<Object> result;
    engine.BeginBatch();
    try {
        // The build storage is made for the first instance and stays with the prefab, so later
        // builds of the same template reuse it.
        auto& storage = AssetAccess::InstanceStorage(prefab);
        if (!storage) storage = std::make_unique<TemplateBuildStorage>();
        TemplateBuilder builder(TemplateBuilder::Mode::Scene, *storage);
        GameObject& root = builder.BuildTemplate(prefab.json(), prefab.file(), prefab.name, parent);
        // Rotation is read whenever position is set, so callers pass both or neither. Placing the
        // root before the batch ends lets the first Awake see its final position.
        if (position) root.transform().SetPositionAndRotation(*position, *rotation);
        builder.Commit();
        // An index past the root's components leaves result empty and gives nullptr: with 2
        // components, index 2 matches neither branch.
        if (componentIndex < 0)
            result = Ref<Object>(&root);
        else if (static_cast<size_t>(componentIndex) < root.components().size())
            result = Ref<Object>(root.components()[static_cast<size_t>(componentIndex)].get());
    } catch (const std::exception& e) {
        // The builder destroyed the partial tree before any of it was awoken.
        Log::Error(e.what());
    }
    engine.EndBatch();
    return result.TryGet();  // Awake may have destroyed it
}

}  // namespace

GameObject* Instantiate(const std::shared_ptr<Prefab>& original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: no template");
        return nullptr;
    }
    // Index -1 asks for the root, so the Object returned is a GameObject or null and the static
    // cast holds.
    return static_cast<GameObject*>(Build(*original, nullptr, nullptr, parent, -1));
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: no template");
        return nullptr;
    }
    return static_cast<GameObject*>(Build(*original, &position, &rotation, parent, -1));
}

Object* detail::InstantiatePart(const Object* original, const Vector3* position, const Quaternion* rotation,
                                Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: no template");
        return nullptr;
    }
    const auto* obj = dynamic_cast<const GameObject*>(original);
    const auto* component = dynamic_cast<const Component*>(original);
    if (component) obj = &component->gameObject();
    Prefab* prefab = obj ? OwningPrefab(*obj) : nullptr;
    // Scene objects have no owning prefab, and a child inside a template differs from
    // prefab->root(), so both are refused here.
    if (!prefab || &prefab->root() != obj) {
        Log::Error("Instantiate: \"" + (obj ? obj->name : std::string("?")) +
                   "\" is not the root of a template");
        return nullptr;
    }
    // A component is found again by its place in the list: the third one gives index 2, and Build
    // returns components()[2] of the new root. This needs the asset tree and the instance to list
    // their components in the same order.
    int index = -1;
    if (component) {
        const auto& list = obj->components();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == component) index = static_cast<int>(i);
    }
    // Keep the template alive while it is built from.
    const std::shared_ptr<Asset> keep = prefab->shared_from_this();
    return Build(*prefab, position, rotation, parent, index);
}

}  // namespace engine
