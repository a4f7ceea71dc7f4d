#pragma once
// Passes milestone events to the active attribution services: the first (AdjustManager) when
// the configuration's MmpAdjust is set, then the second (TenjinManager) when MmpTenjin is set.
// Each service sits on its own object of the service tree, inactive until Init.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/MmpBaseManager.h"

class AdjustManager;
class TenjinManager;

class MmpManager : public BaseManager {
public:
    DF_REFLECTED(MmpManager);
    static constexpr int EXECUTION_ORDER = -17;

    // Fired once per run, after every active service was started. A listener added afterwards
    // never runs.
    engine::Event<> OnMmpsInit;

    // Set on the template.
    engine::Ref<AdjustManager> adjustManager;
    engine::Ref<TenjinManager> tenjinManager;

    // Activates and starts every active service in order, gives them the stored analytics
    // consent, then fires OnMmpsInit. Called by the ads manager once the ad-mediation SDK is up;
    // a second call does nothing.
    void Init();
    void SendEvent(const std::string& eventName);
    // The player's analytics consent (GDPR_ANALYTICS), also passed by the consent panel after
    // every answer.
    void SetConsent(bool consent);

    // The active services, in order.
    const std::vector<engine::Ref<MmpBaseManager>>& mmps() const { return _mmps; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<MmpBaseManager>> _mmps;
    bool _initDone = false;
};
