/*
 * Keeps a reference to the RequestManager registered last and hands it out as a pointer; the
 * remaining functions hold no state, and those that return something answer with constants.
 */
#include "services/ServiceLinks.h"

#include "engine/core/Ref.h"
#include "services/AnalyticsManager.h"
#include "services/RequestManager.h"

namespace links {

namespace {
engine::Ref<RequestManager> g_request;
}

// A later registration replaces the earlier one.
void RegisterRequestManager(RequestManager& manager) { g_request = engine::Ref<RequestManager>(manager); }
void RegisterAnalyticsManager(AnalyticsManager&) {}
// Null until a manager is registered, so callers have to test the result.
RequestManager* FindRequestManager() { return g_request ? &*g_request : nullptr; }

std::string GameKey() { return ""; }
std::string PlayerSample() { return ""; }
std::string StoredAdvertisingId() { return ""; }
void StoreAdvertisingId(const std::string&) {}
bool RequestLogsOn() { return true; }
std::string SdkVersion() { return "1.40.0"; }
bool MmpAdjust() { return true; }
bool MmpTenjin() { return true; }
bool IsFirstLaunch() { return false; }
bool ConsentFlowShown() { return false; }
int ConsentFlowStatus() { return 0; }
bool FullScreenAdVisible() { return false; }
std::string PushNotificationStatus() { return ""; }
std::string AppTrackingStatus() { return ""; }
// Builds a new empty object on each call, so a caller may change its own freely.
nlohmann::ordered_json TenjinRecord() { return nlohmann::ordered_json::object(); }

}  // namespace links
