/*
 * Checks how assets are found, cached, released and reported, using a fixture folder, a temporary
 * folder and the shipped resources. Loads hand out shared pointers, so the tests compare pointers
 * to show that one path gives one object, and hold weak pointers to see when the cache lets go.
 * Releasing takes two steps: UnloadUnusedAssets makes the request and the next engine frame
 * carries it out. Missing assets give null quietly, while broken ones are logged or listed by
 * CheckResources.
 */
#include <gtest/gtest.h>

#include "AssetsTestTypes.h"
#include "engine/assets/CheckResources.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // The fixture's members exist before SetUp runs, so types and root are set while an engine is
    // alive. The types come first because the asset files refer to them by name.
    void SetUp() override {
        probe::RegisterTypes();
        Resources::SetRoot(DROPFORT_FIXTURES_DIR "/assets");
    }
    Engine engine;
};

template <class T>
std::vector<std::string> Names(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<std::string> out;
    for (const auto& x : list) {
        // Assets have a `name` field, objects and components a name() function. The branch must be
        // `if constexpr`, since the other one would not compile for the given T.
        if constexpr (std::is_base_of_v<Asset, T>)
            out.push_back(x->name);
        else
            out.push_back(x->name());
    }
    return out;
}

TEST_F(ResourcesTest, SamePathGivesTheSameObjectAndLoadAllSortsByName) {
    auto prefab = Resources::Load<Prefab>("Towers/Tower");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name, "Tower");
    EXPECT_EQ(prefab->path, "Towers/Tower");
    EXPECT_EQ(Resources::Load<Prefab>("Towers/Tower"), prefab);
    EXPECT_EQ(Resources::Load<Asset>("Towers/Tower"), prefab);
    // The object and the component belong to the cached template itself, not to a copy, so their
    // addresses can be compared with its root.
    EXPECT_EQ(Resources::Load<GameObject>("Towers/Tower").get(), &prefab->root());
    EXPECT_EQ(Resources::Load<probe::Tower>("Towers/Tower").get(),
              prefab->root().GetComponent<probe::Tower>());

    auto text = Resources::Load<TextAsset>("Texts/hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hello, tower\n");

    LogCapture log;
    EXPECT_FALSE(Resources::Load<Prefab>("Towers/Nothing"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Towers/Tower"));  // a template is not a text
    EXPECT_FALSE(Resources::Load<probe::Ball>("Towers/Tower"));
    // This path leads back to a file that exists, so it is refused for leaving the root, not for
    // being missing.
    EXPECT_FALSE(Resources::Load<Prefab>("../assets/Towers/Tower"));
    EXPECT_EQ(log.entries().size(), 0u) << "a missing asset is not an error";

    EXPECT_EQ(Names(Resources::LoadAll<Prefab>("Towers")), (std::vector<std::string>{"Door", "Tower"}));
    EXPECT_EQ(Names(Resources::LoadAll<TextAsset>("Texts")), (std::vector<std::string>{"config", "hello"}));
    EXPECT_EQ(Names(Resources::LoadAll<probe::Ball>("BallMen")), (std::vector<std::string>{"Big", "Small"}));
    // LoadAll goes through the same cache as Load: after sorting, index 1 is the Tower loaded
    // first.
    EXPECT_EQ(Resources::LoadAll<Prefab>("Towers")[1], prefab);
    EXPECT_TRUE(Resources::LoadAll<Prefab>("Texts").empty());
}

TEST_F(ResourcesTest, DataAssetsLoadByTypeAndMayReferToEachOtherInCycles) {
    auto table = Resources::Load<probe::Table>("Tables/Blue");
    ASSERT_TRUE(table);
    EXPECT_EQ(Resources::Load<DataAsset>("Tables/Blue"), table);
    // The file exists but holds another type, so the typed load gives null instead of a wrongly
    // cast pointer.
    EXPECT_FALSE(Resources::Load<probe::Family>("Tables/Blue"));
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_FLOAT_EQ(table->rows[0].weight, 3);
    // "@BallMen/Small" and "@BallMen/Big:ProbeBall": the ball on each template's root.
    EXPECT_EQ(table->rows[0].kind, Resources::Load<probe::Ball>("BallMen/Small"));
    EXPECT_EQ(table->rows[1].kind, Resources::Load<probe::Ball>("BallMen/Big"));
    // Each ball names its family, and the family lists the balls.
    auto family = table->rows[0].kind->family;
    ASSERT_TRUE(family);
    EXPECT_EQ(family, Resources::Load<probe::Family>("Families/Balls"));
    ASSERT_EQ(family->members.size(), 2u);
    EXPECT_EQ(family->members[0], table->rows[0].kind);
    // Ball to family and back to ball is a loop, so a load cannot demand that everything a file
    // refers to is complete beforehand.
    EXPECT_EQ(family->members[1]->family, family);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsReleasesOnlyWhatNothingUses) {
    // The one strong pointer the test keeps. The loads below go into weak pointers, so their
    // temporary owners are gone at the end of each statement.
    auto kept = Resources::Load<TextAsset>("Texts/hello");
    std::weak_ptr<Asset> text = Resources::Load<TextAsset>("Texts/config");
    std::weak_ptr<Asset> tower = Resources::Load<Prefab>("Towers/Tower");
    std::weak_ptr<Asset> door = Resources::Load<Prefab>("Towers/Door");
    std::weak_ptr<Asset> table = Resources::Load<probe::Table>("Tables/Blue");
    std::weak_ptr<Asset> family = Resources::Load<probe::Family>("Families/Balls");
    std::weak_ptr<Asset> small = Resources::Load<Prefab>("BallMen/Small");
    GameObject* instance = Instantiate(Resources::Load<Prefab>("Towers/Tower"));
    // The family is still alive here although the test holds no strong pointer to it: until an
    // unload, the cache keeps what was loaded.
    ASSERT_TRUE(instance && !family.expired());

    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(text.expired()) << "released at the end of the frame, not at once";
    engine.Frame(0.02f);
    EXPECT_TRUE(text.expired());
    EXPECT_TRUE(tower.expired()) << "the instance does not hold its template";
    EXPECT_TRUE(door.expired()) << "nor the templates nested in it";
    // The instance holds the table, the table its balls, the balls their family.
    EXPECT_FALSE(table.expired());
    EXPECT_FALSE(small.expired());
    EXPECT_FALSE(family.expired());
    // An asset that survives stays in the cache. A second load must not create a table different
    // from the one the instance uses.
    EXPECT_EQ(Resources::Load<probe::Table>("Tables/Blue"),
              instance->GetComponent<probe::Tower>()->spawnTable);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/hello"), kept);

    // Once the instance is gone, the cycle between balls and family is released too.
    Object::Destroy(*instance);
    // Asking twice before the frame has the same result as asking once. Counting references alone
    // could not free the loop, as each side is still referred to by the other.
    Resources::UnloadUnusedAssets();
    Resources::UnloadUnusedAssets();
    engine.Frame(0.02f);
    EXPECT_TRUE(table.expired());
    EXPECT_TRUE(small.expired());
    EXPECT_TRUE(family.expired());
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/hello"), kept);
}

struct Blob : Asset {
    std::string file;
};

// "broken" files are refused with their error, "quiet" ones without a word.
Expected<std::shared_ptr<Asset>> LoadBlob(const std::string& file, const std::string& path) {
    // `path` has no extension, so ends_with sees the bare name. An error text is reported as it
    // is; null gets the general message "could not be loaded".
    if (path.ends_with("broken")) return Unexpected{path + ".blob: not a blob"};
    if (path.ends_with("quiet")) return nullptr;
    auto b = std::make_shared<Blob>();
    b->file = file;
    return b;
}

TEST_F(ResourcesTest, RegisteredLoadersPlugInFileKindsAndCheckResourcesReportsEveryError) {
    // The extension chooses the loader. notes.md below has none, and so appears neither as an
    // asset nor as an error.
    Resources::RegisterLoader(".blob", LoadBlob);
    probe::TempResources dir;
    dir.Write("Misc/thing.blob", "");
    dir.Write("Misc/broken.blob", "");
    dir.Write("Misc/quiet.blob", "");
    dir.Write("Misc/notes.md", "not an asset");
    dir.Write("Misc/Wrong.asset.json", R"({"type": "ProbeTable", "rows": 3})");
    dir.Write("Misc/Good.prefab.json", R"({"components": [{"type": "ProbeBall", "family": null}]})");
    dir.Write("Misc/Deep/Bad.prefab.json", R"({"children": [{"name": "A", "scale": "big"}]})");
    // Name and path are filled in by the cache, not by LoadBlob, which sets only `file`.
    Resources::SetRoot(dir.str());

    auto blob = Resources::Load<Blob>("Misc/thing");
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->file, (dir.dir() / "Misc/thing.blob").string());
    EXPECT_EQ(blob->name, "thing");
    EXPECT_EQ(blob->path, "Misc/thing");
    EXPECT_EQ(Resources::Load<Asset>("Misc/thing"), blob);

    // Sorted by path in byte order, so capitals come before small letters: Deep, Wrong, broken,
    // quiet. thing.blob and Good.prefab.json are fine and absent; a null family is a valid value.
    const std::vector<std::string> expected = {
        "Misc/Deep/Bad.prefab.json: A/scale: expected [x, y] or [x, y, z]",
        "Misc/Wrong.asset.json: rows: expected an array",
        "Misc/broken.blob: not a blob",
        "Misc/quiet.blob: could not be loaded",
    };
    LogCapture log;
    EXPECT_EQ(CheckResources(dir.str()), expected);
    // The check leaves the current root as it was.
    EXPECT_EQ(Resources::root(), dir.str());
    // The cache logs what a loader gives back as its error, once.
    EXPECT_EQ(log.Count("Misc/broken.blob: not a blob"), 1u);
}

TEST(ShippedResources, LoadWithoutErrors) {
    if (!std::filesystem::is_directory(DROPFORT_RESOURCES_DIR)) GTEST_SKIP() << "no resources folder yet";
    Engine engine;
    const auto errors = CheckResources(DROPFORT_RESOURCES_DIR);
    // One failure for each error, so a single run lists them all instead of stopping at the first.
    for (const auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace
