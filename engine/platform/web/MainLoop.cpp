#include "engine/platform/MainLoop.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/PersistentFiles.h"

// The page was hidden (another tab, the phone locked) or shown again: the game pauses and
// resumes as an app sent to the background does, and a hidden page saves its data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void dropfort_page_hidden(int hidden) {
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& e = engine::Engine::Current();
    if (e.applicationPaused() != (hidden != 0)) e.SetApplicationPaused(hidden != 0);
    if (hidden) engine::PersistentFiles::Flush();
}

namespace engine {

namespace {

// Real time an unpaced loop spends on frames before it lets the browser run again.
constexpr double UNPACED_SLICE_MS = 50.0;

struct Loop {
    MainLoop::Frame frame;
    MainLoop::Finish finish;
    bool unpaced;
};

void Tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double start = emscripten_get_now();
    bool more = true;
    do {
        more = loop->frame();
    } while (more && loop->unpaced && emscripten_get_now() - start < UNPACED_SLICE_MS);
    if (more) return;
    emscripten_cancel_main_loop();
    const int status = loop->finish();
    delete loop;
    // The page (and a test driving it) learns that the run is over.
    EM_ASM(
        {
            if (Module["onGameExit"]) Module["onGameExit"]($0);
        },
        status);
}

}  // namespace

int MainLoop::Run(Frame frame, Finish finish, bool unpaced) {
    // The loop outlives this call: main returns and the browser calls Tick from then on.
    auto* loop = new Loop{std::move(frame), std::move(finish), unpaced};
    emscripten_set_main_loop_arg(&Tick, loop, 0, 0);
    // Unpaced, the next slice follows as soon as the browser has had its turn, not at the
    // next animation frame.
    if (unpaced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

}  // namespace engine
