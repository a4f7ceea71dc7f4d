// The window's size on a display, its game area at any shape, and the mouse in a letterboxed
// window: the game keeps a portrait shape and a press in a bar is no press.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/RenderModule.h"
#include "tests/support/Xvfb.h"

using engine::PixelRect;
using engine::Window;

namespace {

SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Touch positions are fractions of the window, unlike the mouse's: 0.5 across a width of 800 is
// 400.
SDL_Event Finger(uint32_t type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(WindowSize, ANewWindowIsTheLargest916SizeInsideTheDisplayLessItsMargins) {
    struct Case {
        int displayW, displayH, w, h;
    };
    // The rows agree with 32 points off each side and whole steps of 9 by 16. For 1920x1080 the
    // height allows (1080 - 64) / 16 = 63 steps, giving 567 by 1008; for 1080x1920 the width
    // allows 1016 / 9 = 112 steps, giving 1008 by 1792.
    for (const Case& c : std::vector<Case>{{1920, 1080, 567, 1008},
                                           {1920, 1040, 549, 976},  // a panel takes 40 points
                                           {1080, 1920, 1008, 1792},
                                           {1280, 1024, 540, 960},
                                           {3840, 2160, 1179, 2096},
                                           {800, 600, 297, 528},
                                           {50, 50, 9, 16}}) {
        const auto [w, h] = Window::FitDisplay(c.displayW, c.displayH);
        EXPECT_EQ(w, c.w) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(h, c.h) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(w * 16, h * 9) << "not 9:16";
        // The 50x50 display has nothing left inside its margins and still gets one step of 9 by
        // 16, so the bound cannot hold there.
        if (c.displayW > 100) {
            EXPECT_LE(w, c.displayW - 2 * Window::SCREEN_MARGIN);
            EXPECT_LE(h, c.displayH - 2 * Window::SCREEN_MARGIN);
        }
    }
}

TEST(WindowSize, TheGameAreaIsTheWholeWindowWhilePortraitElseCentredBetweenBars) {
    struct Case {
        int w, h;
        PixelRect area;
    };
    // Landscape and square windows get a 3:4 area: 600 high makes 450 wide, with (800 - 450) / 2 =
    // 175 on each side. The 400x1000 window is cut to the shape of the 1248x2688 row: 400 * 2688 /
    // 1248 is about 861.5, so 862 high with 69 above and below. An empty window still gives a 1x1
    // area.
    for (const Case& c : std::vector<Case>{{540, 960, {0, 0, 540, 960}},
                                           {1248, 2688, {0, 0, 1248, 2688}},
                                           {600, 800, {0, 0, 600, 800}},  // a tablet's 3:4
                                           {300, 500, {0, 0, 300, 500}},
                                           {800, 600, {175, 0, 450, 600}},
                                           {1000, 1000, {125, 0, 750, 1000}},
                                           {400, 1000, {0, 69, 400, 862}},  // taller than the canvas
                                           {0, 0, {0, 0, 1, 1}}}) {
        EXPECT_EQ(Window::GameArea(c.w, c.h), c.area) << c.w << "x" << c.h;
    }
}

TEST(WindowSize, ALetterboxedWindowMapsTheMouseIntoItsGameAreaAndFollowsResizes) {
    dropfort::test::Xvfb xvfb;
    std::string why;
    if (!xvfb.StartHere(why)) GTEST_SKIP() << why;
    {
        // Lives in an inner scope so that it is gone before xvfb.Stop() takes the display away.
        engine::Engine engine;
        engine::WindowSettings settings;
        settings.width = 800;
        settings.height = 600;
        Window& window = Window::Current();
        ASSERT_TRUE(window.Open(settings));
        // The positions below assume one pixel per window point, so a scaled display stops the
        // test here.
        ASSERT_EQ(window.pixelWidth(), 800) << "a scaled display";
        EXPECT_EQ(window.gameArea(), (PixelRect{175, 0, 450, 600}));
        EXPECT_EQ(engine::Screen::width(), 450);
        EXPECT_EQ(engine::Screen::height(), 600);
        engine::UseRenderBackend(engine::RenderBackendKind::Window);

        window.HandleEvent(MouseButton(true, 100, 300));   // in the left bar: no press
        window.HandleEvent(MouseButton(false, 100, 300));  // nor its release
        // Inside the area x becomes 400 - 175 = 225, and y counts from the bottom, 600 - 100 =
        // 500. A press that began inside is followed over the bars too, with x held at the area's
        // edge, 450.
        window.HandleEvent(MouseButton(true, 400, 100));
        window.HandleEvent(MouseMotion(700, 100));                // out into the right bar
        window.HandleEvent(MouseButton(false, 790, 590));         // released there, at the area's edge
        window.HandleEvent(Finger(SDL_FINGERDOWN, 0.05f, 0.5f));  // a finger in a bar
        window.HandleEvent(Finger(SDL_FINGERUP, 0.05f, 0.5f));
        window.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
        window.HandleEvent(Finger(SDL_FINGERUP, 0.5f, 0.5f));
        engine.Frame(1.0f / 60);
        struct Expected {
            int id;
            engine::PointerEvent::Kind kind;
            engine::Vector2 position;
        };
        // Nine events go in and five come out, as the two pairs that start in a bar leave nothing.
        // The finger sent with id 7 is reported as pointer 0.
        const std::vector<Expected> expected = {
            {engine::Input::MOUSE_LEFT, engine::PointerEvent::Down, {225, 500}},
            {engine::Input::MOUSE_LEFT, engine::PointerEvent::Move, {450, 500}},
            {engine::Input::MOUSE_LEFT, engine::PointerEvent::Up, {450, 10}},
            {0, engine::PointerEvent::Down, {225, 300}},
            {0, engine::PointerEvent::Up, {225, 300}},
        };
        const auto& events = engine::Input::PointerEvents();
        // A wrong count stops the test here, because the loop indexes both lists.
        ASSERT_EQ(events.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(events[i].pointerId, expected[i].id);
            EXPECT_EQ(events[i].kind, expected[i].kind);
            EXPECT_EQ(events[i].position, expected[i].position);
        }
        // The frame is drawn at the game area's size.
        engine.Frame(1.0f / 60);
        EXPECT_EQ(engine::RenderModule::Current().backend().width(), 450);
        EXPECT_EQ(engine::RenderModule::Current().backend().height(), 600);

        // Resized taller than the canvas: bars above and below.
        SDL_SetWindowSize(window.handle(), 400, 1000);
        // The X server applies the new size in its own time, so frames run until it shows, with at
        // most 50 * 20 ms = 1 s of sleeping.
        for (int i = 0; i < 50 && engine::Screen::height() != 862; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            engine.Frame(1.0f / 60);
        }
        EXPECT_EQ(window.gameArea(), (PixelRect{0, 69, 400, 862}));
        EXPECT_EQ(engine::Screen::width(), 400);
        EXPECT_EQ(engine::Screen::height(), 862);
        // One more frame, so the backend's height is read after drawing at the new size.
        engine.Frame(1.0f / 60);
        EXPECT_EQ(engine::RenderModule::Current().backend().height(), 862);
    }
    xvfb.Stop();
}
