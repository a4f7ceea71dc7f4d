/*
 * Feeds pointer input and SDL events into the engine without a user at the window, and checks what
 * game code then sees. Injected pointers and translated SDL events both wait in a queue until the
 * next Frame, which makes them that frame's events and updates buttons and touches. Minimize,
 * restore and quit events act on the engine at once, without a frame. Window::Current and the
 * Input functions take no engine argument, so a test creates its Engine before it uses them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60;

// Records the pointer events each Update sees, and injects one from inside Update when asked.
struct PointerRecorder : Behaviour {
    std::vector<std::vector<PointerEvent>> frames;
    bool injectInUpdate = false;
    void Update() override {
        // Stores a copy, as the list is replaced every frame. Entry i of frames is therefore what
        // the i-th engine frame showed.
        frames.push_back(Input::PointerEvents());
        // Comes after the copy and just once, so the injected press can turn up only in a later
        // entry.
        if (injectInUpdate) Input::InjectPointer(PointerEvent::Down, 5, {1, 1});
        injectInUpdate = false;
    }
};

struct PauseRecorder : Behaviour {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

SDL_Event WindowEvent(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// An ordinary mouse has which at 0 here; passing SDL_TOUCH_MOUSEID marks the event as one SDL
// derived from a touch.
SDL_Event MouseButton(bool down, uint8_t button, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixel positions of
// mouse events.
SDL_Event Finger(uint32_t type, int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(WindowInput, InjectedPointersArriveAtTheNextFramesPlatformPhase) {
    Engine engine;
    auto* rec = GameObject::Create("r").AddComponent<PointerRecorder>();
    Input::InjectPointer(PointerEvent::Down, 0, {10, 20});
    Input::InjectPointer(PointerEvent::Move, 0, {15, 20});
    EXPECT_TRUE(Input::PointerEvents().empty());  // queued, not yet this frame's
    // Makes the first Update inject a press, which must miss frame 0, appear in frame 1 and be
    // gone in frame 2.
    rec->injectInUpdate = true;
    engine.Frame(DT);
    engine.Frame(DT);
    engine.Frame(DT);
    ASSERT_EQ(rec->frames.size(), 3u);
    ASSERT_EQ(rec->frames[0].size(), 2u);
    EXPECT_EQ(rec->frames[0][0].kind, PointerEvent::Down);
    EXPECT_EQ(rec->frames[0][1].kind, PointerEvent::Move);
    EXPECT_EQ(rec->frames[0][1].position, Vector2(15, 20));
    // Injected during Update: the next frame's.
    ASSERT_EQ(rec->frames[1].size(), 1u);
    EXPECT_EQ(rec->frames[1][0].pointerId, 5);
    EXPECT_TRUE(rec->frames[2].empty());
}

TEST(WindowInput, MouseButtonsAndTouchesKeepTheirState) {
    Engine engine;
    Input::InjectPointer(PointerEvent::Down, Input::MOUSE_LEFT, {5, 6});
    Input::InjectPointer(PointerEvent::Down, 1, {100, 100});
    Input::InjectPointer(PointerEvent::Down, 0, {50, 50});
    engine.Frame(DT);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 6));
    // Three pointers are down, but the left mouse button has its own id and isn't counted as a
    // touch.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // by finger order
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Input::InjectPointer(PointerEvent::Move, 1, {110, 90});
    engine.Frame(DT);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // Finger 0 had no event in this frame, so its phase goes from Began to Stationary by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The movement since the last frame: 110 - 100 = 10 and 90 - 100 = -10.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, -10));

    Input::InjectPointer(PointerEvent::Up, Input::MOUSE_LEFT, {7, 8});
    Input::InjectPointer(PointerEvent::Up, 0, {50, 50});
    engine.Frame(DT);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A lifted finger stays in the list for one frame as Ended, so that game code can react to it,
    // and is gone in the next.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 1 didn't move in this frame, so the movement of the frame before must not linger.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));

    engine.Frame(DT);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST(WindowInput, PortraitSizeFitsTheDisplay) {
    struct Case {
        int displayW, displayH, w, h;
    };
    // The window is 9:16 and takes at most 90% of either side. On 1920x1080 the height decides:
    // 1080 * 0.9 = 972, and 972 * 9 / 16 = 546.75 is cut to 546. On 800x2000 the width decides:
    // 800 * 0.9 = 720, and 720 * 16 / 9 = 1280.
    for (const Case& c :
         std::vector<Case>{{1920, 1080, 546, 972}, {800, 2000, 720, 1280}, {1080, 1920, 972, 1728}}) {
        const auto [w, h] = Window::FitPortrait(c.displayW, c.displayH);
        EXPECT_EQ(w, c.w) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(h, c.h) << c.displayW << "x" << c.displayH;
        EXPECT_LE(w, c.displayW * 0.9f);
        EXPECT_LE(h, c.displayH * 0.9f);
    }
}

TEST(WindowInput, WindowEventsQuitPauseAndResume) {
    Engine engine;
    auto* pauses = GameObject::Create("p").AddComponent<PauseRecorder>();
    Window& window = Window::Current();
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // The repeated events must not reach the game twice: four events give just one pause and one
    // resume in the recorder.
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine.applicationPaused());
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_EQ(pauses->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.quitRequested());
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine.quitRequested());

    // A new engine starts without a quit request, so the SDL_QUIT case isn't hidden by the close
    // event before it. Window::Current is asked again because the reference above was taken under
    // the first engine.
    Engine second;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Window::Current().HandleEvent(quit);
    EXPECT_TRUE(second.quitRequested());
}

TEST(WindowInput, MouseAndFingersBecomePointerEventsFromTheBottomLeft) {
    Engine engine;
    // Fixes the size that the expected positions are computed from. SDL counts y from the top, the
    // engine from the bottom, so a click at y 20 becomes 2000 - 20 = 1980.
    Screen::SetResolution(1000, 2000);
    Window& window = Window::Current();
    window.HandleEvent(MouseButton(true, SDL_BUTTON_LEFT, 10, 20));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    window.HandleEvent(motion);
    window.HandleEvent(MouseButton(false, SDL_BUTTON_LEFT, 30, 40));
    window.HandleEvent(MouseButton(true, SDL_BUTTON_RIGHT, 1, 1));
    // The mouse events SDL makes up from touches are dropped: the finger events carry them.
    window.HandleEvent(MouseButton(true, SDL_BUTTON_LEFT, 500, 500, SDL_TOUCH_MOUSEID));
    window.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    window.HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
    window.HandleEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
    window.HandleEvent(Finger(SDL_FINGERDOWN, 55, 1.0f, 0.0f));       // takes the freed id 0
    window.HandleEvent(Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));  // unknown finger: ignored
    engine.Frame(DT);

    struct Expected {
        int id;
        PointerEvent::Kind kind;
        Vector2 position;
    };
    // Fingers get the lowest free id, whatever number SDL uses: 77 becomes 0, 99 becomes 1, and 55
    // takes 0 once 77 is lifted. The position (0.25, 0.75) becomes 0.25 * 1000 = 250 and (1 -
    // 0.75) * 2000 = 500.
    const std::vector<Expected> expected = {
        {Input::MOUSE_LEFT, PointerEvent::Down, {10, 1980}},
        {Input::MOUSE_LEFT, PointerEvent::Move, {30, 1960}},
        {Input::MOUSE_LEFT, PointerEvent::Up, {30, 1960}},
        {Input::MOUSE_RIGHT, PointerEvent::Down, {1, 1999}},
        {0, PointerEvent::Down, {250, 500}},
        {1, PointerEvent::Down, {500, 1000}},
        {0, PointerEvent::Up, {250, 500}},
        {0, PointerEvent::Down, {1000, 2000}},
    };
    const auto& events = Input::PointerEvents();
    // Ten SDL events went in and eight must come out: the mouse press made from a touch and the
    // unknown finger leave nothing. Stopping here on a mismatch keeps the loop within both lists.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].pointerId, expected[i].id);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].position, expected[i].position);
    }
}
