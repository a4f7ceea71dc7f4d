/*
 * Checks the overlay that stands in for a touch keyboard: it shows the open keyboard's text in a
 * panel, closes the keyboard through its buttons and disappears with it. The fixture installs the
 * overlay, and a test then opens a keyboard and runs a frame before asking for the panel. Either
 * side can end the session, so the tests look at both the keyboard's status and the panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/TouchScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardOverlay.h"
#include "engine/ui/KeyboardPanel.h"
#include "tests/support/UiTap.h"

using namespace engine;

namespace {

using Status = TouchScreenKeyboard::Status;

class UiKeyboardTest : public ::testing::Test {
protected:
    // The engine member already exists at this point, since SetUp runs after the fixture is
    // constructed.
    void SetUp() override { overlay = &KeyboardOverlay::Install(); }

    void Frame() { engine.Frame(0.016f); }
    void Tap(const RectTransform& rt) { dropfort::test::Tap(engine, rt, 0.016f); }
    // Runs a frame after opening, so that the overlay has its panel when a test asks for it. The
    // last argument is the placeholder.
    std::shared_ptr<TouchScreenKeyboard> Open(const std::string& text, bool secure = false) {
        auto kb = TouchScreenKeyboard::Open(text, TouchScreenKeyboardType::Default, false, false, secure,
                                            false, "Your name");
        Frame();
        return kb;
    }

    Engine engine;
    KeyboardOverlay* overlay = nullptr;
};

TEST_F(UiKeyboardTest, DoneAndCancelButtonsCloseTheKeyboardAndTheOverlayGoes) {
    struct Case {
        const char* button;
        Status expected;
    };
    // The second round opens another keyboard on the same overlay, which shows that it can be used
    // again after a close.
    for (const Case& c : {Case{"done", Status::Done}, Case{"cancel", Status::Canceled}}) {
        SCOPED_TRACE(c.button);
        auto kb = Open("Bo");
        ASSERT_TRUE(kb);
        KeyboardPanel* panel = overlay->panel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->textField().text, "Bo");
        kb->Type("b");  // what the window types
        Frame();
        EXPECT_EQ(panel->textField().text, "Bob");

        // Taken before the tap, since the panel goes with it. The Ref turns false once the object
        // is destroyed, which a plain pointer could not tell.
        Ref<GameObject> root = panel->gameObject();
        Button& button = std::string(c.button) == "done" ? panel->doneButton() : panel->cancelButton();
        Tap(*button.GetComponent<RectTransform>());
        EXPECT_EQ(kb->status(), c.expected);
        EXPECT_EQ(kb->text(), "Bob");
        EXPECT_FALSE(TouchScreenKeyboard::Current());
        EXPECT_FALSE(root) << "the overlay is destroyed with the keyboard's close";
        EXPECT_FALSE(overlay->panel());
    }
}

TEST_F(UiKeyboardTest, FieldShowsPlaceholderWhileEmptyAndBulletsForSecureEntry) {
    auto kb = Open("");
    Text& field = overlay->panel()->textField();
    EXPECT_EQ(field.text, "Your name");
    // Copied now because the same field changes colour once real text arrives.
    const Color placeholder = field.color();
    kb->Type("ab");
    Frame();
    EXPECT_EQ(field.text, "ab");
    EXPECT_NE(field.color(), placeholder);

    // The accented letter takes two bytes in UTF-8, so three bullets show that characters are
    // counted, not bytes.
    auto secret = Open("p\xC3\xA9n", true);  // three characters, four bytes
    EXPECT_EQ(overlay->panel()->textField().text, "\u2022\u2022\u2022");
    EXPECT_EQ(kb->status(), Status::LostFocus) << "the second keyboard took the first one's place";
}

TEST_F(UiKeyboardTest, OverlayTakesTouchesAwayFromTheGameWhileOpen) {
    auto* canvas = GameObject::Create("Game").AddComponent<Canvas>();
    auto& go = GameObject::Create("Play", &canvas->transform());
    auto* rt = go.AddComponent<RectTransform>();
    // Anchored to the whole canvas with no size difference, the button lies under any point of the
    // screen that the overlay covers.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    go.AddComponent<Image>();
    auto* play = go.AddComponent<Button>();
    int clicks = 0;
    play->onClick.Add([&] { ++clicks; });

    auto kb = Open("x");
    Tap(*rt);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(kb->active()) << "a tap on the backdrop does not close it";
    // Once the keyboard is closed and a frame has passed, the same tap reaches the game's button.
    kb->Close(Status::Done);
    Frame();
    Tap(*rt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiKeyboardTest, OverlayDestroyedWhileOpenLosesTheKeyboard) {
    auto kb = Open("x");
    // Ends the session from the overlay's side, without either button, so the status is LostFocus
    // and not Done or Canceled.
    Object::Destroy(overlay->panel()->gameObject());
    Frame();
    EXPECT_EQ(kb->status(), Status::LostFocus);
    EXPECT_FALSE(TouchScreenKeyboard::Current());
    EXPECT_FALSE(overlay->panel());
}

}  // namespace
