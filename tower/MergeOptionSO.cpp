/*
 * Builds merge results for the rules: the overload taking a transform unpacks it and calls the
 * full one, which checks the template, instantiates and names the result, and then adds the smoke.
 * A null return means that no result exists, and the calling rule must handle it.
 */
#include "tower/MergeOptionSO.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "game/ResourcesManager.h"
#include "tower/Mergable.h"

DF_REFLECT(MergeOptionSO, "MergeOptionSO") { type.Base<engine::DataAsset>(); }

Mergable* MergeOptionSO::SpawnNewMergable(const engine::Vector3& position, const engine::Quaternion& rotation,
                                          engine::Transform* parent, const engine::Vector3&,
                                          const std::shared_ptr<Mergable>& original) {
    if (!original) {
        engine::Log::Error("merge: no template for the merge result");
        return nullptr;
    }
    Mergable* result = engine::Instantiate<Mergable>(original, position, rotation, parent);
    if (!result) return nullptr;
    // Families find their members by exact object name; under another name the result would have
    // no rank and could not merge again.
    result->gameObject().name = original->gameObject().name;
    const engine::Ref<ResourcesManager>& resources = QSBehaviour::resourcesManager();
    // The smoke is optional and comes last, so it appears only for a result that was built.
    if (resources && resources->smokeFX)
        engine::Instantiate<engine::GameObject>(resources->smokeFX, position, rotation);
    return result;
}

Mergable* MergeOptionSO::SpawnNewMergable(engine::Transform& place,
                                          const std::shared_ptr<Mergable>& original) {
    return SpawnNewMergable(place.position(), place.rotation(), place.parent(), place.localScale(), original);
}
