#pragma once
// The no-internet panel: shown while the device has no network. The panel keeps no state of its
// own; each CheckInternet sets it from the current reachability. The home menu calls it every
// frame, except while a full-screen advertisement is visible.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/BaseManager.h"

class NoInternetManager : public BaseManager {
public:
    DF_REFLECTED(NoInternetManager);
    static constexpr int EXECUTION_ORDER = -13;

    // The panel's object, set on the template; hidden on creation.
    engine::Ref<engine::GameObject> canvas;

    // Shows the panel exactly when the network is not reachable (neither mobile data nor a
    // local network), hides it otherwise; each change is logged.
    void CheckInternet();

protected:
    void Awake() override;
};
