#pragma once
// Placeholder of the settings panel's manager with the call the home menu makes. It has no panel
// yet: Show counts the requests and shows nothing. Replaced by the full settings manager.
#include "services/BaseManager.h"

class SettingManager : public BaseManager {
public:
    DF_REFLECTED(SettingManager);

    void Show() { ++_showRequests; }
    int showRequests() const { return _showRequests; }

private:
    int _showRequests = 0;
};
