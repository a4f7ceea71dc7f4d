/*
 * Boots a private copy of the game on a fresh temporary data folder and steps it by hand, so that
 * a scene can wait for a moment and save it as a picture. The constructor installs the trace
 * listener before it creates the engine, and the lines gathered there are what Find searches. A
 * constructor that returns early leaves ok() false, possibly with no engine at all, so callers
 * test ok() before stepping frames. Capture swaps the render backend for one frame and then puts a
 * null one back.
 */
#include "tools/shots/ShotRun.h"

#include <unistd.h>

#include "app/Autoplay.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequestModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/null/NullRenderBackend.h"
#include "engine/render/backend/sdl/SdlRenderBackend.h"
#include "sdk/Sdks.h"
#include "tools/shots/Picture.h"

namespace dropfort::shots {

namespace fs = std::filesystem;

ShotRun::ShotRun(const ShotRunOptions& options) {
    static int runs = 0;
    // The process id and a per-process counter keep runs apart: the second run of process 41 gets
    // dropfort-shots-41-1. Anything left under that name is deleted first, so preferences start
    // empty.
    _data = fs::temp_directory_path() /
            ("dropfort-shots-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    fs::remove_all(_data);
    fs::create_directories(_data);
    engine::SettingOverrides overrides;
    for (const auto& [name, value] : options.sets) {
        const std::string error = overrides.Set(name, value);
        if (!error.empty()) {
            engine::Log::Error("shots: --set " + name + "=" + value + ": " + error);
            return;
        }
    }
    engine::Trace::SetListener([this](const engine::Trace::Json& line) { _trace.push_back(line); });
    engine::EngineSettings settings;
    settings.seed = options.seed;
    settings.headless = true;
    _engine.emplace(settings);
    engine::Settings::UseOverrides(*_engine, std::move(overrides));
    engine::Screen::SetResolution(options.width, options.height);
    engine::Resources::SetRoot(options.resources.string());
    const engine::DataFolder data = engine::DataFolder::Open(_data.string());
    if (!data.ready()) {
        engine::Log::Error("shots: the data folder " + _data.string() + " is not usable");
        return;
    }
    engine::PlayerPrefs::Open(data);
    sdk::Sdks::Current().SetDataFolder(data);
    _engine->RunBeforeFirstSceneHooks();
    if (options.autoplay) Autoplay::Enable();
    engine::SceneManager::LoadScene(options.scene);
    _ok = true;
}

ShotRun::~ShotRun() {
    if (_engine) {
        _engine->Quit();
        _engine->Module<engine::WebRequestModule>().FinishBeforeExit(1.0f);
    }
    // The engine goes before the listener, so lines traced during shutdown still land in _trace,
    // which outlives this body. The folder goes last, and its errors are swallowed because a
    // destructor must not throw.
    _engine.reset();
    engine::Trace::SetListener(nullptr);
    std::error_code ignored;
    fs::remove_all(_data, ignored);
}

bool ShotRun::RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // again after the last.
    for (int i = 0; i < static_cast<int>(seconds / FRAME) && !done(); ++i) Frame();
    return done();
}

bool ShotRun::Capture(const fs::path& path) {
    engine::RenderModule& render = engine::RenderModule::Current();
    auto offscreen =
        engine::SdlRenderBackend::CreateOffscreen(engine::Screen::width(), engine::Screen::height());
    if (!offscreen) return false;
    // The render module takes ownership below; this plain pointer is valid only until the next
    // SetBackend, so the pixels are read before that.
    engine::RenderBackend* backend = offscreen.get();
    render.SetBackend(std::move(offscreen));
    Frame();
    engine::Texture frame(1, 1);
    const bool read = backend->ReadPixels(frame);
    render.SetBackend(
        std::make_unique<engine::NullRenderBackend>(engine::Screen::width(), engine::Screen::height()));
    if (!read) {
        engine::Log::Error("shots: no pixels for " + path.string());
        return false;
    }
    const bool saved = SavePicture(frame, path.string());
    if (saved) engine::Log::Info("shots: " + path.string());
    return saved;
}

// An empty `match` accepts the first line of the event. A member that is absent or not a string
// counts as a mismatch, and a `from` past the end gives -1.
int ShotRun::Find(const std::string& event, size_t from,
                  const std::vector<std::pair<std::string, std::string>>& match) const {
    for (size_t i = from; i < _trace.size(); ++i) {
        const auto& l = _trace[i];
        if (!l.is_object() || l.value("event", "") != event) continue;
        bool all = true;
        for (const auto& [member, value] : match)
            all = all && l.contains(member) && l[member].is_string() && l[member].get<std::string>() == value;
        if (all) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace dropfort::shots
