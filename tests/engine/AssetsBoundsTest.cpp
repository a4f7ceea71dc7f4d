// Hostile resource files: nesting that would overflow the stack, physics values Box2D cannot
// take, images that declare a huge size. Each is one error naming the file, never a crash.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AssetsTestTypes.h"
#include "PhysicsScene.h"
#include "engine/assets/BoundedJson.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Builds JSON text of `depth` arrays around `inner`: Nested(2) is "[[1]]". An empty `inner` leaves
// the innermost array empty, which is still valid JSON.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(BoundedJson, ReadsUpToTheDepthAndRefusesDeeperTextOfEitherKind) {
    // The limit is inclusive: text exactly MAX_JSON_DEPTH deep is read, one level more throws.
    // Comparing with dump() works because the library's default dump writes no spaces, just as
    // Nested does not, so equal strings mean no level was lost.
    EXPECT_EQ(ReadJson(Nested(MAX_JSON_DEPTH)).dump(), Nested(MAX_JSON_DEPTH));
    EXPECT_THROW(ReadJson(Nested(MAX_JSON_DEPTH + 1)), JsonTooDeep);
    // Objects count as arrays do; the ordered kind is bounded the same.
    std::string objects = "1";
    // The `<=` matters: it wraps MAX_JSON_DEPTH + 1 times, giving the first depth that must be
    // refused. With `<` the text would sit on the limit and be read.
    for (int i = 0; i <= MAX_JSON_DEPTH; ++i) objects = "{\"a\":" + objects + "}";
    EXPECT_THROW(ReadJson<nlohmann::ordered_json>(objects), JsonTooDeep);
    // A JSON library error, so that callers catching those catch it too.
    EXPECT_THROW(ReadJson(Nested(100000)), nlohmann::json::exception);
    // This variant reports failure in its result instead of throwing, and does so alike for text
    // that is too deep and for text that is cut off. Callers must ask is_discarded() before using
    // the value.
    EXPECT_TRUE(ReadJsonOrDiscarded(Nested(100000)).is_discarded());
    EXPECT_TRUE(ReadJsonOrDiscarded("[1,").is_discarded());
    EXPECT_EQ(ReadJsonOrDiscarded("{\"k\": [1, 2]}")["k"][1], 2);
}

// A chain of `depth` children, each inside the one before.
std::string ChildChain(int depth) {
    // The leaf is one object more, so the result has depth + 1 objects from root to leaf. Each
    // wrapping adds two JSON levels, an object and its `children` array.
    std::string node = "{\"name\": \"Leaf\"}";
    for (int i = 0; i < depth; ++i) node = "{\"name\": \"N\", \"children\": [" + node + "]}";
    return node;
}

// One resource tree with the failure it must give. The order of `files` matters, since the test
// asks for the first and the others are only reached through it.
struct DeepFile {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // the first is loaded
    std::string error;                                       // the start of the one error
};

// Three limits are told apart here. ChildChain(100) is 201 JSON levels, under the 256 the reader
// allows, so it is refused for its depth of objects. The template chain is shallow in each file
// and is refused for the depth of templates across files.
TEST(AssetsBounds, NestingBeyondTheLimitsIsOneErrorNamingTheFileAndTheDepth) {
    std::vector<std::pair<std::string, std::string>> chain;
    for (int i = 0; i < 40; ++i)
        chain.emplace_back("Chain/T" + std::to_string(i) + ".prefab.json",
                           "{\"children\": [{\"template\": \"@Chain/T" + std::to_string(i + 1) + "\"}]}");
    // The last template is empty and names no other, so the chain has neither a missing file nor a
    // cycle. Its length is then the one reason left for the load to fail.
    chain.emplace_back("Chain/T40.prefab.json", "{}");
    // The outer object counts as a level, so the first text is really 100,001 deep. The expected
    // message says 257 because reading stops at the first level past the limit and never measures
    // the rest.
    const DeepFile cases[] = {
        {"JSON nested 100,000 deep",
         {{"Deep.prefab.json", "{\"children\": " + Nested(100000, "") + "}"}},
         "Deep.prefab.json: JSON nested 257 levels deep (at most 256)"},
        {"a data asset nested 100,000 deep",
         {{"Tables/Deep.asset.json", "{\"type\": \"ProbeTable\", \"rows\": " + Nested(100000, "") + "}"}},
         "Tables/Deep.asset.json: JSON nested 257 levels deep"},
        {"a child chain 100 deep", {{"Chain.prefab.json", ChildChain(100)}}, "Chain.prefab.json: "},
        {"templates each nesting the next, 40 deep", chain, "Chain/T"},
    };
    for (const DeepFile& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        probe::TempResources dir;
        for (const auto& [file, text] : c.files) dir.Write(file, text);
        Resources::SetRoot(dir.str());
        const std::string& first = c.files.front().first;
        LogCapture log;
        // The resource path is the file name up to its first dot: "Chain/T0.prefab.json" is loaded
        // as "Chain/T0".
        EXPECT_FALSE(Resources::Load<Asset>(first.substr(0, first.find('.'))));
        // Only a lower bound is set on the number of errors, and the checks below look at the
        // first. It must be an ASSERT, as entries()[0] needs an entry.
        ASSERT_GE(log.Count(LogLevel::Error), 1u);
        const std::string& message = log.entries()[0].message;
        EXPECT_EQ(message.substr(0, c.error.size()), c.error) << message;
        // Some cases expect little more than a file name as prefix, so the words "nested" and
        // "deep" are looked for separately. Without this a child chain refused for any other
        // reason would pass too.
        EXPECT_TRUE(message.find("nested") != std::string::npos && message.find("deep") != std::string::npos)
            << message;
    }
}

