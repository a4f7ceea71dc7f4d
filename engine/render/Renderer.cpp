/*
 * Keeps what every world renderer has in common: a sorting layer id, material slots with an
 * ownership flag each, and registration with the render module. The shared accessors hand out
 * slots as they stand, while material() and materials() first replace shared slots with copies and
 * flag them as own; the shared setters clear those flags again. A layer name or id that
 * SortingLayer rejects leaves the old id in place.
 */
#include "engine/render/Renderer.h"

#include <iterator>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayer.h"

namespace engine {

// The own material comes from the engine's pool: an instance's renderers are made often.
Renderer::Renderer(bool simulates)
    : _materials{std::allocate_shared<Material>(PooledAllocator<Material>())},
      _ownFirst{1},
      _simulates{simulates} {}

// Covers destruction while still registered, so the module is not left with a dangling pointer. At
// shutdown the engine or the module may already be gone, hence both checks.
Renderer::~Renderer() {
    if (_registered && Engine::HasCurrent())
        if (auto* m = Engine::Current().FindModule<RenderModule>()) m->Unregister(*this);
}

void Renderer::SetSortingLayerID(int id) {
    if (!SortingLayer::IsValid(id)) {
        Log::Warning("sorting layer id " + std::to_string(id) + " is not defined", this);
        return;
    }
    _sortingLayerId = id;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Renderer::SetSortingLayerName(const std::string& name) {
    const int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Log::Warning("sorting layer \"" + name + "\" is not defined", this);
        return;
    }
    _sortingLayerId = id;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (_materials.empty()) {
        _materials.push_back(std::move(m));
    } else {
        _materials[0] = std::move(m);
    }
    // Clears slot 0's flag only; other slots keep their copies. With the flag left set, material()
    // would hand out the shared object itself.
    _ownFirst &= ~uint64_t{1};
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    _materials.assign(std::make_move_iterator(m.begin()), std::make_move_iterator(m.end()));
    ShareAll();
}

void Renderer::ShareAll() {
    _ownFirst = 0;
    // 70 materials need 6 flags here, for slots 64 to 69. IsOwn and SetOwn index this list
    // unchecked, so its size must follow the slot count.
    _ownBeyond.assign(_materials.size() > 64 ? _materials.size() - 64 : 0, false);
}

std::shared_ptr<Material> Renderer::material() {
    const auto& all = materials();
    return all.empty() ? nullptr : all[0];
}

const Renderer::MaterialList& Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i) {
        if (IsOwn(i)) continue;
        // An empty slot gets a default material, so none is null afterwards. Shared slots {A,
        // null} become {copy of A, new material} with _ownFirst at 3, and a second call returns
        // the same objects.
        _materials[i] = _materials[i] ? _materials[i]->Clone() : std::make_shared<Material>();
        SetOwn(i);
    }
    return _materials;
}

Color Renderer::materialColor() const {
    return !_materials.empty() && _materials[0] ? _materials[0]->color : Color::white();
}

void Renderer::ReadSortingLayerName(const std::string& name) {
    const int id = SortingLayer::NameToID(name);
    if (id < 0) {
        std::string known;
        for (const std::string& n : SortingLayer::layerNames()) known += (known.empty() ? "" : ", ") + n;
        throw FieldError("unknown sorting layer \"" + name + "\" (expected one of " + known + ")");
    }
    _sortingLayerId = id;
}

// Compares x and y only, and boxes that just touch count as seen.
bool Renderer::Cull(const Bounds& view) {
    const Bounds b = bounds();
    return b.min().x <= view.max().x && b.max().x >= view.min().x && b.min().y <= view.max().y &&
           b.max().y >= view.min().y;
}

void Renderer::OnEnable() { RenderModule::Current().Register(*this); }
void Renderer::OnDisable() { RenderModule::Current().Unregister(*this); }

DF_REFLECT(Renderer, "Renderer") {
    type.Base<Behaviour>();
    type.Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::ReadSortingLayerName);
    type.Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine
