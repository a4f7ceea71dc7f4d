/*
 * Creates each SDK object when its accessor finds an empty slot, and returns a reference to what
 * the module owns. A replacement fills the same slot, so one installed early means the default is
 * never built. Installing one later destroys the object that earlier callers still refer to.
 */
#include "sdk/Sdks.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "sdk/AttributionJournal.h"
#include "sdk/HouseAdsMediation.h"
#include "sdk/ScriptedMediation.h"

namespace sdk {

void Sdks::DeclareSettings() {
    engine::Settings::Declare(
        Sdks::MEDIATION_SETTING, "house",
        "the ad-mediation SDK: house (house ads drawn over the game) or scripted (for tests)");
}

Sdks& Sdks::Current() { return engine::Engine::Current().Module<Sdks>(); }

void Sdks::SetDataFolder(const engine::DataFolder& folder) { _journal = AttributionJournal::FileIn(folder); }

AdMediation& Sdks::mediation() {
    if (!_mediation) {
        // The setting is read only while no mediation is installed; a change after the first use
        // has no effect on this engine.
        const std::string kind = engine::Settings::GetString(MEDIATION_SETTING);
        if (kind == "scripted") {
            _mediation = std::make_unique<ScriptedMediation>();
        } else {
            if (kind != "house")
                engine::Log::Warning("MediationSdk \"" + kind + "\" is not house or scripted; using house");
            _mediation = std::make_unique<HouseAdsMediation>();
        }
    }
    return *_mediation;
}

AttributionService& Sdks::attribution(const std::string& serviceName) {
    // A new name gets an empty slot here, so the null test below covers both an unknown service
    // and one already made.
    auto& slot = _attribution[serviceName];
    if (!slot) slot = std::make_unique<AttributionJournal>(serviceName, _journal);
    return *slot;
}

Social& Sdks::social() {
    if (!_social) _social = std::make_unique<Social>();
    return *_social;
}

RatingKit& Sdks::ratingKit() {
    if (!_ratingKit) _ratingKit = std::make_unique<RatingKit>();
    return *_ratingKit;
}

RatingKit& Sdks::UseRatingKit(std::unique_ptr<RatingKit> kit) {
    _ratingKit = std::move(kit);
    return *_ratingKit;
}

Haptics& Sdks::haptics() {
    if (!_haptics) _haptics = std::make_unique<Haptics>(!engine::Engine::Current().settings().headless);
    return *_haptics;
}

}  // namespace sdk
