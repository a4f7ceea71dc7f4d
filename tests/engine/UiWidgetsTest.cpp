/*
 * Checks the behaviour of buttons, toggles and filled images on top of the pointer events. Most
 * tests place widgets on a canvas, run a frame so that they are laid out, then inject pointer
 * input and compare selection states, tints, click counts or reported changes. The fill test needs
 * no input: it asks an image for its quads directly and measures their bounds and area.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/support/UiRect.h"
#include "tests/support/UiTap.h"

using namespace engine;

namespace {

class UiWidgetsTest : public ::testing::Test {
protected:
    Canvas& MakeCanvas() { return *GameObject::Create("Canvas").AddComponent<Canvas>(); }
    template <class T>
    T& Widget(Transform& parent, const std::string& name, float x, float y, float w, float h) {
        // The image goes on before the widget. No test sets targetGraphic, yet the tint test reads
        // it, so a button has to pick up this image by itself.
        auto& go = dropfort::test::PlacedRect(parent, name, {x, y}, {w, h}).gameObject();
        go.AddComponent<Image>();
        return *go.AddComponent<T>();
    }
    void Pointer(PointerEvent::Kind kind, int id, Vector2 p) { Input::InjectPointer(kind, id, p); }
    // The helper drives the engine itself, so results can be checked right after it without a
    // separate frame.
    void Tap(Vector2 p) { dropfort::test::TapAt(engine, p, 0.016f); }
    Engine engine;
};

TEST_F(UiWidgetsTest, ButtonTintFollowsItsStateAndKeepsTheImageColour) {
    Canvas& c = MakeCanvas();
    Button& a = Widget<Button>(c.transform(), "a", 0, 0, 400, 400);
    Button& b = Widget<Button>(c.transform(), "b", 600, 0, 400, 400);
    Image& image = *a.GetComponent<Image>();
    image.SetColor({1, 0.5f, 0.5f, 1});  // code colours the image; the tint multiplies it
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    a.SetColors(colors);
    b.SetColors(colors);
    engine.Frame(0.016f);

    // Holds the expected state of both buttons after each step, so a change that reaches the wrong
    // one is noticed.
    struct Step {
        const char* what;
        PointerEvent::Kind kind;
        Vector2 at;
        SelectionState a, b;
    };
    // The press belongs to a: sliding onto b only highlights b, and sliding back shows a as
    // pressed again. After the lift both are Normal, because a lifted finger hovers over nothing,
    // unlike the mouse in the next test.
    const std::vector<Step> steps = {
        {"down on a", PointerEvent::Down, {100, 100}, SelectionState::Pressed, SelectionState::Normal},
        {"slide onto b", PointerEvent::Move, {700, 100}, SelectionState::Normal, SelectionState::Highlighted},
        {"back onto a", PointerEvent::Move, {100, 100}, SelectionState::Pressed, SelectionState::Normal},
        {"lift", PointerEvent::Up, {100, 100}, SelectionState::Normal, SelectionState::Normal},
    };
    // Turns an expected state into its tint, so each step also checks that the colour agrees with
    // the state. Normal takes the default branch.
    auto tintOf = [&](SelectionState s) {
        switch (s) {
            case SelectionState::Pressed:
                return colors.pressedColor;
            case SelectionState::Highlighted:
                return colors.highlightedColor;
            case SelectionState::Disabled:
                return colors.disabledColor;
            default:
                return colors.normalColor;
        }
    };
    for (const Step& s : steps) {
        // One event per frame, since the states in between are what is being tested.
        Pointer(s.kind, 0, s.at);
        engine.Frame(0.016f);
        SCOPED_TRACE(s.what);
        EXPECT_EQ(a.currentSelectionState(), s.a);
        EXPECT_EQ(b.currentSelectionState(), s.b);
        EXPECT_EQ(a.targetGraphic->tint(), tintOf(s.a));
        EXPECT_EQ(b.targetGraphic->tint(), tintOf(s.b));
    }
    EXPECT_EQ(image.color(), Color(1, 0.5f, 0.5f, 1));
    // The tint multiplies the image's own colour channel by channel when drawn and never replaces
    // it.
    EXPECT_EQ(image.drawnColor(), Color(1, 0.5f, 0.5f, 1) * colors.normalColor);

    a.SetInteractable(false);
    // No frame runs after SetInteractable, so both the state and the tint must change within the
    // call.
    EXPECT_EQ(a.currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image.tint(), colors.disabledColor);
}

TEST_F(UiWidgetsTest, MouseHoverHighlightsWithoutAButtonAndStaysAfterAClick) {
    Canvas& c = MakeCanvas();
    Button& button = Widget<Button>(c.transform(), "b", 0, 0, 400, 400);
    engine.Frame(0.016f);
    // The kind is a plain int so that -1 fits beside the enumerators; it is cast back when a
    // button event is injected.
    struct Step {
        const char* what;
        int kind;  // -1: a move without a button
        Vector2 at;
        SelectionState expected;
    };
    const std::vector<Step> steps = {
        {"hover", -1, {100, 100}, SelectionState::Highlighted},
        {"hover away", -1, {800, 800}, SelectionState::Normal},
        {"hover back", -1, {100, 100}, SelectionState::Highlighted},
        {"press", PointerEvent::Down, {100, 100}, SelectionState::Pressed},
        {"release, still over it", PointerEvent::Up, {100, 100}, SelectionState::Highlighted},
    };
    for (const Step& s : steps) {
        // A bare mouse move carries no button, so it has its own call. Press and release use the
        // left button as their pointer id.
        if (s.kind < 0)
            Input::InjectMouseMove(s.at);
        else
            Input::InjectPointer(static_cast<PointerEvent::Kind>(s.kind), Input::MOUSE_LEFT, s.at);
        engine.Frame(0.016f);
        EXPECT_EQ(button.currentSelectionState(), s.expected) << s.what;
    }
}

TEST_F(UiWidgetsTest, ButtonClicksOnlyWhileInteractable) {
    Canvas& c = MakeCanvas();
    Button& button = Widget<Button>(c.transform(), "play", 0, 0, 400, 400);
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    engine.Frame(0.016f);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    // Made interactable again before the object is switched off, so that only the inactive object
    // can be what stops the next tap.
    button.SetInteractable(true);
    button.gameObject().SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    button.gameObject().SetActive(true);
    Tap({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiWidgetsTest, ToggleFlipsOnClickShowsItsGraphicAndReportsChanges) {
    Canvas& c = MakeCanvas();
    Toggle& toggle = Widget<Toggle>(c.transform(), "sound", 0, 0, 400, 400);
    auto& check = GameObject::Create("check", &toggle.transform());
    check.AddComponent<RectTransform>();
    Image* mark = check.AddComponent<Image>();
    // Keeps the mark out of raycasts, so a tap cannot hit it in place of the toggle's own image.
    mark->raycastTarget = false;
    toggle.graphic = mark;
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    engine.Frame(0.016f);

    EXPECT_TRUE(toggle.isOn());
    Tap({100, 100});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark->enabled());
    Tap({100, 100});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark->enabled());
    toggle.SetIsOn(true);  // no change, no event
    // Changes the value and the mark but reports nothing, so the SetIsOn(true) below is a real
    // change again.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->enabled());
    toggle.SetIsOn(true);
    // The two taps report false and true, and the last SetIsOn reports the second true. The
    // repeated value and the silent change add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, true}));
}

// Total area of the quads (each split into its two triangles 0-1-2 and 0-2-3).
float Area(const std::vector<UiQuad>& quads) {
    auto tri = [](Vector2 a, Vector2 b, Vector2 c) {
        return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    };
    float sum = 0;
    for (const UiQuad& q : quads)
        sum += tri(q.position[0], q.position[1], q.position[2]) +
               tri(q.position[0], q.position[2], q.position[3]);
    return sum;
}

TEST_F(UiWidgetsTest, FilledImageDrawsOnlyItsFilledPart) {
    // The direction comes last with a default, so only the counter-clockwise case has to name it.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect bounds;  // of the drawn quad, in the image's space (pivot at the lower left)
        float area;
        bool clockwise = true;
    };
    // Horizontal from the far side: a quarter of 400 is 100, so the part starts at 300. Radial: an
    // eighth of the turn runs from the middle of the bottom edge to the corner, a triangle of 200
    // * 50 / 2 = 5000, one eighth of the 40000 total. It follows the rectangle's proportions and
    // is not a true 45 degrees.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, 0, 1.0f, {0, 0, 400, 100}, 40000},
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 100, 100}, 10000},
        {FillMethod::Horizontal, 1, 0.25f, {300, 0, 100, 100}, 10000},
        {FillMethod::Vertical, 0, 0.5f, {0, 0, 400, 50}, 20000},
        {FillMethod::Vertical, 1, 0.3f, {0, 70, 400, 30}, 12000},
        {FillMethod::Radial360, 0, 0.125f, {0, 0, 200, 50}, 5000},  // clockwise from the bottom: leftwards
        {FillMethod::Radial360, 0, 0.125f, {200, 0, 200, 50}, 5000, false},
        {FillMethod::Radial360, 0, 0.5f, {0, 0, 200, 100}, 20000},
        {FillMethod::Radial360, 2, 0.75f, {0, 0, 400, 100}, 30000},
        {FillMethod::Radial360, 1, 1.0f, {0, 0, 400, 100}, 40000},
    };
    Canvas& c = MakeCanvas();
    Image& img = Widget<Image>(c.transform(), "bar", 0, 0, 400, 100);
    img.type = ImageType::Filled;
    for (const Case& k : cases) {
        img.fillMethod = k.method;
        img.fillOrigin = k.origin;
        img.fillClockwise = k.clockwise;
        img.SetFillAmount(k.amount);
        // Fresh for each case, so quads from an earlier fill cannot enter the bounds or the area.
        std::vector<UiQuad> quads;
        img.Populate(img.rectTransform().rect(), quads);
        SCOPED_TRACE(std::to_string(static_cast<int>(k.method)) + " origin " + std::to_string(k.origin) +
                     " amount " + std::to_string(k.amount));
        // Has to stop the test here, because the next line reads the first quad.
        ASSERT_FALSE(quads.empty());
        Vector2 mn = quads[0].position[0], mx = mn;
        for (const UiQuad& q : quads)
            for (const Vector2& p : q.position) {
                mn = glm::min(mn, p);
                mx = glm::max(mx, p);
            }
        EXPECT_NEAR(mn.x, k.bounds.x, 0.01f);
        EXPECT_NEAR(mn.y, k.bounds.y, 0.01f);
        EXPECT_NEAR(mx.x - mn.x, k.bounds.width, 0.01f);
        EXPECT_NEAR(mx.y - mn.y, k.bounds.height, 0.01f);
        // Bounds alone cannot tell a triangle from a full box: the eighth turn fills 5000 of the
        // 10000 its bounds enclose.
        EXPECT_NEAR(Area(quads), k.area, 0.5f);
    }
    img.SetFillAmount(0);
    // An empty fill gives no quads at all, not a quad of zero width.
    std::vector<UiQuad> none;
    img.Populate(img.rectTransform().rect(), none);
    EXPECT_TRUE(none.empty());
    img.SetFillAmount(1.5f);
    EXPECT_EQ(img.fillAmount(), 1.0f);
}

}  // namespace
