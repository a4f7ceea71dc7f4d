#pragma once
// A merge rule (a data asset). Merge is tried with A, the object whose rule it is, and B, the
// object A touched; it returns true when a merge took place, and false without side effects
// otherwise.
#include <memory>

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class Mergable;

class MergeOptionSO : public engine::DataAsset {
public:
    DF_REFLECTED(MergeOptionSO);

    virtual bool Merge(Mergable& mergableA, Mergable& mergableB) = 0;

    // A new instance of `original` at the world `position` and `rotation` under `parent`, named
    // exactly like the template, with a smoke effect at the same place at the scene root.
    // `scale` is not used: the result sizes itself when it starts. nullptr (logged) when the
    // template cannot be built.
    static Mergable* SpawnNewMergable(const engine::Vector3& position, const engine::Quaternion& rotation,
                                      engine::Transform* parent, const engine::Vector3& scale,
                                      const std::shared_ptr<Mergable>& original);
    // The same at the world pose, parent and local scale of `place`.
    static Mergable* SpawnNewMergable(engine::Transform& place, const std::shared_ptr<Mergable>& original);

protected:
    MergeOptionSO() = default;
};
