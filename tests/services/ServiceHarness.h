#pragma once
// One launch of the app's service layer for a test: a fresh engine over a preferences file
// (several launches in a row share it, as runs of the app share the device's preferences), the
// scripted ad-mediation SDK, the shipped service template and configuration. The configuration
// may be changed before the template is built (it is the same cached object the root holds).
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "foundation/QSBootstrapper.h"
#include "sdk/AttributionJournal.h"
#include "sdk/ScriptedMediation.h"
#include "sdk/Sdks.h"
#include "services/AdsManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "tests/support/TempDir.h"

namespace servicetest {

constexpr float FRAME = 1.0f / 60.0f;

using dropfort::test::TempDir;

// Settings the service layer needs in every test: the attribution key (without it the second
// service refuses to start) and a games API nobody listens on (a paused session posts to it).
inline engine::SettingOverrides ServiceOverrides() {
    engine::SettingOverrides run;
    run.Set("API_KEY", "TESTKEY0123456789TESTKEY01234567");
    run.Set("URL_PROD", "http://127.0.0.1:9/v");
    return run;
}

struct LaunchOptions {
    std::function<void(QSConfig&)> configure;
    uint32_t seed = 1;
    engine::SettingOverrides overrides = ServiceOverrides();  // the run's `--set`
};

class Launch {
public:
    explicit Launch(const std::filesystem::path& prefsFile, const LaunchOptions& options = {})
        : engine(MakeSettings(options.seed)) {
        engine::Settings::UseOverrides(engine, options.overrides);
        engine::PlayerPrefs::OpenFile(prefsFile);
        engine::Resources::SetRoot(DROPFORT_RESOURCES_DIR);
        ads = &sdk::Sdks::Current().UseMediation(std::make_unique<sdk::ScriptedMediation>());
        config = engine::Resources::Load<QSConfig>(QSConfig::RESOURCE_NAME);
        if (config && options.configure) options.configure(*config);
        QSBootstrapper::ExecuteQSManager();
        root = QSManager::instance.TryGet();
        engine.Frame(FRAME);  // the start steps
    }

    // Frames of FRAME until `seconds` of real time have passed.
    void Run(float seconds) { engine.RunFor(seconds, FRAME); }
    void Frame() { engine.Frame(FRAME); }

    // The SDK reports itself initialised; delivered in the next frame.
    void InitializeSdk(sdk::ConsentDialogState consent = sdk::ConsentDialogState::DoesNotApply,
                       const std::string& country = "FR") {
        ads->FireInitialized({country, consent});
        Frame();
    }
    // The SDK fires `fire` and delivers it in the next frame.
    void Deliver(const std::function<void(sdk::ScriptedMediation&)>& fire) {
        fire(*ads);
        Frame();
    }

    AdsManager& Ads() const { return *root->adsManager; }
    QSDataManager& Data() const { return *root->dataManager; }
    std::string InterstitialKey() const { return config->AndroidInterstitial; }
    std::string RewardedKey() const { return config->AndroidRewarded; }
    std::string BannerKey() const { return config->AndroidBanner; }

    // The named events the second attribution service received.
    std::vector<std::string> AttributionEvents() const {
        auto& journal = dynamic_cast<sdk::AttributionJournal&>(sdk::Sdks::Current().attribution("TENJIN"));
        return journal.events();
    }

    engine::Engine engine;
    sdk::ScriptedMediation* ads = nullptr;
    std::shared_ptr<QSConfig> config;
    QSManager* root = nullptr;

private:
    static engine::EngineSettings MakeSettings(uint32_t seed) {
        engine::EngineSettings s;
        s.seed = seed;
        return s;
    }
};

}  // namespace servicetest
