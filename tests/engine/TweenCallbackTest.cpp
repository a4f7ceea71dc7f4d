#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/TweenCallback.h"

using engine::tween::TweenCallback;

namespace {

// A callable of `N` bytes that counts its calls through a shared count, whose use count shows
// how many copies of it are alive.
template <size_t N>
struct Counting {
    std::shared_ptr<int> calls;
    std::array<char, N> pad{};
    void operator()() const { ++*calls; }
};

template <size_t N>
void ExpectCalledMovedAndFreedOnce() {
    auto calls = std::make_shared<int>(0);
    {
        TweenCallback a(Counting<N>{calls});
        EXPECT_EQ(calls.use_count(), 2);
        TweenCallback b(std::move(a));
        EXPECT_FALSE(a);
        ASSERT_TRUE(b);
        b();
        TweenCallback c;
        c = std::move(b);
        c();
        EXPECT_EQ(calls.use_count(), 2);
    }
    EXPECT_EQ(*calls, 2);
    EXPECT_EQ(calls.use_count(), 1);
}

}  // namespace

// Kept in place (small) and on the heap (beyond the capacity): each copy goes exactly once.
TEST(TweenCallbackTest, CallablesInPlaceAndOnTheHeapMoveAndGoOnce) {
    ExpectCalledMovedAndFreedOnce<8>();
    ExpectCalledMovedAndFreedOnce<TweenCallback::CAPACITY>();
}

TEST(TweenCallbackTest, EmptyFunctionsMakeEmptyCallbacks) {
    EXPECT_FALSE(TweenCallback(std::function<void()>()));
    EXPECT_FALSE(TweenCallback(static_cast<void (*)()>(nullptr)));
    EXPECT_FALSE(TweenCallback(nullptr));
    int calls = 0;
    TweenCallback f(std::function<void()>([&calls] { ++calls; }));
    ASSERT_TRUE(f);
    f();
    EXPECT_EQ(calls, 1);
}
