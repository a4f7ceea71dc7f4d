#pragma once
// A UI text: one string drawn in its rectangle with a TrueType font, at `fontSize` canvas
// units (scaled with the canvas like every other UI size), aligned by `alignment`. Lines break
// at '\n'.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    DF_REFLECTED(Text);

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // A text has no quads: it is drawn as text.
    void Populate(std::vector<UiQuad>& out) const override {}
};

}  // namespace engine
