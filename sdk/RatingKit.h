#pragma once
// The rate-the-game popup kit: a popup drawn by the engine over everything (five stars, "RATE"
// and "LATER") with its own display conditions, kept in the preferences:
// - never again once the player has rated;
// - not before `daysUntilPrompt` days since the kit first ran on this install, nor before
//   `usesUntilPrompt` uses (each RatingKit made is one use: one per run of the app);
// - after "LATER", not before `remindAfterDays` days have passed.
// Show(true) bypasses the conditions (never the popup being open already). "RATE" needs a
// chosen star; it closes the popup and raises onRated. "LATER" closes it and raises onLater.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "sdk/SdkDispatcher.h"

namespace sdk {

struct RatingKitSettings {
    std::string iosAppId;         // store id of the game on the other phone platform
    std::string androidBundleId;  // the application's bundle identifier
    int daysUntilPrompt = 3;
    int usesUntilPrompt = 5;
    int remindAfterDays = 2;
    std::string title = "Enjoying the game?";
    std::string message = "Tap a star to rate it.";
};

class RatingKit {
public:
    // Preference keys.
    static constexpr const char* INSTALL_TIME_KEY = "RATINGKIT_INSTALL_TIME";
    static constexpr const char* USES_KEY = "RATINGKIT_USES";
    static constexpr const char* RATED_KEY = "RATINGKIT_RATED";
    static constexpr const char* LATER_TIME_KEY = "RATINGKIT_LATER_TIME";
    static constexpr int64_t SECONDS_PER_DAY = 86400;

    // Counts one use and notes the install time on the first. `clock` gives Unix seconds (the
    // system clock when empty). Needs a current engine (its preferences).
    explicit RatingKit(std::function<int64_t()> clock = {});
    ~RatingKit();
    RatingKit(const RatingKit&) = delete;
    RatingKit& operator=(const RatingKit&) = delete;

    RatingKitSettings& settings() { return _settings; }

    // Whether the display conditions hold now.
    bool ShouldShow() const;
    // Opens the popup when the conditions hold or `force`; false when it did not open.
    bool Show(bool force = false);
    bool IsOpen() const { return static_cast<bool>(_popup); }

    int uses() const;
    int64_t installTime() const;
    bool rated() const;
    int lastRating() const { return _lastRating; }

    // The popup's controls while it is open (null otherwise); stars count from 1.
    engine::Ref<engine::Button> StarButton(int stars) const;
    engine::Ref<engine::Button> RateButton() const { return _rate; }
    engine::Ref<engine::Button> LaterButton() const { return _later; }
    int selectedStars() const { return _selected; }

    engine::Event<int> onRated;  // the stars given
    engine::Event<> onLater;

private:
    int64_t Now() const;
    void Build();
    void Close();
    void Select(int stars);
    void Rate();
    void Later();

    std::function<int64_t()> _clock;
    RatingKitSettings _settings;
    engine::Ref<engine::GameObject> _popup;
    std::vector<engine::Ref<engine::Button>> _stars;
    engine::Ref<engine::Button> _rate, _later;
    int _selected = 0;
    int _lastRating = 0;
    SdkLife _life = std::make_shared<int>(0);
};

}  // namespace sdk
