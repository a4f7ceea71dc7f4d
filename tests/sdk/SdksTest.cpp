/*
 * Checks how the registry of SDK services picks and keeps its objects. A setting decides which
 * mediation class is made, and attribution services are made by name on first request and then
 * returned again. Both tests reach the registry through Sdks::Current() while an engine is alive,
 * and they configure it before they ask for a service.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SdkTestSupport.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "sdk/AttributionJournal.h"
#include "sdk/HouseAdsMediation.h"
#include "sdk/ScriptedMediation.h"
#include "sdk/Sdks.h"
#include "tests/support/TempDir.h"

using namespace sdk;

namespace {

TEST(SdksTest, TheSettingChoosesTheMediationSdk) {
    struct Case {
        const char* value;
        bool scripted;
    };
    for (const Case& c : {Case{"house", false}, Case{"scripted", true}}) {
        SCOPED_TRACE(c.value);
        // The mediation is made once and then kept, so each value needs a new engine, with the
        // override in place before the first mediation() call.
        engine::Engine engine;
        ASSERT_EQ(engine::Settings::Override(Sdks::MEDIATION_SETTING, c.value), "");
        AdMediation& m = Sdks::Current().mediation();
        EXPECT_EQ(dynamic_cast<ScriptedMediation*>(&m) != nullptr, c.scripted);
        EXPECT_EQ(dynamic_cast<HouseAdsMediation*>(&m) != nullptr, !c.scripted);
        EXPECT_EQ(&Sdks::Current().mediation(), &m) << "made once";
    }
}

TEST(SdksTest, AttributionServicesJournalInTheDataFolderOncePerName) {
    const dropfort::test::TempDir temp("sdks");
    const auto dir = temp.File("data");  // not there yet
    {
        engine::Engine engine;
        Sdks::Current().SetDataFolder(engine::DataFolder(dir));
        AttributionService& a = Sdks::Current().attribution("first");
        AttributionService& b = Sdks::Current().attribution("second");
        EXPECT_NE(&a, &b);
        EXPECT_EQ(&Sdks::Current().attribution("first"), &a);
        ASSERT_TRUE(b.Start("key"));
        b.SendEvent("1_level_played");
        auto* journal = dynamic_cast<AttributionJournal*>(&b);
        ASSERT_NE(journal, nullptr);
        // The path consists of the folder and a fixed file name; the service name "second" has no
        // part in it.
        EXPECT_EQ(journal->file(), dir / AttributionJournal::FILE_NAME);
    }
    // Looked up after the block has destroyed the engine, so the journal may reach the disk as
    // late as shutdown. The folder did not exist beforehand, so it must have been created on the
    // way.
    EXPECT_TRUE(std::filesystem::exists(dir / AttributionJournal::FILE_NAME));
}

}  // namespace
