#pragma once
// The frame's draw list. The render module fills it each frame (OnRender) with every visible
// renderer seen through the main camera, lets the registered sources (the UI's canvases) add
// their items, sorts it and hands it to the backend.
//
// Adding UI items (from an IRenderSource registered with RenderModule::AddSource):
//
//   void MyCanvases::AddRenderItems(RenderList& list) {
//       RenderKey key{RenderPass::Overlay, canvasLayerRank, canvas.sortingOrder, elementIndex};
//       QuadVertices v = {...};                 // screen pixels, origin bottom left, y up
//       list.AddQuad(key, sprite->texture().get(), v, &clipRect);   // clip may be nullptr
//       list.AddText(key, font.get(), 32, "Play", rect, TextAnchor::MiddleCenter, Color::white(), &clipRect);
//   }
//
// Items sort by (pass, layer, order, hierarchy) and keep their submission order on ties, so a
// canvas may simply submit its elements in hierarchy order with hierarchy 0. World-space
// canvases use AddWorldQuad, which projects through the main camera.
//
// Texture and font pointers are not owned: they must stay alive until the backend has drawn
// the frame (the end of OnRender). Text is copied into the list. The list keeps its storage
// between frames, so building it allocates nothing once it has grown to the frame's size.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Font;
class RenderBackend;
class Texture;

struct RenderItem {
    enum class Kind : uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    bool clipped = false;
    RenderKey key;
    uint32_t sequence = 0;
    Rect clip;  // screen pixels; used when `clipped`

    // Quad: texture (nullptr: plain colour) and corners.
    const Texture* texture = nullptr;
    QuadVertices vertices;

    // Text: font (nullptr: the default font), point size, rectangle, alignment and colour.
    const Font* font = nullptr;
    int fontSize = 0;
    uint32_t textOffset = 0, textLength = 0;
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    Color color = Color::white();
};

class RenderList {
public:
    RenderList();

    // Empties the list, keeping its storage.
    void Clear();
    void Reserve(size_t items, size_t textBytes);

    // Projection of world points to screen pixels for AddWorldQuad (set by the render module from
    // the main camera before renderers add their items).
    void SetWorldToScreen(const Matrix4x4& m) { _worldToScreen = m; }
    const Matrix4x4& worldToScreen() const { return _worldToScreen; }

    void AddQuad(const RenderKey& key, const Texture* texture, const QuadVertices& vertices,
                 const Rect* clip = nullptr);
    // Corners in world units (z ignored), projected with worldToScreen().
    void AddWorldQuad(const RenderKey& key, const Texture* texture, const Vector3 (&corners)[4],
                      const Vector2 (&uvs)[4], const Color (&colors)[4]);
    void AddWorldQuad(const RenderKey& key, const Texture* texture, const Vector3 (&corners)[4],
                      const Vector2 (&uvs)[4], const Color& color);
    // `wrap` breaks lines at spaces to fit the rectangle's width; '\n' always breaks.
    void AddText(const RenderKey& key, const Font* font, int fontSize, std::string_view text,
                 const Rect& rect, TextAnchor alignment, const Color& color, const Rect* clip = nullptr,
                 bool wrap = false);

    // Sorts by key, then submission order.
    void Sort();
    // Draws every item in order through `backend` (between its BeginFrame and EndFrame).
    void Submit(RenderBackend& backend) const;

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    // The i-th item in draw order (after Sort; submission order before it).
    const RenderItem& operator[](size_t i) const { return _items[_sorted ? _order[i] : i]; }
    std::string_view Text(const RenderItem& item) const {
        return {_text.data() + item.textOffset, item.textLength};
    }
    size_t capacity() const { return _items.size(); }

private:
    RenderItem& Next(const RenderKey& key);

    std::vector<RenderItem> _items;  // the first _count are in use; never shrinks
    // The draw order of the last Sort, of its _orderCount items: a frame's list is mostly the
    // last one's again, so the next Sort first checks whether it still holds.
    std::vector<uint32_t> _order;
    size_t _orderCount = 0;
    bool _sorted = false;
    std::vector<char> _text;
    size_t _count = 0, _textUsed = 0;
    Matrix4x4 _worldToScreen{1.0f};
};

}  // namespace engine
