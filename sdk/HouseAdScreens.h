#pragma once
// The screens of the house-ads SDK, made from the templates of resources/SDK/ and filled in:
// the full-screen ad (SDK/HouseAdInterstitial, SDK/HouseAdRewarded with its video), the banner
// strip (SDK/HouseBanner) and the mediation debugger (SDK/MediationDebugger). Each is a
// persistent root object with an overlay canvas, named like its template; the caller owns it
// and destroys it.
//
// The full-screen ad's backdrop catches every pointer, so the game below gets none; its "Ad" tag
// has room for a longer word in another language, from the same left edge.
//
// The templates hold the layout and the SDK's own texts in English ("Ad", "PLAY NOW"), drawn
// through `translate`; the code fills in the creative (colour, picture, title, translated
// tagline). A template that is missing or lacks a part the code fills in gives no screen (one
// logged error); CheckHouseAdScreens names the same faults for --check-resources.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/AdMediation.h"
#include "sdk/HouseCreative.h"

namespace sdk {

class HouseAdView;

using TranslateText = std::function<std::string(const std::string&)>;

struct FullscreenAdScreen {
    engine::Ref<engine::GameObject> view;
    engine::Ref<HouseAdView> clock;  // counts down to the close button, plays the video
    engine::Ref<engine::Button> card, install, close;
};

struct BannerScreen {
    engine::Ref<engine::GameObject> view;
    engine::Ref<engine::Button> strip;
};

struct DebuggerScreen {
    engine::Ref<engine::GameObject> view;
    engine::Ref<engine::Text> list;
    engine::Ref<engine::Button> close;
};

// `videoLength` 0: an interstitial (no video); the clock is configured, its onVideoEnd unset.
std::optional<FullscreenAdScreen> MakeFullscreenAdScreen(const HouseCreative& creative, float closeAfter,
                                                         float videoLength, const TranslateText& translate);
// The strip at the bottom of the screen, or at its top for BannerPosition::TopCenter.
std::optional<BannerScreen> MakeBannerScreen(const HouseCreative& creative, BannerPosition position,
                                             const TranslateText& translate);
std::optional<DebuggerScreen> MakeDebuggerScreen();

// The resource check of the templates above (for engine::RegisterResourceCheck), in a resources
// folder that has the SDK's folder.
void CheckHouseAdScreens(std::vector<std::string>& errors);

}  // namespace sdk
