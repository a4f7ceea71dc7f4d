/*
 * Registers the configuration's fields for reflection, loads the asset and fills part of it from a
 * settings record. Create loads the asset and then applies the run's overrides, so these win over
 * the file's values. ImportSettings reads the record through the small JSON helpers into a
 * temporary object and copies it over only once every read has succeeded. ImportedFields names the
 * fields that this copy writes, and the two must stay in step.
 */
#include "services/QSConfig.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"

// Registered here because the struct has only a header; NotificationsAuto below holds a list of
// this type.
DF_REFLECT(Notification, "Notification") {
    type.Field("key", &Notification::key);
    type.Field("title", &Notification::title);
    type.Field("message", &Notification::message);
    type.Field("minutes", &Notification::minutes);
    type.Field("repeats", &Notification::repeats);
    type.Field("optionAlert", &Notification::optionAlert);
    type.Field("optionSound", &Notification::optionSound);
    type.Field("optionBadge", &Notification::optionBadge);
    type.Field("numberBadge", &Notification::numberBadge);
}

DF_REFLECT(QSConfig, "QSConfig") {
    type.Base<engine::DataAsset>();
    type.Field("gameQsId", &QSConfig::gameQsId);
    type.Field("Vibration", &QSConfig::Vibration);
    type.Field("VibrationDebugLog", &QSConfig::VibrationDebugLog);
    type.Field("SoundEffect", &QSConfig::SoundEffect);
    type.Field("SoundMusic", &QSConfig::SoundMusic);
    type.Field("NotifAuthorizationAlert", &QSConfig::NotifAuthorizationAlert);
    type.Field("NotifAuthorizationBadge", &QSConfig::NotifAuthorizationBadge);
    type.Field("NotifAuthorizationSound", &QSConfig::NotifAuthorizationSound);
    type.Field("NotificationsAuto", &QSConfig::NotificationsAuto);
    type.Field("ABVersion", &QSConfig::ABVersion);
    type.Field("ABForcedSample", &QSConfig::ABForcedSample);
    type.Field("ABSamples", &QSConfig::ABSamples);
    type.Field("ABDebugLog", &QSConfig::ABDebugLog);
    type.Field("RateBoxShow", &QSConfig::RateBoxShow);
    type.Field("BannerDisplayOnInit", &QSConfig::BannerDisplayOnInit);
    type.Field("BannerDisplayOnInitEditor", &QSConfig::BannerDisplayOnInitEditor);
    type.Field("InterstitialInterval", &QSConfig::InterstitialInterval);
    type.Field("rewardedResetDelay", &QSConfig::rewardedResetDelay);
    type.Field("activeLogs", &QSConfig::activeLogs);
    type.Field("Name", &QSConfig::Name);
    type.Field("FbAppId", &QSConfig::FbAppId);
    type.Field("FbClientToken", &QSConfig::FbClientToken);
    type.Field("appleId", &QSConfig::appleId);
    type.Field("MmpAdjust", &QSConfig::MmpAdjust);
    type.Field("MmpAdjustAppToken", &QSConfig::MmpAdjustAppToken);
    type.Field("MmpTenjin", &QSConfig::MmpTenjin);
    type.Field("AdMobAndroidAppId", &QSConfig::AdMobAndroidAppId);
    type.Field("AdMobIosAppId", &QSConfig::AdMobIosAppId);
    type.Field("IosInterstitial", &QSConfig::IosInterstitial);
    type.Field("IosRewarded", &QSConfig::IosRewarded);
    type.Field("IosBanner", &QSConfig::IosBanner);
    type.Field("AndroidInterstitial", &QSConfig::AndroidInterstitial);
    type.Field("AndroidRewarded", &QSConfig::AndroidRewarded);
    type.Field("AndroidBanner", &QSConfig::AndroidBanner);
    type.Field("AmazonIosAppID", &QSConfig::AmazonIosAppID);
    type.Field("AmazonIosInterstitial", &QSConfig::AmazonIosInterstitial);
    type.Field("AmazonIosRewarded", &QSConfig::AmazonIosRewarded);
    type.Field("AmazonIosBanner", &QSConfig::AmazonIosBanner);
    type.Field("AmazonAndroidAppID", &QSConfig::AmazonAndroidAppID);
    type.Field("AmazonAndroidInterstitial", &QSConfig::AmazonAndroidInterstitial);
    type.Field("AmazonAndroidRewarded", &QSConfig::AmazonAndroidRewarded);
    type.Field("AmazonAndroidBanner", &QSConfig::AmazonAndroidBanner);
}

