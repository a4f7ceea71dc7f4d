/*
 * Holds each request with its frame number until the platform-events step of a later frame, then
 * answers it from there.
 */
#include "engine/platform/AdvertisingIdRequests.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void AdvertisingIdRequests::Request(AdvertisingIdCallback callback) {
    if (!callback) return;
    _pending.push_back({std::move(callback), Engine::Current().frameCount()});
}

void AdvertisingIdRequests::OnPlatformEvents() {
    if (_pending.empty()) return;
    const uint64_t frame = Engine::Current().frameCount();
    // With requests from frames 7 and 8 at frame 8, the first is due and the second stays. The
    // queue is rebuilt before callbacks run, so they may safely append.
    std::vector<Pending> due, later;
    for (Pending& p : _pending) (p.frame < frame ? due : later).push_back(std::move(p));
    _pending = std::move(later);
    // A callback may request again: that one waits for the next frame.
    for (Pending& p : due) {
        // One throwing callback must not keep the others from their answer.
        try {
            p.callback("", false, UNAVAILABLE);
        } catch (const std::exception& e) {
            Log::Error(std::string("advertising identifier callback: ") + e.what());
        }
    }
}

}  // namespace engine
