#pragma once
// Base of every drawn UI element (images, raw images, texts). A graphic draws inside its
// RectTransform's rectangle with its colour times the tint that a Selectable puts on it, and,
// while `raycastTarget` is set, it is what pointer events hit.
#include <vector>

#include "engine/assets/ReflectDecl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuad.h"

namespace engine {

class Canvas;
class Texture;

class Graphic : public Behaviour, public IColored {
public:
    DF_REFLECTED(Graphic);

    bool raycastTarget = true;

    Color color() const { return _color; }
    Color GetColor() const override { return _color; }
    void SetColor(const Color& c) override { _color = c; }
    // Set by Selectable's colour transitions; multiplies the colour when drawn, so that code
    // and tweens may change the colour of a button's image without fighting its tint.
    Color tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }
    Color drawnColor() const { return _color * _tint; }

    // The RectTransform on this object (added when missing).
    RectTransform& rectTransform();
    const RectTransform& rectTransform() const;
    // The root canvas this graphic is drawn in, or nullptr.
    Canvas* canvas() const;

    // Whether a pointer at this screen point hits the graphic, as the event system tests it:
    // active and enabled, a raycast target, and the point inside its rectangle.
    bool Raycast(const Vector2& screen) const;
    // Appends the quads that draw this graphic over `rect` (its rectangle, in its own space with
    // the pivot at the origin), with texture coordinates of mainTexture().
    virtual void Populate(const Rect& rect, std::vector<UiQuad>& out) const;
    // The texture its quads sample; nullptr draws them in plain colour.
    virtual const Texture* mainTexture() const { return nullptr; }

    void Awake() override;
    // Shown or hidden: the canvases list their graphics again.
    void OnEnable() override;
    void OnDisable() override;
    ~Graphic() override;

protected:
    friend class UiRenderer;
    Graphic() = default;
    // Texts are drawn as text, the others as quads.
    virtual bool drawsText() const { return false; }
    // The whole rectangle with the given texture coordinates.
    void AddRect(std::vector<UiQuad>& out, const Rect& r, const Rect& uv) const;

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    mutable Ref<RectTransform> _rect;
};

}  // namespace engine