// The name is the one the type is registered under above; renaming one calls for renaming the
// other.
void QSConfig::DeclareSettings() { engine::Settings::DeclareOverridable("QSConfig"); }

std::string QSConfig::deviceKey() const { return engine::SystemInfo::deviceUniqueIdentifier(); }

std::string QSConfig::GetAndroidId() { return engine::Application::identifier(); }

void QSConfig::LogWarning(std::string_view msg) {
    std::string line = LOG_PREFIX;
    line += msg;
    engine::Log::Warning(line);
}

std::shared_ptr<QSConfig> QSConfig::Create() {
    std::shared_ptr<QSConfig> config = engine::Resources::Load<QSConfig>(RESOURCE_NAME);
    // A failed load skips the overrides and passes the null on to the caller.
    if (config) config->ApplyOverrides();
    return config;
}

void QSConfig::ApplyOverrides() {
    // When the type is not in the registry, the overrides are skipped and the loaded values stay.
    if (const engine::TypeInfo* type = engine::TypeRegistry::Current().Of<QSConfig>())
        engine::Settings::ApplyOverrides(*type, *this);
}

namespace {

using Json = nlohmann::json;

// The member at `path` (dots between names); an absent member reads as null.
const Json& At(const Json& root, std::initializer_list<const char*> path) {
    // Static, because the function returns a reference that has to outlive the call.
    static const Json NONE;
    // A pointer, since each step moves on to a deeper member and a reference could not be rebound.
    const Json* at = &root;
    for (const char* name : path) {
        // A value on the way that is not an object reads as absent: with
        // {"applovin":{"adunits":"x"}} the path applovin, adunits, ios stops at "x" and gives
        // null. Only a wrong type at the end of the path throws, in Text or Flag.
        if (!at->is_object()) return NONE;
        auto it = at->find(name);
        if (it == at->end()) return NONE;
        at = &*it;
    }
    return *at;
}

// A string member; null and absent read as "". Another type throws.
std::string Text(const Json& root, std::initializer_list<const char*> path) {
    const Json& j = At(root, path);
    // {"name":null} and {} both give "", while {"name":5} throws from get.
    return j.is_null() ? std::string() : j.get<std::string>();
}

// A boolean member; null and absent read as false. There is no conversion, so 1 or "true" throws.
bool Flag(const Json& root, std::initializer_list<const char*> path) {
    const Json& j = At(root, path);
    return j.is_null() ? false : j.get<bool>();
}

}  // namespace

const std::vector<std::string>& QSConfig::ImportedFields() {
    // Each name must equal a name registered in QSConfig's reflection block and have its
    // assignment in ImportSettings. A new imported field therefore needs an entry here, a read
    // into the temporary object and a copy at the end. The two tokens are left out on purpose, as
    // the import hands them back through its parameters instead.
    static const std::vector<std::string> FIELDS = {"Name",
                                                    "FbAppId",
                                                    "appleId",
                                                    "AdMobAndroidAppId",
                                                    "AdMobIosAppId",
                                                    "IosInterstitial",
                                                    "IosRewarded",
                                                    "IosBanner",
                                                    "AndroidInterstitial",
                                                    "AndroidRewarded",
                                                    "AndroidBanner",
                                                    "MmpAdjust",
                                                    "MmpTenjin",
                                                    "AmazonIosAppID",
                                                    "AmazonIosInterstitial",
                                                    "AmazonIosRewarded",
                                                    "AmazonIosBanner",
                                                    "AmazonAndroidAppID",
                                                    "AmazonAndroidInterstitial",
                                                    "AmazonAndroidRewarded",
                                                    "AmazonAndroidBanner"};
    return FIELDS;
}

