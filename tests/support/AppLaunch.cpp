/*
 * Starts the program's engine step by step inside a test and shuts it down again. The constructor
 * goes from settings and trace to engine, window, resources and data folder, then runs the hooks
 * and loads the scene; `_ok` is set on its last line, so each early return leaves it false. Quit
 * ends the run, and the destructor calls it before it destroys the engine.
 */
#include "tests/support/AppLaunch.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequestModule.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackends.h"
#include "sdk/Sdks.h"

namespace dropfort::test {

namespace fs = std::filesystem;

// The overlay is copied second with overwriting allowed, so its files win over shipped ones of the
// same path. A failed copy throws.
ResourcesCopy::ResourcesCopy(const fs::path& overlay) {
    fs::copy(DROPFORT_RESOURCES_DIR, path(), fs::copy_options::recursive);
    fs::copy(overlay, path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string TestSdkKey() {
    // The prefix has 13 characters, so the first letter added is 'a' + 13, an 'n'; the alphabet
    // then runs on, wrapping after 'z', until the length is 86.
    std::string key = "e2e_test-key-";
    while (key.size() < 86) key += static_cast<char>('a' + key.size() % 26);
    return key;
}

std::string TestAttributionKey() { return "E2ETESTKEY0123456789E2ETESTKEY01"; }

AppLaunch::AppLaunch(const AppLaunchOptions& options) {
    engine::SettingOverrides overrides = options.overrides;
    for (const auto& [name, value] : options.sets) {
        const std::string error = overrides.Set(name, value);
        if (!error.empty()) {
            ADD_FAILURE() << "--set " << name << "=" << value << ": " << error;
            return;
        }
    }
    if (!options.trace.empty() && !engine::Trace::Open(options.trace.string())) {
        ADD_FAILURE() << "cannot open the trace " << options.trace;
        return;
    }
    engine::EngineSettings settings;
    settings.seed = options.seed;
    settings.headless = !options.window;
    engine.emplace(settings);
    engine::Settings::UseOverrides(*engine, std::move(overrides));
    if (options.window) {
        engine::WindowSettings window;
        window.width = 360;
        window.height = 640;
        if (!engine::Window::Current().Open(window)) {
            ADD_FAILURE() << "the window does not open";
            return;
        }
        engine::UseRenderBackend(engine::RenderBackendKind::Window);
    }
    engine::Resources::SetRoot(options.resources.string());
    const engine::DataFolder data = engine::DataFolder::Open(options.dataDir.string());
    if (!data.ready()) {
        ADD_FAILURE() << "the data folder " << options.dataDir << " is not usable";
        return;
    }
    engine::PlayerPrefs::Open(data);
    sdk::Sdks::Current().SetDataFolder(data);
    engine->RunBeforeFirstSceneHooks();
    if (!options.scene.empty()) engine::SceneManager::LoadScene(options.scene);
    _ok = true;
}

AppLaunch::~AppLaunch() {
    Quit();
    engine.reset();
}

void AppLaunch::Quit() {
    if (_quit) return;
    _quit = true;
    // The engine is absent when the constructor returned early over a refused setting or a trace
    // that did not open.
    if (engine) {
        engine->Quit();
        // Comes after the quit callbacks, because they may post requests that this wait has to
        // cover.
        engine->Module<engine::WebRequestModule>().FinishBeforeExit(2.0f);
    }
    engine::Trace::Close();
}

}  // namespace dropfort::test
