// Bytes as what the analytics session records from outside the game: each line is one step
// on a service tree with the analytics manager. The first line's fields, split by tabs, are the
// second attribution service's deep-link data; after that a line's first character picks:
//   e NAME         AddEvent(NAME, keeping a-z, 0-9 and _ as the code's names)
//   c N            AddCustomEvent(N)
//   s LEVEL        OnGameStarted(LEVEL)      w/l SCORE   OnGameFinished(win/lose, SCORE)
//   i/r/b FIELDS   a revenue record (revenue, country, network, unit, network placement,
//                  placement, creative; tab-separated) in the interstitial/rewarded/banner list
//   f              a frame                   p/u    pause/resume (the session ends/starts)
// Then the record is written as the games API receives it (GetAppJson) and as the debug log
// shows it (GetSessionJson): both must be JSON, carry every game and event of the session and
// never throw.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/AnalyticsManager.h"
#include "services/MmpManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/TenjinManager.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

int32_t Int(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }
float Float(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
std::string Field(const std::vector<std::string>& parts, size_t i) {
    return i < parts.size() ? parts[i] : "";
}

// Event names come from the game's code ("interstitial_show"), never from outside: the
// harness keeps that form.
std::string EventName(const std::string& s) {
    std::string name;
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') name += c;
    return name;
}

void Fail(const char* what, const std::string& json) {
    std::fprintf(stderr, "%s\n%s\n", what, json.c_str());
    std::abort();
}

// The written session must hold what the session holds.
void CheckWritten(const AnalyticsManager& analytics, const std::string& appJson,
                  const std::string& sessionJson) {
    const auto app = nlohmann::ordered_json::parse(appJson, nullptr, false);
    const auto session = nlohmann::ordered_json::parse(sessionJson, nullptr, false);
    if (app.is_discarded() || !app.is_object()) Fail("GetAppJson wrote no JSON object", appJson);
    if (session.is_discarded()) Fail("GetSessionJson wrote no JSON", sessionJson);
    if (!analytics.hasSession()) return;
    const SessionData& s = *analytics.appData().session;
    if (app["session"] != session) Fail("the session differs between the two writers", appJson);
    if (!session.is_object() || session["games"].size() != s.games.size() ||
        session["events"].size() != s.events.size() || session["ads_banner"].size() != s.ads_banner.size())
        Fail("the written session lost games, events or revenue records", sessionJson);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        Split(std::string(reinterpret_cast<const char*>(data), size), '\n');
    Engine engine;
    auto config = std::make_shared<QSConfig>();
    config->MmpTenjin = true;
    engine.BeginBatch();
    GameObject& tree = GameObject::Create("QSManager");
    auto* root = tree.AddComponent<QSManager>();
    root->qsConfig = config;
    tree.AddComponent<QSDataManager>();
    auto* mmps = tree.AddComponent<MmpManager>();
    GameObject& tenjinObject = GameObject::Create("Tenjin", &tree.transform());
    auto* tenjin = tenjinObject.AddComponent<TenjinManager>();
    tenjinObject.SetActive(false);
    mmps->tenjinManager = Ref<TenjinManager>(tenjin);
    auto* analytics = tree.AddComponent<AnalyticsManager>();
    engine.EndBatch();

    // The deep link arrives before the first session opens, so that session carries it.
    const auto link = Split(lines[0], '\t');
    TenjinData& t = tenjin->tenjinData;
    t.is_init = true;
    t.advertising_id = Field(link, 0);
    t.ad_network = Field(link, 1);
    t.campaign_id = Field(link, 2);
    t.campaign_name = Field(link, 3);
    t.site_id = Field(link, 4);
    t.referrer = Field(link, 5);
    t.deferred_deeplink_url = Field(link, 6);
    engine.Frame(0.25f);

    for (size_t i = 1; i < lines.size() && i < 64; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const std::string rest = line.substr(line.size() > 1 ? 2 : 1);
        switch (line[0]) {
            case 'e':
                analytics->AddEvent(EventName(rest));
                break;
            case 'c':
                analytics->AddCustomEvent(Int(rest));
                break;
            case 's':
                analytics->OnGameStarted(Int(rest));
                break;
            case 'w':
                analytics->OnGameFinished(true, Float(rest));
                break;
            case 'l':
                analytics->OnGameFinished(false, Float(rest));
                break;
            case 'i':
            case 'r':
            case 'b': {
                const auto f = Split(rest, '\t');
                SessionData& s = analytics->GetSession();
                auto& list = line[0] == 'i'   ? s.ads_interstitial
                             : line[0] == 'r' ? s.ads_rewarded
                                              : s.ads_banner;
                list.push_back({Float(Field(f, 0)), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4),
                                Field(f, 5), Field(f, 6)});
                break;
            }
            case 'f':
                engine.Frame(0.25f);
                break;
            case 'p':
                engine.SetApplicationPaused(true);
                break;
            case 'u':
                engine.SetApplicationPaused(false);
                break;
            default:
                break;
        }
    }
    analytics->GetSession();
    CheckWritten(*analytics, analytics->GetAppJson(), analytics->GetSessionJson());
    return 0;
}