bool QSConfig::ImportSettings(const Json& data, std::string& adjustAppToken, std::string& fbClientToken) {
    // This read can throw as well, for a `name` that is not a string. Whether the call returns
    // false or throws, the object and both output strings keep their old values.
    if (Text(data, {"name"}).empty()) return false;
    // Read everything first, so that a member of the wrong type changes nothing.
    QSConfig read;
    read.Name = Text(data, {"name"});
    read.FbAppId = Text(data, {"facebook_app_id"});
    // Kept in a local, not in `read`, because it goes to the caller and not into this object.
    const std::string fbToken = Text(data, {"facebook_client_token"});
    read.appleId = Text(data, {"ios_key"});
    read.AdMobAndroidAppId = Text(data, {"admob_android_app_id"});
    read.AdMobIosAppId = Text(data, {"admob_ios_app_id"});
    read.IosInterstitial = Text(data, {"applovin", "adunits", "ios", "interstitial"});
    read.IosRewarded = Text(data, {"applovin", "adunits", "ios", "rewarded"});
    read.IosBanner = Text(data, {"applovin", "adunits", "ios", "banner"});
    read.AndroidInterstitial = Text(data, {"applovin", "adunits", "android", "interstitial"});
    read.AndroidRewarded = Text(data, {"applovin", "adunits", "android", "rewarded"});
    read.AndroidBanner = Text(data, {"applovin", "adunits", "android", "banner"});
    read.MmpAdjust = Flag(data, {"mmps", "adjust", "active"});
    // The token is looked up only for an active service: with active false and app_token 5 the
    // result is "", while with active true the same record throws.
    const std::string adjustToken =
        read.MmpAdjust ? Text(data, {"mmps", "adjust", "app_token"}) : std::string();
    read.MmpTenjin = Flag(data, {"mmps", "tenjin", "active"});
    read.AmazonIosAppID = Text(data, {"aps_ios", "app_id"});
    read.AmazonIosInterstitial = Text(data, {"aps_ios", "interstitial"});
    read.AmazonIosRewarded = Text(data, {"aps_ios", "rewarded"});
    read.AmazonIosBanner = Text(data, {"aps_ios", "banner"});
    read.AmazonAndroidAppID = Text(data, {"aps_android", "app_id"});
    read.AmazonAndroidInterstitial = Text(data, {"aps_android", "interstitial"});
    read.AmazonAndroidRewarded = Text(data, {"aps_android", "rewarded"});
    read.AmazonAndroidBanner = Text(data, {"aps_android", "banner"});

    // Copied field by field, not as a whole object, because `read` holds defaults in the fields
    // the record does not cover: assigning it whole would turn a configured InterstitialInterval
    // of 45 back into 20. For imported fields the record does win even when a member is absent, so
    // one without "ios_key" empties appleId.
    Name = read.Name;
    FbAppId = read.FbAppId;
    appleId = read.appleId;
    AdMobAndroidAppId = read.AdMobAndroidAppId;
    AdMobIosAppId = read.AdMobIosAppId;
    IosInterstitial = read.IosInterstitial;
    IosRewarded = read.IosRewarded;
    IosBanner = read.IosBanner;
    AndroidInterstitial = read.AndroidInterstitial;
    AndroidRewarded = read.AndroidRewarded;
    AndroidBanner = read.AndroidBanner;
    MmpAdjust = read.MmpAdjust;
    MmpTenjin = read.MmpTenjin;
    AmazonIosAppID = read.AmazonIosAppID;
    AmazonIosInterstitial = read.AmazonIosInterstitial;
    AmazonIosRewarded = read.AmazonIosRewarded;
    AmazonIosBanner = read.AmazonIosBanner;
    AmazonAndroidAppID = read.AmazonAndroidAppID;
    AmazonAndroidInterstitial = read.AmazonAndroidInterstitial;
    AmazonAndroidRewarded = read.AmazonAndroidRewarded;
    AmazonAndroidBanner = read.AmazonAndroidBanner;
    // The outputs are written last, after every read that can throw.
    adjustAppToken = adjustToken;
    fbClientToken = fbToken;
    return true;
}
