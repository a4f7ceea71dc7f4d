/*
 * Records a frame's quads and texts as items in a reused array, puts them in draw order and
 * replays them to a backend. The add methods take a slot from Next and fill the fields their kind
 * uses, while text bytes go into one shared buffer. Sort arranges an array of indices and leaves
 * the items where they are, and Submit reads through it. A frame runs Clear, adds, Sort, Submit.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
// The result's w is dropped without a divide, so this holds only for matrices that leave w at 1,
// such as an orthographic projection.
Vector2 Project(const Matrix4x4& m, const Vector3& p) {
    const Vector4 s = m * Vector4(p.x, p.y, p.z, 1.0f);
    return {s.x, s.y};
}
}  // namespace

RenderList::RenderList() { Reserve(256, 4096); }

void RenderList::Clear() {
    // _order and _orderCount survive a clear, which lets the next Sort test the last order against
    // the new items.
    _count = 0;
    _sorted = false;
    _textUsed = 0;
}

void RenderList::Reserve(size_t items, size_t textBytes) {
    if (_items.size() < items) {
        _items.resize(items);
        _order.resize(items);
    }
    if (_text.size() < textBytes) _text.resize(textBytes);
}

// Slots are recycled: fields not set here may still hold an earlier frame's values, so the caller
// must set those its kind uses. The reference lasts until the next call, which may move the array.
RenderItem& RenderList::Next(const RenderKey& key) {
    if (_count == _items.size()) Reserve(std::max<size_t>(64, _items.size() * 2), 0);
    RenderItem& item = _items[_count];
    item.key = key;
    item.sequence = static_cast<uint32_t>(_count);
    item.clipped = false;
    ++_count;
    return item;
}

void RenderList::AddQuad(const RenderKey& key, const Texture* texture, const QuadVertices& vertices,
                         const Rect* clip) {
    RenderItem& item = Next(key);
    item.kind = RenderItem::Kind::Quad;
    item.texture = texture;
    std::copy(std::begin(vertices), std::end(vertices), std::begin(item.vertices));
    if (clip) {
        item.clipped = true;
        item.clip = *clip;
    }
}

void RenderList::AddWorldQuad(const RenderKey& key, const Texture* texture, const Vector3 (&corners)[4],
                              const Vector2 (&uvs)[4], const Color (&colors)[4]) {
    RenderItem& item = Next(key);
    item.kind = RenderItem::Kind::Quad;
    item.texture = texture;
    for (int i = 0; i < 4; ++i) item.vertices[i] = {Project(_worldToScreen, corners[i]), uvs[i], colors[i]};
}

void RenderList::AddWorldQuad(const RenderKey& key, const Texture* texture, const Vector3 (&corners)[4],
                              const Vector2 (&uvs)[4], const Color& color) {
    const Color colors[4] = {color, color, color, color};
    AddWorldQuad(key, texture, corners, uvs, colors);
}

void RenderList::AddText(const RenderKey& key, const Font* font, int fontSize, std::string_view text,
                         const Rect& rect, TextAnchor alignment, const Color& color, const Rect* clip,
                         bool wrap) {
    // With 4000 of 4096 bytes used, a 200-byte text needs 4200 and the buffer doubles to 8192.
    // Growth may move the bytes, which is why items keep an offset and not a pointer.
    if (_textUsed + text.size() > _text.size())
        _text.resize(std::max(_text.size() * 2, _textUsed + text.size()));
    std::memcpy(_text.data() + _textUsed, text.data(), text.size());
    RenderItem& item = Next(key);
    item.kind = RenderItem::Kind::Text;
    item.font = font;
    item.fontSize = fontSize;
    item.textOffset = static_cast<uint32_t>(_textUsed);
    item.textLength = static_cast<uint32_t>(text.size());
    item.rect = rect;
    item.alignment = alignment;
    item.color = color;
    item.wrap = wrap;
    _textUsed += text.size();
    if (clip) {
        item.clipped = true;
        item.clip = *clip;
    }
}

void RenderList::Sort() {
    auto before = [this](uint32_t a, uint32_t b) {
        const RenderItem& x = _items[a];
        const RenderItem& y = _items[b];
        return std::tie(x.key.pass, x.key.layer, x.key.order, x.key.hierarchy, x.sequence) <
               std::tie(y.key.pass, y.key.layer, y.key.order, y.key.hierarchy, y.sequence);
    };
    const auto end = _order.begin() + static_cast<std::ptrdiff_t>(_count);
    // Set before the early return below, since operator[] must go through _order on either path.
    _sorted = true;
    // No two items compare equal (the sequence breaks ties), so an order that still sorts the
    // list is the one sorting would give.
    if (_orderCount == _count && std::is_sorted(_order.begin(), end, before)) return;
    // A changed count needs fresh indices: after a frame of five items, the first three places
    // could name item 4, which a frame of three does not have.
    for (size_t i = 0; i < _count; ++i) _order[i] = static_cast<uint32_t>(i);
    std::sort(_order.begin(), end, before);
    _orderCount = _count;
}

void RenderList::Submit(RenderBackend& backend) const {
    for (size_t i = 0; i < _count; ++i) {
        const RenderItem& item = (*this)[i];
        const Rect* clip = item.clipped ? &item.clip : nullptr;
        if (item.kind == RenderItem::Kind::Quad) {
            backend.DrawQuad(item.texture, item.vertices, clip);
        } else {
            backend.DrawText(item.font, item.fontSize, Text(item), item.rect, item.alignment, item.color,
                             item.wrap, clip);
        }
    }
}

}  // namespace engine
