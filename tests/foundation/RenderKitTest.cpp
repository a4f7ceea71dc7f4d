/*
 * Checks the helpers that change opacity, materials, textures and sprites on small objects built
 * in memory. The renderer tests compare material slots before and after a call; the texture test
 * follows one texture through copying, recolouring and use in a sprite.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/QsRendererExtensions.h"
#include "foundation/QsSceneObjectExtensions.h"
#include "foundation/QsTextureExtensions.h"

using namespace engine;

TEST(RenderKit, OpacityAndColourActOnEveryMaterial) {
    Engine engine;
    auto* r = GameObject::Create("r").AddComponent<SpriteRenderer>();
    r->SetSharedMaterials(
        {std::make_shared<Material>("a", Color(1, 0, 0, 1)), std::make_shared<Material>("b")});
    QsRendererExtensions::SetOpacity(*r, 0.25f);
    EXPECT_FLOAT_EQ(QsRendererExtensions::GetOpacity(*r), 0.25f);
    EXPECT_EQ(r->sharedMaterials()[0]->color, Color(1, 0, 0, 0.25f));  // red kept
    EXPECT_FLOAT_EQ(r->sharedMaterials()[1]->color.a, 0.25f);
    auto shared = std::make_shared<Material>("s");
    QsRendererExtensions::ChangeAllMaterial(*r, shared);
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[1], shared);
    // With no material to read from, the opacity is 0 rather than an error.
    r->SetSharedMaterials({});
    EXPECT_FLOAT_EQ(QsRendererExtensions::GetOpacity(*r), 0.0f);
}

TEST(RenderKit, ChangeAllMaterialFillsOnlyTheSlotsThereAre) {
    Engine engine;
    auto& root = GameObject::Create("root");
    auto* two = root.AddComponent<SpriteRenderer>();
    two->SetSharedMaterials({std::make_shared<Material>("a"), std::make_shared<Material>("b")});
    // A child of root, so the scene object call below has to go through the hierarchy and meet a
    // renderer without slots.
    auto* none = GameObject::Create("child", &root.transform()).AddComponent<SpriteRenderer>();
    none->SetSharedMaterials({});
    auto shared = std::make_shared<Material>("s");

    QsRendererExtensions::ChangeAllMaterial(*none, shared);
    EXPECT_TRUE(none->sharedMaterials().empty()) << "no slot is created";
    QsSceneObjectExtensions::ChangeAllMaterial(root, shared);
    EXPECT_EQ(two->sharedMaterials(), (Renderer::MaterialList{shared, shared}));
    EXPECT_TRUE(none->sharedMaterials().empty());
}

TEST(RenderKit, DuplicatesAreIndependentAndReplaceColorWaitsForApply) {
    Texture t(2, 2);
    // Pixels are given row by row: the third colour, red, lands at (0, 1) and blue at (1, 0).
    t.SetPixels({Color::red(), Color::blue(), Color::red(), Color::white()});
    auto copy = QsTextureExtensions::Duplicate(t);
    // Changing the source after the copy shows that the two share no pixels.
    t.SetPixel(0, 0, Color::black());
    EXPECT_EQ(copy->GetPixel(0, 0), Color::red());
    const uint64_t version = copy->version();
    QsTextureExtensions::ReplaceColor(*copy, Color::red(), Color::green());
    EXPECT_EQ(copy->GetPixel(0, 0), Color::green());
    EXPECT_EQ(copy->GetPixel(0, 1), Color::green());
    EXPECT_EQ(copy->GetPixel(1, 0), Color::blue());
    EXPECT_EQ(copy->version(), version);  // not uploaded

    // The source sprite covers one pixel with its pivot in the corner. Its duplicate spans the
    // whole 2 by 2 texture with the pivot in the centre, so neither setting is carried over.
    auto sprite = Sprite::Create(copy, Rect(0, 0, 1, 1), Vector2(0, 0), 50);
    auto dup = QsSpriteExtensions::Duplicate(*sprite);
    EXPECT_NE(dup->texture(), copy);
    EXPECT_EQ(dup->rect().width, 2);
    EXPECT_EQ(dup->pivot(), Vector2(0.5f, 0.5f));
}
