// Bytes as the stored text of an object entry of the preferences, for each record the game
// stores as JSON (the ads manager's revenue amounts per key). Read through the store's
// GetObject<T>, text that is not JSON for a T may throw the JSON library's error and nothing
// else; through the service data's own getter it never throws (it logs and reads as empty). A
// value that was read is written back and must read back unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

namespace {

using Revenue = std::map<std::string, double>;

// JSON has no infinities or NaN (the library writes them as null), so only values that JSON
// can hold must survive a round trip.
bool Representable(const Revenue& m) {
    for (const auto& [k, v] : m)
        if (!std::isfinite(v)) return false;
    return true;
}

[[noreturn]] void Fail(const char* what, const std::string& key) {
    std::fprintf(stderr, "%s: %s\n", what, PlayerPrefs::GetString(key).c_str());
    std::abort();
}

template <class T>
void ReadAs(ADataManager& store, const std::string& key, const std::string& text) {
    PlayerPrefs::SetString(store.GetKey(key), text);
    T value;
    try {
        value = store.GetObject<T>(key, "{}");
    } catch (const nlohmann::json::exception&) {
        return;
    }
    if (!Representable(value)) return;
    store.SetObject(key, value);
    if (store.GetObject<T>(key, "{}") != value) Fail("did not read back as written", store.GetKey(key));
}

void ReadRevenue(QSDataManager& data, const std::string& text) {
    const std::string key = data.GetKey(QSDataManager::BRACKENFALL_REVENUE);
    PlayerPrefs::SetString(key, text);
    const Revenue value = data.GetBrackenfallRevenue();
    if (!Representable(value)) return;
    data.SetBrackenfallRevenue(value);
    if (data.GetBrackenfallRevenue() != value) Fail("revenue did not read back as written", key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    engine.BeginBatch();
    GameObject& tree = GameObject::Create("QSManager");
    tree.AddComponent<QSManager>();
    auto* store = tree.AddComponent<QSDataManager>();
    engine.EndBatch();
    ReadAs<Revenue>(*store, QSDataManager::BRACKENFALL_REVENUE, text);
    ReadRevenue(*store, text);
    return 0;
}
