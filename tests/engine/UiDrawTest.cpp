/*
 * Builds small UI scenes, runs whole engine frames and checks the render list that comes out:
 * which items it holds, in what order, and where their corners land on screen. Draw produces that
 * list, while Drawn and Placed turn it and the object trees into plain values, so that the results
 * of two frames can be compared. The tests share only the fixture, whose screen gives a canvas
 * scale of 0.5, so expected pixels are half the canvas units unless a canvas lives in the world.
 * Scenes are changed between frames and checked after the next Draw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/UiRect.h"

using namespace engine;

namespace {

// GoogleTest makes a new fixture for each test, so each starts with its own engine, which is
// already built when SetUp sets the resolution.
class UiDrawTest : public ::testing::Test {
protected:
    // The reference works out at 1248 x 2688. Both sides are halved, so the scale is the same
    // whichever side a canvas matches.
    void SetUp() override { Screen::SetResolution(624, 1344); }  // half the reference: scale 0.5

    // Positions and sizes are in canvas units from the parent's lower-left corner, before scaling:
    // x = 10 lands 5 pixels in. The returned reference is good only as long as the new object
    // lives.
    template <class T>
    T& Element(Transform& parent, const std::string& name, float x, float y, float w, float h) {
        return *dropfort::test::PlacedRect(parent, name, {x, y}, {w, h}).gameObject().AddComponent<T>();
    }
    // Runs a full frame, so layout and drawing both take part. The list is handed out by
    // reference, so read or copy what is needed before drawing again.
    const RenderList& Draw() {
        engine.Frame(0.016f);
        return RenderModule::Current().list();
    }
    Engine engine;
};

// The top canvas is created first yet must be drawn last, so sortingOrder decides and not the
// order of creation. Expected: the world sprite, the panel and its label from the back canvas,
// then the top image.
TEST_F(UiDrawTest, CanvasesDrawAfterTheWorldInCanvasThenHierarchyOrder) {
    auto* cam = GameObject::Create("Camera").AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    auto texture = std::make_shared<Texture>(8, 8);
    auto* sprite = GameObject::Create("world").AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(texture));

    auto* top = GameObject::Create("Top").AddComponent<Canvas>();
    top->sortingOrder = 1;
    auto* back = GameObject::Create("Back").AddComponent<Canvas>();
    Element<Image>(top->transform(), "topImage", 0, 0, 100, 100);
    Image& panel = Element<Image>(back->transform(), "panel", 0, 0, 500, 500);
    Text& label = Element<Text>(panel.transform(), "label", 10, 10, 200, 80);
    label.text = "Play";
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;
    label.SetColor(Color::red());
    Element<Text>(panel.transform(), "empty", 0, 0, 10, 10);  // no text: nothing drawn

    const RenderList& list = Draw();
    // Stops the test on a wrong count, because the checks below index up to item 3.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].key.pass, RenderPass::World);
    EXPECT_EQ(list[0].texture, texture.get());
    EXPECT_EQ(list[1].key.pass, RenderPass::Overlay);
    EXPECT_EQ(list[1].kind, RenderItem::Kind::Quad);
    EXPECT_EQ(list[1].vertices[2].position, Vector2(250, 250));  // the panel, at half scale
    ASSERT_EQ(list[2].kind, RenderItem::Kind::Text);
    EXPECT_EQ(list.Text(list[2]), "Play");
    // Text scales as quads do: font size 40 becomes 20, and the 200 x 80 box at (10, 10) becomes
    // 100 x 40 at (5, 5).
    EXPECT_EQ(list[2].fontSize, 20);
    EXPECT_EQ(list[2].rect, Rect(5, 5, 100, 40));
    EXPECT_EQ(list[2].color, Color::red());
    EXPECT_EQ(list[2].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(list[3].vertices[2].position, Vector2(50, 50));  // the top canvas's image, last

    // Turning the panel off hides its child too; turning the top canvas's order down puts it
    // under the back canvas.
    panel.gameObject().SetActive(false);
    top->sortingOrder = -1;
    const RenderList& again = Draw();
    // The sprite and the top image are left, so index 1 is the top image, its 100 units giving 50
    // pixels.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].vertices[2].position, Vector2(50, 50));
}

using Seen = std::vector<std::pair<std::string, std::vector<Vector2>>>;

// Where the layout put every object of a tree.
void Placed(const Transform& t, Seen& out) {
    // Parents are written before their children. Objects that draw nothing are written too, so a
    // misplaced bare rectangle still makes two results differ.
    out.push_back({t.gameObject().name, {Vector2(t.position())}});
    for (const Transform* c : t.children()) Placed(*c, out);
}

// What a frame draws: each item's kind, text and corners on screen.
Seen Drawn(const RenderList& list) {
    // Strings and corners are copied, so the result does not depend on what a later frame does to
    // the list.
    Seen out;
    for (size_t i = 0; i < list.size(); ++i) {
        const RenderItem& item = list[i];
        if (item.kind == RenderItem::Kind::Text) {
            // Text is reduced to two opposite corners of its rectangle, with its string in the
            // name slot; a quad keeps the position of each vertex instead.
            out.push_back({std::string(list.Text(item)), {item.rect.min(), item.rect.max()}});
            continue;
        }
        std::vector<Vector2> corners;
        for (const auto& v : item.vertices) corners.push_back(v.position);
        out.push_back({"quad", corners});
    }
    return out;
}

// A frame lays out again only a canvas whose tree changed: after each kind of change, what it
// draws is what a layout from scratch draws.
TEST_F(UiDrawTest, TheDrawnCanvasFollowsEveryChangeOfItsTree) {
    // Two separate canvases let the label move from one to the other; the nested one tests a
    // canvas switched off inside another's tree.
    auto* canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    auto* other = GameObject::Create("Other").AddComponent<Canvas>();
    Image& panel = Element<Image>(canvas->transform(), "panel", 100, 100, 400, 400);
    Image& icon = Element<Image>(panel.transform(), "icon", 10, 10, 50, 50);
    Text& label = Element<Text>(panel.transform(), "label", 80, 10, 200, 50);
    label.text = "Play";
    Image& side = Element<Image>(canvas->transform(), "side", 600, 100, 100, 100);
    auto& group = GameObject::Create("group", &panel.transform());
    group.AddComponent<RectTransform>();
    auto* nested = group.AddComponent<Canvas>();
    Element<Image>(group.transform(), "inGroup", 0, 0, 20, 20);
    Element<Image>(other->transform(), "elsewhere", 0, 0, 30, 30);

    // One edit of the scene, with a name for the failure message.
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes run in this order on one scene, each starting from what the earlier ones left.
    // Entries that use icon must stay ahead of the one that destroys it, because the captured
    // reference does not outlive the object.
    const std::vector<Change> changes = {
        {"a child moved by code is put back",
         [&] {
             icon.transform().SetLocalPosition({300, 300, 0});
         }},
        {"a turn",
         [&] {
             icon.transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"a scale of a parent",
         [&] {
             panel.transform().SetLocalScale({2, 2, 1});
         }},
        {"a new size",
         [&] {
             icon.rectTransform().SetSizeDelta({70, 20});
         }},
        {"a child hidden", [&] { icon.gameObject().SetActive(false); }},
        {"a child shown", [&] { icon.gameObject().SetActive(true); }},
        {"a hidden child turned, then shown",
         [&] {
             icon.gameObject().SetActive(false);
             // Gives the layout a frame without the icon, so the turn and the scale are made on an
             // object it has already left out. Showing the icon must then bring both in.
             Draw();
             icon.transform().SetLocalEulerAngles({0, 0, 60});
             icon.transform().SetLocalScale({1.5f, 1, 1});
             Draw();
             icon.gameObject().SetActive(true);
         }},
        {"a graphic disabled", [&] { side.SetEnabled(false); }},
        {"a nested canvas disabled", [&] { nested->SetEnabled(false); }},
        {"a sibling order", [&] { label.transform().SetSiblingIndex(0); }},
        {"a new parent in the tree", [&] { side.transform().SetParent(&icon.transform(), false); }},
        {"a move to another canvas", [&] { label.transform().SetParent(&other->transform(), false); }},
        {"a new child", [&] { Element<Image>(icon.transform(), "new", 5, 5, 5, 5); }},
        {"a child made under a new child",
         [&] {
             auto& holder = GameObject::Create("holder", &panel.transform());
             // The holder and its child arrive in one change, so the layout has to reach a new
             // object through a parent that is new as well.
             holder.AddComponent<RectTransform>()->SetSizeDelta({40, 40});
             Element<Image>(holder.transform(), "deep", 1, 1, 8, 8);
         }},
        {"a bare rectangle made in the tree",
         [&] { GameObject::Create("bare", &panel.transform()).AddComponent<RectTransform>(); }},
        {"a child destroyed", [&] { Object::Destroy(icon.gameObject()); }},
        {"the canvas's own setting", [&] { canvas->matchWidthOrHeight = 1.0f; }},
        {"the screen", [&] { Screen::SetResolution(700, 1300); }},
    };
    // Lays out the starting scene, so that the first change meets an existing layout and not a
    // first one.
    Draw();
    for (const Change& c : changes) {
        c.make();
        Draw();  // the frame a destruction ends
        // This result comes from the layout as the engine keeps it up to date. Refresh then has
        // both canvases laid out anew, and the second result must equal the first in each item and
        // position. Both trees are recorded because the label ends up under the other canvas.
        Seen drawn = Drawn(Draw());
        for (Canvas* each : {canvas, other}) Placed(each->transform(), drawn);
        for (Canvas* each : {canvas, other}) each->Refresh();
        Seen fresh = Drawn(Draw());
        for (Canvas* each : {canvas, other}) Placed(each->transform(), fresh);
        EXPECT_EQ(drawn, fresh) << c.what;
    }
}

// Which canvases sort and draw on their own follows every change above them.
TEST_F(UiDrawTest, ACanvasDrawsOnItsOwnOnlyWhileNoCanvasIsAboveIt) {
    auto* outer = GameObject::Create("Outer").AddComponent<Canvas>();
    Image& frame = Element<Image>(outer->transform(), "frame", 0, 0, 400, 400);
    // Created without a parent, so the inner canvas starts with no canvas over it.
    auto& holder = GameObject::Create("holder");
    holder.AddComponent<RectTransform>();
    auto* inner = GameObject::Create("Inner", &holder.transform()).AddComponent<Canvas>();
    Element<Image>(inner->transform(), "icon", 0, 0, 50, 50);
    Canvas* above = nullptr;
    struct Case {
        const char* what;
        std::function<void()> make;
        // A function and not a ready list, because above stays null until the fourth case has run
        // its make.
        std::function<std::vector<Canvas*>()> roots;
    };
    // Each case builds on the one before: the third undoes the second, and the last destroys the
    // canvas that the fourth added.
    const std::vector<Case> cases = {
        {"apart", [] {},
         [&] {
             return std::vector<Canvas*>{outer, inner};
         }},
        {"moved under the other", [&] { holder.transform().SetParent(&frame.transform(), false); },
         [&] { return std::vector<Canvas*>{outer}; }},
        {"moved out again", [&] { holder.transform().SetParent(nullptr, false); },
         [&] {
             return std::vector<Canvas*>{outer, inner};
         }},
        {"a canvas added above", [&] { above = holder.AddComponent<Canvas>(); },
         [&] {
             return std::vector<Canvas*>{outer, above};
         }},
        {"that canvas destroyed", [&] { Object::Destroy(*above); },
         [&] {
             return std::vector<Canvas*>{outer, inner};
         }},
    };
    for (const Case& c : cases) {
        c.make();
        Draw();                                  // the frame a destruction ends
        EXPECT_EQ(Draw().size(), 2u) << c.what;  // the frame and the icon, each once
        // The vectors are compared in order, so outer must also come first.
        EXPECT_EQ(CanvasRegistry::Current().RootCanvases(), c.roots()) << c.what;
    }
}

// The bar spans x 100 to 500 in canvas units, 50 to 250 on screen, and its sprite covers u 0 to
// 0.5. At amount 0.5 the right edge is 50 + 200 * 0.5 = 150 and its u is 0.5 * 0.5 = 0.25, so the
// picture is cut off and not squeezed.
TEST_F(UiDrawTest, FilledImageQuadShrinksWithTheFillAmountAndSamplesItsSpritePart) {
    auto texture = std::make_shared<Texture>(8, 8);
    auto* canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    Image& bar = Element<Image>(canvas->transform(), "health", 100, 100, 400, 100);
    bar.SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 8)));  // the left half of the texture
    bar.type = ImageType::Filled;
    bar.SetColor({0.5f, 1, 1, 1});

    struct Case {
        float amount;
        float right;  // screen x of the drawn quad's right edge
        float uvRight;
    };
    for (const Case& c : {Case{1.0f, 250, 0.5f}, Case{0.5f, 150, 0.25f}, Case{0.25f, 100, 0.125f}}) {
        bar.SetFillAmount(c.amount);
        const RenderList& list = Draw();
        ASSERT_EQ(list.size(), 1u) << c.amount;
        const RenderItem& q = list[0];
        EXPECT_EQ(q.texture, texture.get());
        EXPECT_EQ(q.vertices[0].position, Vector2(50, 50)) << c.amount;
        EXPECT_EQ(q.vertices[2].position, Vector2(c.right, 100)) << c.amount;
        EXPECT_FLOAT_EQ(q.vertices[2].uv.x, c.uvRight) << c.amount;
        EXPECT_EQ(q.vertices[0].color, Color(0.5f, 1, 1, 1));
    }
    // An empty bar gives no item at all, not a quad of zero width.
    bar.SetFillAmount(0);
    EXPECT_EQ(Draw().size(), 0u);
}

// In a world-space canvas one unit is one world unit, so the camera decides the pixel size and the
// fixture's 0.5 scale plays no part.
TEST_F(UiDrawTest, WorldSpaceCanvasIsSeenThroughTheMainCamera) {
    auto* cam = GameObject::Create("Camera").AddComponent<Camera>();
    cam->orthographicSize = 6.72f;  // 1344 pixels over 13.44 units: 100 pixels a unit
    cam->transform().SetPosition({0, 0, -10});
    auto& go = GameObject::Create("Board");
    auto* canvas = go.AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->rectTransform().SetSizeDelta({4, 2});  // 4 x 2 world units, centred on the object
    // Centred on (1, 0), the board spans x -1 to 3 and y -1 to 1, which puts the cell at (-1, -1)
    // to (0, 0).
    go.transform().SetPosition({1, 0, 0});
    Image& img = Element<Image>(canvas->transform(), "cell", 0, 0, 1, 1);  // lower-left unit

    const RenderList& list = Draw();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key.pass, RenderPass::World);
    // World (-1, -1) .. (0, 0) around a camera at the origin of a 624 x 1344 screen.
    EXPECT_NEAR(list[0].vertices[0].position.x, 312 - 100, 0.01f);
    EXPECT_NEAR(list[0].vertices[0].position.y, 672 - 100, 0.01f);
    EXPECT_NEAR(list[0].vertices[2].position.x, 312, 0.01f);
    EXPECT_NEAR(list[0].vertices[2].position.y, 672, 0.01f);
    // And pointers find it through the same camera.
    EXPECT_TRUE(img.rectTransform().ContainsScreenPoint({260, 620}));
    // The cell covers x 212 to 312 and y 572 to 672 on screen, so x = 320 is 8 pixels past its
    // right edge.
    EXPECT_FALSE(img.rectTransform().ContainsScreenPoint({320, 620}));
}

}  // namespace
