/*
 * Registers the ad settings and creatives with the engine's reflection, then loads the settings
 * asset and lays the run's overrides on top. Load returns a usable object whether or not the asset
 * was found, and both routes pass through ApplyOverrides. The registration has to be in place for
 * the overrides to find the type.
 */
#include "sdk/MediationSettings.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace sdk {

// The quoted names are independent of the C++ members: renaming a member leaves its reflected name
// alone, while changing the string changes the name data must use.
DF_REFLECT(HouseCreative, "HouseCreative") {
    type.Field("id", &HouseCreative::id);
    type.Field("title", &HouseCreative::title);
    type.Field("tagline", &HouseCreative::tagline);
    type.Field("picture", &HouseCreative::picture);
    type.Field("color", &HouseCreative::color);
}

DF_REFLECT(MediationSettings, "MediationSettings") {
    type.Base<engine::DataAsset>();
    type.Field("countryCode", &MediationSettings::countryCode);
    type.Field("consentDialogState", &MediationSettings::consentDialogState);
    type.Field("networkName", &MediationSettings::networkName);
    type.Field("initLatency", &MediationSettings::initLatency);
    type.Field("loadLatency", &MediationSettings::loadLatency);
    type.Field("fillRate", &MediationSettings::fillRate);
    type.Field("displayFailureRate", &MediationSettings::displayFailureRate);
    type.Field("initFails", &MediationSettings::initFails);
    type.Field("interstitialRevenue", &MediationSettings::interstitialRevenue);
    type.Field("rewardedRevenue", &MediationSettings::rewardedRevenue);
    type.Field("bannerRevenue", &MediationSettings::bannerRevenue);
    type.Field("interstitialCloseAfter", &MediationSettings::interstitialCloseAfter);
    type.Field("rewardedDuration", &MediationSettings::rewardedDuration);
    type.Field("rewardedCloseAfter", &MediationSettings::rewardedCloseAfter);
    type.Field("bannerRefreshInterval", &MediationSettings::bannerRefreshInterval);
    type.Field("bannerRetryDelay", &MediationSettings::bannerRetryDelay);
    type.Field("rewardLabel", &MediationSettings::rewardLabel);
    type.Field("rewardAmount", &MediationSettings::rewardAmount);
    type.Field("seed", &MediationSettings::seed);
    // A list of structs; the HouseCreative registration above describes its elements.
    type.Field("creatives", &MediationSettings::creatives);
}

// Uses the name the type is registered under above, so the two strings change together.
void MediationSettings::DeclareSettings() { engine::Settings::DeclareOverridable("MediationSettings"); }

std::shared_ptr<MediationSettings> MediationSettings::Load() {
    std::shared_ptr<MediationSettings> settings = engine::Resources::Load<MediationSettings>(RESOURCE_PATH);
    if (!settings) {
        engine::Log::Warning(std::string("mediation settings ") + RESOURCE_PATH +
                             " not loaded; using built-in values");
        // The member initialisers supply the values, for example fillRate 0.9, and creatives stays
        // empty.
        settings = std::make_shared<MediationSettings>();
    }
    // Comes last so that an override wins over both sources: `--set fillRate=0` replaces the
    // file's value or the default 0.9.
    settings->ApplyOverrides();
    return settings;
}

void MediationSettings::ApplyOverrides() {
    // If the current registry does not know the type, the settings stay as loaded, without a
    // message.
    if (const engine::TypeInfo* type = engine::TypeRegistry::Current().Of<MediationSettings>())
        engine::Settings::ApplyOverrides(*type, *this);
}

}  // namespace sdk
