#pragma once
// ALSA writes its own errors straight to standard error (eight lines and more when there is no
// sound card). Install routes them into the engine's log as info entries instead, so a
// missing device shows on the terminal as the one line the audio system writes, and the log
// file keeps the details. Lines from other threads than the installing one are dropped (the
// log is main-thread only). Does nothing where the build has no ALSA.
namespace engine {

class AlsaErrorLog {
public:
    // Idempotent.
    static void Install();
};

}  // namespace engine