TEST(AssetsBounds, TreesWithinTheLimitsStillLoad) {
    Engine engine;
    probe::TempResources dir;
    // MAX_OBJECT_DEPTH - 1 wrappers plus the leaf make exactly MAX_OBJECT_DEPTH objects, the
    // deepest tree that must load. An off-by-one in the limit shows here.
    dir.Write("Chain.prefab.json", ChildChain(TemplateBuilder::MAX_OBJECT_DEPTH - 1));
    dir.Write("Outer.prefab.json", R"({"children": [{"template": "@Inner"}]})");
    dir.Write("Inner.prefab.json", R"({"children": [{"name": "Leaf"}]})");
    Resources::SetRoot(dir.str());
    EXPECT_TRUE(Resources::Load<Prefab>("Chain"));
    EXPECT_TRUE(Resources::Load<Prefab>("Outer"));
}

struct RangeCase {
    const char* what;
    std::string object;  // the template's root members
    std::string error;   // a part of the one error
};

// The values are huge but finite; even the mass of 1e38 fits a float. A check for infinity or NaN
// alone would let them through, so each field needs its own range, and the error states that
// range.
TEST(AssetsBounds, PhysicsValuesBox2DCannotTakeAreErrorsOfTheTemplate) {
    const RangeCase cases[] = {
        {"radius 1e20", R"("components": [{"type": "CircleCollider2D", "radius": 1e20}])",
         "Ball.prefab.json: CircleCollider2D.radius: must be from -10000 to 10000 (got 1e+20)"},
        {"box size 1e20", R"("components": [{"type": "BoxCollider2D", "size": [1e20, 1e20]}])",
         "Ball.prefab.json: BoxCollider2D.size: must be from"},
        {"polygon point 1e20",
         R"("components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1e20, 0], [0, 1]]}])",
         "PolygonCollider2D.points: must be from"},
        {"collider offset 1e30", R"("components": [{"type": "CircleCollider2D", "offset": [1e30, 0]}])",
         "CircleCollider2D.offset: must be from"},
        {"friction 1e30", R"("components": [{"type": "BoxCollider2D", "friction": 1e30}])",
         "BoxCollider2D.friction: must be from -1000 to 1000"},
        {"mass 1e38", R"("components": [{"type": "Rigidbody2D", "mass": 1e38}])",
         "Rigidbody2D.mass: must be from -1e+06 to 1e+06"},
        {"drag 1e30", R"("components": [{"type": "Rigidbody2D", "drag": 1e30}])",
         "Rigidbody2D.drag: must be"},
        {"scale 1e20", R"("scale": [1e20, 1e20], "components": [{"type": "CircleCollider2D"}])",
         "Ball.prefab.json: scale: must be from -10000 to 10000"},
        {"position 1e30", R"("position": [1e30, 0, 0], "components": [{"type": "Rigidbody2D"}])",
         "Ball.prefab.json: position: must be from -1e+06 to 1e+06"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        probe::TempResources dir;
        // `object` holds bare members, so the braces are added here. Each case is then the root
        // object of its own template.
        dir.Write("Ball.prefab.json", "{" + c.object + "}");
        Resources::SetRoot(dir.str());
        LogCapture log;
        EXPECT_FALSE(Resources::Load<Prefab>("Ball"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.entries()[0].message.find(c.error), std::string::npos) << log.entries()[0].message;
    }
}

// A change made to a live ball, with a test that the change did not take. The lambdas capture
// nothing, which lets them be stored as plain function pointers.
struct SetCase {
    const char* what;
    void (*set)(GameObject& ball);
    bool (*kept)(GameObject& ball);  // the old value is still there
    const char* logged;  // nullptr: no line (a shape scaled out of range is dropped silently, as one
                         // scaled to nothing is)
};

TEST(AssetsBounds, PhysicsValuesOutOfRangeSetAtRunTimeAreRefusedWithOneLine) {
    using physics_test::Ball;
    // `kept` compares exactly only where the old value is known, as with the radius of 0.5. For
    // position it looks at x alone, since the ball may fall while the scene runs and y changes for
    // good reasons.
    const SetCase cases[] = {
        {"radius", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->SetRadius(1e20f); },
         [](GameObject& b) { return b.GetComponent<CircleCollider2D>()->radius() == 0.5f; },
         "Ball: CircleCollider2D.radius must be from"},
        {"friction", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->SetFriction(1e30f); },
         [](GameObject& b) { return b.GetComponent<CircleCollider2D>()->friction() < 1; },
         "Ball: CircleCollider2D.friction must be from"},
        {"mass", [](GameObject& b) { b.GetComponent<Rigidbody2D>()->SetMass(1e38f); },
         [](GameObject& b) { return b.GetComponent<Rigidbody2D>()->mass() < 10; },
         "Ball: Rigidbody2D.mass must be"},
        {"position",
         [](GameObject& b) {
             b.GetComponent<Rigidbody2D>()->SetPosition({1e30f, 0});
         },
         [](GameObject& b) { return std::abs(b.GetComponent<Rigidbody2D>()->position().x) < 1; },
         "Ball: Rigidbody2D.position must be"},
        {"scale",
         [](GameObject& b) {
             // Scale belongs to the transform, not to the collider, so what must survive is the
             // collider's own unscaled radius.
             b.transform().SetLocalScale({1e20f, 1e20f, 1});
         },
         [](GameObject& b) { return b.GetComponent<CircleCollider2D>()->radius() == 0.5f; }, nullptr},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        physics_test::Floor();
        GameObject& ball = Ball("Ball", {0, 3});
        // One frame runs first, so the value is set on a ball already in the running scene. The
        // log is captured only afterwards, leaving setup out of the count.
        engine.Frame(physics_test::STEP);
        LogCapture log;
        c.set(ball);
        // Half a second of steps follows the refused value. An error repeated on every step would
        // break the count of one, and a bad value that reached the simulation would have time to
        // spread to the position.
        engine.RunFor(0.5f, physics_test::STEP);
        EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1u : 0u);
        if (c.logged && !log.entries().empty()) {
            EXPECT_NE(log.entries()[0].message.find(c.logged), std::string::npos) << log.entries()[0].message;
        }
        EXPECT_TRUE(c.kept(ball));
        const Vector3 p = ball.transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "the world goes on with numbers";
    }
}

// A PNG of `width` x `height` whose only pixel data is an empty IDAT: a header bomb.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG numbers are big-endian, so the highest byte goes first: 60000 is written as 00 00 EA 60.
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    // Writes a chunk as length, type, data and checksum. The length counts the data alone, while
    // the checksum covers type and data; `start` is therefore taken after the length is written. A
    // wrong checksum could get the image refused for a reason other than its size.
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        be32(static_cast<uint32_t>(data.size()));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        be32(static_cast<uint32_t>(crc32_z(0, out.data() + start, out.size() - start)));
    };
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return out;
}

// Bomb declares 3.6 billion pixels, but Wide has only 8193 and is one over the limit on a single
// side. A limit on the pixel count would miss it, so width and height must each be checked.
TEST(AssetsBounds, ImagesDeclaringMoreThanTheSideLimitAreRefusedBeforeDecoding) {
    Engine engine;
    probe::TempResources dir;
    struct Case {
        const char* file;
        uint32_t width, height;
        bool loads;
    };
    const Case cases[] = {
        {"Sprites/Bomb.png", 60000, 60000, false},
        {"Sprites/Wide.png", 8193, 1, false},
        {"Sprites/Tall.png", 1, 70000, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> png = PngDeclaring(c.width, c.height);
        // Building the string from a pair of iterators keeps the zero bytes that a PNG is full of;
        // a C string would end at the first one.
        dir.Write(c.file, std::string(png.begin(), png.end()));
    }
    Resources::SetRoot(dir.str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        const std::string path = std::string(c.file).substr(0, std::string(c.file).find('.'));
        EXPECT_FALSE(Resources::Load<Asset>(path));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& message = log.entries()[0].message;
        // rfind with position 0 can match only at the start, so the message must begin with the
        // file's name.
        EXPECT_EQ(message.rfind(c.file, 0), 0u) << message;
        EXPECT_NE(message.find("over 8192 a side"), std::string::npos) << message;
    }
    // The same bytes from memory; an image at the limit still loads.
    const std::vector<uint8_t> bomb = PngDeclaring(60000, 60000), large = PngDeclaring(8192, 16);
    LogCapture log;
    EXPECT_FALSE(Texture::LoadFromMemory(bomb.data(), bomb.size()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The limit is inclusive, as "over 8192" says: a width of 8192 passes where 8193 was refused
    // above.
    const auto texture = Texture::LoadFromMemory(large.data(), large.size());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 8192);
}

}  // namespace
