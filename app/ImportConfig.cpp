/*
 * Fetches a game's settings over the network and merges them into the configuration file of the
 * resources folder, while two tokens from the answer go to the service secrets instead.
 * ImportConfig builds an engine of its own, whose frames run while Wait waits for the request, and
 * lets the loaded QSConfig take in the answer. WriteBack then copies the imported fields from that
 * object into the JSON on disk. The file is written before the tokens, so a failed write stores no
 * token.
 */
#include "app/ImportConfig.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/LaunchOptions.h"
#include "engine/assets/BoundedJson.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlEncode.h"
#include "engine/platform/WebRequest.h"
#include "services/QSConfig.h"
#include "services/RequestManager.h"
#include "services/ServiceSecrets.h"

namespace dropfort {

namespace {

constexpr float REQUEST_TIMEOUT_SECONDS = 30.0f;
constexpr const char* FAILURE = "Impossible to import config. Check your Game Qs Id or your connection.";

using OrderedJson = nlohmann::ordered_json;

int Fail(const std::string& detail) {
    std::cerr << "Error: " << FAILURE << "\n(" << detail << ")\n";
    return EXIT_IMPORT_FAILED;
}

// Sends `request` and runs frames of the engine until it is done.
void Wait(engine::Engine& engine, engine::WebRequest& request) {
    request.Send();
    // The loop has no limit of its own: it relies on the timeout the caller set on the request.
    while (!request.isDone()) {
        // The step is fixed at 1/60 s whatever the real pause, so engine time is not wall time
        // here.
        engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Rewrites the configuration file with the imported fields of `config`, keeping the others.
bool WriteBack(const std::filesystem::path& file, const QSConfig& config, std::string& error) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The ordered JSON type keeps the file's keys in their places. A file that cannot be read
    // gives empty text, which ends in false with `error` left empty.
    OrderedJson json = engine::ReadJsonOrDiscarded<OrderedJson>(text.str());
    if (json.is_discarded() || !json.is_object()) return false;
    const engine::TypeInfo* type = engine::TypeRegistry::Current().Of<QSConfig>();
    std::vector<std::string> fields = QSConfig::ImportedFields();
    fields.insert(fields.begin(), "gameQsId");
    for (const std::string& name : fields) {
        const engine::TypeInfo* owner = nullptr;
        // Every name must be a field the registry knows. `owner` becomes the type that declares
        // it, and the object is cast to that type before write() turns the field into JSON.
        const engine::FieldInfo* field = type->FindField(name, &owner);
        json[name] = field->write(owner->cast(const_cast<QSConfig*>(&config)));
    }
    // Replaced whole: a full disk leaves the old configuration, never a cut one.
    struct stat st {};
    // The mask drops the file-type bits: 0100640 becomes 0640, so the replacement keeps the old
    // permissions.
    const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    error = engine::DataFile::Replace(file, json.dump(2) + "\n", mode);
    return error.empty();
}

}  // namespace

int ImportConfig(const std::string& resourcesDir, const engine::DataFolder& data,
                 const engine::SettingOverrides& overrides) {
    // The overrides and the resources root are set before the configuration is created, so that it
    // loads under both.
    engine::Engine engine;
    engine::Settings::UseOverrides(engine, overrides);
    engine::Resources::SetRoot(resourcesDir);
    const std::shared_ptr<QSConfig> config = QSConfig::Create();
    const std::filesystem::path file =
        std::filesystem::path(resourcesDir) / (std::string(QSConfig::RESOURCE_NAME) + ".asset.json");
    if (!config) {
        std::cerr << "dropfort: " << file.string() << " cannot be loaded\n";
        return EXIT_RESOURCE_ERRORS;
    }
    if (config->gameQsId.empty()) {
        std::cerr << "Please enter Game Qs Id.\n";
        return EXIT_BAD_ARGUMENTS;
    }

    // Both are path segments: nothing in them may change the path.
    const std::string url =
        RequestManager::GetUrlEmptyStatic("games/setting/" + engine::UrlEncode(config->gameQsId) + "/" +
                                              engine::UrlEncode(engine::Application::identifier()),
                                          true);
    const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->SetHeader("Content-Type", "application/json").SetTimeout(REQUEST_TIMEOUT_SECONDS);
    Wait(engine, *request);
    if (request->isFailed()) return Fail(url + ": " + request->error());

    std::string adjustAppToken, fbClientToken;
    // Malformed JSON throws and is caught below; valid JSON that is not an object has no "data"
    // and takes the return inside.
    try {
        const nlohmann::json answer = engine::ReadJson(request->text());
        const auto settings = answer.find("data");
        if (settings == answer.end() || !config->ImportSettings(*settings, adjustAppToken, fbClientToken))
            return Fail(url + ": the answer holds no settings with a name");
    } catch (const nlohmann::json::exception& e) {
        return Fail(url + ": " + e.what());
    }

    if (std::string error; !WriteBack(file, *config, error)) {
        std::cerr << "dropfort: " << file.string() << " cannot be written"
                  << (error.empty() ? "" : " (" + error + ")") << "\n";
        return EXIT_RESOURCE_ERRORS;
    }
    bool secretsKept = ServiceSecrets::Store(data, "MmpAdjustAppToken", adjustAppToken);
    // Store comes before the && so that the second token is stored even when the first failed.
    secretsKept = ServiceSecrets::Store(data, "FbClientToken", fbClientToken) && secretsKept;
    std::cout << "imported the settings of \"" << config->Name << "\" into " << file.string() << "\n";
    if (secretsKept)
        std::cout << "its tokens are kept in " << data.File(ServiceSecrets::FILE_NAME).string() << "\n";
    else
        std::cerr << "its tokens could not be kept; give them with --set MmpAdjustAppToken=... and "
                     "--set FbClientToken=...\n";
    // Tokens that were not kept still count as done, since the configuration is already written.
    return EXIT_DONE;
}

}  // namespace dropfort
