#pragma once
// One opening of the on-screen keyboard. Open() hands it out; the driver that shows it (or code,
// when there is none) types into it and closes it, and the opener reads the status and text.
// At most one keyboard is open per engine: opening another closes the previous one as LostFocus.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyboardDriver;

// Which key layout to show; passed through to the driver unchanged.
enum class TouchScreenKeyboardType { Default, Text, Number, Decimal, Phone, Email, Url, Search };

class TouchScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    // Opens a keyboard holding `text`. `characterLimit` counts characters (UTF-8 code points);
    // 0 means no limit. Returns nullptr when the driver cannot show one.
    static std::shared_ptr<TouchScreenKeyboard> Open(
        std::string text, TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType::Default,
        bool autocorrection = true, bool multiline = false, bool secure = false, bool alert = false,
        std::string textPlaceholder = "", int characterLimit = 0);
    // The open keyboard of the current engine, or nullptr.
    static std::shared_ptr<TouchScreenKeyboard> Current();
    // The driver of the current engine; nullptr makes keyboards headless (the default).
    static void SetDriver(std::unique_ptr<KeyboardDriver> driver);

    Status status() const { return _status; }
    // Visible: still waiting for the user.
    bool active() const { return _status == Status::Visible; }
    const std::string& text() const { return _text; }

    TouchScreenKeyboardType keyboardType() const { return _keyboardType; }
    bool autocorrection() const { return _autocorrection; }
    bool multiline() const { return _multiline; }
    bool secure() const { return _secure; }
    bool alert() const { return _alert; }
    const std::string& textPlaceholder() const { return _textPlaceholder; }
    int characterLimit() const { return _characterLimit; }

    // Editing, while active (ignored once closed). A single-line keyboard drops line breaks; text
    // past the character limit is cut off.
    void SetText(std::string_view value);
    void Type(std::string_view chars);
    // Removes the last character.
    void Backspace();

    // Closes with Done, Canceled or LostFocus (Visible is ignored). Only the first close counts.
    void Close(Status how);

    TouchScreenKeyboard(const TouchScreenKeyboard&) = delete;
    TouchScreenKeyboard& operator=(const TouchScreenKeyboard&) = delete;

private:
    TouchScreenKeyboard() = default;
    std::string Filter(std::string_view chars) const;

    std::string _text;
    TouchScreenKeyboardType _keyboardType = TouchScreenKeyboardType::Default;
    bool _autocorrection = true;
    bool _multiline = false;
    bool _secure = false;
    bool _alert = false;
    std::string _textPlaceholder;
    int _characterLimit = 0;
    Status _status = Status::Visible;
};

}  // namespace engine
