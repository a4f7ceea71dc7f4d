#pragma once
// Shows the on-screen keyboard (engine::TouchScreenKeyboard) as a UI overlay in the game's own
// canvases: a KeyboardPanel per open keyboard, gone when it closes. The window feeds typed
// text to the open keyboard (TouchScreenKeyboard::Current()->Type / Backspace); the panel's
// buttons close it.
#include "engine/core/Ref.h"
#include "engine/platform/KeyboardDriver.h"

namespace engine {

class KeyboardPanel;

class KeyboardOverlay : public KeyboardDriver {
public:
    // Makes the overlay the current engine's keyboard driver; the engine owns it.
    static KeyboardOverlay& Install();

    bool Show(TouchScreenKeyboard& keyboard) override;
    void Hide(TouchScreenKeyboard& keyboard) override;

    // The panel of the open keyboard, or nullptr.
    KeyboardPanel* panel() const { return _panel.TryGet(); }

private:
    Ref<KeyboardPanel> _panel;
};

}  // namespace engine
