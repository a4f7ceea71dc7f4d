/*
 * Checks the rectangle arithmetic of anchored UI elements: anchors, pivot, position and size give
 * a rectangle in canvas units, and the canvas scale turns that into screen pixels. The tests build
 * a canvas with children through the fixture, change the resolution, a parent or an offset, and
 * compare the result with numbers worked out by hand. Some read the result straight after a
 * setter, with no frame in between, so they also require rectangles to be up to date on reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The trace adds the element's name to each failure, and the tolerance absorbs float rounding in
// scaled values.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// The tests fill this by position, so the order of the members must stay as it is.
struct Layout {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// Canvas rectangles in canvas units; the canvas matches the screen's width.
struct Expected {
    float x, y, w, h;
};

class UiLayoutTest : public ::testing::Test {
protected:
    Canvas& MakeCanvas() {
        auto& go = GameObject::Create("Canvas");
        return *go.AddComponent<Canvas>();
    }
    RectTransform& Child(Transform& parent, const Layout& l) {
        auto& go = GameObject::Create(l.name, &parent);
        auto* rt = go.AddComponent<RectTransform>();
        rt->SetAnchors(l.anchorMin, l.anchorMax);
        rt->SetPivot(l.pivot);
        rt->SetAnchoredPosition(l.anchoredPosition);
        rt->SetSizeDelta(l.sizeDelta);
        return *rt;
    }
    Engine engine;
};

TEST_F(UiLayoutTest, AnchoredRectsFollowTheScreenAtTwoSizes) {
    // Where the anchors coincide, sizeDelta is the size itself; where they differ, it is added to
    // the anchored span. Right half: the span is 624 to 1248, so the width is 624 - 20 = 604 and
    // the left edge 624 + 10 = 634. Top-right corner: the pivot sits at 1248 - 10 = 1238, so a
    // width of 300 starts at 938.
    const std::vector<Layout> layouts = {
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 150}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {400, 200}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 250}},
        {"right half, pivot at left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {10, 0}, {-20, 0}},
    };
    // The reference screen, then a 1080 x 2400 phone: scale 1080 / 1248, so the canvas is
    // 1248 units wide and 2400 / (1080 / 1248) = 2773.33 units tall.
    struct Screen2 {
        int w, h;
        float canvasH;
        std::vector<Expected> rects;
    };
    // Height of the second screen in canvas units, kept as an expression so that the rectangles
    // hanging from the top can be written relative to it.
    const float H = 2400.0f * 1248.0f / 1080.0f;
    const std::vector<Screen2> screens = {
        {1248,
         2688,
         2688,
         {{50, 100, 1148, 2488},
          {20, 30, 200, 100},
          {938, 2528, 300, 150},
          {424, 1344, 400, 200},
          {0, 2438, 1248, 250},
          {634, 0, 604, 2688}}},
        {1080,
         2400,
         H,
         {{50, 100, 1148, H - 200},
          {20, 30, 200, 100},
          {938, H - 160, 300, 150},
          {424, H / 2, 400, 200},
          {0, H - 250, 1248, 250},
          {634, 0, 604, H}}},
    };

    Canvas& canvas = MakeCanvas();
    // Built once and kept for both screens, so the second pass checks that existing rectangles
    // follow a change of resolution.
    std::vector<RectTransform*> rts;
    for (const Layout& l : layouts) rts.push_back(&Child(canvas.transform(), l));

    for (const Screen2& s : screens) {
        Screen::SetResolution(s.w, s.h);
        engine.Frame(0.016f);
        const float scale = static_cast<float>(s.w) / 1248.0f;
        EXPECT_NEAR(canvas.scaleFactor(), scale, 1e-5f);
        ExpectRect(canvas.rectTransform().canvasRect(), 0, 0, 1248, s.canvasH, "canvas");
        for (size_t i = 0; i < layouts.size(); ++i) {
            // Paired with the layouts by index: a new layout needs a rectangle at the same place
            // in both screen lists.
            const Expected& e = s.rects[i];
            const std::string what = std::string(layouts[i].name) + " at " + std::to_string(s.w);
            ExpectRect(rts[i]->canvasRect(), e.x, e.y, e.w, e.h, what);
            ExpectRect(rts[i]->screenRect(), e.x * scale, e.y * scale, e.w * scale, e.h * scale,
                       what + " (screen)");
        }
    }
}

TEST_F(UiLayoutTest, ChildrenNestInTheirParentsRectAndTheTransformFollowsThePivot) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel =
        Child(canvas.transform(), {"panel", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
    // Half of the panel's 400 is 200 wide and starts at 100 + 200 on the canvas. Taking 20 off
    // around the centre leaves 180 from 310, and 280 high from 210.
    RectTransform& inner =
        Child(panel.transform(), {"inner", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    ExpectRect(inner.canvasRect(), 310, 210, 180, 280, "inner");
    // The Transform carries the pivot: the panel's lower-left corner on the canvas, and the
    // inner rectangle's centre relative to it.
    EXPECT_NEAR(panel.transform().position().x, 100.0f, 0.01f);
    // The inner centre, seen from the panel's corner, is 200 + 10 + 90 = 300 across and 10 + 140 =
    // 150 up.
    EXPECT_NEAR(panel.transform().position().y, 200.0f, 0.01f);
    EXPECT_NEAR(inner.transform().localPosition().x, 300.0f, 0.01f);
    EXPECT_NEAR(inner.transform().localPosition().y, 150.0f, 0.01f);

    // Growing the parent moves and grows the stretched child at once.
    panel.SetSizeDelta({600, 300});
    // Half of 600 less 20 is 280 wide, from 100 + 300 + 10 = 410. No frame has run since the size
    // changed.
    ExpectRect(inner.canvasRect(), 410, 210, 280, 280, "inner after the panel grew");

    // A scale on the Transform (a tween's pop) scales about the pivot.
    inner.transform().SetLocalScale({0.5f, 0.5f, 1});
    // The centre stays at (550, 350) and the 280 square shrinks to 140, so its corner is at 550 -
    // 70 = 480 and 350 - 70 = 280.
    ExpectRect(inner.canvasRect(), 480, 280, 140, 140, "inner scaled");
}

TEST_F(UiLayoutTest, SettingOneOffsetKeepsTheOppositeCorner) {
    Canvas& canvas = MakeCanvas();
    // The pivot is off centre on both axes, so a setter that resized the bar without correcting
    // its position for the pivot would show up.
    RectTransform& rt = Child(canvas.transform(), {"bar", {0, 0}, {1, 1}, {0.3f, 0.7f}, {0, 0}, {0, 0}});
    // Edges measured inwards from the parent's: left 40, bottom 60, right 80, top 100.
    rt.SetOffsetMin({40, rt.offsetMin().y});
    // Each call changes one edge and passes the other coordinate back as read. If a setter
    // disturbed the opposite corner, the final rectangle would be wrong.
    rt.SetOffsetMax({-80, rt.offsetMax().y});
    rt.SetOffsetMax({rt.offsetMax().x, -100});
    rt.SetOffsetMin({rt.offsetMin().x, 60});
    ExpectRect(rt.canvasRect(), 40, 60, 1248 - 120, 2688 - 160, "inset");
    EXPECT_EQ(rt.offsetMin(), Vector2(40, 60));
    // Measured from the parent's top right corner, so an inset there is negative.
    EXPECT_EQ(rt.offsetMax(), Vector2(-80, -100));
}

TEST_F(UiLayoutTest, ScaleFactorMatchesWidthHeightOrABlend) {
    // 0 matches the width and 1 the height. For 624 x 2688 the ratios to the reference are 0.5 and
    // 1, and an even blend gives the square root of 0.5 * 1, about 0.7071, where a plain average
    // would give 0.75.
    struct Case {
        int w, h;
        float match, expected;
    };
    const std::vector<Case> cases = {
        {624, 2688, 0, 0.5f},  {624, 2688, 1, 1.0f},  {624, 2688, 0.5f, 0.70711f},
        {2496, 1344, 0, 2.0f}, {2496, 1344, 1, 0.5f}, {1248, 2688, 0.3f, 1.0f},
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        // Recomputes the scale directly, so no frame is needed between cases.
        canvas.Refresh();
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

}  // namespace
