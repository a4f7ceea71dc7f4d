#pragma once
// The second attribution service: receives the milestone events and the consent, reports the
// deferred deep link (tenjinData) and records the ad-mediation SDK's impressions. Started once
// per run with API_KEY, a setting of the run (a secret, never written anywhere).
#include <string>

#include "sdk/AttributionService.h"
#include "services/MmpBaseManager.h"
#include "services/TenjinData.h"

class TenjinManager : public MmpBaseManager {
public:
    DF_REFLECTED(TenjinManager);

    static constexpr const char* SERVICE_NAME = "TENJIN";
    // The setting that holds the service's API key.
    static constexpr const char* API_KEY_SETTING = "API_KEY";
    static std::string API_KEY();
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();

    TenjinData tenjinData;

    // Acts only the first time: gets the SDK for API_KEY, sets the customer user id to the
    // device's identifier, connects, asks for the deferred deep link and subscribes to the
    // ad-mediation SDK's impressions. Runs again (and does nothing) when the app resumes.
    void Init() override;
    void SendEvent(const std::string& eventName) override;
    // Opts in for true, out for false.
    void SetConsent(bool consent) override;

    // The SDK once Init ran; null before.
    sdk::AttributionService* tenjin() const { return _tenjin; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    void OnDeeplink(const sdk::AttributionService::DeeplinkMap& data);

    sdk::AttributionService* _tenjin = nullptr;  // owned by sdk::Sdks of the engine
};
