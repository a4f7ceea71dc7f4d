/*
 * Checks what the render module puts in its draw list: which items appear, in what order, and with
 * what corners, colours and materials. Tests that draw set up an Engine and some sprite renderers,
 * run frames, then read the list itself or the counts of a null backend. Objects and the current
 * render module are reached through static calls, so the Engine is made before them. The red
 * channel doubles as a label where order matters, telling which renderer a quad came from. The
 * last two tests change one scene step by step, so their table rows depend on the rows above them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/null/NullRenderBackend.h"

using namespace engine;

namespace {

// The pivot is the sprite's middle, so an object's position is the centre of its quad; the
// expected corners below count on that.
std::shared_ptr<Sprite> SolidSprite(const Color& c) {
    auto tex = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
    return Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);  // 1 × 1 world unit
}

// The tag is what makes this the camera that Camera::main() finds. It stands ten units back from
// the z = 0 plane on which the tests place their sprites.
Camera& MainCamera() {
    auto& go = GameObject::Create("Main Camera");
    go.tag = Camera::MAIN_CAMERA_TAG;
    go.transform().SetPosition({0, 0, -10});
    return *go.AddComponent<Camera>();
}

// Puts a counting backend into the current engine's render module, so an Engine must already
// exist. The module takes ownership; the returned reference is good for as long as the module
// keeps this backend.
NullRenderBackend& UseNullBackend() {
    auto backend = std::make_unique<NullRenderBackend>();
    // Taken before the move, which leaves the unique_ptr empty.
    NullRenderBackend& ref = *backend;
    RenderModule::Current().SetBackend(std::move(backend));
    return ref;
}

// Adds what a UI canvas would: one clipped plain quad and one text, on the lowest layer.
struct OverlaySource : IRenderSource {
    // Red of the quad, compared exactly by the sorting test. It must stay clear of the tenths (0.0
    // to 0.6) that number the sprites there.
    float marker = 0.99f;
    void AddRenderItems(RenderList& list) override {
        // Layer and order are both far below those of the sprites, so this key comes last only if
        // the pass is compared before them.
        const RenderKey key{RenderPass::Overlay, -1000, -1000, 0};
        const Color c(marker, 0, 0, 1);
        const QuadVertices v = {
            {{0, 0}, {0, 0}, c}, {{10, 0}, {1, 0}, c}, {{10, 10}, {1, 1}, c}, {{0, 10}, {0, 1}, c}};
        const Rect clip(0, 0, 5, 5);
        list.AddQuad(key, nullptr, v, &clip);
        // Shares the quad's key, so a tie has to keep the order in which the items were added. It
        // gets no clip, which leaves the quad as the one clipped item.
        list.AddText(key, nullptr, 24, "Play", Rect(0, 0, 100, 40), TextAnchor::MiddleCenter, Color::white());
    }
};

}  // namespace

// The table is deliberately out of draw order. Background gives A; Default gives B (order -1),
// then the order 0 ties by hierarchy: E, C and C's children G and D; Foreground gives F, whose
// order of -100 doesn't lift it over another layer. The overlay's quad and text end the list.
TEST(RenderList, SortsByLayerThenOrderThenHierarchyWithOverlayLast) {
    Engine engine;
    MainCamera();
    SortingLayer::SetLayers({"Background", "Default", "Foreground"});
    // Each renderer is told apart by the red channel of its colour.
    struct Case {
        const char* name;
        const char* layer;
        int order;
        const char* parent;  // "" for a root
    };
    const std::vector<Case> created = {
        {"E", "Default", 0, ""},  {"F", "Foreground", -100, ""}, {"C", "Default", 0, ""},
        {"D", "Default", 0, "C"}, {"A", "Background", 5, ""},    {"B", "Default", -1, ""},
        {"G", "Default", 0, "C"},  // moved before D below
    };
    std::vector<GameObject*> objects;
    // A parent is looked up among the objects made so far, so it must stand above its children in
    // the table.
    for (size_t i = 0; i < created.size(); ++i) {
        const Case& c = created[i];
        Transform* parent = nullptr;
        // No object has an empty name, so "" matches nothing and leaves the parent null.
        for (GameObject* o : objects)
            if (o->name == c.parent) parent = &o->transform();
        auto& go = GameObject::Create(c.name, parent);
        auto* r = go.AddComponent<SpriteRenderer>();
        r->SetSprite(SolidSprite(Color::white()));
        // The index in the table becomes the red channel: D, at index 3, gets 0.3, and the loop
        // below turns 0.3 back into 3.
        r->color = Color(static_cast<float>(i) / 10.0f, 0, 0, 1);
        r->SetSortingLayerName(c.layer);
        r->sortingOrder = c.order;
        objects.push_back(&go);
    }
    // G was created after D under the same parent. Moving it to the front shows that ties follow
    // the sibling order and not the order of creation.
    objects.back()->transform().SetSiblingIndex(0);
    OverlaySource overlay;
    // The module is handed a plain pointer to a local, so the source is removed again before it
    // goes out of scope.
    RenderModule::Current().AddSource(&overlay);

    engine.Frame(1.0f / 60);

    const RenderList& list = RenderModule::Current().list();
    std::string order;
    for (size_t i = 0; i < list.size(); ++i) {
        // Text has no corner colour to read, so it is marked with a red that no quad uses.
        const float r = list[i].kind == RenderItem::Kind::Quad ? list[i].vertices[0].color.r : -1.0f;
        // Tested before the index lookup: 0.99 would round to 10, past the end of the table.
        if (r == overlay.marker)
            order += "Q";
        else if (r < 0)
            order += "T";
        else
            order += created[static_cast<size_t>(std::lround(r * 10))].name;
    }
    EXPECT_EQ(order, "ABECGDFQT");
    RenderModule::Current().RemoveSource(&overlay);
}

// Of the eight sprites, a, b, c and the one at the edge are drawn; the others are out of view,
// disabled, inactive or without a texture. The overlay's untextured quad makes the quads five
// against four textured ones.
TEST(RenderList, NullBackendCountsWhatIsVisibleAndEnabled) {
    Engine engine;
    MainCamera();
    NullRenderBackend& backend = UseNullBackend();
    auto sprite = SolidSprite(Color::red());
    auto add = [&](const char* name, Vector3 at) -> SpriteRenderer& {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto* r = go.AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        return *r;
    };
    add("a", {0, 0, 0});
    add("b", {1, 2, 0});
    SpriteRenderer& c = add("c", {-2, -4, 0});
    add("far away", {100, 0, 0});
    add("disabled", {0, 1, 0}).SetEnabled(false);
    add("inactive", {0, -1, 0}).gameObject().SetActive(false);
    // Replaces the sprite that add() has set with one whose texture is null. It sits in full view,
    // so the missing texture is the reason it isn't counted.
    add("no texture", {0, 0, 0}).SetSprite(Sprite::Create(nullptr, Rect(0, 0, 4, 4)));
    // Partly on screen: drawn.
    add("edge", {1248.0f / 2688.0f * 5.0f + 0.4f, 0, 0});
    OverlaySource overlay;
    RenderModule::Current().AddSource(&overlay);

    engine.Frame(1.0f / 60);
    // The edge sprite counts because its centre is 0.4 units beyond the right border while it is 1
    // unit wide, which leaves a strip of 0.1 on screen.
    EXPECT_EQ(backend.lastFrame().texturedQuads, 4u);
    EXPECT_EQ(backend.lastFrame().quads, 5u);
    EXPECT_EQ(backend.lastFrame().texts, 1u);
    EXPECT_EQ(backend.lastFrame().clipped, 1u);
    EXPECT_EQ(backend.lastClearColor(), Camera::main()->backgroundColor);

    Object::Destroy(c.gameObject());
    RenderModule::Current().RemoveSource(&overlay);
    // The object still exists while this frame runs, so the counts are read after the next one.
    engine.Frame(1.0f / 60);  // destroyed at the end of this frame
    engine.Frame(1.0f / 60);
    EXPECT_EQ(backend.lastFrame().texturedQuads, 3u);
    EXPECT_EQ(backend.lastFrame().texts, 0u);
    // Totals add up over the frames, while lastFrame() describes the latest one.
    EXPECT_EQ(backend.total().frames, 3u);
}

TEST(RenderList, NothingIsDrawnWithoutACamera) {
    Engine engine;
    NullRenderBackend& backend = UseNullBackend();
    GameObject::Create("s").AddComponent<SpriteRenderer>()->SetSprite(SolidSprite(Color::red()));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(backend.lastFrame().quads, 0u);
    // The backend still gets its frame, just with nothing in it.
    EXPECT_EQ(backend.total().frames, 1u);
}

// The renderer's colour and the material's are multiplied per channel: red 1 × 0.5, green 0.5 × 1,
// blue 1 × 1, alpha 1 × 0.5. The origin lands at pixel (500, 1000), the middle of the screen.
TEST(RenderList, SpriteQuadFollowsTransformFlipsAndTint) {
    Engine engine;
    Screen::SetResolution(1000, 2000);  // 200 pixels per world unit with size 5
    MainCamera();
    auto& go = GameObject::Create("s");
    go.transform().SetPosition({1, 0, 0});
    go.transform().SetLocalScale({2, 1, 1});
    auto* r = go.AddComponent<SpriteRenderer>();
    r->SetSprite(SolidSprite(Color::white()));
    r->color = Color(1, 0.5f, 1, 1);
    r->material()->color = Color(0.5f, 1, 1, 0.5f);
    // Swaps the texture coordinates and leaves the corners where they are, as the checks on
    // vertices 0 and 1 show.
    r->flipX = true;
    engine.Frame(1.0f / 60);
    const RenderList& list = RenderModule::Current().list();
    ASSERT_EQ(list.size(), 1u);
    const RenderItem& q = list[0];
    // 2 × 1 units centred at (1, 0): x from 0 to 2, y from -0.5 to 0.5.
    EXPECT_FLOAT_EQ(q.vertices[0].position.x, 500.0f);
    EXPECT_FLOAT_EQ(q.vertices[0].position.y, 900.0f);
    EXPECT_FLOAT_EQ(q.vertices[2].position.x, 900.0f);
    EXPECT_FLOAT_EQ(q.vertices[2].position.y, 1100.0f);
    EXPECT_FLOAT_EQ(q.vertices[0].uv.x, 1.0f);  // flipped
    EXPECT_FLOAT_EQ(q.vertices[1].uv.x, 0.0f);
    EXPECT_EQ(q.vertices[0].color, Color(0.5f, 0.5f, 1, 0.5f));
}

TEST(RenderList, MaterialsAreCopiedBeforeAChangeReachesASharedOne) {
    Engine engine;
    auto shared = std::make_shared<Material>("Shared", Color::white());
    auto* a = GameObject::Create("a").AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b").AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own before the colour is written; b
    // and the shared material stay white.
    a->material()->color = Color::red();
    EXPECT_EQ(shared->color, Color::white());
    EXPECT_EQ(b->materialColor(), Color::white());
    EXPECT_EQ(a->materialColor(), Color::red());
    // After the copy, sharedMaterial() returns the renderer's own one too.
    EXPECT_NE(a->sharedMaterial(), shared);
    // Changing the shared one reaches every renderer still sharing it.
    shared->color = Color::blue();
    EXPECT_EQ(b->materialColor(), Color::blue());
}

// Ownership is kept per slot; a long list must not lose the slots past the first few.
TEST(RenderList, EverySlotOfAMaterialListIsCopiedOnceAndSharedAgainWhenSet) {
    Engine engine;
    auto* r = GameObject::Create("r").AddComponent<SpriteRenderer>();
    const auto own = r->sharedMaterial();
    EXPECT_EQ(r->material(), own);  // starts with a material of its own
    // The same renderer serves all three lengths, so setting a list must also forget which slots
    // were owned in the round before. Otherwise materials() would hand back the list's own
    // objects.
    for (size_t n : {size_t{3}, size_t{64}, size_t{70}}) {
        std::vector<std::shared_ptr<Material>> list;
        for (size_t i = 0; i < n; ++i) list.push_back(std::make_shared<Material>("S", Color::white()));
        r->SetSharedMaterials(list);
        const auto copies = r->materials();
        ASSERT_EQ(copies.size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_NE(copies[i], list[i]) << n << " slot " << i;
        EXPECT_EQ(r->materials(), copies) << n;  // copied once
        // Puts slot 0 back to a shared material while the other slots keep their copies.
        r->SetSharedMaterial(list[0]);
        // Read before material() is called, because that call replaces slot 0 with a new copy.
        EXPECT_EQ(r->sharedMaterials()[0], list[0]) << n;
        EXPECT_NE(r->material(), list[0]) << n;
        EXPECT_EQ(r->sharedMaterials()[n - 1], copies[n - 1]) << n;
    }
}

TEST(RenderList, MissingOrUndecodableFilesAreLoggedOnceAndDrawNothing) {
    const std::string dir = DROPFORT_FIXTURES_DIR "/render/";
    struct Case {
        const char* kind;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"sprite", dir + "missing.png"},
        {"sprite", dir + "not_an_image.png"},
        {"font", dir + "missing.ttf"},
        {"font", dir + "quadrants.png"},  // not a font
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new engine for each case, so that what one case loaded or logged can't hide a message
        // of the next.
        Engine engine;
        MainCamera();
        NullRenderBackend& backend = UseNullBackend();
        LogCapture log;
        if (std::string(c.kind) == "sprite") {
            // The same path is loaded twice, and the counts below still allow a single message.
            for (int i = 0; i < 2; ++i) {
                auto* r = GameObject::Create("s").AddComponent<SpriteRenderer>();
                r->SetSprite(Sprite::LoadFromFile(c.path));
                // A failed load still gives a sprite that can be used; it just has no texture.
                EXPECT_FALSE(r->sprite()->texture());
            }
        } else {
            for (int i = 0; i < 2; ++i) {
                auto font = Font::LoadFromFile(c.path);
                EXPECT_FALSE(font->valid());
                // A font that failed to load can still be measured and gives a zero size.
                EXPECT_EQ(font->MeasureLine(20, "abc"), Vector2(0));
            }
        }
        // Several frames, so that a message repeated by drawing would show up in the counts.
        engine.Frames(3, 1.0f / 60);
        EXPECT_EQ(log.Count(c.path), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(backend.total().texturedQuads, 0u);
    }
}

TEST(RenderList, DefaultFontMeasuresText) {
    Engine engine;
    auto font = Font::Default();
    ASSERT_TRUE(font->valid());
    const Vector2 small = font->MeasureLine(20, "Dropfort");
    const Vector2 large = font->MeasureLine(40, "Dropfort");
    EXPECT_GT(small.x, 0);
    // A loose bound, since widths at twice the size needn't be exactly double.
    EXPECT_GT(large.x, small.x * 1.5f);
    EXPECT_GT(large.y, small.y);
    EXPECT_EQ(Font::Default(), font);  // shared per engine
}

// Corners and draw order are kept from frame to frame: after each change the frame draws what a
// fresh look at the scene would.
TEST(RenderList, KeptCornersFollowEveryChangeOfTheirInputs) {
    Engine engine;
    Screen::SetResolution(1000, 2000);  // 200 pixels per world unit, the origin at (500, 1000)
    MainCamera();
    auto& parent = GameObject::Create("parent");
    auto& go = GameObject::Create("s", &parent.transform());
    go.transform().SetLocalPosition({1, 0, 0});
    go.transform().SetLocalScale({2, 1, 1});
    auto* r = go.AddComponent<SpriteRenderer>();
    r->SetSprite(SolidSprite(Color::white()));
    auto tex = std::make_shared<Texture>(8, 8);
    // The pivot is in the corner, so this sprite grows to the right and up from its object's
    // position instead of around it.
    auto big = Sprite::Create(tex, Rect(0, 0, 8, 8), {0, 0}, 4.0f);  // 2 × 2 units from its corner

    // One change and the rectangle expected after it. The changes add up: at "a set size" the
    // child's x scale of 2 and the parent's y scale of 2 turn 2 × 2 into 4 × 4 units around (2,
    // 0), which is 500 to 1300 by 600 to 1400 pixels.
    struct Case {
        const char* what;
        std::function<void()> make;
        Rect drawn;  // screen pixels; empty: culled
    };
    const std::vector<Case> cases = {
        {"first frame", [] {}, Rect::MinMax(500, 900, 900, 1100)},
        {"the parent moved",
         [&] {
             parent.transform().SetPosition({1, 0, 0});
         },
         Rect::MinMax(700, 900, 1100, 1100)},
        {"the parent scaled",
         [&] {
             parent.transform().SetLocalScale({1, 2, 1});
         },
         Rect::MinMax(700, 800, 1100, 1200)},
        {"a set size",
         [&] {
             r->SetSize({2, 2});
         },
         Rect::MinMax(500, 600, 1300, 1400)},
        {"another set size",
         [&] {
             r->SetSize({1, 2});
         },
         Rect::MinMax(700, 600, 1100, 1400)},
        {"the sprite's own size again", [&] { r->drawMode = SpriteDrawMode::Simple; },
         Rect::MinMax(700, 800, 1100, 1200)},
        {"another sprite and pivot", [&] { r->SetSprite(big); }, Rect::MinMax(900, 1000, 1700, 1800)},
        {"out of view",
         [&] {
             parent.transform().SetPosition({100, 0, 0});
         },
         Rect()},
        {"back in view",
         [&] {
             parent.transform().SetPosition({1, 0, 0});
         },
         Rect::MinMax(900, 1000, 1700, 1800)},
    };
    for (const Case& c : cases) {
        c.make();
        engine.Frame(1.0f / 60);
        const RenderList& list = RenderModule::Current().list();
        // A culled sprite must leave the list altogether, not stay in it with old corners.
        if (c.drawn.width == 0) {
            EXPECT_EQ(list.size(), 0u) << c.what;
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.what;
        const auto& v = list[0].vertices;
        EXPECT_NEAR(v[0].position.x, c.drawn.x, 1e-3) << c.what;
        EXPECT_NEAR(v[0].position.y, c.drawn.y, 1e-3) << c.what;
        EXPECT_NEAR(v[2].position.x, c.drawn.xMax(), 1e-3) << c.what;
        EXPECT_NEAR(v[2].position.y, c.drawn.yMax(), 1e-3) << c.what;
    }
}

TEST(RenderList, TheDrawOrderFollowsEveryChangeBetweenFrames) {
    Engine engine;
    MainCamera();
    SortingLayer::SetLayers({"Background", "Default"});
    const std::string names = "ABCD";  // told apart by the red channel: 0.2, 0.4, 0.6, 0.8
    // Red is 0.2 times the place in the names counted from one: C gets 0.6, and the loop below
    // turns 0.6 / 0.2 - 1 back into index 2.
    auto add = [&](char name, Transform* parent = nullptr) {
        auto* r = GameObject::Create(std::string(1, name), parent).AddComponent<SpriteRenderer>();
        r->SetSprite(SolidSprite(Color::white()));
        r->color = Color(0.2f * static_cast<float>(names.find(name) + 1), 0, 0, 1);
        return r;
    };
    SpriteRenderer* a = add('A');
    SpriteRenderer* b = add('B');
    // Filled by the step that adds C. The steps capture the variable by reference, so later ones
    // see the new renderer.
    SpriteRenderer* c = nullptr;
    struct Case {
        std::function<void()> make;
        const char* order;
    };
    // The steps run in turn on one scene, so a row can't be moved or dropped without working out
    // the rows after it again. The empty steps check that a frame without changes keeps the order.
    // B, enabled again at the end, returns to its place in the hierarchy before C.
    const std::vector<Case> cases = {
        {[] {}, "AB"},
        {[&] { a->sortingOrder = 2; }, "BA"},
        {[] {}, "BA"},
        {[&] { a->sortingOrder = 0; }, "AB"},
        {[&] { b->SetSortingLayerName("Background"); }, "BA"},
        {[&] { a->SetSortingLayerName("Background"); }, "AB"},  // a tie: hierarchy order
        {[&] { c = add('C'); }, "ABC"},
        {[&] { c->SetSortingLayerName("Background"); }, "ABC"},
        {[&] { b->SetEnabled(false); }, "AC"},
        {[&] { add('D', &a->transform())->SetSortingLayerName("Background"); }, "ADC"},  // after its parent
        {[&] { b->SetEnabled(true); }, "ADBC"},
    };
    for (const Case& each : cases) {
        each.make();
        engine.Frame(1.0f / 60);
        const RenderList& list = RenderModule::Current().list();
        std::string order;
        for (size_t i = 0; i < list.size(); ++i)
            order += names[static_cast<size_t>(std::lround(list[i].vertices[0].color.r / 0.2f)) - 1];
        EXPECT_EQ(order, each.order);
    }
}
