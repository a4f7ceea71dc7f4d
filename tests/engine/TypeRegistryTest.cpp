/*
 * Checks how reflected types get into a registry and what is reported when that goes wrong: a name
 * already taken, a base that was not registered, or a record read without registration. The small
 * types declared here exist for these cases, and their reflection bodies run when a test registers
 * them. Most checks look for the type's name in the error text, so that a failure can be traced to
 * its type.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/FieldCodecs.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Behaviour.h"

using namespace engine;

namespace registrytest {

// Never registered: the test shows what reading one reports.
struct Loose {
    DF_REFLECTED(Loose);
    int weight = 0;
};

struct Holder : Behaviour {
    DF_REFLECTED(Holder);
    int count = 0;
};

struct Twin : Behaviour {
    DF_REFLECTED(Twin);
};

}  // namespace registrytest

using namespace registrytest;

namespace {

// Returns the message of the logic_error that the call throws, or an empty string if it throws
// nothing. Other exceptions pass through and fail the test.
std::string ThrownBy(void (*call)(TypeRegistry&), TypeRegistry& registry) {
    try {
        call(registry);
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

namespace registrytest {

DF_REFLECT(Loose, "TypeRegistryTestLoose") { type.Field("weight", &Loose::weight); }

DF_REFLECT(Holder, "TypeRegistryTestHolder") {
    type.Base<Behaviour>();
    type.Field("count", &Holder::count);
}

// Takes the holder's name on purpose.
DF_REFLECT(Twin, "TypeRegistryTestHolder") { type.Base<Behaviour>(); }

}  // namespace registrytest

namespace {

TEST(TypeRegistry, RegistersOnceAndRefusesAnotherTypeUnderATakenName) {
    TypeRegistry registry;
    RegisterType<Holder>(registry);
    const TypeInfo* holder = registry.Find("TypeRegistryTestHolder");
    ASSERT_TRUE(holder);
    // Registering the same type again must change nothing: still one entry, at the same address,
    // with its field listed once.
    RegisterType<Holder>(registry);
    EXPECT_EQ(registry.All().size(), 1u);
    EXPECT_EQ(registry.Find("TypeRegistryTestHolder"), holder);
    ASSERT_EQ(holder->fields.size(), 1u);

    const std::string error = ThrownBy([](TypeRegistry& r) { RegisterType<Twin>(r); }, registry);
    EXPECT_NE(error.find("\"TypeRegistryTestHolder\""), std::string::npos) << error;
    EXPECT_NE(error.find("Twin"), std::string::npos) << error;
    EXPECT_NE(error.find("Holder"), std::string::npos) << error;
    EXPECT_EQ(registry.Find("TypeRegistryTestHolder"), holder);
}

TEST(TypeRegistry, AnUnregisteredBaseIsNamed) {
    TypeRegistry registry;
    // Registering a type does not demand its base yet; CheckBases does that afterwards, so types
    // can be registered in any order.
    RegisterType<Holder>(registry);
    const std::string error = ThrownBy([](TypeRegistry& r) { r.CheckBases(); }, registry);
    EXPECT_NE(error.find("TypeRegistryTestHolder's base Behaviour"), std::string::npos) << error;

    RegisterType<Behaviour>(registry);
    EXPECT_NO_THROW(registry.CheckBases());
}

TEST(TypeRegistry, ReadingAnUnregisteredRecordNamesIt) {
    // The premise of the test: if something had registered the type in the current registry, the
    // read below would not throw.
    ASSERT_FALSE(TypeRegistry::Current().Of<Loose>());
    Loose loose;
    LoadContext ctx;
    try {
        FieldCodec<Loose>::Read(Json::parse(R"({"weight": 3})"), loose, ctx);
        FAIL() << "an unregistered record was read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Loose is not registered"), std::string::npos) << e.what();
    }
    // The read must fail before it writes any field.
    EXPECT_EQ(loose.weight, 0);
}

}  // namespace
