/*
 * Checks how a curve is evaluated from its keys, how it is edited, and how it is read from JSON
 * and written back. The first tests use the curve class alone and the codec test converts JSON
 * directly, while the last goes the whole way of a loaded component, from the registered type
 * through ReadRecord into a reflected field. For that path the type must be registered before it
 * is looked up by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Grower : Behaviour {
    DF_REFLECTED(Grower);
    AnimationCurve size;
};

}  // namespace

// The quoted names, not the C++ ones, are what the registry lookup and the JSON use; the field
// name also starts each error message the last test expects.
DF_REFLECT(Grower, "CurveTestGrower") {
    type.Base<Behaviour>();
    type.Field("size", &Grower::size);
}

namespace {

void RegisterTestTypes() { RegisterType<Grower>(TypeRegistry::Current()); }

}  // namespace

TEST(Curve, EvaluatesAtKeysBetweenThemAndHoldsOutside) {
    // A key is time, value, arriving slope, leaving slope. With both slopes 0 the value between
    // the first two keys follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0.5f, 0, 0}});
    // At 0.5 the leaving slope of 2 adds 2 * 0.125 = 0.25 to the 0.5 of a flat curve, hence the
    // expected 0.75.
    const AnimationCurve sloped({{0, 0, 0, 2}, {1, 1, 0, 0}});
    const AnimationCurve line = AnimationCurve::Linear(0, 1, 4, 3);
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    const Case cases[] = {
        {&flat, 0, 0},
        {&flat, 1, 1},
        {&flat, 2, 0.5f},
        {&flat, 0.5f, 0.5f},
        {&flat, 0.25f, 0.15625f},  // flat tangents: an S between keys
        {&flat, 1.5f, 0.75f},
        {&flat, -3, 0},
        {&flat, 9, 0.5f},
        {&sloped, 0.5f, 0.75f},  // the leaving slope of 2 lifts the first half
        {&line, 1, 1.5f},
        {&line, 3, 2.5f},
        {&line, 5, 3},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
}

TEST(Curve, EdgeShapes) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.5f, 7, 3, 3}}).Evaluate(0.0f), 7.0f);
    EXPECT_EQ(AnimationCurve({{0.5f, 7, 3, 3}}).Evaluate(2.0f), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite slope holds the left key's value right up to the time of the next key, with no
    // interpolation.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    // Keys given out of order are sorted; AddKey keeps the order and replaces equal times.
    AnimationCurve c({{1, 10}, {0, 0}});
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-6f);
    EXPECT_EQ(c.AddKey({0.5f, 2}), 1);
    EXPECT_EQ(c.AddKey({0.5f, 3}), 1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.Evaluate(0.5f), 3.0f);
}

TEST(Curve, ReadsBothFileFormsAndWritesOneThatReadsBack) {
    Engine engine;
    LoadContext ctx;
    AnimationCurve a, b, back;
    FieldCodec<AnimationCurve>::Read(Json::parse(R"({"keys": [[0, 0.5, 0, 1], [1, 1.5, 1, 0]]})"), a, ctx);
    FieldCodec<AnimationCurve>::Read(Json::parse(R"([[0, 0.5], [1, 1.5, 2, 2]])"), b, ctx);
    EXPECT_EQ(a.keys()[0], (Keyframe{0, 0.5f, 0, 1}));
    // Two numbers in the file mean both slopes are 0.
    EXPECT_EQ(b.keys()[0], (Keyframe{0, 0.5f, 0, 0}));
    EXPECT_EQ(b.keys()[1], (Keyframe{1, 1.5f, 2, 2}));
    FieldCodec<AnimationCurve>::Read(FieldCodec<AnimationCurve>::Write(a), back, ctx);
    EXPECT_EQ(back, a);
}

TEST(Curve, BadCurvesAreLoadErrorsNamingTheField) {
    RegisterTestTypes();
    Engine engine;
    const TypeInfo* type = TypeRegistry::Current().Find("CurveTestGrower");
    ASSERT_TRUE(type);
    auto& go = GameObject::Create("grower");
    // The registry hands back a component of a general type, so the cast both reaches `size` and
    // proves the right class was made.
    auto* grower = dynamic_cast<Grower*>(type->addComponent(go));
    ASSERT_TRUE(grower);
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"size": []})", "size: a curve needs at least one key"},
        {R"({"size": {"keys": []}})", "size: a curve needs at least one key"},
        {R"({"size": [[0, 1], [0.5, 2], [0.25, 3]]})",
         "size: curve keys must be in increasing time order: key 2 (time 0.25) does not come after key 1 "
         "(time 0.5)"},
        {R"({"size": [[0, 1], [0, 2]]})", "size: curve keys must be in increasing time order: key 1"},
        {R"({"size": [[0, 1, 2]]})",
         "size: curve key 0: expected [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"size": [[0, "big"]]})", "size: curve key 0: expected [time, value]"},
        {R"({"size": {"kees": [[0, 1]]}})", "size: unknown member \"kees\" of a curve"},
        {R"({"size": 3})", "size: expected a curve"},
    };
    for (const Case& c : cases) {
        LoadContext ctx;
        try {
            ReadRecord(*type, type->cast(grower), Json::parse(c.json), ctx);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const FieldError& e) {
            // Searching backwards from position 0 can match only at the start, so a case may give
            // just the beginning of the message.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    LoadContext ctx;
    ReadRecord(*type, type->cast(grower), Json::parse(R"({"size": [[0, 0.5], [1, 1]]})"), ctx);
    EXPECT_NEAR(grower->size.Evaluate(0.5f), 0.75f, 1e-6f);
}
