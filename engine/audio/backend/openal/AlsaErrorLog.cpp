/*
 * Formats each ALSA library error into a single info entry in the engine's log, through a handler
 * that Install registers; in a build without ALSA, Install is empty.
 */
#include "engine/audio/backend/openal/AlsaErrorLog.h"

#if DROPFORT_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#endif

namespace engine {

#if DROPFORT_HAVE_ALSA
namespace {

std::thread::id g_logThread;

void ToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    if (std::this_thread::get_id() != g_logThread) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string entry = std::string("audio: ALSA: ") + text;
    if (err) entry += std::string(" (") + snd_strerror(err) + ")";
    entry += std::string(" [") + (file ? file : "?") + ":" + std::to_string(line) + " " +
             (function ? function : "") + "]";
    Log::Info(entry);
}

}  // namespace

void AlsaErrorLog::Install() {
    // The static's initialiser runs on the first call alone, so later calls change neither the
    // handler nor the remembered thread. The thread is stored first because the handler compares
    // against it.
    static const bool installed = [] {
        g_logThread = std::this_thread::get_id();
        snd_lib_error_set_handler(&ToLog);
        return true;
    }();
    (void)installed;
}
#else
void AlsaErrorLog::Install() {}
#endif

}  // namespace engine
