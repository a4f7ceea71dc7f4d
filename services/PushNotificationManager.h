#pragma once
// Stands for local and push notifications; on this platform it only answers status queries.
#include <string>

#include "services/BaseManager.h"

class PushNotificationManager : public BaseManager {
public:
    DF_REFLECTED(PushNotificationManager);
    static constexpr int EXECUTION_ORDER = -13;

    // Always "": no notification service here.
    std::string GetStatus() const { return ""; }
    void DeleteNotification(const std::string& key) {}

protected:
    void Awake() override;
};
