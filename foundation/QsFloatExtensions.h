#pragma once
#include <string>

struct QsFloatExtensions {
    // "MM:SS" of whole seconds, truncated toward zero (125.7 gives "02:05").
    static std::string ToStringTime(float seconds);
};
