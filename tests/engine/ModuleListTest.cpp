#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ModuleList.h"

using namespace engine;

namespace {

std::vector<std::string>* g_seen = nullptr;

struct First;
struct Second;

// Each module, as it goes, notes which of the others it still finds.
struct Second : EngineModule {
    ModuleList* list = nullptr;
    ~Second() override;
};
struct First : EngineModule {
    ModuleList* list = nullptr;
    ~First() override {
        if (g_seen)
            g_seen->push_back(std::string("first finds second: ") + (list->Find<Second>() ? "yes" : "no"));
    }
};
Second::~Second() {
    if (g_seen) g_seen->push_back(std::string("second finds first: ") + (list->Find<First>() ? "yes" : "no"));
}

struct Third : EngineModule {
    int value = 0;
};

TEST(ModuleListTest, LookupsFollowTheModulesThroughClearAndRemaking) {
    std::vector<std::string> seen;
    g_seen = &seen;
    {
        ModuleList list;
        EXPECT_EQ(list.Find<First>(), nullptr);
        First& first = list.Get<First>();
        first.list = &list;
        EXPECT_EQ(list.Find<First>(), &first);  // learnt on the first lookup
        EXPECT_EQ(&list.Get<First>(), &first);
        list.Get<Second>().list = &list;
        EXPECT_EQ(list.Find<Second>(), &list.Get<Second>());

        // The last made goes first; the one already gone is not found by the other.
        list.Clear();
        EXPECT_EQ(seen, (std::vector<std::string>{"second finds first: yes", "first finds second: no"}));
        EXPECT_EQ(list.Find<First>(), nullptr);
        EXPECT_EQ(list.Find<Second>(), nullptr);

        // Made again after a clear: a new module, in its first state.
        list.Get<Third>().value = 7;
        list.Clear();
        EXPECT_EQ(list.Get<Third>().value, 0);
        list.Clear();
    }
    g_seen = nullptr;
}

TEST(ModuleListTest, TwoListsKeepTheirOwnModules) {
    ModuleList a, b;
    a.Get<Third>().value = 1;
    EXPECT_EQ(b.Find<Third>(), nullptr);
    b.Get<Third>().value = 2;
    EXPECT_EQ(a.Get<Third>().value, 1);
    EXPECT_EQ(b.Get<Third>().value, 2);
}

}  // namespace
