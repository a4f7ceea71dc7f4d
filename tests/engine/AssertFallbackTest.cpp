// The release form of DF_ASSERT, whatever the build type. This file includes nothing else of the
// engine's that uses it, so that no inline function is compiled here in another form.
#define DF_ASSERT_ABORTS 0
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

using namespace engine;

namespace {

int At(const std::vector<int>& values, int index) {
    DF_ASSERT(index >= 0 && index < static_cast<int>(values.size()), "At: index out of range", return -1);
    return values[static_cast<size_t>(index)];
}

// Sums the values at `indices`, skipping those out of range.
int SumAt(const std::vector<int>& values, const std::vector<int>& indices) {
    int sum = 0;
    for (int i : indices) {
        DF_ASSERT(i >= 0 && i < static_cast<int>(values.size()), "SumAt: index out of range", continue);
        sum += values[static_cast<size_t>(i)];
    }
    return sum;
}

TEST(AssertFallback, TakesTheCallersFallbackAndLogsOncePerCallSite) {
    LogCapture log;
    const std::vector<int> values = {4, 5, 6};
    EXPECT_EQ(At(values, 1), 5);
    EXPECT_EQ(log.entries().size(), 0u);
    EXPECT_EQ(At(values, 3), -1);
    EXPECT_EQ(At(values, -7), -1);
    // A `continue` fallback goes on with the caller's loop.
    EXPECT_EQ(SumAt(values, {0, 9, 2, -1, 1}), 15);
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(log.Count("At: index out of range (index >= 0"), 1u);
    EXPECT_EQ(log.Count("SumAt: index out of range"), 1u);
    EXPECT_TRUE(log.Contains("AssertFallbackTest.cpp:"));
}

}  // namespace
