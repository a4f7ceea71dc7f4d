/*
 * Checks what Application reports about its surroundings: language, network, install data and
 * advertising identifier, and that it can ask the engine to quit. Several answers have more than
 * one source: a setter wins over a settings override, and that wins over what the machine or build
 * supplies. The language comes from environment variables unless it has been set. Overrides belong
 * to the running engine, so a test gets rid of them by letting its engine go out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "tests/support/ScopedEnv.h"

using namespace engine;
using dropfort::test::ScopedEnv;

namespace {

TEST(PlatformApplicationTest, SystemLanguageComesFromTheLocale) {
    struct Case {
        const char* lang;
        SystemLanguage language;
    };
    // The rows vary how a locale is written: encoding after a dot, modifier after an at sign,
    // underscore or hyphen, upper or lower case. Both he and the older code iw mean Hebrew.
    // Chinese is decided by region or script, and a bare zh stays general. A real language without
    // an entry, such as hi, gives Unknown, just like the C and POSIX locales.
    const Case cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"en_US", SystemLanguage::English},
        {"de", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"ca_ES.UTF-8@valencia", SystemLanguage::Catalan},
        {"eu_ES.UTF-8", SystemLanguage::Basque},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"be_BY", SystemLanguage::Belarusian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw_IL", SystemLanguage::Hebrew},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_Hant_HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"JA_JP.EUC-JP", SystemLanguage::Japanese},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"hi_IN", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    Engine engine;
    ScopedEnv env;
    // Both of these outrank LANG, so the locale of the machine running the test would otherwise
    // decide every row.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        env.Set("LANG", c.lang);
        // One engine serves the whole table, so the variable has to be read again after each
        // change; an answer kept from the first row would fail the second.
        EXPECT_EQ(Application::systemLanguage(), c.language);
    }
}

TEST(PlatformApplicationTest, LocaleVariablesTakePrecedenceInOrder) {
    Engine engine;
    ScopedEnv env;
    env.Set("LANG", "fr_FR.UTF-8");
    env.Set("LC_MESSAGES", "it_IT.UTF-8");
    env.Set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
    // An empty LC_ALL counts as not set, and the next variable in the order, LC_MESSAGES, decides.
    env.Set("LC_ALL", "");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Italian);
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
    // LANG still says French here, so Korean shows that the setter wins over the environment.
    Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
}

TEST(PlatformApplicationTest, ReachabilityFollowsTheInterfaces) {
    using R = NetworkReachability;
    const NetworkInterface lo{"lo", true, true, true, "127.0.0.1"};
    const NetworkInterface wifi{"wlan0", true, true, false, "192.168.1.23"};
    // This one keeps its address with both leading flags off, and cableUnplugged keeps the first
    // flag too. Neither an address nor the first flag alone may count as a connection.
    const NetworkInterface wifiDown{"wlan0", false, false, false, "192.168.1.23"};
    const NetworkInterface cableUnplugged{"eth0", true, false, false, "10.0.0.4"};
    const NetworkInterface linkLocal6{"eth0", true, true, false, "fe80::1c2b:3aff:fe4d:5e6f"};
    const NetworkInterface linkLocal4{"eth0", true, true, false, "169.254.10.20"};
    const NetworkInterface global6{"eth0", true, true, false, "2001:db8::42"};
    const NetworkInterface modem{"wwan0", true, true, false, "100.64.3.9"};
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        R expected;
    };
    const Case cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {lo}, R::NotReachable},
        {"wifi", {lo, wifi}, R::ReachableViaLocalAreaNetwork},
        {"wifi switched off (airplane mode)", {lo, wifiDown}, R::NotReachable},
        {"cable without link", {cableUnplugged}, R::NotReachable},
        {"link-local addresses only", {linkLocal6, linkLocal4}, R::NotReachable},
        {"global IPv6", {lo, global6}, R::ReachableViaLocalAreaNetwork},
        {"mobile data", {lo, modem}, R::ReachableViaCarrierDataNetwork},
        {"mobile data and wifi", {modem, wifi}, R::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The interfaces are passed in, so the result does not depend on the network of the
        // machine running the test.
        EXPECT_EQ(Reachability::Classify(c.interfaces), c.expected);
    }
}

TEST(PlatformApplicationTest, OverridesHoldForOneEngineOnly) {
    // Asked inside a lambda so that this engine is gone before the next one starts. The answer
    // depends on the machine and serves as the reference value.
    const NetworkReachability probed = [] {
        Engine engine;
        return Application::internetReachability();
    }();
    // Chosen to differ from the probed value whatever that is; an override equal to it would prove
    // nothing.
    const NetworkReachability other = probed == NetworkReachability::NotReachable
                                          ? NetworkReachability::ReachableViaLocalAreaNetwork
                                          : NetworkReachability::NotReachable;
    {
        Engine engine;
        Application::SetInternetReachability(other);
        Application::SetInstallMode(ApplicationInstallMode::Editor);
        Application::SetIdentifier("com.example.other");
        Application::SetInstallerName("store");
        EXPECT_EQ(Application::internetReachability(), other);
        // Running a frame must not replace the override with a fresh probe.
        engine.Frame(0.02f);
        EXPECT_EQ(Application::internetReachability(), other);
        EXPECT_EQ(Application::installMode(), ApplicationInstallMode::Editor);
        EXPECT_EQ(Application::identifier(), "com.example.other");
        EXPECT_EQ(Application::installerName(), "store");
        // An empty optional takes the override away, and the probed answer returns.
        Application::SetInternetReachability(std::nullopt);
        EXPECT_EQ(Application::internetReachability(), probed);
    }
    // The engine with the overrides ended at the brace above, so this one must start without them.
    Engine engine;
    EXPECT_EQ(Application::internetReachability(), probed);
    EXPECT_NE(Application::installMode(), ApplicationInstallMode::Editor);
    EXPECT_EQ(Application::identifier(), Application::DEFAULT_IDENTIFIER);
}

TEST(PlatformApplicationTest, SettingsOverrideTheMachineAndSettersOverrideSettings) {
    Engine engine;
    // An empty string from Override means the setting was accepted; the test stops here if it was
    // not.
    ASSERT_EQ(Settings::Override("InternetReachability", "NotReachable"), "");
    ASSERT_EQ(Settings::Override("InstallMode", "Store"), "");
    ASSERT_EQ(Settings::Override("ApplicationIdentifier", "com.example.fromsettings"), "");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::installMode(), ApplicationInstallMode::Store);
    EXPECT_EQ(Application::identifier(), "com.example.fromsettings");

    // The settings still say NotReachable, so this shows the setter winning over them.
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    // A value that names nothing is reported once and ignored.
    LogCapture log;
    // Override accepts the unknown name; the complaint comes when the value is read. The new text
    // has also replaced "Store", so the mode falls back to the build's own.
    ASSERT_EQ(Settings::Override("InstallMode", "Sideloaded"), "");
    const ApplicationInstallMode fromBuild = Application::installMode();
    EXPECT_NE(fromBuild, ApplicationInstallMode::Store);
    // A second read, made only to show that the warning is not repeated.
    Application::installMode();
    EXPECT_EQ(log.Count("Sideloaded"), 1u);
}

TEST(PlatformApplicationTest, QuitAsksTheEngineToStop) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    // Quit returns to its caller and leaves a request on the engine, which is why the test can go
    // on and read it.
    Application::Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(PlatformApplicationTest, AdvertisingIdentifierAnswersInALaterFrame) {
    Engine engine;
    struct Answer {
        std::string id;
        bool tracking;
        std::string error;
        uint64_t frame;
    };
    std::vector<Answer> answers;
    // Captures the list and the engine by reference and notes the frame in which each answer
    // arrives.
    auto record = [&](const std::string& id, bool tracking, const std::string& error) {
        answers.push_back({id, tracking, error, engine.frameCount()});
    };
    Application::RequestAdvertisingIdentifierAsync(record);
    // The callback must not run inside the request itself, even when the answer is already known.
    EXPECT_TRUE(answers.empty());
    engine.Frame(0.02f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "");
    EXPECT_FALSE(answers[0].tracking);
    EXPECT_FALSE(answers[0].error.empty());
    EXPECT_EQ(answers[0].frame, 1u);

    // Asked during a frame, or from inside an answer: the next frame, not this one.
    struct Asker : Behaviour {
        AdvertisingIdCallback callback;
        void Update() override {
            // The exchange empties the member before the request is made, so Update asks once and
            // not in every frame.
            if (callback) Application::RequestAdvertisingIdentifierAsync(std::exchange(callback, nullptr));
        }
    };
    // Update asks in frame 2, so the answer comes in frame 3. That answer asks again from inside
    // the callback, and its own answer must wait for frame 4.
    GameObject::Create("Asker").AddComponent<Asker>()->callback = [&](const std::string& id, bool t,
                                                                      const std::string& e) {
        record(id, t, e);
        Application::RequestAdvertisingIdentifierAsync(record);
    };
    engine.Frame(0.02f);
    EXPECT_EQ(answers.size(), 1u);
    engine.Frame(0.02f);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].frame, 3u);
    engine.Frame(0.02f);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].frame, 4u);
}

}  // namespace
