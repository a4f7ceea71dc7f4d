/*
 * Blocks the caller until the last frame; the pacing flag is ignored.
 */
#include "engine/platform/MainLoop.h"

namespace engine {

int MainLoop::Run(Frame frame, Finish finish, bool) {
    while (frame()) {
    }
    return finish();
}

}  // namespace engine
