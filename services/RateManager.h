#pragma once
// Wraps the rate-the-game popup kit. This class holds, for now, what the ads manager needs: an
// open rating popup blocks interstitials.
#include "services/BaseManager.h"

class RateManager : public BaseManager {
public:
    DF_REFLECTED(RateManager);
    static constexpr int EXECUTION_ORDER = -13;

    // True while the kit has its rating popup open.
    bool IsShow() const;

protected:
    void Awake() override;
};
