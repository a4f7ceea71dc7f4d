#pragma once
// The first attribution service: started with the configuration's app token, in the
// production environment with its own logs suppressed. It receives no events: milestones reach
// only the second service.
#include <string>

#include "services/MmpBaseManager.h"

namespace sdk {
class AttributionService;
}

class AdjustManager : public MmpBaseManager {
public:
    DF_REFLECTED(AdjustManager);

    // The service's name in the attribution journal.
    static constexpr const char* SERVICE_NAME = "ADJUST";

    // Starts the SDK, or only warns when the app token is empty.
    void Init() override;
    void SendEvent(const std::string& eventName) override {}
    void SetConsent(bool consent) override {}

    // The SDK once started; null before.
    sdk::AttributionService* adjust() const { return _adjust; }

private:
    sdk::AttributionService* _adjust = nullptr;  // owned by sdk::Sdks of the engine
};
