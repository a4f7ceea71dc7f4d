/*
 * Owns the SDL window and turns its events into engine input. Open creates the window, and
 * UpdateSize, run then and on each size event, records its size in points and pixels, derives the
 * game area and gives that to Screen. OnPlatformEvents drains SDL's queue into HandleEvent, which
 * converts mouse and finger positions with PointToScreen and queues them for the InputModule,
 * while typing goes to the open keyboard. _heldButtons and _fingers remember accepted presses
 * between events, so that drags and releases are matched to a press that began inside the game
 * area.
 */
#include "engine/platform/Window.h"
#include "engine/platform/TouchScreenKeyboard.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// SDL's button numbers (1 left, 2 middle, 3 right) to Input's indices (0 left, 1 right, 2 middle).
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Other buttons, such as the side ones, have no index; HandleEvent drops them.
            return -1;
    }
}
}  // namespace

Window::~Window() { Close(); }

Window& Window::Current() { return Engine::Current().Module<Window>(); }

std::pair<int, int> Window::FitPortrait(int width, int height, float fraction) {
    const float maxW = static_cast<float>(width) * fraction, maxH = static_cast<float>(height) * fraction;
    // Takes the full allowed height first and falls back to the full allowed width when that comes
    // out too wide, so the result fits both ways.
    float h = maxH, w = h * PORTRAIT_ASPECT;
    if (w > maxW) {
        w = maxW;
        h = w / PORTRAIT_ASPECT;
    }
    return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

std::pair<int, int> Window::FitDisplay(int width, int height) {
    // Whole 9 × 16 steps, so that the window is 9:16 to the pixel.
    const int w = width - 2 * SCREEN_MARGIN, h = height - 2 * SCREEN_MARGIN;
    // The tighter side decides: 1840 × 1000 left after the margins gives min(204, 62) = 62 steps,
    // a window of 558 × 992. The floor of 1 keeps the size positive on a tiny display.
    const int step = std::max(1, std::min(w / 9, h / 16));
    return {9 * step, 16 * step};
}

// Gives the centred part of a window whose shape lies between TALLEST_ASPECT and WIDEST_ASPECT. A
// wider window gets bars left and right, a taller one above and below, and one within the range is
// used whole.
PixelRect Window::GameArea(int width, int height) {
    // An empty window would divide by zero below; the result is at least 1 × 1, so Screen never
    // gets a zero size.
    if (width <= 0 || height <= 0) return {0, 0, std::max(1, width), std::max(1, height)};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > WIDEST_ASPECT) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * WIDEST_ASPECT)));
        // With an odd remainder the right bar is one pixel wider: 1001 wide with an area of 600
        // leaves 200 on the left and 201 on the right.
        return {(width - w) / 2, 0, w, height};
    }
    if (aspect < TALLEST_ASPECT) {
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / TALLEST_ASPECT)));
        return {0, (height - h) / 2, width, h};
    }
    return {0, 0, width, height};
}

bool Window::Open(const WindowSettings& settings) {
    // A second call keeps the open window and ignores the new settings.
    if (_window) return true;
    // Video stays initialised while anyone (the render backend) still holds the window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: cannot start video: ") + SDL_GetError());
        return false;
    }
    int w = settings.width, h = settings.height;
    // One missing dimension drops both: 800 × 0 is sized from the display as well. The full bounds
    // stand in when the usable ones cannot be read, and 720 × 1280 remains when neither call fills
    // the rectangle.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        std::tie(w, h) = FitDisplay(usable.w, usable.h);
    }
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* raw =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!raw) {
        Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        // No deleter exists yet to balance the SDL_InitSubSystem above, so this path must do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The minimum never exceeds the opening size, so a window asked for below MIN_WIDTH is not
    // forced to grow.
    if (settings.resizable) SDL_SetWindowMinimumSize(raw, std::min(w, MIN_WIDTH), std::min(h, MIN_HEIGHT));
    // Runs when the last holder lets go, which may be later than Close(), since that drops only
    // this object's share. The window must be destroyed before its video subsystem is released.
    _window = std::shared_ptr<SDL_Window>(raw, [](SDL_Window* w) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    });
    UpdateSize();
    return true;
}

void Window::Close() { _window.reset(); }

void Window::UpdateSize() {
    if (!_window) return;
    // On a high-DPI display the two sizes differ: a window 400 points wide may have 800 pixels.
    // Mouse events come in points, the game area is in pixels, so both are kept.
    SDL_GetWindowSize(_window.get(), &_pointWidth, &_pointHeight);
    SDL_GetWindowSizeInPixels(_window.get(), &_pixelWidth, &_pixelHeight);
    _gameArea = GameArea(_pixelWidth, _pixelHeight);
    Screen::SetResolution(_gameArea.width, _gameArea.height);
}

