#include "services/AdsManager.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(AdsManager, "AdsManager") { type.Base<BaseManager>(); }

bool AdsManager::ShowInterstitial(std::function<void()> action, float, bool) {
    if (action) action();
    return false;
}
