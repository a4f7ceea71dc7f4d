/*
 * Keeps the registered renderers, cameras and item sources, and turns them into one frame in
 * OnRender: simulation first, then culling and drawing into the list, then the sources' items, the
 * sort and the backend. Virtual cameras are applied apart from that, by PlaceCameras, which a
 * small module calls at its own place in the module order. The lists hold plain pointers, so an
 * object must unregister before it is destroyed.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SimulatedRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/backend/null/NullRenderBackend.h"

namespace engine {

namespace {
// Erasing keeps the rest in order, which mainCamera relies on for its first-registered choice. A
// pointer that is not in the list is ignored.
template <class T>
void Remove(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
}  // namespace

namespace {
struct CameraPlacement final : EngineModule {
    int ModuleOrder() const override { return RenderModule::CAMERA_PLACEMENT_ORDER; }
    void OnRender() override { RenderModule::Current().PlaceCameras(); }
};
}  // namespace

RenderModule::RenderModule() : _backend(std::make_unique<NullRenderBackend>()) {
    _renderers.reserve(256);
    _simulated.reserve(256);
    _walk.reserve(256);
    Engine::Current().Module<CameraPlacement>();
}

void RenderModule::PlaceCameras() { _brain.Update(Time::deltaTime(), mainCamera(), _virtualCameras); }

// Objects, and so every renderer, are gone before the engine's modules.
RenderModule::~RenderModule() = default;

RenderModule& RenderModule::Current() { return Engine::Current().Module<RenderModule>(); }

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument installs the null backend, so OnRender can use _backend without a check.
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderModule::AddSource(IRenderSource* source) {
    if (source && std::find(_sources.begin(), _sources.end(), source) == _sources.end())
        _sources.push_back(source);
}
void RenderModule::RemoveSource(IRenderSource* source) { Remove(_sources, source); }

void RenderModule::Register(Renderer& r) {
    if (r._registered) return;
    r._registered = true;
    _renderers.push_back(&r);
    if (r._simulates) _simulated.push_back(static_cast<SimulatedRenderer*>(&r));
    _orderDirty = true;
}
void RenderModule::Unregister(Renderer& r) {
    if (!r._registered) return;
    r._registered = false;
    r._visible = false;
    Remove(_renderers, &r);
    if (r._simulates) Remove(_simulated, static_cast<SimulatedRenderer*>(&r));
    // The others keep their order among themselves: only a renderer that joins needs a walk.
}
void RenderModule::Register(Camera& c) {
    if (std::find(_cameras.begin(), _cameras.end(), &c) == _cameras.end()) _cameras.push_back(&c);
}
void RenderModule::Unregister(Camera& c) { Remove(_cameras, &c); }
void RenderModule::Register(VirtualCamera& v) {
    if (std::find(_virtualCameras.begin(), _virtualCameras.end(), &v) == _virtualCameras.end())
        _virtualCameras.push_back(&v);
}
void RenderModule::Unregister(VirtualCamera& v) {
    Remove(_virtualCameras, &v);
    _brain.Forget(v);
}

// The first registered camera with the main tag wins. Without one the first registered camera
// serves, and nullptr means that none is registered.
Camera* RenderModule::mainCamera() const {
    for (Camera* c : _cameras)
        if (c->gameObject().tag == Camera::MAIN_CAMERA_TAG) return c;
    return _cameras.empty() ? nullptr : _cameras.front();
}

void RenderModule::RequestScreenshot(std::string path) { _screenshots.push_back(std::move(path)); }

// Depth-first order of the scene (roots in creation order, children in order), so that ties of
// layer and order draw parents before children and earlier siblings first.
void RenderModule::AssignHierarchyOrder() {
    uint32_t next = 0;
    for (const auto& obj : Engine::Current().objects()) {
        if (!obj || obj->transform().parent()) continue;
        _walk.clear();
        _walk.push_back(&obj->transform());
        while (!_walk.empty()) {
            Transform* t = _walk.back();
            _walk.pop_back();
            GameObject& go = t->gameObject();
            // This leaves out the whole subtree, as the object's children are then not pushed.
            if (!go.activeInHierarchy()) continue;
            // The first component is the object's Transform, never a renderer.
            const auto& components = go.components();
            for (size_t i = 1; i < components.size(); ++i)
                if (auto* r = ComponentCast<Renderer>(components[i].get())) r->_hierarchyOrder = next++;
            const auto& children = t->children();
            // Pushed last to first so that the stack gives them back in order: with children B and
            // C, B and the active objects below it are numbered before C.
            for (size_t i = children.size(); i-- > 0;) _walk.push_back(children[i]);
        }
    }
}

void RenderModule::OnRender() {
    const float dt = Time::deltaTime();
    Camera* cam = mainCamera();

    // Runs before culling and even without a camera, so renderers out of view keep advancing. The
    // index loop re-reads the size, so a registration during Simulate does not break it.
    for (size_t i = 0; i < _simulated.size(); ++i) _simulated[i]->Simulate(dt);

    _list.Clear();
    _visibleCount = 0;
    if (cam) {
        // A lone renderer has no ties to settle, so the walk is skipped. _orderDirty then stays
        // set, and the walk runs once a second one joins.
        if (_renderers.size() > 1 && (_orderDirty || _orderHierarchy != Transform::HierarchyChanges())) {
            AssignHierarchyOrder();
            _orderDirty = false;
            _orderHierarchy = Transform::HierarchyChanges();
        }
        const Matrix4x4 worldToScreen = cam->worldToScreenMatrix();
        _list.SetWorldToScreen(worldToScreen);
        const Bounds view = cam->viewBounds(worldToScreen);
        const std::vector<int>& ranks = SortingLayer::rankById();
        const int defaultRank = SortingLayer::GetLayerValueFromID(0);
        _anyVisible = true;
        for (Renderer* r : _renderers) {
            r->_visible = r->Cull(view);
            if (!r->_visible) continue;
            ++_visibleCount;
            const size_t id = static_cast<size_t>(r->sortingLayerID());
            // A negative layer ID becomes a huge size_t and fails the range test, so it gets the
            // default layer's rank, as does an ID whose own rank is negative.
            const int rank = id < ranks.size() && ranks[id] >= 0 ? ranks[id] : defaultRank;
            const RenderKey key{RenderPass::World, rank, r->sortingOrder, r->_hierarchyOrder};
            r->Draw(_list, key);
        }
        _anyVisible = _visibleCount > 0;
    } else if (_anyVisible) {
        // Clearing the flags once is enough: _anyVisible then keeps later frames without a camera
        // from walking the list again.
        for (Renderer* r : _renderers) r->_visible = false;
        _anyVisible = false;
    }
    for (size_t i = 0; i < _sources.size(); ++i) _sources[i]->AddRenderItems(_list);
    _list.Sort();

    // The simulation, visibility flags and list are already up to date here; only the backend's
    // work is skipped.
    if (_drawOnlyScreenshotFrames && _screenshots.empty()) return;
    _backend->BeginFrame(cam ? cam->backgroundColor : Color::black());
    _list.Submit(*_backend);
    _backend->EndFrame();

    if (!_screenshots.empty()) {
        _lastScreenshotSaved = true;
        // The &= does not short-circuit, so every path is attempted, and one failure leaves the
        // result false for the whole batch.
        for (const std::string& path : _screenshots) _lastScreenshotSaved &= _backend->SaveScreenshot(path);
        _screenshots.clear();
    }
}

}  // namespace engine
