#pragma once
// The clock of a full-screen house ad on screen: a countdown (seconds of real time, since the
// ad stops game time) after which the close button appears, and for a rewarded ad the video's
// progress, whose end earns the reward.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk {

class HouseAdView : public engine::Behaviour {
public:
    struct Parts {
        engine::Ref<engine::GameObject> closeButton;  // hidden until the countdown ends
        engine::Ref<engine::GameObject> countdown;    // shown until the close button is
        engine::Ref<engine::Text> countdownText;      // the seconds left
        engine::Ref<engine::Image> progress;          // filled image of a video (may be empty)
        engine::Ref<engine::Text> progressLabel;      // text under it (may be empty)
        std::string rewardIn = REWARD_IN;             // while the video runs; [SECONDS] left
        std::string rewardEarned = REWARD_EARNED;     // once it ended
    };
    static constexpr const char* REWARD_IN = "Reward in [SECONDS] s";
    static constexpr const char* REWARD_EARNED = "Reward earned!";

    // `videoLength` 0: no video (an interstitial).
    void Configure(float closeAfter, float videoLength, Parts parts);
    // Runs once, in the frame the video reaches its end.
    std::function<void()> onVideoEnd;

    float elapsed() const { return _elapsed; }
    bool closable() const { return _elapsed >= _closeAfter; }
    bool videoFinished() const { return _videoLength > 0 && _elapsed >= _videoLength; }

    void Update() override;

private:
    void Refresh();

    float _closeAfter = 0;
    float _videoLength = 0;
    float _elapsed = 0;
    bool _videoEnded = false;
    Parts _parts;
};

}  // namespace sdk
