/*
 * Builds the keyboard's panel as a tree of UI objects and copies the keyboard's text into its
 * field on every LateUpdate. The buttons close the keyboard, not the panel; the overlay's Hide
 * then calls Detach, which destroys the object. Both sides share _keyboard: it is cleared before
 * the panel destroys itself or closes the keyboard, so neither step sets off the other again.
 */
#include "engine/ui/KeyboardPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

constexpr Color BACKDROP{0, 0, 0, 0.6f};
constexpr Color PANEL{0.95f, 0.95f, 0.95f, 1};
constexpr Color FIELD = Color::white();
constexpr Color TEXT = Color::black();
constexpr Color PLACEHOLDER{0.55f, 0.55f, 0.55f, 1};
constexpr Color CANCEL{0.82f, 0.82f, 0.82f, 1};
constexpr Color DONE{0.20f, 0.55f, 0.95f, 1};
constexpr int FONT_SIZE = 56;

RectTransform& Node(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 position, Vector2 sizeDelta) {
    GameObject& go = GameObject::Create(name, parent);
    auto* rt = go.AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(sizeDelta);
    return *rt;
}

// Stretches over the parent with a margin of 24 units left and right and 12 above and below, since
// sizeDelta is shared by both sides. It takes no raycasts, so a touch on the label reaches the
// button under it.
Text& Label(Transform& parent, const char* name, const char* text, TextAnchor alignment, const Color& color) {
    RectTransform& rt = Node(name, &parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, -24});
    auto* t = rt.gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = FONT_SIZE;
    t->alignment = alignment;
    t->SetColor(color);
    t->raycastTarget = false;
    return *t;
}

// The anchor is also the pivot, so position is the gap between matching corners: {1, 0} with {-40,
// 40} sits 40 units in from the lower right.
Button& MakeButton(Transform& parent, const char* name, const char* label, Vector2 anchor, Vector2 position,
                   const Color& color) {
    RectTransform& rt = Node(name, &parent, anchor, anchor, anchor, position, {480, 160});
    rt.gameObject().AddComponent<Image>()->SetColor(color);
    auto* b = rt.gameObject().AddComponent<Button>();
    Label(rt.transform(), "Label", label, TextAnchor::MiddleCenter, TEXT);
    return *b;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes and counts
// once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

KeyboardPanel& KeyboardPanel::Create(TouchScreenKeyboard& keyboard) {
    Engine& engine = Engine::Current();
    engine.BeginBatch();
    GameObject& root = GameObject::Create("KeyboardOverlay");
    Object::DontDestroyOnLoad(root);
    root.AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
    auto* panel = root.AddComponent<KeyboardPanel>();
    panel->_keyboard = &keyboard;

    RectTransform& backdrop =
        Node("Backdrop", &root.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop.gameObject().AddComponent<Image>()->SetColor(BACKDROP);

    // In the upper half, clear of a phone's own keyboard.
    RectTransform& box =
        Node("Panel", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {1100, 520});
    box.gameObject().AddComponent<Image>()->SetColor(PANEL);

    // Hangs from the top edge: in the 520-high box it covers y 300 to 460, above the buttons at 40
    // to 200.
    RectTransform& field = Node("Field", &box.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 160});
    field.gameObject().AddComponent<Image>()->SetColor(FIELD);
    panel->_field = &Label(field.transform(), "Text", "", TextAnchor::MiddleLeft, TEXT);
    panel->_field->wrap = keyboard.multiline();

    panel->_cancel = &MakeButton(box.transform(), "Cancel", "Cancel", {0, 0}, {40, 40}, CANCEL);
    panel->_done = &MakeButton(box.transform(), "Done", "Done", {1, 0}, {-40, 40}, DONE);
    // The keyboard is tested at click time because the panel outlives Detach until the end of the
    // frame.
    panel->_cancel->onClick.Add(panel, [panel] {
        if (panel->_keyboard) panel->_keyboard->Close(TouchScreenKeyboard::Status::Canceled);
    });
    panel->_done->onClick.Add(panel, [panel] {
        if (panel->_keyboard) panel->_keyboard->Close(TouchScreenKeyboard::Status::Done);
    });
    panel->Show();
    engine.EndBatch();
    return *panel;
}

void KeyboardPanel::Show() {
    if (!_keyboard || !_field) return;
    Text& field = *_field;
    const std::string& text = _keyboard->text();
    if (text.empty()) {
        field.text = _keyboard->textPlaceholder();
        field.SetColor(PLACEHOLDER);
        return;
    }
    field.SetColor(TEXT);
    // One bullet per character, not per byte, so the field shows the length as typed.
    if (_keyboard->secure()) {
        field.text.clear();
        for (size_t i = CodePoints(text); i > 0; --i) field.text += "\u2022";
    } else {
        field.text = text;
    }
}

void KeyboardPanel::Detach() {
    if (!_keyboard) return;  // already going (OnDestroy closed the keyboard)
    // Cleared before Destroy, so that OnDestroy finds no keyboard to close.
    _keyboard = nullptr;
    Object::Destroy(gameObject());
}

void KeyboardPanel::LateUpdate() { Show(); }

void KeyboardPanel::OnDestroy() {
    // Cleared before Close, so a Detach reached from it returns at once.
    TouchScreenKeyboard* kb = _keyboard;
    _keyboard = nullptr;
    if (kb) kb->Close(TouchScreenKeyboard::Status::LostFocus);
}

}  // namespace engine
