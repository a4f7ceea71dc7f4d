#pragma once
// Instantiate: builds fresh scene objects from a template. The instance is named exactly like
// the template's root (rename it afterwards if needed). The whole tree is built inside one
// creation batch: every field and "#" ref is set before the first Awake, and Awake then OnEnable
// run across the tree in execution order. Returns nullptr (with a logged error) when the
// template is empty or cannot be built.
//
// Placement: without a position the instance keeps the template's own local placement (under
// `parent` when given); with one, `position` and `rotation` are world values.
#include <memory>
#include <type_traits>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* Instantiate(const std::shared_ptr<Prefab>& original, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

namespace detail {
// `original` is the root or a root component of a template's asset tree; the result is the
// matching object or component of the new instance.
Object* InstantiatePart(const Object* original, const Vector3* position, const Quaternion* rotation,
                        Transform* parent);
}  // namespace detail

// T a component on a template's root (as Resources::Load<T> or an "@path:Type" field gives
// it), or GameObject for the root itself; the same for a raw pointer into a template's tree.
template <class T>
requires TemplatePart<T> T* Instantiate(const T* original, const Vector3& position,
                                        const Quaternion& rotation, Transform* parent = nullptr) {
    return dynamic_cast<T*>(detail::InstantiatePart(original, &position, &rotation, parent));
}
template <class T>
requires TemplatePart<T> T* Instantiate(const T* original, Transform* parent = nullptr) {
    return dynamic_cast<T*>(detail::InstantiatePart(original, nullptr, nullptr, parent));
}
template <class T>
requires TemplatePart<T> T* Instantiate(const std::shared_ptr<T>& original, const Vector3& position,
                                        const Quaternion& rotation, Transform* parent = nullptr) {
    return Instantiate<T>(original.get(), position, rotation, parent);
}
template <class T>
requires TemplatePart<T> T* Instantiate(const std::shared_ptr<T>& original, Transform* parent = nullptr) {
    return Instantiate<T>(original.get(), parent);
}

}  // namespace engine
