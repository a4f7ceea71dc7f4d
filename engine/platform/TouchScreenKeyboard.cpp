/*
 * Records at most one open on-screen keyboard per engine and edits its text. Open closes the
 * previous keyboard, sets up a new one and records it once the driver, if there is one, agrees to
 * show it. SetText, Type and Backspace work only on an active keyboard and treat the text as
 * UTF-8, with the limit counted in code points. Close sets the final status, removes the keyboard
 * from the shared state and has the driver hide it.
 */
#include "engine/platform/TouchScreenKeyboard.h"

#include "engine/core/Engine.h"
#include "engine/platform/KeyboardDriver.h"

namespace engine {

namespace {

// Per engine, so a keyboard left open by one test is gone for the next.
struct KeyboardState : EngineModule {
    // May be null; keyboards then open and close without anything being shown.
    std::unique_ptr<KeyboardDriver> driver;
    std::shared_ptr<TouchScreenKeyboard> open;
};

KeyboardState& State() { return Engine::Current().Module<KeyboardState>(); }

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9), A9 & C0 is
// 80, so only C3 is counted.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The byte length of the first `count` code points of `s`.
size_t PrefixBytes(std::string_view s, size_t count) {
    // For "aéb" (61 C3 A9 62) and a count of 2, the third lead byte is at index 3, so 3 is
    // returned. A count beyond the text gives its full size.
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (seen == count) return i;
        ++seen;
    }
    return s.size();
}

}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(
    std::string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
    bool alert, std::string textPlaceholder, int characterLimit) {
    KeyboardState& state = State();
    if (state.open) state.open->Close(Status::LostFocus);

    std::shared_ptr<TouchScreenKeyboard> kb(new TouchScreenKeyboard());
    kb->_keyboardType = keyboardType;
    kb->_autocorrection = autocorrection;
    kb->_multiline = multiline;
    kb->_secure = secure;
    kb->_alert = alert;
    kb->_textPlaceholder = std::move(textPlaceholder);
    // Zero means no limit, and negative values are folded into it.
    kb->_characterLimit = characterLimit > 0 ? characterLimit : 0;
    // Comes after the fields above, because SetText filters by _multiline and cuts to
    // _characterLimit.
    kb->SetText(text);
    // If the driver refuses, the caller gets null and no keyboard is open, as the previous one is
    // already closed.
    if (state.driver && !state.driver->Show(*kb)) return nullptr;
    state.open = kb;
    return kb;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return State().open;
}

void TouchScreenKeyboard::SetDriver(std::unique_ptr<KeyboardDriver> driver) {
    KeyboardState& state = State();
    // Closed before the swap, so that Hide goes to the driver that showed the keyboard.
    if (state.open) state.open->Close(Status::LostFocus);
    state.driver = std::move(driver);
}

std::string TouchScreenKeyboard::Filter(std::string_view chars) const {
    std::string out;
    out.reserve(chars.size());
    for (char c : chars)
        if (_multiline || (c != '\n' && c != '\r')) out.push_back(c);
    return out;
}

void TouchScreenKeyboard::SetText(std::string_view value) {
    if (!active()) return;
    std::string filtered = Filter(value);
    // Cutting after filtering keeps dropped line breaks from using up the limit: with a limit of
    // 3, "a\nbcd" on a single line becomes "abc".
    if (_characterLimit > 0) filtered.resize(PrefixBytes(filtered, static_cast<size_t>(_characterLimit)));
    _text = std::move(filtered);
}

void TouchScreenKeyboard::Type(std::string_view chars) {
    if (!active()) return;
    std::string added = Filter(chars);
    if (_characterLimit > 0) {
        const size_t have = CodePoints(_text);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already at
        // the limit; room 0 then drops all the new text.
        const size_t room = have >= static_cast<size_t>(_characterLimit) ? 0 : _characterLimit - have;
        added.resize(PrefixBytes(added, room));
    }
    _text += added;
}

void TouchScreenKeyboard::Backspace() {
    if (!active() || _text.empty()) return;
    // Steps back from the last byte to the lead byte, so a whole code point goes: "aé" (61 C3 A9)
    // is cut at index 1, leaving "a".
    size_t end = _text.size() - 1;
    while (end > 0 && IsContinuation(_text[end])) --end;
    _text.resize(end);
}

void TouchScreenKeyboard::Close(Status how) {
    // Visible is not a way to close, and a keyboard that is no longer active keeps the status it
    // ended with.
    if (!active() || how == Status::Visible) return;
    _status = how;
    if (!Engine::HasCurrent()) return;
    KeyboardState& state = State();
    // Keep ourselves alive through the driver's call even if the state held the last reference.
    std::shared_ptr<TouchScreenKeyboard> self = state.open.get() == this ? std::move(state.open) : nullptr;
    // `self` is set only for the keyboard recorded as open, so one the driver refused to show gets
    // no Hide. The move has already emptied state.open when the driver is called.
    if (self && state.driver) state.driver->Hide(*this);
}

}  // namespace engine
