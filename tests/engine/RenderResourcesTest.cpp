/*
 * Loads sprites, fonts and object templates by name from a resources folder built on disk for the
 * test. The fixture writes good and broken files and then points Resources at the folder; the
 * tests load them by path without extension and check the shared objects, the fields set from JSON
 * and the errors logged. GoogleTest makes a new fixture for each test, so engine and folder start
 * afresh each time.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resources folder in the temporary folder: the render fixtures, a font and a template.
class RenderResources : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(_dir / "Sprites");
        fs::create_directories(_dir / "Fonts");
        fs::create_directories(_dir / "Fx");
        fs::copy_file(DROPFORT_FIXTURES_DIR "/render/quadrants.png", _dir / "Sprites/Quadrants.png");
        fs::copy_file(DROPFORT_FIXTURES_DIR "/render/not_an_image.png", _dir / "Sprites/Broken.png");
        fs::copy_file(Font::DEFAULT_FONT_PATH, _dir / "Fonts/Title.ttf");
        fs::copy_file(DROPFORT_FIXTURES_DIR "/render/quadrants.png", _dir / "Fonts/Broken.ttf");
        std::ofstream(_dir / "Fx/Ball.prefab.json") << R"({
            "name": "Ball",
            "components": [
                {"type": "SpriteRenderer", "sprite": "@Sprites/Quadrants", "color": "#FF000080",
                 "sortingLayerName": "Front",
                 "sortingOrder": 3, "flipY": true},
                {"type": "ParticleSystem", "sprite": "@Sprites/Quadrants", "startSize": [0.5, 1],
                 "bursts": [{"time": 0, "count": 4}], "shape": "Circle", "playOnAwake": false}
            ],
            "children": [
                {"name": "Target", "position": [3, 4, 0]},
                {"name": "Cam", "components": [
                    {"type": "VirtualCamera", "follow": "#Target", "priority": 30, "lensOrthographicSize": 9}]}
            ]})";
        std::ofstream(_dir / "Fx/BadLayer.prefab.json")
            << R"({"components": [{"type": "SpriteRenderer", "sortingLayerName": "Nowhere"}]})";
        // The position in this array is the layer's sorting value: Back is 0, Default 1 and Front
        // 2.
        std::ofstream(_dir / "ProjectSettings.json") << R"({"sortingLayers": ["Back", "Default", "Front"]})";
        // The root is set last, when all files are in place, so nothing can be looked up in a
        // half-filled folder.
        Resources::SetRoot(_dir.string());
    }

    // Declaration order matters: _dir refers into _folder and must come after it, and the engine,
    // declared first, is destroyed last.
    Engine engine;
    dropfort::test::TempDir _folder{"render"};
    const fs::path& _dir = _folder.path();
};

}  // namespace

TEST_F(RenderResources, PngFilesLoadAsSharedSprites) {
    auto sprite = Resources::Load<Sprite>("Sprites/Quadrants");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Quadrants"), sprite);
    EXPECT_EQ(sprite->name, "Quadrants");
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
    // The picture is 2 x 2 pixels, and 2 / 100 = 0.02 units.
    EXPECT_EQ(sprite->size(), Vector2(0.02f, 0.02f));  // 100 pixels per unit
}

TEST_F(RenderResources, FontsLoadAndBadFilesAreReportedOnceByPath) {
    auto font = Resources::Load<Font>("Fonts/Title");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->valid());
    EXPECT_GT(font->MeasureLine(30, "Win").x, 0);

    LogCapture log;
    // Unlike Sprite::LoadFromFile, a load through Resources gives null for a broken file.
    // Repeating it three times shows that the failure is logged once and not at each request.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Broken"));
        EXPECT_FALSE(Resources::Load<Font>("Fonts/Broken"));
    }
    EXPECT_EQ(log.Count("Sprites/Broken.png"), 1u);
    EXPECT_EQ(log.Count("Fonts/Broken.ttf"), 1u);
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Missing"));
}

TEST_F(RenderResources, TemplatesSetRendererFieldsAndAssetRefs) {
    auto prefab = Resources::Load<Prefab>("Fx/Ball");
    ASSERT_TRUE(prefab);
    GameObject* ball = Instantiate(prefab, Vector3(1, 1, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(ball);
    auto* r = ball->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sprite(), Resources::Load<Sprite>("Sprites/Quadrants"));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(r->color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(r->sortingOrder, 3);
    EXPECT_EQ(r->sortingLayerName(), "Front");
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(r->sortingLayerID()), 2);
    EXPECT_TRUE(r->flipY);
    auto* ps = ball->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->sprite, r->sprite());
    EXPECT_EQ(ps->startSize.min, 0.5f);
    EXPECT_EQ(ps->shape, ParticleShape::Circle);
    auto* v = ball->GetComponentInChildren<VirtualCamera>();
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->follow);
    EXPECT_EQ(v->follow->gameObject().name, "Target");
    // "#Target" was resolved to the child of this very instance: its local (3, 4, 0) added to the
    // ball's (1, 1, 0) gives (4, 5, 0), as the ball is created with the identity rotation.
    EXPECT_EQ(v->follow->position(), Vector3(4, 5, 0));
    EXPECT_EQ(v->priority, 30);
}

TEST_F(RenderResources, AnUnknownSortingLayerIsAnErrorOfTheFile) {
    LogCapture log;
    // One bad field makes the whole template fail to load, rather than leaving the renderer on a
    // default layer. The single error has to name the file, the field and the layers that exist,
    // in their sorting order.
    EXPECT_FALSE(Resources::Load<Prefab>("Fx/BadLayer"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Fx/BadLayer.prefab.json"));
    EXPECT_TRUE(log.Contains("sortingLayerName"));
    EXPECT_TRUE(log.Contains("unknown sorting layer \"Nowhere\" (expected one of Back, Default, Front)"));
}
