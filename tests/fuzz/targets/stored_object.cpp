// Bytes as the stored text of an object entry of the preferences, read through
// ADataManager::GetObject<T> as each record type that the game stores. Text that is not JSON
// for a T may throw the JSON library's error, and nothing else; a value that was read is
// written back with SetObject and must read back unchanged.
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
#include "foundation/ADataManager.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

namespace {

struct FuzzStore : ADataManager {
    FuzzStore() : ADataManager("", 1) {}
};

// JSON has no infinities or NaN (the library writes them as null), so only values that JSON
// can hold must survive a round trip.
bool Representable(double v) { return std::isfinite(v); }
template <class K, class V>
bool Representable(const std::map<K, V>& m) {
    for (const auto& [k, v] : m)
        if (!Representable(v)) return false;
    return true;
}

template <class T>
void ReadAs(FuzzStore& store, const std::string& key, const std::string& text) {
    PlayerPrefs::SetString(store.GetKey(key), text);
    T value;
    try {
        value = store.GetObject<T>(key, "{}");
    } catch (const nlohmann::json::exception&) {
        return;
    }
    if (!Representable(value)) return;
    store.SetObject(key, value);
    if (store.GetObject<T>(key, "{}") != value) {
        std::fprintf(stderr, "%s did not read back as written: %s\n", key.c_str(),
                     PlayerPrefs::GetString(store.GetKey(key)).c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    auto* store = GameObject::Create("DataManager").AddComponent<FuzzStore>();
    // The ads manager's revenue amounts per key.
    ReadAs<std::map<std::string, double>>(*store, "BRACKENFALL_REVENUE", text);
    return 0;
}
