#pragma once
// Base of the UI controls a pointer presses (buttons, toggles). It follows the pointers over
// it and pressed on it, and shows its state by tinting its target graphic (by default the
// graphic on its own object): disabled when not interactable, pressed while a pointer that
// went down on it is down over it, highlighted while a pointer is over it, normal otherwise.
// The tint multiplies the graphic's own colour (see Graphic::SetTint) and changes at once.
#include <vector>
#include "engine/assets/EnumNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    DF_REFLECTED(Selectable);

    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Interactable, and active and enabled.
    bool IsInteractable() const { return _interactable && isActiveAndEnabled(); }

    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c);

    SelectionState currentSelectionState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

protected:
    Selectable() = default;
    // Brings the target graphic's tint in line with the current state.
    void ApplyState();

private:
    bool _interactable = true;
    ColorBlock _colors;
    // Pointer ids currently pressed on this control and currently over it.
    std::vector<int> _pressed, _hovered;
};

}  // namespace engine

DF_ENUM_NAMES(engine::Transition, {engine::Transition::None, "None"},
              {engine::Transition::ColorTint, "ColorTint"});
