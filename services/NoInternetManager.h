#pragma once
// The service manager of the no-internet panel, shown while the device has no network. So far it only takes its slot in the service root; its
// behaviour comes with its own panel.
#include "services/BaseManager.h"

class NoInternetManager : public BaseManager {
public:
    DF_REFLECTED(NoInternetManager);
    static constexpr int EXECUTION_ORDER = -13;

protected:
    void Awake() override;
};
