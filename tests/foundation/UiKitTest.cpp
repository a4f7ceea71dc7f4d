/*
 * Builds small canvases in a fresh engine and checks the UI helpers on them: the edge setters
 * through the resulting offsets, and child creation and fading through the rect size and the
 * colours after some frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/QsSceneObjectExtensions.h"
#include "foundation/QsUiRectExtensions.h"

using namespace engine;

TEST(UiKit, EdgesMoveOneOffsetCoordinateEach) {
    Engine engine;
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    auto* rect = QsSceneObjectExtensions::AddUiRectChild<RectTransform>(canvas, "Panel", 0, 0);
    ASSERT_TRUE(rect);
    auto* r = rect->GetComponent<RectTransform>();
    // With the anchors on the parent's corners, the offsets are distances from its edges. Left and
    // bottom go into offsetMin as they are, while right and top go into offsetMax negated, so 20
    // and 30 become (-20, -30).
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    QsUiRectExtensions::SetLeft(*r, 10);
    QsUiRectExtensions::SetRight(*r, 20);
    QsUiRectExtensions::SetTop(*r, 30);
    QsUiRectExtensions::SetBottom(*r, 40);
    EXPECT_EQ(r->offsetMin(), Vector2(10, 40));
    EXPECT_EQ(r->offsetMax(), Vector2(-20, -30));
}

TEST(UiKit, AddUiRectChildSizesTheRectAndFadeAllTweensEveryGraphic) {
    Engine engine;
    auto& root = GameObject::Create("Root");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    auto* image = QsSceneObjectExtensions::AddUiRectChild<Image>(root, "Image", 120, 60);
    EXPECT_EQ(image->GetComponent<RectTransform>()->rect().width, 120);
    EXPECT_EQ(image->GetComponent<RectTransform>()->rect().height, 60);
    auto* text = QsSceneObjectExtensions::AddUiRectChild<Text>(image->gameObject(), "Label", 100, 40);
    QsSceneObjectExtensions::FadeAll(root, 0.0f, 0.5f);
    // 40 frames of 1/60 s are about 0.67 s, past the 0.5 s fade. The text is a grandchild of root,
    // so the fade has to reach below the direct children.
    engine.Frames(40, 1.0f / 60);
    EXPECT_NEAR(image->GetColor().a, 0.0f, 1e-4f);
    EXPECT_NEAR(text->GetColor().a, 0.0f, 1e-4f);
}
