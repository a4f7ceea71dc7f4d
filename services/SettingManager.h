#pragma once
// The service manager of the settings panel (sound, music and vibration toggles, language, data privacy, version label). So far it only takes its slot in the service root; its
// behaviour comes with its own panel.
#include "services/BaseManager.h"

class SettingManager : public BaseManager {
public:
    DF_REFLECTED(SettingManager);
    static constexpr int EXECUTION_ORDER = -10;

protected:
    void Awake() override;
};
