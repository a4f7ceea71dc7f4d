#include "services/ServiceSecrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"

namespace {

using Json = nlohmann::json;

// Whether the run gave `name` a value of its own (--set).
bool SetByRun(const std::string& name) {
    const Json value = engine::Settings::Get(name);
    const auto& declared = engine::Settings::All();
    if (auto it = declared.find(name); it != declared.end()) return value != it->second.defaultValue;
    return !value.is_null();
}

// The file's object; an empty object when there is none. `ok` is false when it exists and cannot be read.
Json ReadFile(const std::string& path, bool& ok) {
    ok = true;
    std::ifstream in(path);
    if (!in) return Json::object();
    std::stringstream text;
    text << in.rdbuf();
    Json j = Json::parse(text.str(), nullptr, false);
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

void ServiceSecrets::Load(const engine::DataFolder& folder) {
    if (!folder.ready()) return;
    const std::string path = folder.File(FILE_NAME).string();
    bool ok = true;
    const Json secrets = ReadFile(path, ok);
    if (!ok) {
        engine::Log::Error(path + " is not a JSON object of secrets; ignored");
        return;
    }
    for (const std::string& name : Names()) {
        auto it = secrets.find(name);
        if (it == secrets.end() || SetByRun(name)) continue;
        if (!it->is_string()) {
            engine::Log::Error(path + ": " + name + " is not text; ignored");
            continue;
        }
        if (const std::string error = engine::Settings::Override(name, it->get<std::string>());
            !error.empty())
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
    Json secrets = ReadFile(path, ok);
    secrets[name] = value;
    const std::string text = secrets.dump(2) + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::Log::Error(path + " cannot be written (" + std::strerror(errno) + "); " + name + " not kept");
        return false;
    }
    // Readable by its owner only, also when an older file had a wider mode.
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) engine::Log::Error(path + ": write failed; " + name + " not kept");
    return written;
}
