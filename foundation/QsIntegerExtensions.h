#pragma once
#include <string>

struct QsIntegerExtensions {
    // The number with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 112th.
    static std::string ToStringWithSuffix(int n);
    // Thousands separated by commas, no decimals: 1234567 gives "1,234,567".
    static std::string ToDisplay(int n);
};
