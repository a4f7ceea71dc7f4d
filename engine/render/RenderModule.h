#pragma once
// The rendering of the current engine (frame phase 9): first of the phase, the main camera is
// placed from the virtual cameras (so that the audio listener and the UI see where it is this
// frame); last of the phase, trails and particles advance, the visible renderers are collected
// into the render list through the main camera, the registered sources (UI canvases) add
// theirs, and the sorted list is drawn with the backend. The null backend is the default.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class RenderBackend;
class Renderer;
class SimulatedRenderer;
class Transform;
class VirtualCamera;

// Something that adds items to the render list after the world's renderers, each frame (the UI).
class IRenderSource {
public:
    virtual ~IRenderSource() = default;
    virtual void AddRenderItems(RenderList& list) = 0;
};

class RenderModule : public EngineModule {
public:
    static constexpr int MODULE_ORDER = 100;             // after the other modules' render-phase work
    static constexpr int CAMERA_PLACEMENT_ORDER = -100;  // before them
    RenderModule();
    ~RenderModule() override;

    static RenderModule& Current();

    int ModuleOrder() const override { return MODULE_ORDER; }
    void OnRender() override;

    // Takes the backend (nullptr restores the null backend).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *_backend; }

    // Sources are not owned; a source removes itself before it dies.
    void AddSource(IRenderSource* source);
    void RemoveSource(IRenderSource* source);

    // The list of the last rendered frame (sorted), for inspection.
    const RenderList& list() const { return _list; }
    // Renderers that were drawn in the last frame.
    size_t visibleCount() const { return _visibleCount; }

    Camera* mainCamera() const;
    CameraBrain& brain() { return _brain; }
    // Moves the main camera as the live virtual camera says (done each frame before rendering).
    void PlaceCameras();

    // Saves the next rendered frame as a PNG when it has been drawn (result logged on failure).
    void RequestScreenshot(std::string path);
    // Result of the last screenshot taken through RequestScreenshot.
    bool lastScreenshotSaved() const { return _lastScreenshotSaved; }
    // When set, the list is still made every frame but handed to the backend only for a frame
    // a screenshot asked for: a headless run's pictures come from a software rasteriser that
    // takes a fifth of a second a frame, and nobody sees the other frames.
    void SetDrawOnlyScreenshotFrames(bool only) { _drawOnlyScreenshotFrames = only; }

private:
    // Enabled renderers, cameras and virtual cameras join and leave here, each by itself.
    friend class Renderer;
    friend class Camera;
    friend class VirtualCamera;
    void Register(Renderer& r);
    void Unregister(Renderer& r);
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(VirtualCamera& v);
    void Unregister(VirtualCamera& v);

    void AssignHierarchyOrder();

    std::unique_ptr<RenderBackend> _backend;
    std::vector<Renderer*> _renderers;
    std::vector<SimulatedRenderer*> _simulated;  // those of _renderers that simulate, in order
    // Whether some renderer may still be marked visible: a frame without a camera then clears them.
    bool _anyVisible = false;
    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _virtualCameras;
    std::vector<IRenderSource*> _sources;
    std::vector<Transform*> _walk;  // scratch stack of the hierarchy walk
    // The order is walked again only when a renderer joined (which follows activation, creation
    // and enabling) or a parent or sibling order changed since.
    bool _orderDirty = true;
    uint64_t _orderHierarchy = 0;  // Transform::HierarchyChanges() when last walked
    RenderList _list;
    CameraBrain _brain;
    size_t _visibleCount = 0;
    std::vector<std::string> _screenshots;
    bool _lastScreenshotSaved = false;
    bool _drawOnlyScreenshotFrames = false;
};

}  // namespace engine
