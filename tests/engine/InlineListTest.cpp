#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/core/InlineList.h"

using namespace engine;

namespace {

std::vector<int> Values(const InlineList<int, 3>& list) { return {list.begin(), list.end()}; }

}  // namespace

// Pushes and erases against a std::vector, across the step from in place to the heap and back.
TEST(InlineListTest, FollowsAVectorThroughGrowthErasesAndClears) {
    InlineList<int, 3> list;
    std::vector<int> expected;
    const int ops[] = {1, 2, 1, 3, -1, 4, 5, 6, 4, 7, -4, 8, -9, 0, 2, -2, 10, 11, 12, 13};
    for (int op : ops) {
        if (op > 0) {
            list.push_back(op);
            expected.push_back(op);
        } else if (op < 0) {
            list.Erase(-op);
            std::erase(expected, -op);
        } else {
            list.clear();
            expected.clear();
        }
        ASSERT_EQ(Values(list), expected) << "after " << op;
        ASSERT_EQ(list.empty(), expected.empty());
        ASSERT_GE(list.capacity(), list.size());
    }
    EXPECT_TRUE(list.Contains(13));
    EXPECT_FALSE(list.Contains(2));
    EXPECT_EQ(list.at(3), 13);
    EXPECT_THROW(list.at(4), std::out_of_range);
    list.resize(7);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 11, 12, 13, 0, 0, 0}));
    list.resize(1);
    list.resize(2);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 0}));
}

// Inserts at the front, the middle and the end against a std::vector, in place and past it.
TEST(InlineListTest, InsertsKeepTheOrderOfTheRest) {
    InlineList<int, 3> list;
    std::vector<int> expected;
    const size_t places[] = {0, 0, 1, 3, 2, 0, 6, 3};
    int value = 1;
    for (size_t at : places) {
        list.Insert(at, value);
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), value);
        ASSERT_EQ(Values(list), expected) << "after inserting " << value << " at " << at;
        ++value;
    }
}

// Copies and moves, in place and on the heap, leave two lists that do not share storage.
TEST(InlineListTest, CopiesAndMovesAreIndependent) {
    for (int count : {2, 3, 4, 9}) {
        InlineList<int, 3> source;
        for (int i = 0; i < count; ++i) source.push_back(i * 10);
        const std::vector<int> values = Values(source);

        InlineList<int, 3> copy(source);
        copy.push_back(99);
        EXPECT_EQ(Values(source), values) << count;

        InlineList<int, 3> assigned;
        assigned.push_back(5);
        assigned = source;
        EXPECT_EQ(Values(assigned), values) << count;

        InlineList<int, 3> moved(std::move(source));
        EXPECT_EQ(Values(moved), values) << count;
        EXPECT_TRUE(source.empty());
        source.push_back(1);  // the emptied list works on
        EXPECT_EQ(Values(moved), values) << count;

        InlineList<int, 3> target;
        for (int i = 0; i < 5; ++i) target.push_back(-i);
        target = std::move(moved);
        EXPECT_EQ(Values(target), values) << count;
        EXPECT_TRUE(moved.empty());
    }
}

// A value pushed from the list itself as it grows is read before its storage is given up.
TEST(InlineListTest, PushOfItsOwnValueWhileGrowing) {
    InlineList<int, 2> list;
    list.push_back(4);
    list.push_back(8);
    list.push_back(list[0]);
    list.push_back(list[2]);
    list.push_back(list[3]);
    EXPECT_EQ((std::vector<int>{list.begin(), list.end()}), (std::vector<int>{4, 8, 4, 4, 4}));
}

// Values with defaults (a particle burst's count) get them when the list grows, in place or not,
// and a list assigned from braces holds just those.
TEST(InlineListTest, ResizeGivesDefaultsAndBracesReplace) {
    struct Burst {
        float time = 0.5f;
        int count = 10;
    };
    InlineList<Burst, 2> list;
    list.push_back({1.0f, 3});
    list.resize(5);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.front().count, 3);
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_EQ(list[i].time, 0.5f) << i;
        EXPECT_EQ(list[i].count, 10) << i;
    }
    list = {{2.0f, 1}, {3.0f, 2}};
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().time, 2.0f);
    EXPECT_EQ(list.back().count, 2);
}
