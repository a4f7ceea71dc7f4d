/*
 * Checks that UI components can be built from JSON alone. The first test finds each type in the
 * registry by name, adds it to an object and reads inline fields into it, then checks the values
 * through the component's own interface. The second loads a whole menu prefab from the fixtures,
 * so that links between components and sprites are covered too, and taps the result to see that it
 * works.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Adds the named component from the registry and reads `fields` into it, as a template would.
Component* FromTemplate(GameObject& go, const char* typeName, const char* fields) {
    // Null when the name is not registered or the type cannot be added to an object. The caller
    // asserts on it.
    const TypeInfo* t = TypeRegistry::Current().Find(typeName);
    if (!t || !t->addComponent) return nullptr;
    Component* c = t->addComponent(go);
    LoadContext ctx;
    const Json j = Json::parse(fields);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The field may be declared by a type other than the one looked up. The component is cast
        // to that owner before the read, because a base can sit at a different address inside the
        // object.
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = t->FindField(it.key(), &owner);
        if (!f) {
            // Marks the test as failed but goes on, so one run reports every unknown key.
            ADD_FAILURE() << typeName << " has no field " << it.key();
            continue;
        }
        f->read(owner->cast(c), it.value(), ctx);
    }
    return c;
}

TEST(UiReflection, EveryWidgetLoadsItsFieldsByTemplateName) {
    Engine engine;
    // A check receives the base class and casts to a reference, so a component of the wrong type
    // throws instead of giving null.
    struct Case {
        const char* type;
        const char* fields;
        std::function<void(Component&)> check;
    };
    const std::vector<Case> cases = {
        {"Canvas", R"({"renderMode": "WorldSpace", "sortingOrder": 3, "matchWidthOrHeight": 1})",
         [](Component& c) {
             // Enum fields are written by name in the JSON and must arrive as the matching
             // enumerator.
             auto& v = dynamic_cast<Canvas&>(c);
             EXPECT_EQ(v.renderMode, RenderMode::WorldSpace);
             EXPECT_EQ(v.sortingOrder, 3);
             EXPECT_EQ(v.matchWidthOrHeight, 1.0f);
         }},
        {"RectTransform",
         R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -20],
             "sizeDelta": [-40, 200]})",
         [](Component& c) {
             auto& v = dynamic_cast<RectTransform&>(c);
             EXPECT_EQ(v.anchorMin(), Vector2(0, 1));
             EXPECT_EQ(v.anchorMax(), Vector2(1, 1));
             // Depends on pivot, position and size together: across, 0 - 40 * 0.5 = -20; up, the
             // pivot is at the top edge, so the 200 of height adds nothing to -20.
             EXPECT_EQ(v.offsetMax(), Vector2(-20, -20));
         }},
        {"Image",
         R"({"color": "#FF000080", "raycastTarget": false, "type": "Filled", "fillMethod": "Radial360",
             "fillOrigin": 2, "fillClockwise": false, "fillAmount": 3})",
         [](Component& c) {
             auto& v = dynamic_cast<Image&>(c);
             // The last two hex digits are alpha: 80 is 128 of 255.
             EXPECT_NEAR(v.color().a, 128 / 255.0f, 1e-6);
             EXPECT_FALSE(v.raycastTarget);
             EXPECT_EQ(v.type, ImageType::Filled);
             EXPECT_EQ(v.fillMethod, FillMethod::Radial360);
             EXPECT_EQ(v.fillOrigin, 2);
             EXPECT_FALSE(v.fillClockwise);
             EXPECT_EQ(v.fillAmount(), 1.0f) << "clamped like the setter";
         }},
        {"Text", R"({"text": "v1.2", "fontSize": 32, "alignment": "LowerRight", "wrap": false})",
         [](Component& c) {
             auto& v = dynamic_cast<Text&>(c);
             EXPECT_EQ(v.text, "v1.2");
             EXPECT_EQ(v.fontSize, 32);
             EXPECT_EQ(v.alignment, TextAnchor::LowerRight);
             EXPECT_FALSE(v.wrap);
         }},
        {"RawImage", R"({"uvRect": [0, 0.5, 1, 0.5]})",
         [](Component& c) { EXPECT_EQ(dynamic_cast<RawImage&>(c).uvRect, Rect(0, 0.5f, 1, 0.5f)); }},
        {"Button",
         R"({"interactable": false, "transition": "None", "colors": {"pressedColor": [1, 0, 0, 1]}})",
         [](Component& c) {
             auto& v = dynamic_cast<Button&>(c);
             EXPECT_FALSE(v.interactable());
             EXPECT_EQ(v.transition, Transition::None);
             EXPECT_EQ(v.colors().pressedColor, Color::red());
             EXPECT_EQ(v.colors().normalColor, Color::white()) << "fields not given keep their defaults";
         }},
        {"Toggle", R"({"isOn": false})", [](Component& c) { EXPECT_FALSE(dynamic_cast<Toggle&>(c).isOn()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // A new object for each case, so no component finds one left by an earlier case.
        auto& go = GameObject::Create(k.type);
        Component* c = FromTemplate(go, k.type, k.fields);
        ASSERT_TRUE(c);
        k.check(*c);
    }
    // An enum name that Image does not know must throw and not leave the default in place.
    EXPECT_THROW(FromTemplate(GameObject::Create("bad"), "Image", R"({"type": "Tiled"})"), FieldError);
}

}  // namespace

namespace {

TEST(UiReflection, MenuTemplateBuildsWorkingWidgets) {
    Engine engine;
    // The macro has to be a string literal, since it is joined to "/ui" at compile time. The root
    // is set before the first Load, which names the prefab without a directory.
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/ui");
    GameObject* menu = Instantiate(Resources::Load<Prefab>("Menu"));
    ASSERT_TRUE(menu);
    auto* play = menu->transform().Find("Play")->gameObject().GetComponent<Button>();
    auto* sound = menu->transform().Find("Sound")->gameObject().GetComponent<Toggle>();
    // A path with a slash goes down one level per part, here to a child of the toggle.
    auto* check = menu->transform().Find("Sound/Check")->gameObject().GetComponent<Image>();
    ASSERT_TRUE(play && sound && check);
    // Loading the sprite by its path must give the same one that the template put on the button's
    // image.
    EXPECT_EQ(play->GetComponent<Image>()->sprite(), Resources::Load<Sprite>("Icons/Dot"));
    // Links written in the template have to point at components of this instance, both within one
    // object and from the toggle to its child.
    EXPECT_TRUE(play->targetGraphic == play->GetComponent<Image>());
    EXPECT_TRUE(sound->graphic == check);
    int clicks = 0;
    play->onClick.Add([&] { ++clicks; });
    engine.Frame(0.016f);

    // Bottom centre of the reference screen, 200 up; the toggle in the top-right corner.
    EXPECT_EQ(play->GetComponent<RectTransform>()->screenRect(), Rect(324, 200, 600, 200));
    // Press and release go in together and a single frame handles both.
    auto tap = [&](Vector2 at) {
        Input::InjectPointer(PointerEvent::Down, 0, at);
        Input::InjectPointer(PointerEvent::Up, 0, at);
        engine.Frame(0.016f);
    };
    tap({624, 300});  // on the label, which lets the tap through to the button
    EXPECT_EQ(clicks, 1);
    // 120 pixels in from the top and right edges, inside the toggle.
    tap({1248 - 120, 2688 - 120});
    EXPECT_FALSE(sound->isOn());
    // The toggle hides its check mark by disabling the image.
    EXPECT_FALSE(check->enabled());
}

}  // namespace
