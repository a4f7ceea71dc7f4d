#pragma once
// Runs the program's frames. On the desktop a plain loop on this thread; in the browser one
// frame per animation frame, so the page stays responsive and the loop never blocks.
#include <functional>

namespace engine {

class MainLoop {
public:
    // One frame; false ends the loop.
    using Frame = std::function<bool()>;
    // After the last frame: the exit status.
    using Finish = std::function<int()>;

    // Runs `frame` until it returns false, then `finish`. On the desktop this returns
    // `finish`'s status. In the browser it returns 0 at once and the frames run from the
    // browser; an `unpaced` loop (a headless run) runs frames back to back between the
    // browser's turns instead of one per animation frame.
    static int Run(Frame frame, Finish finish, bool unpaced = false);
};

}  // namespace engine
