#include "engine/platform/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Per engine, so tests that change the size do not leak it.
struct ScreenState : EngineModule {
    int width = Screen::REFERENCE_WIDTH;
    int height = Screen::REFERENCE_HEIGHT;
    float dpi = 160.0f;
};
ScreenState& State() { return Engine::Current().Module<ScreenState>(); }
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
void Screen::SetResolution(int w, int h) {
    State().width = w > 0 ? w : 1;
    State().height = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) { State().dpi = d; }

}  // namespace engine
