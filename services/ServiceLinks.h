#pragma once
// What the request client and the analytics manager read from the rest of the service layer.
#include <string>

#include <nlohmann/json.hpp>

class RequestManager;
class AnalyticsManager;

namespace links {

void RegisterRequestManager(RequestManager& manager);
void RegisterAnalyticsManager(AnalyticsManager& manager);
RequestManager* FindRequestManager();

std::string GameKey();
std::string PlayerSample();
std::string StoredAdvertisingId();
void StoreAdvertisingId(const std::string& id);
bool RequestLogsOn();
std::string SdkVersion();
bool MmpAdjust();
bool MmpTenjin();
bool IsFirstLaunch();
bool ConsentFlowShown();
int ConsentFlowStatus();
bool FullScreenAdVisible();
std::string PushNotificationStatus();
std::string AppTrackingStatus();
nlohmann::ordered_json TenjinRecord();

}  // namespace links
