#pragma once
// The root of a UI tree. A screen-overlay canvas covers the screen: its rectangle is the
// screen size divided by the scale factor, in canvas units, and it is drawn over the world.
// A world-space canvas is placed by its own Transform: one canvas unit is one unit of its
// object's space, and it is seen through the main camera.
//
// Scale factor of an overlay canvas: the screen is compared with `referenceResolution` and
// `matchWidthOrHeight` picks the side that rules: 0 matches the width (the default: a portrait
// layout keeps its horizontal proportions on every phone, taller screens show more height),
// 1 matches the height, values between blend the two geometrically.
//
// Drawing and pointer hits follow `sortingOrder` (higher on top); world-space canvases come
// below overlays, and canvases with equal order keep the order in which they were enabled.
// Only a root canvas (no Canvas above it) sorts; a Canvas below another one only groups: when
// disabled, its subtree is neither drawn nor hit.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/EnumNames.h"

#include "engine/assets/ReflectDecl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    DF_REFLECTED(Canvas);
    static constexpr int EXECUTION_ORDER = -50;  // sized before the widgets below it wake

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{1248, 2688};
    float matchWidthOrHeight = 0.0f;

    // The RectTransform on this object (added when missing).
    RectTransform& rectTransform();
    bool isRootCanvas() const;
    // Screen pixels per canvas unit for an overlay canvas (1 for a world-space canvas), as of
    // the last Refresh, like the layout and the mappings below.
    float scaleFactor() const { return _scale; }

    // Between this canvas's space (canvas units, origin at its lower-left corner) and screen
    // pixels (origin at the lower left, y up). A world-space canvas is seen through the main
    // camera: without one, CanvasToScreen leaves points as they are and ScreenToCanvas is false,
    // as it is for a canvas seen edge on.
    Vector2 CanvasToScreen(const Vector2& p) const;
    bool ScreenToCanvas(const Vector2& screen, Vector2& p) const;
    // Canvas space to world space (a world-space canvas: its Transform, from its lower-left corner).
    Matrix4x4 canvasToWorldMatrix() const;

    // A graphic of this canvas as the last Refresh found it.
    struct Entry {
        Graphic* graphic;
        Matrix4x4 toCanvas;  // the graphic's own space to canvas space
        Rect rect;           // in the graphic's own space
    };

    // Sizes an overlay canvas from the screen, places every RectTransform below it and lists
    // its active, enabled graphics in hierarchy (drawing) order: only objects with a
    // RectTransform are walked, and a disabled Canvas below hides its subtree. Call it after
    // changing the screen size when the layout is needed at once.
    void Refresh();
    // The same, except that a root canvas whose tree, screen and settings have not changed
    // since its last walk keeps its layout and list: what the UI runs before pointer hits and
    // before drawing, so that both see the same. The drawing reads the screen's size once for
    // all its canvases.
    void RefreshIfChanged();
    void RefreshIfChanged(int screenWidth, int screenHeight) { Layout(false, screenWidth, screenHeight); }
    // The graphics found by the last Refresh. Valid until the next one; a graphic destroyed
    // at once (DestroyImmediate) since then must not be read through it.
    const std::vector<Entry>& graphics() const { return _graphics; }

    uint64_t enableSequence() const { return _enableSequence; }

    Canvas();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    void Layout(bool always, int screenWidth, int screenHeight);
    void Walk(RectTransform& rt, const Rect* parent, const Matrix4x4& parentToCanvas, bool collect,
              bool root);

    Ref<RectTransform> _rect;
    std::vector<Entry> _graphics;
    bool _drivesTransform = false;
    float _scale = 1.0f;
    // Changes of the tree below a root canvas (Transform::CountLayoutChangesIn), and what its
    // last walk saw.
    std::shared_ptr<uint64_t> _changes = std::make_shared<uint64_t>(0);
    bool _walked = false;
    uint64_t _walkedAtChange = 0;
    RenderMode _walkedMode = RenderMode::ScreenSpaceOverlay;
    float _walkedScale = 1.0f;
    uint64_t _enableSequence = 0;
    // Whether a Canvas is above, as last looked up, and the changes of parents and of canvases
    // made or destroyed it was looked up at: the UI asks it several times a frame.
    mutable bool _root = true;
    mutable bool _rootKnown = false;
    mutable uint64_t _rootAtHierarchy = 0;
    mutable uint64_t _rootAtCanvases = 0;
    // The last scale factor and what it was computed from.
    mutable float _scaleFor[4] = {0, 0, 0, 0};
    mutable float _scaleForMatch = -1.0f;
    mutable float _scaleComputed = 1.0f;
    // Canvas components made and destroyed so far. Kept for the whole process, as the
    // transforms' change stamps are: it only grows. Main thread only.
    static inline uint64_t s_canvasChanges = 0;
};

}  // namespace engine

DF_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {engine::RenderMode::WorldSpace, "WorldSpace"});