bool Window::PointToScreen(float x, float y, Vector2& out) const {
    // SDL gives window points from the top left; the screen is pixels of the game area from its
    // bottom left. Without an open window the area is the screen itself (tests feed events).
    const PixelRect area = _pixelWidth > 0 ? _gameArea : PixelRect{0, 0, Screen::width(), Screen::height()};
    const float sx =
        _pointWidth > 0 ? static_cast<float>(_pixelWidth) / static_cast<float>(_pointWidth) : 1.0f;
    const float sy =
        _pointHeight > 0 ? static_cast<float>(_pixelHeight) / static_cast<float>(_pointHeight) : 1.0f;
    // With 800 pixels to 400 points, x = 100 becomes pixel 200, and an area starting at 50 makes
    // that 150. Still counted from the top here; the flip comes next.
    const float ax = x * sx - static_cast<float>(area.x), ay = y * sy - static_cast<float>(area.y);
    const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
    // Written even for a point in a bar, as the nearest point of the area, so callers can use it
    // whatever the result. In an area 1600 high, ay = 100 gives y = 1500.
    out = {std::clamp(ax, 0.0f, w), h - std::clamp(ay, 0.0f, h)};
    return ax >= 0 && ay >= 0 && ax <= w && ay <= h;
}

int Window::FingerId(int64_t sdlFinger, bool create) {
    for (const auto& [f, id] : _fingers)
        if (f == sdlFinger) return id;
    // A finger that was never accepted has no id, which makes the caller drop its motion and
    // release too.
    if (!create) return -1;
    // Takes the lowest free id: with 0 and 2 held, the next finger gets 1.
    int id = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& p) { return p.second == id; })) ++id;
    _fingers.emplace_back(sdlFinger, id);
    return id;
}

void Window::ReleaseFinger(int64_t sdlFinger) {
    std::erase_if(_fingers, [&](const auto& p) { return p.first == sdlFinger; });
}

void Window::OnPlatformEvents() {
    if (!_window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Window::HandleEvent(const SDL_Event& e) {
    Engine& engine = Engine::Current();
    InputModule& input = engine.Module<InputModule>();
    switch (e.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    engine.RequestQuit();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!_minimised) {
                        _minimised = true;
                        engine.SetApplicationPaused(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // SDL also sends RESTORED when a maximised window returns to its normal size;
                    // the flag keeps that from resuming an application that was not paused here.
                    if (_minimised) {
                        _minimised = false;
                        engine.SetApplicationPaused(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            const int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p;
            const bool inside =
                PointToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), p);
            // A press in a bar is ignored, and so is its release; a release of a press in the
            // game area counts wherever it happens, at the nearest point of the area.
            if (down ? !inside : !(_heldButtons & (1u << b))) break;
            if (down)
                _heldButtons |= 1u << b;
            else
                _heldButtons &= ~(1u << b);
            // Mouse buttons use the ids -1 (left), -2 (right) and -3 (middle), so they cannot
            // clash with fingers, which count from 0.
            input.Queue({-(b + 1), down ? PointerEvent::Down : PointerEvent::Up, p});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vector2 p;
            // Whether the point is inside does not matter here: hovering and drags continue along
            // the edge when the mouse is over a bar.
            PointToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), p);
            input.QueueHover(p);
            // Each held button is a pointer of its own, so one motion with left and right held
            // queues a Move for -1 and another for -2.
            for (int b = 0; b < 3; ++b)
                if (_heldButtons & (1u << b)) input.Queue({-(b + 1), PointerEvent::Move, p});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const float pw = static_cast<float>(_pointWidth > 0 ? _pointWidth : Screen::width());
            const float ph = static_cast<float>(_pointHeight > 0 ? _pointHeight : Screen::height());
            Vector2 p;
            const bool inside = PointToScreen(e.tfinger.x * pw, e.tfinger.y * ph, p);
            // Only a press inside the area may create an id. Motion and release just look one up,
            // so a finger that landed in a bar stays ignored even if it slides into the area.
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN && inside);
            if (id < 0) break;
            const PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                                     : PointerEvent::Move;
            input.Queue({id, kind, p});
            // Comes after the lookup above, which needs the entry; from here on the id is free for
            // the next finger.
            if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
            break;
        }
        // Typing goes to the open on-screen keyboard, when there is one.
        case SDL_TEXTINPUT:
            if (auto kb = TouchScreenKeyboard::Current()) kb->Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            // These keys bring no text event, so they are handled as key presses. SDL repeats a
            // held key, so holding backspace goes on deleting.
            if (auto kb = TouchScreenKeyboard::Current()) {
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    kb->Backspace();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    kb->Close(TouchScreenKeyboard::Status::Done);
                else if (e.key.keysym.sym == SDLK_ESCAPE)
                    kb->Close(TouchScreenKeyboard::Status::Canceled);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
