#include "services/RateManager.h"

#include "engine/assets/Reflect.h"
#include "sdk/Sdks.h"
#include "services/QSManager.h"

DF_REFLECT(RateManager, "RateManager") { type.Base<BaseManager>(); }

void RateManager::Awake() { qsManager()->rateManager = this; }

bool RateManager::IsShow() const { return sdk::Sdks::Current().ratingKit().IsOpen(); }
