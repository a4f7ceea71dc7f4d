// The main of every test program: the game's types, settings and hooks are registered before
// any test runs, as the game program does before it starts.
#include <gtest/gtest.h>

#include "game/SystemTypes.h"

int main(int argc, char** argv) {
    RegisterSystemTypes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
