/*
 * Carries secrets between a JSON file in the data folder and the run's setting overrides. Load
 * copies the file's values into the overrides, except where the run already set its own; Store
 * writes one value to the file and leaves the overrides alone, so the value reaches them only
 * through a later Load.
 */
#include "services/ServiceSecrets.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"

namespace {

using Json = nlohmann::json;

// Whether the run gave `name` a value of its own (--set).
bool SetByRun(const engine::SettingOverrides& overrides, const std::string& name) {
    const Json* value = overrides.Find(name);
    if (!value) return false;
    const auto& declared = engine::Settings::All();
    // An override equal to the declared default counts as not set: with default 60, an override of
    // 60 gives false and the file's value may replace it, while 30 gives true. For an undeclared
    // name any override counts.
    if (auto it = declared.find(name); it != declared.end()) return *value != it->second.defaultValue;
    return true;
}

// The file's object; an empty object when there is none. `ok` is false when it exists and cannot be read.
Json ReadFile(const std::string& path, bool& ok) {
    ok = true;
    std::string error;
    const std::optional<std::string> text = engine::DataFile::Read(path, error);
    if (!error.empty()) engine::Log::Error(path + ": cannot be read (" + error + ")");
    if (!text) return Json::object();
    Json j = engine::ReadJsonOrDiscarded<Json>(*text);
    // An array, number or string parses well but has no members to look names up in, so it is
    // refused like broken text.
    if (j.is_discarded() || !j.is_object()) {
        ok = false;
        return Json::object();
    }
    return j;
}

}  // namespace

const std::vector<std::string>& ServiceSecrets::Names() {
    static const std::vector<std::string> NAMES = {"SDK_KEY", "API_KEY", "MmpAdjustAppToken",
                                                   "FbClientToken"};
    return NAMES;
}

void ServiceSecrets::Load(const engine::DataFolder& folder, engine::SettingOverrides& overrides) {
    if (!folder.ready()) return;
    const std::string path = folder.File(FILE_NAME).string();
    bool ok = true;
    const Json secrets = ReadFile(path, ok);
    if (!ok) {
        engine::Log::Error(path + " is not a JSON object of secrets; ignored");
        return;
    }
    // Only the listed names are taken over; other members of the file are passed by. A bad entry
    // is logged and the loop goes on.
    for (const std::string& name : Names()) {
        auto it = secrets.find(name);
        if (it == secrets.end() || SetByRun(overrides, name)) continue;
        if (!it->is_string()) {
            engine::Log::Error(path + ": " + name + " is not text; ignored");
            continue;
        }
        if (const std::string error = overrides.Set(name, it->get<std::string>()); !error.empty())
            engine::Log::Error(path + ": " + name + " cannot be used as a setting");
    }
}

bool ServiceSecrets::Store(const engine::DataFolder& folder, const std::string& name,
                           const std::string& value) {
    if (!folder.ready()) {
        engine::Log::Error(std::string("no data folder to keep ") + name + " in");
        return false;
    }
    const std::string path = folder.File(FILE_NAME).string();
    bool ok = true;
    // The new member is added to the object read here, so the members already in it are written
    // back too.
    Json secrets = ReadFile(path, ok);
    secrets[name] = value;
    // With `replace`, bytes that are not valid UTF-8 become the replacement character; the default
    // handler would throw.
    const std::string text = secrets.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // Readable by its owner only, also when an older file had a wider mode.
    if (const std::string error = engine::DataFile::Replace(path, text, 0600); !error.empty()) {
        engine::Log::Error(path + " cannot be written (" + error + "); " + name + " not kept");
        return false;
    }
    return true;
}
