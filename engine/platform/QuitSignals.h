#pragma once
// SIGTERM and SIGINT as a request to quit: the run ends as a closed window ends it (the summary
// printed, the session sent), headless too. A second signal ends the program at once.
namespace engine {

class QuitSignals {
public:
    static void Install();
    // Whether one of the signals came since Install.
    static bool Received();
};

}  // namespace engine
