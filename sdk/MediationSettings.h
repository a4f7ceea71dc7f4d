#pragma once
// How the house-ads SDK behaves: fill rate, latencies (seconds of real time), display failures,
// revenue per impression (US dollars), the ads' countdowns and what initialisation reports.
// A data asset, resources/SDK/Mediation.asset.json; each field can be overridden for one run
// with `--set NAME=VALUE` (for example `--set fillRate=0`).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/EnumNames.h"
#include "sdk/AdRecords.h"
#include "sdk/HouseCreative.h"

namespace sdk {

class MediationSettings : public engine::DataAsset {
public:
    DF_REFLECTED(MediationSettings);
    static constexpr const char* RESOURCE_PATH = "SDK/Mediation";

    // What initialisation reports.
    std::string countryCode = "DE";
    ConsentDialogState consentDialogState = ConsentDialogState::Applies;
    std::string networkName = "HouseAds";

    float initLatency = 1.0f;         // from InitializeSdk to the initialised event
    float loadLatency = 1.5f;         // from a load to its loaded or load-failed event
    float fillRate = 0.9f;            // chance that a load fills, 0..1
    float displayFailureRate = 0.0f;  // chance that a show of a ready ad fails, 0..1
    bool initFails = false;           // initialisation fails: logged, and no initialised event ever

    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.03;
    double bannerRevenue = 0.0008;

    float interstitialCloseAfter = 5.0f;  // the close button appears after this countdown
    float rewardedDuration = 6.0f;        // the video; the reward needs all of it
    float rewardedCloseAfter = 6.0f;      // the close button appears after this countdown
    float bannerRefreshInterval = 30.0f;  // a shown banner loads a new creative this often
    float bannerRetryDelay = 5.0f;        // after a banner load that did not fill

    std::string rewardLabel = "reward";
    int rewardAmount = 1;

    // Seed of the SDK's own generator (fill and display failures); 0 takes the engine's seed
    // (and a random one when that is 0 too). Its own generator keeps the game's draws the same
    // whatever the ads do.
    int seed = 0;

    std::vector<HouseCreative> creatives;

    // The asset with the run's overrides applied; the built-in values (logged) when the file is
    // missing or broken. Needs a current engine.
    static std::shared_ptr<MediationSettings> Load();
    // Lets `--set` override this asset's fields (from its library's list of types).
    static void DeclareSettings();
    // Applies the run's `--set` overrides of these fields.
    void ApplyOverrides();
};

}  // namespace sdk

DF_ENUM_NAMES(sdk::ConsentDialogState, {sdk::ConsentDialogState::Unknown, "Unknown"},
              {sdk::ConsentDialogState::Applies, "Applies"},
              {sdk::ConsentDialogState::DoesNotApply, "DoesNotApply"});
