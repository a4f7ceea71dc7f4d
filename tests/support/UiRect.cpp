/*
 * Lays out a UI object by corner and size, and reads back its place on screen, both through its
 * RectTransform.
 */
#include "tests/support/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dropfort::test {

engine::RectTransform& PlacedRect(engine::Transform& parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size) {
    auto& go = engine::GameObject::Create(name, &parent);
    auto* rt = go.AddComponent<engine::RectTransform>();
    // With both anchors at one point the size delta is the full size, and with the pivot at (0, 0)
    // the anchored position is the lower-left corner.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return *rt;
}

engine::Rect ScreenRectOf(const engine::Component& c) {
    return c.gameObject().GetComponent<engine::RectTransform>()->screenRect();
}

}  // namespace dropfort::test
