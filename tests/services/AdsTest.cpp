/*
 * Runs the cross-promotion view against a local games server, after checking which answer texts
 * parse into a game at all. The fixture builds the view inside a batch, links Ads to its button,
 * label and UtilsAds, then runs one frame. The game given to Ads ends up in the addresses UtilsAds
 * builds, and requests stay pending in the rig until Settle has completed them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Ads.h"
#include "services/UtilsAds.h"
#include "tests/services/RequestManagerTestSupport.h"

using analytics_test::ServiceRig;
using dropfort::test::GamesApiServer;

namespace {

// Members may be missing, as the lone name shows, but an object with none of them is no game. One
// member of the wrong type rejects the whole object instead of being skipped: 1.5 is not an
// integer, and 4294967296 is 2^32.
TEST(AdJsonTest, OnlyAnObjectDescribingAGameWithMembersOfTheirTypesIsAPromotedGame) {
    struct Case {
        const char* text;
        bool isAd;
    };
    const Case cases[] = {
        {R"({"game_key":"g1","game_id":4,"video_id":5,"device_id":6,"link":"https://x","video":"v","name":"Tower"})",
         true},
        {R"({"name":"Only a name"})", true},
        {R"({"ok":true,"data":[]})", false},  // an answer without a game
        {R"(["game_key","g1"])", false},
        {"not json at all", false},
        {"", false},
        {R"({"game_key":7})", false},
        {R"({"game_id":"4"})", false},
        {R"({"game_id":1.5})", false},
        {R"({"game_id":4294967296})", false},  // beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AdJson::FromJson(c.text).has_value(), c.isAd);
    }
    const auto ad = AdJson::FromJson(cases[0].text);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->game_key, "g1");
    EXPECT_EQ(ad->game_id, 4);
    EXPECT_EQ(ad->video_id, 5);
    EXPECT_EQ(ad->device_id, 6);
    EXPECT_EQ(ad->link, "https://x");
    EXPECT_EQ(ad->video, "v");
    EXPECT_EQ(ad->name, "Tower");
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started());
        rig.engine.BeginBatch();  // fields set before Awake, as a template does
        engine::GameObject& view = engine::GameObject::Create("CrossPromo");
        engine::GameObject& box = engine::GameObject::Create("Box", &view.transform());
        rect = box.AddComponent<engine::RectTransform>();
        engine::Button* button = box.AddComponent<engine::Button>();
        utils = view.AddComponent<UtilsAds>();
        ads = view.AddComponent<Ads>();
        // The batch holds Awake back until EndBatch, so these references have to be set before it.
        ads->button = engine::Ref<engine::Button>(button);
        ads->utilsAds = engine::Ref<UtilsAds>(utils);
        ads->nameGame = engine::Ref<engine::Text>(view.AddComponent<engine::Text>());
        rig.engine.EndBatch();
        rig.engine.Frame(0.1f);
    }

    // The server has to stay declared before the rig: members are built in this order, and the
    // rig's initializer reads the server's address.
    GamesApiServer server;
    ServiceRig rig{server.baseUrl()};
    engine::RectTransform* rect = nullptr;
    UtilsAds* utils = nullptr;
    Ads* ads = nullptr;
};

TEST_F(AdsTest, TheBoxStartsOutOfSightAndPlayShowsItAndReportsADisplay) {
    EXPECT_EQ(rect->anchoredPosition().x, Ads::HIDDEN_X);
    EXPECT_EQ(rect->transform().localPosition().x, Ads::HIDDEN_X);
    EXPECT_TRUE(ads->needRequesting());

    engine::LogCapture log;
    ads->Play();
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->transform().localPosition(), engine::Vector3(0));
    EXPECT_FALSE(ads->willShow());
    EXPECT_TRUE(ads->needRequesting());
    EXPECT_EQ(rig.requests->pendingCount(), 1u);
    // The display is reported although no game was set. The match stops at game_key=, so the key's
    // value is left open.
    EXPECT_TRUE(log.Contains("[GET] " + server.Url("ads/display?&game_key=")));
    ASSERT_TRUE(rig.Settle(0.1f));
    EXPECT_FALSE(log.Contains("][ERROR]"));
}

TEST_F(AdsTest, RequestsCarryTheShownGameOnlyWhileTheViewHoldsOne) {
    const std::string standard = RequestManager::GetUrl("ads/click");
    EXPECT_EQ(utils->GetUrl("click"), standard);

    AdJson ad;
    // A raw & would end the value and begin another parameter, so the address carries %26 while
    // the label shows the name as given.
    ad.game_key = "tower&co";
    ad.game_id = 12;
    ad.device_id = 34;
    ad.video_id = 56;
    ad.name = "Tower & Co";
    ads->SetAd(ad);
    EXPECT_EQ(utils->GetUrl("click"),
              standard + "&ads_game_key=tower%26co&ads_game_id=12&ads_device_id=34&ads_video_id=56");
    EXPECT_EQ(ads->nameGame->text, "Tower & Co");
}

}  // namespace

namespace {

TEST_F(AdsTest, ARequestedGameComesOnlyFromAnAnswerThatDescribesOne) {
    std::vector<std::optional<AdJson>> got;
    utils->RequestAd([&](const std::optional<AdJson>& ad) { got.push_back(ad); });
    ASSERT_TRUE(rig.Settle(0.1f));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].has_value());  // the local server promotes nothing

    // With this id empty, RequestAd queues nothing and never calls back, whereas an answer without
    // a game calls back once with nullopt. So got stays at one entry.
    rig.config->gameQsId.clear();
    utils->RequestAd([&](const std::optional<AdJson>& ad) { got.push_back(ad); });
    EXPECT_EQ(rig.requests->pendingCount(), 0u);
    ASSERT_TRUE(rig.Settle(0.1f));
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
