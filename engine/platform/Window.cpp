#include "engine/platform/Window.h"
#include "engine/platform/TouchScreenKeyboard.h"

#include <SDL2/SDL.h>

#include <algorithm>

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
            return -1;
    }
}
}  // namespace

Window::~Window() { Close(); }

Window& Window::Get() { return Engine::Current().Module<Window>(); }

std::pair<int, int> Window::FitPortrait(int width, int height, float fraction) {
    const float maxW = static_cast<float>(width) * fraction, maxH = static_cast<float>(height) * fraction;
    float h = maxH, w = h * PORTRAIT_ASPECT;
    if (w > maxW) {
        w = maxW;
        h = w / PORTRAIT_ASPECT;
    }
    return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

bool Window::Open(const WindowSettings& settings) {
    if (_window) return true;
    // Video stays initialised while anyone (the render backend) still holds the window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: cannot start video: ") + SDL_GetError());
        return false;
    }
    int w = settings.width, h = settings.height;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        std::tie(w, h) = FitPortrait(usable.w, usable.h);
    }
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* raw =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!raw) {
        Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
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
    SDL_GetWindowSize(_window.get(), &_pointWidth, &_pointHeight);
    SDL_GetWindowSizeInPixels(_window.get(), &_pixelWidth, &_pixelHeight);
    Screen::SetResolution(_pixelWidth, _pixelHeight);
}

Vector2 Window::MouseToScreen(int x, int y) const {
    // SDL gives window points from the top left; the screen is pixels from the bottom left.
    const float sx =
        _pointWidth > 0 ? static_cast<float>(_pixelWidth) / static_cast<float>(_pointWidth) : 1.0f;
    const float sy =
        _pointHeight > 0 ? static_cast<float>(_pixelHeight) / static_cast<float>(_pointHeight) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

int Window::FingerId(int64_t sdlFinger, bool create) {
    for (const auto& [f, id] : _fingers)
        if (f == sdlFinger) return id;
    if (!create) return -1;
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
            if (down)
                _heldButtons |= 1u << b;
            else
                _heldButtons &= ~(1u << b);
            input.Queue({-(b + 1), down ? PointerEvent::Down : PointerEvent::Up,
                         MouseToScreen(e.button.x, e.button.y)});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = MouseToScreen(e.motion.x, e.motion.y);
            input.QueueHover(p);
            for (int b = 0; b < 3; ++b)
                if (_heldButtons & (1u << b)) input.Queue({-(b + 1), PointerEvent::Move, p});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                            (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                                     : PointerEvent::Move;
            input.Queue({id, kind, p});
            if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
            break;
        }
        // Typing goes to the open on-screen keyboard, when there is one.
        case SDL_TEXTINPUT:
            if (auto kb = TouchScreenKeyboard::Current()) kb->Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (auto kb = TouchScreenKeyboard::Current()) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) kb->Backspace();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    kb->Close(TouchScreenKeyboard::Status::Done);
                else if (e.key.keysym.sym == SDLK_ESCAPE) kb->Close(TouchScreenKeyboard::Status::Canceled);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
