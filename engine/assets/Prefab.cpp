#include "engine/assets/Prefab.h"

#include "engine/assets/TemplateBuilder.h"

namespace engine {

Prefab::~Prefab() {
    // Children before their parents.
    while (!_objects.empty()) _objects.pop_back();
}

Prefab* OwningPrefab(const GameObject& obj) { return dynamic_cast<Prefab*>(obj.owningAsset()); }

}  // namespace engine
