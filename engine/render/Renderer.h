#pragma once
// Base of everything drawn in the world: sorting layer and order, materials, world bounds.
// An enabled renderer on an active object registers with the render module (OnEnable) and is
// collected every frame; disabling it or deactivating its object removes it.
//
// Subclasses must not override OnEnable/OnDisable without calling Renderer's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/PooledAllocator.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Material;
class RenderList;

class Renderer : public Behaviour {
public:
    DF_REFLECTED(Renderer);
    Renderer() : Renderer(false) {}
    ~Renderer() override;

    int sortingOrder = 0;

    int sortingLayerID() const { return _sortingLayerId; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    // An unknown name is logged and leaves the layer unchanged.
    void SetSortingLayerName(const std::string& name);

    // The first material slot, shared with whoever else holds it.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    using MaterialList = PooledVector<std::shared_ptr<Material>>;
    const MaterialList& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copies of its materials: a slot still shared is copied first, so changing
    // what these return changes this renderer only. A renderer starts with one material of its own.
    std::shared_ptr<Material> material();
    const MaterialList& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }
    // Colour of the first material (white without one).
    Color materialColor() const;

    // World-space bounds of what it draws.
    virtual Bounds bounds() const = 0;
    // Seen by the main camera in the last rendered frame.
    bool isVisible() const { return _visible; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class RenderModule;
    // Whether it may be seen within `view` (world bounds of the camera). Called once per frame for
    // every enabled renderer, right before Draw when it returns true; a renderer may keep what it
    // computed here for that Draw.
    virtual bool Cull(const Bounds& view);
    // Adds this renderer's quads to `list` with `key`.
    virtual void Draw(RenderList& list, const RenderKey& key) const = 0;

private:
    // Only a SimulatedRenderer is made with `simulates`: the render module advances those alone.
    friend class SimulatedRenderer;
    explicit Renderer(bool simulates);
    // From templates: an unknown name is an error of the file.
    void ReadSortingLayerName(const std::string& name);

    int _sortingLayerId = 0;
    // Whether slot i holds this renderer's own copy: the first 64 slots as bits in place (an
    // instance's renderers are made often), any further ones in a list.
    bool IsOwn(size_t i) const { return i < 64 ? (_ownFirst >> i) & 1 : _ownBeyond[i - 64]; }
    void SetOwn(size_t i) {
        if (i < 64)
            _ownFirst |= uint64_t{1} << i;
        else
            _ownBeyond[i - 64] = true;
    }
    // Every slot shared.
    void ShareAll();

    MaterialList _materials;
    uint64_t _ownFirst = 0;
    std::vector<bool> _ownBeyond;
    bool _visible = false;
    bool _registered = false;
    const bool _simulates;  // a SimulatedRenderer
    uint32_t _hierarchyOrder = 0;
};

}  // namespace engine
