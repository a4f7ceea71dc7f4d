/*
 * Describes a struct, an enum and a behaviour to the reflection system, then fills a component
 * from JSON through the registered fields alone. Types are registered first, looked up by their
 * registered name, and used to add the component to an object. Each JSON key selects a field
 * reader that writes into the component through an untyped pointer. Bad input must raise an error
 * that tells where in the value it lies.
 */
#include <gtest/gtest.h>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

enum class Side { Left, Right };

struct Row {
    DF_REFLECTED(Row);
    int weight = 0;
    std::string kind;
};

struct Sample : Behaviour {
    DF_REFLECTED(Sample);
    float speed = 1;
    Side side = Side::Left;
    std::vector<Row> rows;
    Color tint;

private:
    // Private on purpose: the reflection block below takes its address all the same, and hidden()
    // lets the test read the result.
    int _hidden = 0;

public:
    int hidden() const { return _hidden; }
};

}  // namespace

DF_ENUM_NAMES(Side, {Side::Left, "Left"}, {Side::Right, "Right"});

// The registered name is separate from the C++ name, which is as short as Row and could easily
// clash in a registry shared by the test program.
DF_REFLECT(Row, "ReflectionTestRow") {
    type.Field("weight", &Row::weight);
    type.Field("kind", &Row::kind);
}

DF_REFLECT(Sample, "ReflectionTestSample") {
    type.Base<Behaviour>();
    type.Field("speed", &Sample::speed);
    type.Field("side", &Sample::side);
    type.Field("rows", &Sample::rows);
    type.Field("tint", &Sample::tint);
    type.Field("_hidden", &Sample::_hidden);
}

namespace {

void RegisterTestTypes() {
    RegisterType<Row>(TypeRegistry::Current());
    RegisterType<Sample>(TypeRegistry::Current());
}

}  // namespace

TEST(Reflection, ReadsEveryKindOfFieldAndNamesTheBadOne) {
    RegisterTestTypes();
    Engine engine;
    const TypeInfo* t = TypeRegistry::Current().Find("ReflectionTestSample");
    ASSERT_TRUE(t);
    auto& go = GameObject::Create("x");
    auto* c = dynamic_cast<Sample*>(t->addComponent(go));
    ASSERT_TRUE(c);
    // Field readers take a void pointer, so it comes from the type's own cast and not from a plain
    // conversion of c.
    void* self = t->cast(c);
    LoadContext ctx;
    Json j = Json::parse(R"({"speed": 2.5, "side": "Right", "rows": [{"weight": 3, "kind": "a"}],
                             "tint": "#FF000080", "_hidden": 7})");
    // The result of FindField is used unchecked, so each key in the JSON must be a registered
    // field.
    for (auto it = j.begin(); it != j.end(); ++it) t->FindField(it.key())->read(self, it.value(), ctx);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->side, Side::Right);
    ASSERT_EQ(c->rows.size(), 1u);
    EXPECT_EQ(c->rows[0].weight, 3);
    // The alpha byte 80 is hexadecimal for 128, and channels are scaled from 0..255 to 0..1.
    EXPECT_NEAR(c->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(c->hidden(), 7);

    try {
        t->FindField("rows")->read(self, Json::parse(R"([{"weight": "x"}])"), ctx);
        FAIL();
    } catch (const FieldError& e) {
        // The path runs from the outside in: element 0 of the list, then its field, then the
        // reason.
        EXPECT_STREQ(e.what(), "[0]: weight: expected a number");
    }
    EXPECT_THROW(t->FindField("side")->read(self, "Up", ctx), FieldError);
}
