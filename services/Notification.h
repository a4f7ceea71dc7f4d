#pragma once
// A local notification to schedule, as the configuration lists it. Carried; this platform
// schedules none.
#include <cstdint>
#include <string>

#include "engine/assets/ReflectDecl.h"

struct Notification {
    DF_REFLECTED(Notification);

    std::string key;
    std::string title;
    std::string message;
    int32_t minutes = 0;
    bool repeats = false;
    bool optionAlert = false;
    bool optionSound = false;
    bool optionBadge = false;
    int32_t numberBadge = 0;
};
