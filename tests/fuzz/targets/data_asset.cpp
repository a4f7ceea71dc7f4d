// Bytes as a data asset file (Fuzz.asset.json, whose "type" picks the class). A loaded asset
// has every field written back as for inspection; when tests/fuzz/resources/Users holds a
// template named after its type that uses "@Fuzz", that template is instantiated and run for a
// few frames, so the asset is also used. A refused file must be reported; nothing may crash,
// leak or hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

namespace {

void WriteFields(DataAsset& asset, const TypeInfo& info) {
    Json all = Json::object();
    for (const auto& [owner, field] : info.AllFields()) all[field->name] = field->write(owner->cast(&asset));
    (void)all.dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder::Write("Fuzz.asset.json", data, size);
    Engine engine;
    LogCapture log;
    Resources::SetRoot(FuzzFolder::Root());
    auto asset = Resources::Load<DataAsset>("Fuzz");
    if (!asset) {
        RequireLoggedError(log, "Fuzz.asset.json");
        return 0;
    }
    const TypeInfo* info = TypeRegistry::Current().Find(typeid(*asset));
    if (!info) std::abort();  // a loaded data asset is always of a reflected type
    WriteFields(*asset, *info);

    const std::string user = "Users/" + info->name;
    if (std::filesystem::exists(FuzzFolder::Root() + "/" + user + ".prefab.json")) {
        log.Clear();
        auto rig = Resources::Load<Prefab>(user);
        if (!rig) {
            RequireLoggedError(log, user);
            return 0;
        }
        Instantiate(rig);
        engine.Frames(3, 0.2f);
    }
    asset.reset();
    Resources::UnloadUnusedAssets();
    engine.Frame(1.0f / 60.0f);
    return 0;
}
