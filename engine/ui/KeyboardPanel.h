#pragma once
// The on-screen keyboard's panel: a dimmed full-screen backdrop (it takes every touch while
// open), a text field showing the keyboard's text (or its placeholder, greyed, while empty;
// bullets for secure entry), and the done and cancel buttons, which close the keyboard with
// Done or Canceled. Made and destroyed by KeyboardOverlay; if it is destroyed while its
// keyboard is still open (a scene load, the app quitting), the keyboard closes as LostFocus.
#include "engine/core/GameObject.h"
#include "engine/platform/TouchScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class KeyboardPanel : public Behaviour {
public:
    // Above every other canvas of the game.
    static constexpr int SORTING_ORDER = 30000;

    // A new panel (its own root object, kept across scene loads) for `keyboard`, which must
    // stay alive until Detach().
    static KeyboardPanel& Create(TouchScreenKeyboard& keyboard);

    Button& doneButton() const { return *_done; }
    Button& cancelButton() const { return *_cancel; }
    // The text as shown (placeholder and bullets included).
    Text& textField() const { return *_field; }

    // The keyboard has closed: forget it and go (at the end of the frame).
    void Detach();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Show();

    TouchScreenKeyboard* _keyboard = nullptr;
    Ref<Text> _field;
    Ref<Button> _done, _cancel;
};

}  // namespace engine
