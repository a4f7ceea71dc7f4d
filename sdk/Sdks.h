#pragma once
// The SDK stand-ins of the current engine, made on first use and owned here:
// - mediation(): the ad-mediation SDK chosen by the setting MediationSdk, "house" (the
//   desktop's house ads, the default) or "scripted" (nothing happens by itself);
// - attribution(name): one journal per service name, in the data folder given by
//   SetDataFolder (in memory only until then);
// - social(), ratingKit(), haptics() (controllers only in a windowed run).
// Tests and the app may install their own with the Use... calls before the service layer
// asks. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineModule.h"
#include "sdk/AdMediation.h"
#include "sdk/AttributionService.h"
#include "sdk/Haptics.h"
#include "sdk/RatingKit.h"
#include "sdk/Social.h"

namespace engine {
class DataFolder;
}

namespace sdk {

class Sdks : public engine::EngineModule {
public:
    static constexpr const char* MEDIATION_SETTING = "MediationSdk";

    static Sdks& Current();
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();

    // Where attribution journals are written; takes effect for journals made afterwards.
    void SetDataFolder(const engine::DataFolder& folder);

    AdMediation& mediation();
    AttributionService& attribution(const std::string& serviceName);
    Social& social();
    RatingKit& ratingKit();
    Haptics& haptics();

    // Replacements, for tests and for the app's own choices. Each returns what it installed.
    template <class T>
    T& UseMediation(std::unique_ptr<T> mediation) {
        T& ref = *mediation;
        _mediation = std::move(mediation);
        return ref;
    }
    template <class T>
    T& UseAttribution(std::unique_ptr<T> service) {
        T& ref = *service;
        _attribution[ref.serviceName()] = std::move(service);
        return ref;
    }
    RatingKit& UseRatingKit(std::unique_ptr<RatingKit> kit);

    // The installed mediation SDK, or nullptr before the first use.
    AdMediation* FindMediation() const { return _mediation.get(); }

private:
    std::filesystem::path _journal;
    std::unique_ptr<AdMediation> _mediation;
    std::map<std::string, std::unique_ptr<AttributionService>> _attribution;
    std::unique_ptr<Social> _social;
    std::unique_ptr<RatingKit> _ratingKit;
    std::unique_ptr<Haptics> _haptics;
};

}  // namespace sdk
