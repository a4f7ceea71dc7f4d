#pragma once
// Building blocks of the SDK stand-ins' screens built in code (the rating popup; the house ads'
// screens are templates, see HouseAdScreens): overlay canvases drawn over the game, and images,
// texts and buttons placed by anchors. Sizes are canvas units of the reference portrait screen
// (1248 × 2688).
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Sprite;
}

namespace sdk::ui {

// Sorting orders of the SDK screens: above every game canvas.
inline constexpr int BANNER_ORDER = 31000;
inline constexpr int FULLSCREEN_AD_ORDER = 32000;
inline constexpr int RATING_ORDER = 32100;
inline constexpr int DEBUGGER_ORDER = 32200;

// Where a rectangle sits in its parent.
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0, 0};  // anchored position
    engine::Vector2 size{100, 100};  // size beyond the anchors' span

    // Fills the parent, less `inset` on every side.
    static Place Stretch(float inset = 0);
    // A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
    static Place At(engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
};

// A persistent root object with an overlay canvas of this sorting order.
engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder);
// An object with a RectTransform under `parent`.
engine::GameObject& MakeRect(engine::Transform& parent, const std::string& name, const Place& place);
engine::Image& MakeImage(engine::Transform& parent, const std::string& name, const Place& place,
                         const engine::Color& color, std::shared_ptr<engine::Sprite> sprite = nullptr);
// A text that ignores pointers (clicks go to what lies below it).
engine::Text& MakeText(engine::Transform& parent, const std::string& name, const Place& place,
                       const std::string& text, int fontSize, engine::TextAnchor alignment,
                       const engine::Color& color = engine::Color::white());
// A button on an image; `label` (when not empty) is drawn centred on it.
engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const Place& place,
                           const engine::Color& color, std::shared_ptr<engine::Sprite> sprite,
                           const std::string& label = {}, int fontSize = 56);

// A sprite of the resources folder by path without extension ("Sprites/UI/IconClose"),
// loaded once per engine; a sprite without texture (logged) when the file is missing.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);

}  // namespace sdk::ui
