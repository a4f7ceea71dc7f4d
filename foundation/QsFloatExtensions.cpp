#include "foundation/QsFloatExtensions.h"

#include <cstdio>

std::string QsFloatExtensions::ToStringTime(float seconds) {
    const int s = static_cast<int>(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}
