#include "foundation/QsFloatExtensions.h"

#include <cstdio>
#include <cstdlib>

namespace {
// At least two digits after the sign: -5 gives "-05", as "{0:00}" writes it.
std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d", n < 0 ? "-" : "", std::abs(n));
    return buf;
}
}  // namespace

std::string QsFloatExtensions::ToStringTime(float seconds) {
    const int s = static_cast<int>(seconds);
    return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}
