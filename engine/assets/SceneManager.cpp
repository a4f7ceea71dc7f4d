/*
 * Switches scenes in two steps at the end of a frame: LoadPending finds the requested scene and
 * has the old objects destroyed, then Build makes the new ones in a further callback. Both work
 * from the per-engine SceneState, whose pending path a later request overwrites. Nothing is
 * destroyed until the scene has been found.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct SceneState final : EngineModule {
    std::string active;
    std::string pending;
    bool scheduled = false;
};

SceneState& State() { return Engine::Current().Module<SceneState>(); }

void Build(const std::shared_ptr<Scene>& scene) {
    Engine& engine = Engine::Current();
    // The builder lives inside the try, so a failed build removes its objects before EndBatch
    // closes the batch; the active name then stays as it was.
    engine.BeginBatch();
    try {
        TemplateBuilder builder(TemplateBuilder::Mode::Scene);
        builder.BuildScene(scene->json(), scene->file());
        builder.Commit();
        State().active = scene->name;
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    engine.EndBatch();
}

void LoadPending() {
    SceneState& s = State();
    // Cleared before the search, so that a LoadScene made from here on schedules a callback of its
    // own.
    s.scheduled = false;
    const std::string path = s.pending;
    const auto found = Engine::Current().Module<ResourceCache>().Find(path, FILE_SCENE, &IsAssetOf<Scene>);
    if (!found.asset) {
        // A scene with errors has logged them already.
        if (found.status != ResourceCache::Status::Broken) Log::Error("LoadScene: no scene \"" + path + "\"");
        return;
    }
    auto scene = std::static_pointer_cast<Scene>(found.asset);
    Engine& engine = Engine::Current();
    engine.DestroyNonPersistent();
    // The old objects go first, in this end of frame, then the new scene is built.
    engine.AtEndOfFrame([scene] { Build(scene); });
}

}  // namespace

void SceneManager::LoadScene(const std::string& path) {
    SceneState& s = State();
    s.pending = path;
    if (s.scheduled) return;
    s.scheduled = true;
    Engine::Current().AtEndOfFrame(LoadPending);
}

std::string SceneManager::activeSceneName() { return State().active; }

}  // namespace engine
