// The debug form of DF_ASSERT, whatever the build type. This file includes nothing else of the
// engine's that uses it, so that no inline function is compiled here in another form.
#define DF_ASSERT_ABORTS 1
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace {

int At(const int* values, int count, int index) {
    DF_ASSERT(index >= 0 && index < count, "At: index out of range", return 0);
    return values[index];
}

TEST(AssertAbort, BrokenPreconditionAbortsWithMessageConditionFileAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int values[] = {4, 5};
    EXPECT_EQ(At(values, 2, 1), 5);
    EXPECT_DEATH(At(values, 2, 2),
                 "assertion failed: At: index out of range \\(index >= 0 && index < count\\) at "
                 ".*AssertAbortTest\\.cpp:[0-9]+");
    EXPECT_DEATH(At(values, 2, -1), "index out of range");
}

TEST(AssertAbort, ConditionIsEvaluatedOnce) {
    int calls = 0;
    auto check = [&] { return ++calls > 0; };
    DF_ASSERT(check(), "never fails", return );
    EXPECT_EQ(calls, 1);
}

}  // namespace
