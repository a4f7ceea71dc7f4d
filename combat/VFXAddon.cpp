#include "combat/VFXAddon.h"

#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"

DF_REFLECT(VFXAddon, "VFXAddon") {
    type.Base<Addon>();
    type.Field("_hitVFX", &VFXAddon::_hitVFX);
}

namespace {

// The rotation whose forward (+z) axis points along `forward`, with world up as up as far as it
// can be; identity for a zero direction.
engine::Quaternion LookRotation(engine::Vector3 forward) {
    const float length = glm::length(forward);
    if (length <= 1e-5f) return engine::Quaternion(1, 0, 0, 0);
    const engine::Vector3 z = forward / length;
    engine::Vector3 x = glm::cross(engine::Vector3(0, 1, 0), z);
    // Straight up or down: any right axis will do.
    x = glm::length(x) <= 1e-5f ? engine::Vector3(1, 0, 0) : glm::normalize(x);
    const engine::Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

bool VFXAddon::Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider, engine::Vector2 position,
                   engine::Vector2 normal) {
    engine::Instantiate(_hitVFX, engine::Vector3(position, 0), LookRotation(engine::Vector3(normal, 0)));
    return true;
}
