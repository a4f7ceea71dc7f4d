#pragma once
// Placeholder of the no-internet panel's manager with the call the home menu makes. It has no
// panel yet: CheckInternet counts the checks. Replaced by the full connectivity manager.
#include "services/BaseManager.h"

class NoInternetManager : public BaseManager {
public:
    DF_REFLECTED(NoInternetManager);

    void CheckInternet() { ++_checks; }
    int checks() const { return _checks; }

private:
    int _checks = 0;
};
