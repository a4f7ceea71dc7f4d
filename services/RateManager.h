#pragma once
// Wraps the rate-the-game popup kit: hands it the store identifiers when the configuration
// enables the popup (RateBoxShow), shows it on request, and answers whether it is open (an open
// rating popup blocks interstitials).
#include "services/BaseManager.h"

class RateManager : public BaseManager {
public:
    DF_REFLECTED(RateManager);
    static constexpr int EXECUTION_ORDER = -13;

    // True while the kit has its rating popup open.
    bool IsShow() const;
    // Asks the kit to open its popup; `force` bypasses the kit's own display conditions.
    void Show(bool force = false);
    // After a won level, when the configuration enables the popup: Show(false).
    void OnGameFinished(bool levelComplete);

protected:
    void Awake() override;
    void Start() override;
};
