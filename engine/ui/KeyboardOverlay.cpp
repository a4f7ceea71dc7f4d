#include "engine/ui/KeyboardOverlay.h"

#include <memory>

#include "engine/ui/KeyboardPanel.h"

namespace engine {

KeyboardOverlay& KeyboardOverlay::Install() {
    auto owned = std::make_unique<KeyboardOverlay>();
    KeyboardOverlay& overlay = *owned;
    TouchScreenKeyboard::SetDriver(std::move(owned));
    return overlay;
}

bool KeyboardOverlay::Show(TouchScreenKeyboard& keyboard) {
    // The keyboard shown before has already been closed (and hidden) by the one opening now.
    _panel = &KeyboardPanel::Create(keyboard);
    return true;
}

void KeyboardOverlay::Hide(TouchScreenKeyboard& keyboard) {
    if (KeyboardPanel* p = _panel.TryGet()) p->Detach();
    _panel.Reset();
}

}  // namespace engine
