#pragma once
// The life token of a tween target given by an interface: present when the object behind the
// interface is an engine Object (component, asset), absent otherwise.
#include <memory>

#include "engine/core/GameObject.h"

namespace engine::tween {

template <class Interface>
std::shared_ptr<LifeToken> LifeOf(Interface& target) {
    if (const auto* obj = dynamic_cast<const Object*>(&target)) return obj->lifeToken();
    return nullptr;
}

}  // namespace engine::tween
