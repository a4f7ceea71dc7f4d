/*
 * Opens touch screen keyboards from a component, types into them, closes them with different
 * statuses and checks what reaches the component's text action. Typed text stays on the current
 * keyboard until Close; the frames run afterwards let the waiting routine end and pass the text
 * on. The driver tests put a recorder in place of a platform keyboard and read its log of calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/platform/KeyboardDriver.h"
#include "engine/platform/TouchScreenKeyboard.h"
#include "foundation/QSBehaviour.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;
using Status = TouchScreenKeyboard::Status;

// Adds nothing to its base; it gives OpenKeyboard an owner whose routines can be counted.
struct NameField : QSBehaviour {};

// Records what it is asked to show and hide; can refuse to show.
struct RecordingDriver : KeyboardDriver {
    // Borrowed: the test keeps the log so that it can read it after handing the driver over, so
    // the vector must live as long as the driver may be called.
    std::vector<std::string>* calls;
    bool accept;
    RecordingDriver(std::vector<std::string>* c, bool a) : calls(c), accept(a) {}
    bool Show(TouchScreenKeyboard& kb) override {
        calls->push_back("show " + kb.text());
        return accept;
    }
    void Hide(TouchScreenKeyboard& kb) override { calls->push_back("hide " + kb.text()); }
};

class KeyboardTest : public ::testing::Test {
protected:
    Engine engine;
    NameField* field = GameObject::Create("field").AddComponent<NameField>();
    std::vector<std::string> results;

    void Open(const std::string& text = "", int limit = 0, bool multiline = false) {
        field->OpenKeyboard([this](const std::string& t) { results.push_back(t); }, text,
                            TouchScreenKeyboardType::Default, false, multiline, false, false, "Name", limit);
    }
};

TEST_F(KeyboardTest, TextGoesToTheActionOnlyWhenClosedWithDone) {
    struct Case {
        Status close;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{Status::Done, {"Bob"}}, Case{Status::Canceled, {}}, Case{Status::LostFocus, {}}}) {
        // The three cases share one fixture, so text left by an earlier case has to go first.
        results.clear();
        Open("Bo");
        auto kb = TouchScreenKeyboard::Current();
        ASSERT_TRUE(kb);
        EXPECT_TRUE(kb->active());
        EXPECT_EQ(kb->textPlaceholder(), "Name");
        kb->Type("b");
        engine.Frames(3, DT);
        EXPECT_TRUE(results.empty()) << "nothing while the keyboard is open";
        kb->Close(c.close);
        EXPECT_FALSE(kb->active());
        EXPECT_FALSE(TouchScreenKeyboard::Current());
        engine.Frames(2, DT);
        EXPECT_EQ(results, c.expected) << static_cast<int>(c.close);
        EXPECT_EQ(engine::detail::EngineAccess::RoutineCount(engine, field), 0u)
            << "the wait ends with the keyboard";
    }
}

// The second keyboard takes the focus from the first, whose text is dropped; results ends with one
// entry, from the second.
TEST_F(KeyboardTest, ReopeningLosesTheFirstKeyboardAndCallsTheActionOnce) {
    Open("first");
    auto first = TouchScreenKeyboard::Current();
    Open("second");
    auto second = TouchScreenKeyboard::Current();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->status(), Status::LostFocus);
    second->Close(Status::Done);
    engine.Frames(2, DT);
    EXPECT_EQ(results, std::vector<std::string>{"second"});
}

TEST_F(KeyboardTest, ClosingTwiceKeepsTheFirstStatus) {
    Open("x");
    auto kb = TouchScreenKeyboard::Current();
    kb->Close(Status::Canceled);
    kb->Close(Status::Done);
    kb->Type("ignored");
    EXPECT_EQ(kb->status(), Status::Canceled);
    EXPECT_EQ(kb->text(), "x");
    engine.Frames(2, DT);
    EXPECT_TRUE(results.empty());
}

TEST_F(KeyboardTest, EditingKeepsTheCharacterLimitAndSingleLineText) {
    // Two characters in three bytes. A limit of 4 leaves room for two more, so "ll" is taken and
    // the rest dropped; three backspaces then remove both l's and the two-byte character as a
    // whole.
    Open("h\u00e9", 4);
    auto kb = TouchScreenKeyboard::Current();
    kb->Type("llo\nworld");
    EXPECT_EQ(kb->text(), "h\u00e9ll") << "the limit counts characters, not bytes";
    kb->Backspace();
    kb->Backspace();
    kb->Backspace();
    EXPECT_EQ(kb->text(), "h");
    kb->SetText("a\nb");
    EXPECT_EQ(kb->text(), "ab");
    kb->Close(Status::Done);

    // Multiline keeps the kind of line break that SetText dropped above, and a limit of 0 lets all
    // nine characters through.
    Open("", 0, true);
    kb = TouchScreenKeyboard::Current();
    kb->Type("two\nlines");
    EXPECT_EQ(kb->text(), "two\nlines");
}

TEST_F(KeyboardTest, DriverShowsAndHidesEachKeyboardOnce) {
    std::vector<std::string> calls;
    TouchScreenKeyboard::SetDriver(std::make_unique<RecordingDriver>(&calls, true));
    Open("a");
    // Opening b closes a, and a is hidden before b is shown.
    Open("b");
    TouchScreenKeyboard::Current()->Close(Status::Done);
    EXPECT_EQ(calls, (std::vector<std::string>{"show a", "hide a", "show b", "hide b"}));
}

TEST_F(KeyboardTest, NoKeyboardWhenTheDriverCannotShowOne) {
    std::vector<std::string> calls;
    TouchScreenKeyboard::SetDriver(std::make_unique<RecordingDriver>(&calls, false));
    // A refused Show leaves no current keyboard and no waiting routine, so the action is not
    // called, not even with the starting text.
    Open("a");
    EXPECT_FALSE(TouchScreenKeyboard::Current());
    EXPECT_EQ(engine::detail::EngineAccess::RoutineCount(engine, field), 0u);
    engine.Frames(2, DT);
    EXPECT_TRUE(results.empty());
}

}  // namespace
