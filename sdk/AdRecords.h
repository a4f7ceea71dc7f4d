#pragma once
// The records the ad-mediation SDK hands to its listeners.
#include <string>

namespace sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };

// Whether consent rules (such as a data-privacy law) apply to the user, as the SDK found at
// initialisation.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// What the SDK delivers when it has finished initialising.
struct SdkConfiguration {
    std::string countryCode;  // two letters, upper case
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// One advertisement (one impression once shown).
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // the placement name given at show (banners: at creation)
    std::string creativeIdentifier;
    double revenue = 0;  // US dollars for this impression; -1 when unknown
};

struct AdError {
    int code = 0;
    std::string message;
};

// Error codes.
inline constexpr int AD_ERROR_NO_FILL = 204;
inline constexpr int AD_ERROR_NOT_READY = -24;
inline constexpr int AD_ERROR_ALREADY_SHOWING = -23;
inline constexpr int AD_ERROR_DISPLAY_FAILED = -5201;

struct AdReward {
    std::string label;
    int amount = 0;
};

// Lower-case names, as the trace writes them.
const char* FormatName(AdFormat format);
const char* ConsentDialogStateName(ConsentDialogState state);

}  // namespace sdk
