#pragma once
// A UI text: one string drawn in its rectangle with a TrueType font, at `fontSize` canvas
// units (scaled with the canvas like every other UI size), aligned by `alignment`. Lines break
// at '\n'.
#include <memory>
#include <string>
#include "engine/assets/EnumNames.h"

#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    DF_REFLECTED(Text);

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Breaks lines at spaces to fit the rectangle's width ('\n' always breaks).
    bool wrap = true;

    // A text has no quads: it is drawn as text.
    void Populate(const Rect& rect, std::vector<UiQuad>& out) const override {}

protected:
    bool drawsText() const override { return true; }
};

}  // namespace engine

DF_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
              {engine::TextAnchor::UpperCenter, "UpperCenter"},
              {engine::TextAnchor::UpperRight, "UpperRight"}, {engine::TextAnchor::MiddleLeft, "MiddleLeft"},
              {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
              {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
              {engine::TextAnchor::LowerCenter, "LowerCenter"},
              {engine::TextAnchor::LowerRight, "LowerRight"});
