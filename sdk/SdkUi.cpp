/*
 * Builds screens in layers: MakeRect creates and places an object, MakeImage and MakeText add
 * their component to such a rectangle, and MakeButton puts a button on an image. Callers get
 * references to the new components and do not own them. Sprites are shared through a cache that is
 * an engine module.
 */
#include "sdk/SdkUi.h"

#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace sdk::ui {

namespace {
// Sprites of the SDK screens, kept for the engine's life.
class SpriteCache : public engine::EngineModule {
public:
    // The key is the path as the caller wrote it, so two spellings of one file are loaded
    // separately.
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
};
}  // namespace

Place Place::Stretch(float inset) {
    // The anchors span the whole parent, so the size is a difference from it: an inset of 10 gives
    // -20, and in a parent 1248 wide the rectangle is 1228 wide with 10 free on each side.
    return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

Place Place::At(engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    // Equal anchors span nothing, so `size` is the full size. With anchor {1, 0.5} and offset
    // {-20, 0} the right edge lies 20 units inside the parent's right edge.
    return Place{anchor, anchor, anchor, offset, size};
}

engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject& go = engine::GameObject::Create(name);
    engine::Object::DontDestroyOnLoad(go);
    auto* canvas = go.AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return *canvas;
}

engine::GameObject& MakeRect(engine::Transform& parent, const std::string& name, const Place& place) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    auto* rt = go.AddComponent<engine::RectTransform>();
    rt->SetAnchors(place.anchorMin, place.anchorMax);
    rt->SetPivot(place.pivot);
    rt->SetAnchoredPosition(place.position);
    rt->SetSizeDelta(place.size);
    return go;
}

engine::Image& MakeImage(engine::Transform& parent, const std::string& name, const Place& place,
                         const engine::Color& color, std::shared_ptr<engine::Sprite> sprite) {
    auto* image = MakeRect(parent, name, place).AddComponent<engine::Image>();
    image->SetColor(color);
    if (sprite) image->SetSprite(std::move(sprite));
    return *image;
}

engine::Text& MakeText(engine::Transform& parent, const std::string& name, const Place& place,
                       const std::string& text, int fontSize, engine::TextAnchor alignment,
                       const engine::Color& color) {
    auto* t = MakeRect(parent, name, place).AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->raycastTarget = false;
    t->SetColor(color);
    return *t;
}

engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const Place& place,
                           const engine::Color& color, std::shared_ptr<engine::Sprite> sprite,
                           const std::string& label, int fontSize) {
    engine::Image& image = MakeImage(parent, name, place, color, std::move(sprite));
    auto* button = image.gameObject().AddComponent<engine::Button>();
    // The label covers the button, but MakeText turns its raycasts off, so a click still reaches
    // the image below.
    if (!label.empty())
        MakeText(image.transform(), "Label", Place::Stretch(), label, fontSize,
                 engine::TextAnchor::MiddleCenter);
    return *button;
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto& cache = engine::Engine::Current().Module<SpriteCache>().sprites;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto sprite = engine::Sprite::LoadFromFile(engine::Resources::root() + "/" + path + ".png");
    // The result is kept even when the file was missing, so a bad path costs one load attempt, not
    // one for every request.
    cache.emplace(path, sprite);
    return sprite;
}

}  // namespace sdk::ui
