#pragma once
// Placeholder of the ads manager with the calls the game makes: it never shows an advertisement,
// so every interstitial request completes at once. Replaced by the full ads manager.
#include <functional>

#include "services/BaseManager.h"

class AdsManager : public BaseManager {
public:
    DF_REFLECTED(AdsManager);

    // Runs `action` (when given) at once; returns false: no interstitial is going to show.
    bool ShowInterstitial(std::function<void()> action, float delai, bool force);
    bool IsInterstitialOrRewardedVisible() const { return false; }
};
