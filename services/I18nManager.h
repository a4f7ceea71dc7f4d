#pragma once
// The service manager of the languages service (translation tables, the current language, translated texts). So far it only takes its slot in the service root; its
// behaviour comes with its own panel.
#include "services/BaseManager.h"

class I18nManager : public BaseManager {
public:
    DF_REFLECTED(I18nManager);
    static constexpr int EXECUTION_ORDER = -13;

protected:
    void Awake() override;
};
