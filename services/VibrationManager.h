#pragma once
// The service manager of the haptics service (throttled presets, honouring the configuration and the player's toggle). So far it only takes its slot in the service root; its
// behaviour comes with its own panel.
#include "services/BaseManager.h"

class VibrationManager : public BaseManager {
public:
    DF_REFLECTED(VibrationManager);
    static constexpr int EXECUTION_ORDER = -13;

protected:
    void Awake() override;
};
