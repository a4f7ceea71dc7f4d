#pragma once
// The game window (SDL2), one per engine: a resizable portrait window. The game is drawn in its
// game area, the whole drawable while its shape stays a portrait one (between the reference
// canvas's 13:28 and 3:4), else the largest such rectangle centred in it with black bars; that
// area is engine::Screen, so the canvas keeps its reference scaling at any window shape.
// Each frame's platform phase pumps SDL's events: closing the window asks the engine to quit,
// minimising pauses the application and restoring resumes it, and mouse and touch become
// Input's pointer events in the game area's pixels (a press in a bar is no press).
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

// A rectangle of whole pixels, from the top left of the drawable.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct WindowSettings {
    std::string title = "Dropfort";
    // 0 × 0: the largest 9:16 portrait size that fits 90% of the display's usable area.
    int width = 0, height = 0;
    bool resizable = true;
    bool hidden = false;
};

class Window : public EngineModule {
public:
    static constexpr int MODULE_ORDER = -100;               // first of the platform phase
    static constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;  // width / height of a new window
    // The game area's shapes (width / height): from the reference canvas's to a tablet's.
    static constexpr float TALLEST_ASPECT = 1248.0f / 2688.0f;
    static constexpr float WIDEST_ASPECT = 3.0f / 4.0f;
    // Room left free around a new window on each side of the display's usable area, in points.
    static constexpr int SCREEN_MARGIN = 32;
    // The smallest a person can make the window, in points: 9:16, still big enough to tap.
    static constexpr int MIN_WIDTH = 144, MIN_HEIGHT = 256;

    ~Window() override;

    static Window& Current();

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
    // Where the game is drawn in the drawable; its size is Screen's.
    const PixelRect& gameArea() const { return _gameArea; }

    // The largest portrait 9:16 size within `fraction` of an area of `width` × `height`.
    static std::pair<int, int> FitPortrait(int width, int height, float fraction = 0.9f);
    // The size of a new window on a display whose usable area is `width` × `height` points:
    // the largest 9:16 size inside it less SCREEN_MARGIN on every side, and at most 90% of it.
    static std::pair<int, int> FitDisplay(int width, int height);
    // The game area of a drawable of `width` × `height` pixels (see the top of this file).
    static PixelRect GameArea(int width, int height);

    // Acts on one SDL event as the pump would (tests feed synthetic events through it).
    void HandleEvent(const SDL_Event& e);

private:
    void UpdateSize();
    // Window points to game-area pixels (origin bottom left); false outside the area.
    bool PointToScreen(float x, float y, Vector2& out) const;
    int FingerId(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);

    std::shared_ptr<SDL_Window> _window;
    int _pixelWidth = 0, _pixelHeight = 0;
    PixelRect _gameArea;
    int _pointWidth = 0, _pointHeight = 0;
    bool _minimised = false;
    uint32_t _heldButtons = 0;  // bit b: mouse button index b held
    std::vector<std::pair<int64_t, int>> _fingers;
};

}  // namespace engine
