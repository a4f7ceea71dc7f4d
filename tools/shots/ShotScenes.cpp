#include "tools/shots/ShotScenes.h"

#include <algorithm>

#include "combat/BallMan.h"
#include "combat/Entity.h"
#include "combat/FightManager.h"
#include "combat/SuddenDeath.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/MenuHome.h"
#include "game/MenuWin.h"
#include "game/ResultCard.h"
#include "game/ServiceLayer.h"
#include "sdk/HouseAdsMediation.h"
#include "sdk/Sdks.h"
#include "services/I18nManager.h"
#include "services/NoInternetManager.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"
#include "services/RateManager.h"
#include "services/SettingManager.h"
#include "tools/shots/ShotRun.h"
#include "tower/Killzone.h"
#include "tower/Tower.h"

namespace dropfort::shots {

namespace fs = std::filesystem;

namespace {

// Keys of the right form for the local SDK stand-ins (they only check the form), a games API
// nobody listens on, the network up, and house ads that always fill and display.
std::vector<std::pair<std::string, std::string>> BaseSettings(const std::string& reachability) {
    std::string sdkKey = "shots-key-";
    while (sdkKey.size() < 86) sdkKey += static_cast<char>('a' + sdkKey.size() % 26);
    return {{"SDK_KEY", sdkKey},
            {"API_KEY", "SHOTSKEY0123456789SHOTSKEY012345"},
            {"URL_PROD", "http://127.0.0.1:9/v"},
            {"InternetReachability", reachability},
            {"fillRate", "1"},
            {"displayFailureRate", "0"}};
}

ShotRunOptions Options(const std::string& reachability = "ReachableViaLocalAreaNetwork") {
    ShotRunOptions o;
    o.sets = BaseSettings(reachability);
    return o;
}

// A finger's press and release at the centre of `button`, delivered in the next frame.
void Tap(ShotRun& run, const engine::Button& button) {
    const engine::Vector2 at =
        button.gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Input::InjectPointer(engine::PointerEvent::Down, 0, at);
    run.Frame();
    engine::Input::InjectPointer(engine::PointerEvent::Up, 0, at);
    run.Frame();
}

bool AtHome(ShotRun& run) {
    return run.RunUntil([] { return Game::instance && Game::instance->state() == Game::States::Home; }, 10);
}

bool Home(const fs::path& out, std::vector<std::string>&) {
    ShotRun run(Options());
    if (!run.ok() || !AtHome(run)) return false;
    run.Frames(90);  // the menu's entrance is over
    return run.Capture(out / "home.png");
}

bool Settings(const fs::path& out, const std::string& language, const std::string& file) {
    ShotRun run(Options());
    if (!run.ok() || !AtHome(run)) return false;
    QSManager* root = QSManager::instance.TryGet();
    if (!root || !root->i18nManager || !root->settingManager) return false;
    Tap(run, *Game::instance->menuHome->bSetting);
    run.Frames(30);
    if (!root->settingManager->content->activeSelf()) {
        engine::Log::Error("shots: the settings button did not open the panel");
        return false;
    }
    // Choose the language as a player does: tap the language button until it shows.
    for (size_t taps = 0;
         root->i18nManager->GetLanguage() != language && taps <= root->i18nManager->GetLanguages().size();
         ++taps) {
        Tap(run, *root->settingManager->bLang);
        run.Frames(10);
    }
    if (root->i18nManager->GetLanguage() != language) {
        engine::Log::Error("shots: the language " + language + " is not loaded");
        return false;
    }
    run.Frames(60);
    return run.Capture(out / file);
}

bool SettingsEn(const fs::path& out, std::vector<std::string>&) {
    return Settings(out, "EN", "settings-en.png");
}
bool SettingsFr(const fs::path& out, std::vector<std::string>&) {
    return Settings(out, "FR", "settings-fr.png");
}

bool NoInternet(const fs::path& out, std::vector<std::string>&) {
    ShotRun run(Options("NotReachable"));
    if (!run.ok() || !AtHome(run)) return false;
    run.Frames(60);
    QSManager* root = QSManager::instance.TryGet();
    if (!root || !root->noInternetManager || !root->noInternetManager->canvas->activeSelf()) {
        engine::Log::Error("shots: the home menu did not show the no-internet panel");
        return false;
    }
    return run.Capture(out / "no-internet.png");
}

bool RatePopup(const fs::path& out, std::vector<std::string>&) {
    ShotRun run(Options());
    if (!run.ok() || !AtHome(run)) return false;
    run.Frames(60);
    QSManager* root = QSManager::instance.TryGet();
    if (!root || !root->rateManager) return false;
    root->rateManager->Show(true);
    run.Frames(30);
    if (!root->rateManager->IsShow()) {
        engine::Log::Error("shots: the rating popup did not open");
        return false;
    }
    return run.Capture(out / "rate-popup.png");
}

bool Interstitial(const fs::path& out, std::vector<std::string>&) {
    ShotRun run(Options());
    if (!run.ok() || !AtHome(run)) return false;
    auto* house = dynamic_cast<sdk::HouseAdsMediation*>(&sdk::Sdks::Current().mediation());
    QSManager* root = QSManager::instance.TryGet();
    if (!house || !root) {
        engine::Log::Error("shots: the house-ads SDK is not the mediation in use");
        return false;
    }
    const std::string key = root->qsConfig->AndroidInterstitial;
    if (!run.RunUntil([&] { return house->IsInitialized() && house->IsInterstitialReady(key); }, 15)) {
        engine::Log::Error("shots: no interstitial loaded: " + house->DescribeState());
        return false;
    }
    // The run's first request is always refused; the second, forced past the interval, shows.
    ServiceLayer::ShowInterstitial(nullptr, -1, true);
    if (!ServiceLayer::ShowInterstitial(nullptr, -1, true)) {
        engine::Log::Error("shots: the interstitial was refused");
        return false;
    }
    if (!run.RunUntil([&] { return static_cast<bool>(house->FullscreenCloseButton()); }, 15)) {
        engine::Log::Error("shots: the interstitial's close button never showed");
        return false;
    }
    run.Frames(20);  // the close button's entrance is over
    return run.Capture(out / "interstitial.png");
}

// Frames from a result to its card at full size (its delay and its pop), before the built-in
// player's reaction presses its button.
int CardFrames() { return static_cast<int>((ResultCard::DELAY + 0.3f) / ShotRun::FRAME); }

// The killzone of the current map's blue tower, or nullptr.
const Killzone* BlueKillzone() {
    Tower* blue =
        Game::instance && Game::instance->map() ? Game::instance->map()->blueTower().TryGet() : nullptr;
    return blue ? blue->gameObject().GetComponentInChildren<Killzone>() : nullptr;
}

// Whether the win menu's card shows.
bool WinCardShown() {
    const MenuWin* menu = Game::instance ? Game::instance->menuWin.TryGet() : nullptr;
    const ResultCard* card = menu ? menu->gameObject().GetComponent<ResultCard>() : nullptr;
    return card && card->shown();
}

// Frames from a blue ball-man's jump at the red tower to the assault's picture: the jumper is
// close to the tower by then.
constexpr int ASSAULT_FRAMES = 58;

// Seeds of the built-in player's first level, tried in turn until one is won: a level whose
// fight stands still (every ball-man down, both towers up) never reaches the win screen.
constexpr uint32_t PLAY_SEEDS[] = {2, 1, 4, 5, 7, 10, 11, 12};
// Game time one try may take; a first level is won in about 80 to 130 s.
constexpr float PLAY_SECONDS = 240;

// The built-in player from Home to the end of the first level with `seed`, with a picture at
// each moment the trace announces. `made` collects the pictures it saved.
bool PlayOnce(const fs::path& out, uint32_t seed, std::vector<std::string>& made) {
    ShotRunOptions o = Options();
    o.autoplay = true;
    o.seed = seed;
    ShotRun run(o);
    if (!run.ok()) return false;
    bool dropping = false, merge = false, overflow = false, doors = false, fight = false, assault = false,
         fall = false, win = false;
    int dropSpawn = -1, mergeAt = -1, fightAt = -1, firstBlowAt = -1, assaultAt = -1, wonAt = -1;
    const auto take = [&](const char* file) {
        const bool saved = run.Capture(out / file);
        if (saved) made.emplace_back(file);
        return saved;
    };
    const int limit = static_cast<int>(PLAY_SECONDS / ShotRun::FRAME);
    for (int frame = 0; frame < limit && !win; ++frame) {
        run.Frame();
        // A held ball-man: shortly after the player's spawn, before its drop.
        if (!dropping) {
            if (dropSpawn < 0) {
                const int s = run.Find("spawn", 0, {{"team", "Blue"}});
                if (s >= 0 && run.Find("state", 0, {{"state", "Playing"}}) >= 0) dropSpawn = frame;
            } else if (frame - dropSpawn == 12) {
                dropping = take("dropping.png");
            }
        }
        if (!merge) {
            if (mergeAt < 0) {
                if (run.Find("merge", 0, {{"team", "Blue"}}) >= 0) mergeAt = frame;
            } else if (frame - mergeAt == 6) {  // the pop at its fullest
                merge = take("merge.png");
            }
        }
        // The overflow's countdown at the red line, at its last second.
        if (!overflow && fightAt < 0) {
            const Killzone* line = BlueKillzone();
            if (line && line->timer() > 0 && line->timer() < 0.9f) overflow = take("overflow.png");
        }
        // Both doors open, the first fighters on their way out.
        if (!doors && fightAt >= 0 && frame - fightAt == 45) doors = take("doors-open.png");
        // The fight half a second after its first blow.
        if (!fight) {
            if (fightAt < 0) {
                if (run.Find("fight_start") >= 0) fightAt = frame;
            } else if (firstBlowAt < 0) {
                if (run.Find("damage", static_cast<size_t>(run.Find("fight_start"))) >= 0)
                    firstBlowAt = frame;
                if (frame - fightAt > 600) firstBlowAt = frame - 120;
            }
            if (firstBlowAt >= 0 && frame - firstBlowAt == 30) {
                fight = take("fight.png");
            }
        }
        // The assault: a blue ball-man in its jump at the red tower.
        if (!assault) {
            if (assaultAt < 0) {
                if (run.Find("tower_attack", 0, {{"team", "Blue"}}) >= 0) assaultAt = frame;
            } else if (frame - assaultAt == ASSAULT_FRAMES) {
                assault = take("assault.png");
            }
        }
        // The red tower's fall, then the win card once it has popped in (the built-in player
        // presses next a moment later).
        if (!win) {
            if (wonAt < 0 && run.Find("state", 0, {{"state", "Win"}}) >= 0) wonAt = frame;
            if (wonAt >= 0 && !fall && frame - wonAt == 40) fall = take("tower-fall.png");
            if (wonAt >= 0 && !win && WinCardShown() && frame - wonAt >= CardFrames()) win = take("win.png");
            if (run.Find("state", 0, {{"state", "Lose"}}) >= 0) {
                engine::Log::Warning("shots: the built-in player lost the level of seed " +
                                     std::to_string(seed));
                return false;
            }
        }
    }
    if (!win)
        engine::Log::Warning("shots: no win within " + std::to_string(PLAY_SECONDS) + " s with seed " +
                             std::to_string(seed));
    return win;
}

bool Play(const fs::path& out, std::vector<std::string>& missed) {
    std::vector<std::string> made;
    for (const uint32_t seed : PLAY_SEEDS) {
        made.clear();
        if (PlayOnce(out, seed, made)) break;
    }
    for (const char* file : {"dropping.png", "merge.png", "overflow.png", "doors-open.png", "fight.png",
                             "assault.png", "tower-fall.png", "win.png"})
        if (std::find(made.begin(), made.end(), file) == made.end()) missed.emplace_back(file);
    return !made.empty();
}

// The built-in player on the first level with seed 2.
ShotRunOptions FightOptions() {
    ShotRunOptions o = Options();
    o.autoplay = true;
    o.seed = 2;
    return o;
}

// Runs `run` until its fight has started; false (logged) when it never does.
bool RunToTheFight(ShotRun& run) {
    if (!run.ok()) return false;
    if (run.RunUntil([&] { return run.Find("fight_start") >= 0; }, PLAY_SECONDS)) return true;
    engine::Log::Error("shots: the fight never started");
    return false;
}

// The lose screen as the game reaches it: the built-in player plays until the fight is under
// way, then the blue tower takes a blow of its whole health and falls.
bool Lose(const fs::path& out, std::vector<std::string>&) {
    ShotRun run(FightOptions());
    if (!RunToTheFight(run)) return false;
    run.Frames(120);
    Tower* blue =
        Game::instance && Game::instance->map() ? Game::instance->map()->blueTower().TryGet() : nullptr;
    if (!blue) return false;
    blue->TakeDamages({}, blue->health()->Value());
    if (!run.RunUntil([] { return Game::instance->state() == Game::States::Lose; }, 1)) {
        engine::Log::Error("shots: the fallen blue tower did not lose the level");
        return false;
    }
    run.Frames(CardFrames());
    return run.Capture(out / "lose.png");  // before the built-in player presses retry
}

// Sudden death: the built-in player plays until the fight is under way, then every ball-man
// leaves the field, so no tower loses health any more; the picture shows the countdown, the next
// the tower that lost the larger share falling.
bool SuddenDeathShots(const fs::path& out, std::vector<std::string>& missed) {
    ShotRun run(FightOptions());
    if (!RunToTheFight(run)) return false;
    run.Frames(150);
    Map* map = Game::instance ? Game::instance->map().TryGet() : nullptr;
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    if (!map || !fight) return false;
    for (BallMan* man : map->gameObject().GetComponentsInChildren<BallMan>())
        engine::Object::Destroy(man->gameObject());
    const bool counting =
        run.RunUntil([&] { return fight->suddenDeath().counting() && fight->suddenDeath().left() < 6.5f; },
                     SuddenDeath::QUIET + SuddenDeath::COUNTDOWN);
    if (!counting || !run.Capture(out / "sudden-death.png")) {
        missed.emplace_back("sudden-death.png");
        return false;
    }
    if (!run.RunUntil([&] { return run.Find("sudden_death") >= 0; }, SuddenDeath::COUNTDOWN)) {
        missed.emplace_back("sudden-death-fall.png");
        return true;
    }
    run.Frames(40);
    if (!run.Capture(out / "sudden-death-fall.png")) missed.emplace_back("sudden-death-fall.png");
    return true;
}

// The home screen and a held ball-man in a 9:16 window (540 x 960), where the canvas keeps the
// reference width and loses height.
bool NineBySixteen(const fs::path& out, std::vector<std::string>& missed) {
    ShotRunOptions o = Options();
    o.width = 540;
    o.height = 960;
    {
        ShotRun home(o);  // nobody's finger on Play
        if (!home.ok() || !AtHome(home)) return false;
        home.Frames(90);
        if (!home.Capture(out / "home-9x16.png")) return false;
    }
    o.autoplay = true;
    o.seed = 2;
    ShotRun run(o);
    if (!run.ok() || !AtHome(run)) return false;
    // The second ball-man on the line, after the first drop: the preview shows the third.
    const auto secondSpawn = [&] {
        const int first = run.Find("spawn", 0, {{"team", "Blue"}});
        return first >= 0 && run.Find("spawn", static_cast<size_t>(first) + 1, {{"team", "Blue"}}) >= 0;
    };
    const bool held = run.RunUntil(secondSpawn, 30);
    run.Frames(12);
    if (!held || !run.Capture(out / "dropping-9x16.png")) missed.emplace_back("dropping-9x16.png");
    return true;
}

}  // namespace

const std::vector<ShotScene>& ShotScenes() {
    static const std::vector<ShotScene> scenes = {
        {"home", {"home.png"}, &Home},
        {"settings-en", {"settings-en.png"}, &SettingsEn},
        {"settings-fr", {"settings-fr.png"}, &SettingsFr},
        {"no-internet", {"no-internet.png"}, &NoInternet},
        {"rate-popup", {"rate-popup.png"}, &RatePopup},
        {"interstitial", {"interstitial.png"}, &Interstitial},
        {"play",
         {"dropping.png", "merge.png", "overflow.png", "doors-open.png", "fight.png", "assault.png",
          "tower-fall.png", "win.png"},
         &Play},
        {"lose", {"lose.png"}, &Lose},
        {"sudden-death", {"sudden-death.png", "sudden-death-fall.png"}, &SuddenDeathShots},
        {"9x16", {"home-9x16.png", "dropping-9x16.png"}, &NineBySixteen},
    };
    return scenes;
}

}  // namespace dropfort::shots
