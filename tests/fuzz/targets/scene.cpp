// Bytes as a scene file (Fuzz.scene.json): loaded twice through the scene manager (the second
// load replaces the first scene's objects) and run for a few frames. A scene that does not load
// must be reported; nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder::Write("Fuzz.scene.json", data, size);
    Engine engine;
    LogCapture log;
    Resources::SetRoot(FuzzFolder::Root());
    SceneManager::LoadScene("Fuzz");
    engine.Frame(1.0f / 60.0f);
    if (SceneManager::activeSceneName() != "Fuzz") {
        RequireLoggedError(log, "Fuzz.scene.json");
        return 0;
    }
    engine.Frames(2, 1.0f / 60.0f);
    SceneManager::LoadScene("Fuzz");
    engine.Frames(2, 1.0f / 60.0f);
    return 0;
}
