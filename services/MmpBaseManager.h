#pragma once
// Base of the attribution services the MmpManager dispatches to. Every operation does nothing
// here.
#include <string>

#include "services/BaseManager.h"

class MmpBaseManager : public BaseManager {
public:
    DF_REFLECTED(MmpBaseManager);
    static constexpr int EXECUTION_ORDER = -17;

    // Starts the service. Called with the service's object active.
    virtual void Init() {}
    virtual void SendEvent(const std::string& eventName) {}
    virtual void SetConsent(bool consent) {}
};
