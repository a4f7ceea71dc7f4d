/*
 * Injects pointer events, runs engine frames and checks which handlers were called and in what
 * order. Handlers on the UI boxes append to one log that they reach through a global pointer, and
 * Take hands the entries over and empties it, so each check sees just what happened since the last
 * one. Each test builds its scene and runs a frame before it sends events or casts a ray. Events
 * injected together before a frame are expected to be handled one by one, in the order of
 * injection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/support/UiRect.h"

using namespace engine;

namespace {

// Global because the handlers are components made by AddComponent, with no log passed in. SetUp
// points it at the current test's log, and that must happen before any handler runs.
std::vector<std::string>* g_log = nullptr;

// Records every pointer event it gets as "name.Kind".
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    // A copy of the latest event, overwritten by each new one: after a tap it holds the click, not
    // the press.
    PointerEventData last;
    void Note(const char* kind, const PointerEventData& e) {
        last = e;
        // The id is added only when it is not 0, so pointer 0 gives "button.Down" and pointer 2
        // gives "right.Up#2".
        g_log->push_back(name() + "." + kind + (e.pointerId ? "#" + std::to_string(e.pointerId) : ""));
    }
    void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }
};

// Only clicks: a parent that handles what its child does not.
struct ClickOnly : Behaviour, IPointerClickHandler {
    // Writes no pointer id, and presses and drags leave no trace in the log.
    void OnPointerClick(const PointerEventData& e) override { g_log->push_back(name() + ".Click"); }
};

class UiEventsTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }

    // All canvases get the same name; tests tell them apart by reference and by sorting order.
    Canvas& MakeCanvas(int sortingOrder = 0) {
        auto* c = GameObject::Create("Canvas").AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return *c;
    }
    // An image with its lower-left corner at (x, y) of the canvas (reference screen: 1 unit
    // is 1 pixel).
    Image& Box(Transform& parent, const std::string& name, float x, float y, float w, float h) {
        return *dropfort::test::PlacedRect(parent, name, {x, y}, {w, h}).gameObject().AddComponent<Image>();
    }
    // Returns the recorder, so a test can look at the data of the last event as well as the log.
    Recorder& Recorded(Image& img) { return *img.gameObject().AddComponent<Recorder>(); }

    void Pointer(PointerEvent::Kind kind, int id, Vector2 p) { Input::InjectPointer(kind, id, p); }
    void Frame() { engine.Frame(0.016f); }
    // Swapping with an empty vector returns the entries and clears the log in one step.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    // Declared before the engine and therefore destroyed after it, so a handler that runs while
    // the engine shuts down still has a log to write to.
    std::vector<std::string> log;
    Engine engine;
};

using Log = std::vector<std::string>;

// The press and the release are checked in separate frames, so the pressed target has to be
// remembered from one frame to the next.
TEST_F(UiEventsTest, TapGivesDownUpThenClickOnTheSameTarget) {
    Canvas& c = MakeCanvas();
    Recorder& r = Recorded(Box(c.transform(), "button", 100, 100, 200, 100));
    Frame();
    Pointer(PointerEvent::Down, 0, {150, 150});
    Frame();
    EXPECT_EQ(Take(), (Log{"button.Down"}));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
    // Pointer 7 never touched the screen, so it is over nothing.
    EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(7));
    EXPECT_EQ(r.last.pressPosition, Vector2(150, 150));
    EXPECT_TRUE(r.last.pointerPress == &r.gameObject());
    Pointer(PointerEvent::Move, 0, {155, 152});  // under the drag threshold
    Pointer(PointerEvent::Up, 0, {155, 152});
    Frame();
    EXPECT_EQ(Take(), (Log{"button.Up", "button.Click"}));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0)) << "a lifted finger is over nothing";
    EXPECT_FALSE(r.last.dragging);
    EXPECT_EQ(r.last.position, Vector2(155, 152));
}

TEST_F(UiEventsTest, DragStartsAfterTenPixelsAndUpGoesToThePressedTargetEvenOffIt) {
    Canvas& c = MakeCanvas();
    Recorder& area = Recorded(Box(c.transform(), "area", 0, 0, 400, 400));
    Recorded(Box(c.transform(), "other", 600, 0, 400, 400));
    Frame();
    Pointer(PointerEvent::Down, 0, {100, 100});
    Pointer(PointerEvent::Move, 0, {106, 106});  // 8.5 pixels: not yet
    Frame();
    EXPECT_EQ(Take(), (Log{"area.Down"}));
    Pointer(PointerEvent::Move, 0, {110, 100});  // 10 pixels from the press
    Frame();
    EXPECT_EQ(Take(), (Log{"area.BeginDrag", "area.Drag"}));
    EXPECT_TRUE(area.last.dragging);
    // The delta runs from the previous event, not from the press: (110, 100) minus (106, 106). The
    // move that was too short for a drag still counts as that previous event.
    EXPECT_EQ(area.last.delta, Vector2(4, -6));
    Pointer(PointerEvent::Move, 0, {700, 100});  // over the other box
    Pointer(PointerEvent::Up, 0, {700, 100});
    Frame();
    // The other box hears nothing although the pointer ends over it: a drag stays with the pressed
    // target, which gets Up before EndDrag and no Click.
    EXPECT_EQ(Take(), (Log{"area.Drag", "area.Up", "area.EndDrag"}));
    EXPECT_EQ(area.last.position, Vector2(700, 100));
    EXPECT_EQ(area.last.pressPosition, Vector2(100, 100));
}

TEST_F(UiEventsTest, NoClickAfterADragOrWhenLiftedOffThePressedTarget) {
    Canvas& c = MakeCanvas();
    Recorded(Box(c.transform(), "button", 0, 0, 400, 400));
    Recorded(Box(c.transform(), "other", 600, 0, 400, 400));
    Frame();
    // Dragged away and back: up over the button, but it dragged.
    Pointer(PointerEvent::Down, 0, {100, 100});
    // This single move of 200 pixels gives both BeginDrag and the first Drag; the move back gives
    // the second Drag. Returning to the press point does not undo the drag.
    Pointer(PointerEvent::Move, 0, {300, 100});
    Pointer(PointerEvent::Move, 0, {100, 100});
    Pointer(PointerEvent::Up, 0, {100, 100});
    Frame();
    EXPECT_EQ(Take(), (Log{"button.Down", "button.BeginDrag", "button.Drag", "button.Drag", "button.Up",
                           "button.EndDrag"}));
    // Lifted over another target without moving through the threshold: a jump in one event.
    Pointer(PointerEvent::Down, 0, {100, 100});
    Pointer(PointerEvent::Up, 0, {700, 100});
    Frame();
    // Up goes to the pressed button without a Click, and the box under the release point gets
    // neither.
    EXPECT_EQ(Take(), (Log{"button.Down", "button.Up"}));
}

// The slide of 100 pixels is far over the drag threshold, but nothing under the pointer handles
// drags, so no drag begins and the release, still over the box, counts as a click.
TEST_F(UiEventsTest, ClickWithoutDragHandlerSurvivesASlide) {
    Canvas& c = MakeCanvas();
    auto& img = Box(c.transform(), "plain", 0, 0, 400, 400);
    img.gameObject().AddComponent<ClickOnly>();
    Frame();
    Pointer(PointerEvent::Down, 0, {100, 100});
    Pointer(PointerEvent::Move, 0, {200, 100});
    Pointer(PointerEvent::Up, 0, {200, 100});
    Frame();
    EXPECT_EQ(Take(), (Log{"plain.Click"}));
}

// The events of the two pointers are interleaved. Pointer 1 moves 50 pixels and drags, which must
// not cost pointer 2 its click, and each release must reach the box its own pointer pressed.
TEST_F(UiEventsTest, TwoPointersPressAndReleaseIndependently) {
    Canvas& c = MakeCanvas();
    Recorded(Box(c.transform(), "left", 0, 0, 400, 400));
    Recorded(Box(c.transform(), "right", 600, 0, 400, 400));
    Frame();
    Pointer(PointerEvent::Down, 1, {100, 100});
    Pointer(PointerEvent::Down, 2, {700, 100});
    Pointer(PointerEvent::Move, 1, {150, 100});
    Pointer(PointerEvent::Up, 2, {700, 100});
    Pointer(PointerEvent::Up, 1, {150, 100});
    Frame();
    EXPECT_EQ(Take(), (Log{"left.Down#1", "right.Down#2", "left.BeginDrag#1", "left.Drag#1", "right.Up#2",
                           "right.Click#2", "left.Up#1", "left.EndDrag#1"}));
}

// The high canvas is created first, so its win comes from the sorting order and not from being
// later.
TEST_F(UiEventsTest, TopmostTargetWinsByCanvasOrderThenHierarchy) {
    Canvas& high = MakeCanvas(5);
    Canvas& low = MakeCanvas(0);
    Recorded(Box(low.transform(), "low.back", 0, 0, 1000, 1000));
    Recorded(Box(low.transform(), "low.front", 0, 0, 500, 500));
    Image& overlay = Box(high.transform(), "high.panel", 400, 400, 200, 200);
    Recorded(overlay);
    // This box and the next two cover the same corner of the high canvas, each ruled out in its
    // own way: inactive object, raycastTarget off, component disabled. A ray at (50, 50) passes
    // through all three only if each is skipped.
    Image& hidden = Box(high.transform(), "high.inactive", 0, 0, 100, 100);
    Recorded(hidden).gameObject().SetActive(false);
    Image& transparent = Box(high.transform(), "high.noRaycast", 0, 0, 100, 100);
    Recorded(transparent);
    transparent.raycastTarget = false;
    Image& disabled = Box(high.transform(), "high.disabled", 0, 0, 100, 100);
    Recorded(disabled);
    disabled.SetEnabled(false);
    Frame();

    // A null expected name means that the ray hits nothing.
    struct Case {
        Vector2 at;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{450, 450}, "high.panel"},  // over both canvases: the higher order wins
        {{50, 50}, "low.front"},     // later in the hierarchy wins; skipped ones let it through
        {{800, 800}, "low.back"},
        {{1100, 50}, nullptr},
    };
    for (const Case& k : cases) {
        GameObject* hit = EventSystem::Current().Raycast(k.at);
        EXPECT_EQ(hit ? hit->name : "none", k.expected ? k.expected : "none") << k.at.x << "," << k.at.y;
    }
    Pointer(PointerEvent::Down, 0, {450, 450});
    Pointer(PointerEvent::Up, 0, {450, 450});
    Frame();
    EXPECT_EQ(Take(), (Log{"high.panel.Down", "high.panel.Up", "high.panel.Click"}));

    // Swapping the orders swaps the winner.
    high.sortingOrder = -1;
    // No frame runs after the order changes, so the raycast itself has to take the new value into
    // account. At -1 the high canvas falls below the low one at 0, and low.front reaches to 500.
    EXPECT_EQ(EventSystem::Current().Raycast({450, 450})->name, "low.front");
}

// The press lands on the label, which lies on top of the button as its child. With the label's
// recorder disabled, the search goes on to the parent.
TEST_F(UiEventsTest, EventsBubbleToTheNearestParentThatHandlesThem) {
    Canvas& c = MakeCanvas();
    Image& button = Box(c.transform(), "button", 0, 0, 400, 400);
    button.gameObject().AddComponent<ClickOnly>();
    Image& label = Box(button.transform(), "label", 0, 0, 200, 200);
    Recorded(label).SetEnabled(false);  // a disabled handler does not count
    Frame();
    Pointer(PointerEvent::Down, 0, {50, 50});
    Pointer(PointerEvent::Up, 0, {50, 50});
    Frame();
    EXPECT_EQ(Take(), (Log{"button.Click"}));
}

// The object is gone by the time the pointer is lifted, and the release must neither reach it nor
// go to anything else.
TEST_F(UiEventsTest, HandlerThatDestroysItsObjectEndsThePressQuietly) {
    struct SelfDestruct : Behaviour, IPointerDownHandler, IPointerUpHandler {
        void OnPointerDown(const PointerEventData&) override { Object::Destroy(gameObject()); }
        // Writes to the log only if it is called, so an empty log at the end shows that it was
        // not.
        void OnPointerUp(const PointerEventData&) override { g_log->push_back("up after destroy"); }
    };
    Canvas& c = MakeCanvas();
    Box(c.transform(), "doomed", 0, 0, 400, 400).gameObject().AddComponent<SelfDestruct>();
    Frame();
    Pointer(PointerEvent::Down, 0, {50, 50});
    // Ends the frame in which the object is destroyed, so the release comes after the destruction
    // has taken effect.
    Frame();
    Pointer(PointerEvent::Up, 0, {50, 50});
    Frame();
    EXPECT_TRUE(Take().empty());
}

// The UI is laid out again between the events of one frame only where it changed: a change a
// handler makes is seen by the next event, and the rest is found where it was.
TEST_F(UiEventsTest, TheNextEventOfAFrameSeesWhatAHandlerChanged) {
    struct MoveOther : Behaviour, IPointerDownHandler {
        // Must be set before the first press, because the handler uses it without a check.
        RectTransform* other = nullptr;
        void OnPointerDown(const PointerEventData&) override {
            g_log->push_back(name() + ".Down");
            // Puts the other box where this one stands, and the next line takes this one away, so
            // the same screen point now belongs to the other box.
            other->SetAnchoredPosition({0, 0});
            gameObject().SetActive(false);
        }
    };
    Canvas& c = MakeCanvas();
    Canvas& top = MakeCanvas(1);
    Image& a = Box(c.transform(), "a", 0, 0, 100, 100);
    Image& b = Box(c.transform(), "b", 500, 500, 100, 100);
    Recorded(b);
    a.gameObject().AddComponent<MoveOther>()->other = &b.rectTransform();
    Recorded(Box(top.transform(), "still", 300, 300, 50, 50));
    Frame();
    // All three presses go into one frame on purpose: a frame between them would lay out the UI
    // anyway. The second press repeats the point of the first and must find b there, while the
    // third checks that the untouched canvas still answers at its old place.
    Pointer(PointerEvent::Down, 0, {50, 50});
    Pointer(PointerEvent::Down, 1, {50, 50});
    Pointer(PointerEvent::Down, 2, {310, 310});
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Down", "b.Down#1", "still.Down#2"}));
}

}  // namespace
