/*
 * Turns the calls of the game into JSON lines that all go through Append, which stamps a line,
 * writes it to the open file if there is one and keeps it in _lines either way. The constructor
 * opens the file and trims a half-written tail before anything is appended. Start reads the file
 * back to tell a first session, then opens the gate for connects, named events and impressions;
 * user ids and consent are recorded without it. The deep link answer combines a setting with the
 * start line in _lines.
 */
#include "sdk/AttributionJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "engine/assets/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "sdk/AdMediation.h"

namespace sdk {

namespace {

double UnixNow() {
    using namespace std::chrono;
    // Counted in whole milliseconds first, so the fraction has at most three meaningful digits:
    // 1767000000125 ms becomes 1767000000.125.
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(ms) / 1000.0;
}

const char* EnvironmentName(AttributionEnvironment e) {
    return e == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

}  // namespace

void AttributionJournal::DeclareSettings() {
    engine::Settings::Declare(AttributionJournal::DEEPLINK_SETTING, nlohmann::json::object(),
                              "members of the deferred deep link the attribution services report");
}

// The empty path for a folder that is not ready is what the constructor takes as memory only, so
// the result can be passed on unchecked.
std::filesystem::path AttributionJournal::FileIn(const engine::DataFolder& folder) {
    return folder.ready() ? folder.File(FILE_NAME) : std::filesystem::path();
}

AttributionJournal::AttributionJournal(std::string serviceName, std::filesystem::path journalFile)
    : _name(std::move(serviceName)), _file(std::move(journalFile)) {
    if (_file.empty()) return;
    std::string error;
    // O_APPEND puts each write at the current end of the file, also after another service has
    // added lines through its own descriptor. Reading is needed too, because RepairCutLine looks
    // for the last newline through this same descriptor.
    _fd = engine::DataFile::Open(_file, O_RDWR | O_APPEND | O_CREAT, 0600, error);
    if (_fd < 0) {
        engine::Log::Error("attribution journal " + _file.string() + " cannot be opened (" + error +
                           "); events are kept in memory");
        return;
    }
    // The journal names the user and what they did: readable by its owner only, even when an
    // older file was made with a wider mode.
    ::fchmod(_fd, 0600);
    RepairCutLine();
}

// Searches backwards in blocks for the last newline and truncates the file just after it. Must run
// before the first Append of this instance. If the size or a block cannot be read, the file is
// left as it is.
void AttributionJournal::RepairCutLine() const {
    struct stat st {};
    if (::fstat(_fd, &st) != 0 || st.st_size == 0) return;
    // A write cut short (a full disk, a kill) leaves a last line without its newline; the next
    // line would be glued to it. Back to the last whole line.
    off_t end = st.st_size, keep = 0;
    char block[4096];
    bool found = false;
    while (end > 0 && !found) {
        // The first block is the tail and the last one may be shorter. A file of 10000 bytes is
        // read from 5904, then from 1808, then from 0 with 1808 bytes.
        const off_t start =
            end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t n = ::pread(_fd, block, static_cast<size_t>(end - start), start);
        if (n != end - start) return;
        for (ssize_t i = n - 1; i >= 0 && !found; --i)
            if (block[i] == '\n') {
                // The newline itself is kept. In the 8 bytes "abcd\nefg" it is at offset 4, so
                // keep is 5 and the 3 bytes after it go.
                keep = start + i + 1;
                found = true;
            }
        end = start;
    }
    // Equal sizes mean the file already ends with a newline. With no newline anywhere keep is
    // still 0, and the whole content is removed as one cut line.
    if (keep == st.st_size) return;
    if (::ftruncate(_fd, keep) != 0) {
        engine::Log::Error("attribution journal " + _file.string() +
                           ": its last line is cut and cannot be removed (" + std::strerror(errno) + ")");
        return;
    }
    engine::Log::Warning("attribution journal " + _file.string() + ": its last line was cut; " +
                         std::to_string(st.st_size - keep) + " bytes removed");
}

AttributionJournal::~AttributionJournal() {
    if (_fd >= 0) ::close(_fd);
}

// Only these routine messages obey _suppressLogs; warnings, write errors and the consent notice go
// to the log directly.
void AttributionJournal::Info(const std::string& message) const {
    if (!_suppressLogs) engine::Log::Info("[" + _name + "] " + message);
}

// Builds the full line with time and service in front; the ordered JSON type keeps that order in
// the file. A member of `line` with one of those two names would replace the stamped value.
void AttributionJournal::Append(Json line) {
    Json full = Json::object();
    full["time"] = UnixNow();
    full["service"] = _name;
    for (auto it = line.begin(); it != line.end(); ++it) full[it.key()] = it.value();
    if (_fd >= 0) {
        // One write per line: lines of the services sharing the file never interleave. Bytes that
        // are not UTF-8 (a network name given with --set) become U+FFFD rather than lose the line.
        const std::string text = full.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
        const std::string error = engine::DataFile::AppendWhole(_fd, text);
        if (!error.empty() && !_writeFailing)
            engine::Log::Error("attribution journal " + _file.string() + ": write failed (" + error +
                               "); events are kept in memory, later failures in a row are not logged");
        // A successful write clears the flag, so the next run of failures is logged once again.
        _writeFailing = !error.empty();
    }
    // Moved only after the text was dumped from it. The line is kept even when the write failed,
    // since lines(), events() and the deep link read from here and not from the file.
    _lines.push_back(std::move(full));
}

// Reads the file by its path, line by line, for a start of this service; starts of other services
// do not count. Lines that are no JSON object are skipped. A file that cannot be read gives an
// empty text and so false, as does memory-only mode, where each new instance therefore reports a
// first session.
bool AttributionJournal::JournalHasStart() const {
    if (_file.empty()) return false;
    std::string error;
    std::istringstream in(engine::DataFile::Read(_file, error).value_or(std::string()));
    std::string text;
    while (std::getline(in, text)) {
        const Json j = engine::ReadJsonOrDiscarded<Json>(text);
        if (j.is_object() && j.value("service", "") == _name && j.value("kind", "") == "start") return true;
    }
    return false;
}

bool AttributionJournal::Start(const std::string& credential, AttributionEnvironment environment,
                               bool suppressLogs) {
    if (_started) {
        engine::Log::Warning("[" + _name + "] started again; ignored");
        return false;
    }
    if (credential.empty()) {
        engine::Log::Warning("[" + _name + "] start without a token or key; not started");
        return false;
    }
    // Set after the refusals above, so a refused second start does not change the logging of the
    // running service.
    _suppressLogs = suppressLogs;
    // Must be asked before the Append below, which would otherwise put this very start into the
    // file and make every session look like a later one.
    const bool first = !JournalHasStart();
    _started = true;
    Append({{"kind", "start"}, {"environment", EnvironmentName(environment)}, {"first_session", first}});
    Info("started");
    return true;
}

// Needs no Start, so an id set early is journaled ahead of the start line.
void AttributionJournal::SetCustomerUserId(const std::string& userId) {
    Append({{"kind", "user"}, {"user_id", userId}});
}

void AttributionJournal::Connect() {
    if (!_started) {
        engine::Log::Warning("[" + _name + "] connect before start; ignored");
        return;
    }
    Append({{"kind", "connect"}});
}

// Checks start and name first, then consent, and records only what passes both. True means the
// event is in _lines; a failed file write does not turn it into false.
bool AttributionJournal::SendEvent(const std::string& name) {
    if (!_started || name.empty()) {
        engine::Log::Warning("[" + _name + "] event " + (name.empty() ? "without a name" : name) +
                             (_started ? "" : " before start") + "; ignored");
        return false;
    }
    if (!_optedIn) {
        if (!_refusalLogged)
            engine::Log::Info("[" + _name + "] consent refused: events are not sent until it is given");
        // Keeps the log to one notice per refusal; OptIn clears the flag, so a later opt-out is
        // announced again at its first dropped event.
        _refusalLogged = true;
        return false;
    }
    Append({{"kind", "event"}, {"event", name}});
    if (engine::Trace::enabled()) engine::Trace::Write("mmp", {{"service", _name}, {"name", name}});
    Info("event " + name);
    return true;
}

void AttributionJournal::OptIn() {
    _optedIn = true;
    _refusalLogged = false;
    Append({{"kind", "consent"}, {"consent", true}});
}

void AttributionJournal::OptOut() {
    _optedIn = false;
    Append({{"kind", "consent"}, {"consent", false}});
}

// The members are worked out at the time of the call, so a later change of the setting or a later
// Start does not alter what the callback gets.
void AttributionJournal::GetDeferredDeeplink(std::function<void(const DeeplinkMap&)> callback) {
    DeeplinkMap members;
    const nlohmann::json configured = engine::Settings::Get(DEEPLINK_SETTING);
    if (configured.is_object())
        for (auto it = configured.begin(); it != configured.end(); ++it)
            members[it.key()] = it.value().is_string()
                                    ? it.value().get<std::string>()
                                    : it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    // Stays true when nothing was started yet. Start succeeds once per instance, so at most one
    // line can change it.
    bool first = true;
    for (const Json& line : _lines)
        if (line.value("kind", "") == "start") first = line.value("first_session", true);
    // A value given in the setting wins over the derived one.
    if (!members.count("is_first_session")) members["is_first_session"] = first ? "true" : "false";
    // The task owns its copy of the members and the callback. The journal line is appended before
    // the callback runs, so lines the callback causes come after it.
    SdkDispatcher::Current().Post(_life, [this, members, callback = std::move(callback)] {
        Json logged = Json::object();
        for (const auto& [k, v] : members) logged[k] = v;
        Append({{"kind", "deeplink"}, {"members", logged}});
        if (callback) callback(members);
    });
}

// Puts one handler on all three formats; the format is read from the info of each impression.
// _started is looked at when an impression arrives, so subscribing before Start is fine, but
// impressions paid before it are not recorded.
void AttributionJournal::SubscribeToImpressions(AdMediation& mediation) {
    std::weak_ptr<int> alive = _life;
    auto record = [this, alive](const std::string& adUnitId, const AdInfo& info) {
        // The handler stays in the mediation's lists when this journal is gone. The expired token
        // must be tested first, before _started is read through `this`.
        if (alive.expired() || !_started) return;
        Append({{"kind", "impression"},
                {"format", FormatName(info.format)},
                {"ad_unit_id", adUnitId},
                {"network", info.networkName},
                {"placement", info.placement},
                {"revenue", info.revenue}});
    };
    mediation.interstitial.onRevenuePaid.Add(record);
    mediation.rewarded.onRevenuePaid.Add(record);
    mediation.banner.onRevenuePaid.Add(record);
}

}  // namespace sdk

namespace sdk {

// Rebuilt from _lines on each call, so refused events are absent and events whose file write
// failed are present.
std::vector<std::string> AttributionJournal::events() const {
    std::vector<std::string> out;
    for (const Json& line : _lines)
        if (line.value("kind", "") == "event") out.push_back(line.value("event", ""));
    return out;
}

}  // namespace sdk
