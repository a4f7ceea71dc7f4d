#pragma once
// Our attribution service: it keeps, instead of sending, a journal of what the game reports.
// Every call is one JSON object per line appended to attribution.jsonl in the data folder
// (mode 0600), shared by every service, each line naming its service:
//   {"time":1767000000.125,"service":"first","kind":"event","event":"5_level_played"}
// Kinds: "start" (environment), "user" (user_id), "connect", "event" (event), "consent"
// (consent), "deeplink" (the members handed back), "impression" (format, ad_unit_id, network,
// placement, revenue). Named events are also traced as `mmp` {service, name}. The credential is
// never written, to the journal or to the log.
//
// The deferred deep link has the members of the setting AttributionDeeplink (a JSON object;
// empty by default, `--set 'AttributionDeeplink={"deferred_deeplink_url":"..."}'`) and
// "is_first_session": "true" unless the journal already holds a start of this service.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/AttributionService.h"
#include "sdk/SdkDispatcher.h"

namespace engine {
class DataFolder;
}

namespace sdk {

class AttributionJournal final : public AttributionService {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* FILE_NAME = "attribution.jsonl";
    static constexpr const char* DEEPLINK_SETTING = "AttributionDeeplink";

    // The journal file of a data folder; empty when the folder is not ready.
    static std::filesystem::path FileIn(const engine::DataFolder& folder);
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();

    // Appends to `journalFile`; an empty path keeps the lines in memory only. A file that
    // cannot be opened is logged once and the lines are kept in memory.
    AttributionJournal(std::string serviceName, std::filesystem::path journalFile);
    ~AttributionJournal() override;
    AttributionJournal(const AttributionJournal&) = delete;
    AttributionJournal& operator=(const AttributionJournal&) = delete;

    const std::string& serviceName() const override { return _name; }
    bool Start(const std::string& credential,
               AttributionEnvironment environment = AttributionEnvironment::Production,
               bool suppressLogs = true) override;
    bool started() const override { return _started; }
    void SetCustomerUserId(const std::string& userId) override;
    void Connect() override;
    bool SendEvent(const std::string& name) override;
    void OptIn() override;
    void OptOut() override;
    void GetDeferredDeeplink(std::function<void(const DeeplinkMap&)> callback) override;
    void SubscribeToImpressions(AdMediation& mediation) override;

    // Every line this instance wrote, in order (also when it writes no file).
    const std::vector<Json>& lines() const { return _lines; }
    // Named events sent so far.
    std::vector<std::string> events() const;
    // Consent as last given: true after OptIn, false after OptOut, true before either. While it
    // is false, named events are dropped (false), the first of them with one line in the log.
    bool optedIn() const { return _optedIn; }
    const std::filesystem::path& file() const { return _file; }

private:
    void Append(Json line);
    bool JournalHasStart() const;
    void RepairCutLine() const;
    void Info(const std::string& message) const;

    std::string _name;
    std::filesystem::path _file;
    int _fd = -1;
    bool _writeFailing = false;  // the last write failed (logged once per run of failures)
    bool _started = false;
    bool _suppressLogs = true;
    bool _optedIn = true;
    bool _refusalLogged = false;  // a refused event was logged since the last OptIn
    std::vector<Json> _lines;
    SdkLife _life = std::make_shared<int>(0);
};

}  // namespace sdk
