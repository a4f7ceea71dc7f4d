/*
 * Checks textures, sprites, colour text, text layout and reflected render components through their
 * public calls. The tests share no state; the two that need a default font, a type registry or
 * game objects build their own Engine first and keep it until they end. Pixel rows count from the
 * bottom, while the PNG fixture is described top row first, so expected values look vertically
 * swapped. Component fields are set by name through the type registry, with JSON values converted
 * by the field's reader.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/HtmlColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(RenderTexture, PngPixelsAreReadFromTheBottomLeft) {
    // quadrants.png, as stored (top row first): red, green / blue, half-transparent white.
    auto tex = Texture::LoadFromFile(DROPFORT_FIXTURES_DIR "/render/quadrants.png");
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 2);
    ASSERT_EQ(tex->height(), 2);
    // The stored second row (blue, half-transparent white) is y = 0, and the stored first row is y
    // = 1.
    EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(tex->GetPixel32(1, 0), (Color32{255, 255, 255, 128}));
    EXPECT_EQ(tex->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(tex->GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
    // The list is row after row, so index = y * width + x: all[2] is x = 0, y = 1.
    const std::vector<Color> all = tex->GetPixels();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], Color::blue());  // bottom row first
    EXPECT_EQ(all[2], Color::red());

    // Changed pixels survive a save and a load.
    tex->SetPixel(1, 1, Color(0, 0, 0, 1));
    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    const auto path =
        (std::filesystem::temp_directory_path() / ("tex_" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(tex->SavePNG(path));
    auto back = Texture::LoadFromFile(path);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixels32(), tex->GetPixels32());
}

TEST(RenderTexture, ApplyMarksPixelsForUploadAndWrongSizesAreRefused) {
    Texture tex(3, 2);
    EXPECT_EQ(tex.GetPixel(2, 1), Color::clear());
    // The version tells whether the pixels need a new upload. SetPixel alone leaves it as it is,
    // so many changes can be made for one upload.
    const uint64_t v = tex.version();
    tex.SetPixel(2, 1, Color::red());
    EXPECT_EQ(tex.version(), v);  // not uploaded until applied
    tex.Apply();
    EXPECT_GT(tex.version(), v);
    // In a 3 × 2 texture x = 5 clamps to 2 and y = 9 to 1, the pixel set to red above.
    EXPECT_EQ(tex.GetPixel(5, 9), Color::red());  // clamped to the edge

    LogCapture log;
    // A 3 × 2 texture needs six colours. Five are refused as a whole, with one error and no pixel
    // written.
    tex.SetPixels(std::vector<Color>(5, Color::white()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());
    tex.SetPixels(std::vector<Color>(6, Color::white()));
    EXPECT_EQ(tex.GetPixel(0, 0), Color::white());
    EXPECT_NE(Texture(1, 1).id(), Texture(1, 1).id());
}

TEST(RenderTexture, SpriteRectPivotAndUnits) {
    auto tex = std::make_shared<Texture>(200, 100);
    // 100 × 50 pixels at 50 pixels per unit give 2 × 1 units. The uv range is the rect over the
    // texture size: x from 50/200 to 150/200, y from 0/100 to 50/100.
    auto s = Sprite::Create(tex, Rect(50, 0, 100, 50), {0, 0}, 50);
    EXPECT_EQ(s->size(), Vector2(2, 1));
    EXPECT_EQ(s->uvMin(), Vector2(0.25f, 0));
    EXPECT_EQ(s->uvMax(), Vector2(0.75f, 0.5f));
    EXPECT_EQ(s->bounds().center, Vector3(1, 0.5f, 0));  // pivot at the lower-left corner
    // A rect outside the texture is clipped to it.
    EXPECT_EQ(Sprite::Create(tex, Rect(150, 50, 100, 100))->rect(), Rect(150, 50, 50, 50));
}

TEST(RenderTexture, ColourTextIsHexOrAName) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    // Eight hex digits carry alpha, six leave it opaque, and names ignore case. "reddish" shows
    // that a name must match whole, not just at its start.
    const std::vector<Case> cases = {
        {"#FF000080", true, Color(1, 0, 0, 128 / 255.0f)},
        {"#00ff00", true, Color::green()},
        {"red", true, Color::red()},
        {"White", true, Color::white()},
        {"grey", true, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1)},
        {"orange", true, Color(1, 165 / 255.0f, 0, 1)},
        {"#12345", false, {}},
        {"reddish", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An odd starting colour makes it visible that a refused text leaves the output untouched.
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(ParseHtmlColor(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.expected : Color(0.1f, 0.2f, 0.3f, 0.4f));
    }
}

TEST(RenderTexture, TextBreaksAtNewlinesAndWrapsAtSpaces) {
    Engine engine;
    const Font& font = *Font::Default();
    std::vector<TextLine> lines;
    const std::string text = "one two three\nfour";
    // Without wrapping the width has no effect, so the newline alone breaks the text. Lines are
    // offsets and lengths into `text`, not copies.
    LayoutText(font, 20, text, 10000, false, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(text.substr(lines[1].offset, lines[1].length), "four");

    // Just wide enough for two words; the extra 1 absorbs rounding, so "three" has to wrap.
    const float twoWords = font.MeasureLine(20, "one two").x;
    const Vector2 block = LayoutText(font, 20, text, twoWords + 1, true, lines);
    std::vector<std::string> got;
    for (const TextLine& l : lines) got.push_back(text.substr(l.offset, l.length));
    EXPECT_EQ(got, (std::vector<std::string>{"one two", "three", "four"}));
    EXPECT_FLOAT_EQ(block.y, font.LineHeight(20) * 3);
    EXPECT_LE(block.x, twoWords + 1);
    // A word wider than the width keeps a line of its own.
    LayoutText(font, 20, "a enormousword b", font.MeasureLine(20, "a").x + 1, true, lines);
    // The lines are "a", "enormousword" and "b". `lines` already held three entries, so 3 rather
    // than 6 also shows that a layout replaces the old content.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(RenderTexture, RenderComponentsAreReflectedUnderTheirTemplateNames) {
    Engine engine;
    for (const char* name :
         {"SpriteRenderer", "TrailRenderer", "ParticleSystem", "Camera", "VirtualCamera"}) {
        const TypeInfo* t = TypeRegistry::Current().Find(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->kind, TypeKind::Component);
        EXPECT_TRUE(t->addComponent) << name;
    }
    const TypeInfo* t = TypeRegistry::Current().Find("SpriteRenderer");
    auto& go = GameObject::Create("x");
    auto* r = dynamic_cast<SpriteRenderer*>(t->addComponent(go));
    ASSERT_TRUE(r);
    LoadContext ctx;
    // Field readers take an untyped pointer, so it comes from the type's own cast; the address of
    // `r` need not be the one they expect.
    void* self = t->cast(r);
    t->FindField("color")->read(self, "#00FF00FF", ctx);
    t->FindField("sortingOrder")->read(self, 7, ctx);
    t->FindField("flipX")->read(self, true, ctx);
    EXPECT_EQ(r->color, Color::green());
    EXPECT_EQ(r->sortingOrder, 7);
    EXPECT_TRUE(r->flipX);
    // A value the field does not accept throws instead of being skipped or replaced by a default.
    EXPECT_THROW(t->FindField("drawMode")->read(self, "Tiled", ctx), FieldError);

    const TypeInfo* ps = TypeRegistry::Current().Find("ParticleSystem");
    auto* p = dynamic_cast<ParticleSystem*>(ps->addComponent(go));
    ASSERT_TRUE(p);
    // A range field takes a pair as min and max, here 1 and 3, or a single number as for startSize
    // below.
    ps->FindField("startSpeed")->read(ps->cast(p), Json::parse("[1, 3]"), ctx);
    ps->FindField("startSize")->read(ps->cast(p), 2, ctx);
    ps->FindField("bursts")->read(ps->cast(p), Json::parse(R"([{"time": 0.5, "count": 12}])"), ctx);
    EXPECT_EQ(p->startSpeed.min, 1);
    EXPECT_EQ(p->startSpeed.max, 3);
    EXPECT_EQ(p->startSize.max, 2);
    ASSERT_EQ(p->bursts.size(), 1u);
    EXPECT_EQ(p->bursts[0].count, 12);
    EXPECT_THROW(ps->FindField("startSpeed")->read(ps->cast(p), "fast", ctx), FieldError);
}
