// Bytes as a template file (Fuzz.prefab.json): loaded, then instantiated twice (once placed
// under the other) and run for a few frames, destroyed and unloaded. A refused file must be
// reported; nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder::Write("Fuzz.prefab.json", data, size);
    Engine engine;
    LogCapture log;
    Resources::SetRoot(FuzzFolder::Root());
    auto prefab = Resources::Load<Prefab>("Fuzz");
    if (!prefab) {
        RequireLoggedError(log, "Fuzz.prefab.json");
        return 0;
    }
    log.Clear();
    GameObject* first = Instantiate(prefab);
    if (!first) {
        RequireLoggedError(log, "Fuzz");
        return 0;
    }
    Instantiate(prefab, Vector3(1, 2, 0), Euler(0, 0, 30), &first->transform());
    engine.Frames(3, 1.0f / 60.0f);
    for (GameObject* root : engine.RootObjects()) Object::Destroy(*root);
    Resources::UnloadUnusedAssets();
    engine.Frame(1.0f / 60.0f);
    return 0;
}
