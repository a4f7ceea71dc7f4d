#pragma once
// The game window (SDL2), one per engine: a resizable portrait window whose size engine::Screen
// follows. Each frame's platform phase pumps SDL's events: closing the window asks the engine
// to quit, minimising pauses the application and restoring resumes it, and mouse and touch
// become Input's pointer events.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title = "Dropfort";
    // 0 × 0: the largest 9:16 portrait size that fits 90% of the display's usable area.
    int width = 0, height = 0;
    bool resizable = true;
    bool hidden = false;
};

class Window : public EngineModule {
public:
    static constexpr int MODULE_ORDER = -100;  // first of the platform phase
    static constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;

    ~Window() override;

    static Window& Get();

    int ModuleOrder() const override { return MODULE_ORDER; }
    void OnPlatformEvents() override;

    // Opens the window (initialising SDL's video). False (and logged) without a display.
    bool Open(const WindowSettings& settings = {});
    void Close();
    bool isOpen() const { return static_cast<bool>(_window); }

    SDL_Window* handle() const { return _window.get(); }
    // Shared with the render backend, whose renderer must go before the window does.
    std::shared_ptr<SDL_Window> sharedHandle() const { return _window; }
    // Drawable size in pixels.
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }

    // The largest portrait 9:16 size within `fraction` of an area of `width` × `height`.
    static std::pair<int, int> FitPortrait(int width, int height, float fraction = 0.9f);

    // Acts on one SDL event as the pump would (tests feed synthetic events through it).
    void HandleEvent(const SDL_Event& e);

private:
    void UpdateSize();
    Vector2 MouseToScreen(int x, int y) const;
    int FingerId(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);

    std::shared_ptr<SDL_Window> _window;
    int _pixelWidth = 0, _pixelHeight = 0;
    int _pointWidth = 0, _pointHeight = 0;
    bool _minimised = false;
    uint32_t _heldButtons = 0;  // bit b: mouse button index b held
    std::vector<std::pair<int64_t, int>> _fingers;
};

}  // namespace engine
