/*
 * Checks that TextureLooks::Same judges textures by shape and pixels rather than by address, and
 * that its answers follow later changes. Each test puts all its questions to one TextureLooks, so
 * later answers are given with earlier ones already kept. The raw pointers it receives stay valid
 * because the tests hold the shared pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/TextureLooks.h"
#include "engine/render/Texture.h"

using dropfort::TextureLooks;
using engine::Color32;
using engine::Texture;

namespace {

std::shared_ptr<Texture> Filled(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture>(w, h);
    t->SetPixels32(std::vector<Color32>(static_cast<size_t>(w * h), c));
    t->Apply();
    return t;
}

TEST(TextureLooksTest, SameImageSameTextureOrTwinsAndNothingElse) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const auto a = Filled(4, 2, red);
    const auto twin = Filled(4, 2, red);
    const auto other = Filled(4, 2, blue);
    const auto wider = Filled(8, 1, red);  // as many pixels, another shape
    TextureLooks looks;
    // Null matches null but no texture, and the twins are asked about in both orders.
    struct Case {
        const Texture* x;
        const Texture* y;
        bool same;
    } cases[] = {
        {a.get(), a.get(), true},      {a.get(), twin.get(), true},   {twin.get(), a.get(), true},
        {a.get(), other.get(), false}, {a.get(), wider.get(), false}, {a.get(), nullptr, false},
        {nullptr, nullptr, true},
    };
    // Asked twice: the kept answer is the compared one.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) EXPECT_EQ(looks.Same(c.x, c.y), c.same) << "round " << round;
}

TEST(TextureLooksTest, AnAppliedOrResizedTextureIsComparedAgain) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const auto a = Filled(2, 2, red);
    const auto b = Filled(2, 2, red);
    TextureLooks looks;
    // Asked before any change, so that there is an earlier answer that could go stale.
    ASSERT_TRUE(looks.Same(a.get(), b.get()));

    b->SetPixels32(std::vector<Color32>(4, blue));
    b->Apply();
    EXPECT_FALSE(looks.Same(a.get(), b.get()));
    // Now the first argument changes, and a false has to turn back into true.
    a->SetPixels32(std::vector<Color32>(4, blue));
    a->Apply();
    EXPECT_TRUE(looks.Same(a.get(), b.get()));

    // Both resized to the same size: blank, so alike again.
    a->Resize(3, 1);
    // Here a is 3x1 and b still 2x2, so they differ whatever their pixels.
    b->SetPixel32(0, 0, red);
    b->Apply();
    EXPECT_FALSE(looks.Same(a.get(), b.get()));
    b->Resize(3, 1);
    EXPECT_TRUE(looks.Same(a.get(), b.get()));
}

}  // namespace
