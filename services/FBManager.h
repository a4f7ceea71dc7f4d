#pragma once
// Starts the social SDK with the configuration's FbAppId and tells it of the app's activation.
// While the SDK reports the game hidden, game time stops (time scale 0); shown again, it runs at
// scale 1. Without an id the SDK is not started and a configuration warning is logged.
#include "services/BaseManager.h"

class FBManager : public BaseManager {
public:
    DF_REFLECTED(FBManager);
    static constexpr int EXECUTION_ORDER = -16;

    // The social SDK is in use (FbAppId given).
    bool isEnabled() const { return _enabled; }

protected:
    void Awake() override;

private:
    void InitCallback();
    void OnGameShownChanged(bool isGameShown);

    bool _enabled = false;
};
