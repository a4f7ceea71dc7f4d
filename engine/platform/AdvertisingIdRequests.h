#pragma once
// Requests for the device's advertising identifier. Desktop systems have none: every request is
// answered with an empty identifier, tracking disabled and UNAVAILABLE as the error. The answer
// always comes in a later frame (at its platform-events step), never inside the request.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

// (advertisingId, trackingEnabled, error); error is empty when an identifier was found.
using AdvertisingIdCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

class AdvertisingIdRequests final : public EngineModule {
public:
    static constexpr const char* UNAVAILABLE = "no advertising identifier on this platform";

    void Request(AdvertisingIdCallback callback);
    size_t pending() const { return _pending.size(); }

    void OnPlatformEvents() override;

private:
    struct Pending {
        AdvertisingIdCallback callback;
        uint64_t frame;  // the frame of the request
    };
    std::vector<Pending> _pending;
};

}  // namespace engine
