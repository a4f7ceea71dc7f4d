#pragma once
// What shows the on-screen keyboard: the UI overlay in the window. Without a driver the keyboard
// is headless: it opens, and code (tests, scripted runs) types into it and closes it.
namespace engine {

class TouchScreenKeyboard;

class KeyboardDriver {
public:
    virtual ~KeyboardDriver() = default;

    // Shows `keyboard`, which stays alive while it is open. Returning false means no keyboard can
    // be shown here: TouchScreenKeyboard::Open then gives nothing.
    virtual bool Show(TouchScreenKeyboard& keyboard) = 0;
    // `keyboard` closed (done, cancelled or lost focus), by the user, by code or because another
    // keyboard opened. Called once per shown keyboard.
    virtual void Hide(TouchScreenKeyboard& keyboard) {}
};

}  // namespace engine
