/*
 * Builds English display text from the decimal digits of an integer.
 */
#include "foundation/QsIntegerExtensions.h"

#include <cstdlib>

std::string QsIntegerExtensions::ToStringWithSuffix(int n) {
    const std::string text = std::to_string(n);
    // Tested before the last digit: 112 gives "112th", where the switch alone would give "112nd".
    if (text.ends_with("11") || text.ends_with("12") || text.ends_with("13")) return text + "th";
    switch (text.back()) {
        case '1': return text + "st";
        case '2': return text + "nd";
        case '3': return text + "rd";
        default: return text + "th";
    }
}

std::string QsIntegerExtensions::ToDisplay(int n) {
    // Widened first, since negating the smallest int would overflow.
    const long long v = n;
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567, six digits remain at i = 1 and three at i = 4, so commas go there.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}
