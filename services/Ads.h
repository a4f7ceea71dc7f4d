#pragma once
// The dormant cross-promotion view: a box promoting another game. No operation of the game
// opens it; Play() shows it and reports the display.
#include <optional>

#include "engine/core/Ref.h"
#include "services/AdJson.h"
#include "services/BaseManager.h"

namespace engine {
class Button;
class RawImage;
class Text;
}  // namespace engine

class UtilsAds;

class Ads : public BaseManager {
public:
    DF_REFLECTED(Ads);
    static constexpr int EXECUTION_ORDER = -10;
    // Local position that keeps the box out of sight.
    static constexpr float HIDDEN_X = -10000;

    engine::Ref<UtilsAds> utilsAds;
    engine::Ref<engine::RawImage> view;  // shows the promoted game
    engine::Ref<engine::Text> nameGame;
    engine::Ref<engine::Button> button;  // the box itself

    // The promoted game, none until one is set.
    const std::optional<AdJson>& ad() const { return _ad; }
    void SetAd(std::optional<AdJson> ad);

    // Shows the box and reports a display.
    void Play();
    // Present for their callers; they do nothing.
    void Show() {}
    void Hide() {}
    void RequestAd() {}

    bool willShow() const { return _willShow; }
    bool needRequesting() const { return _needRequesting; }

    // Lifecycle (engine calls).
    void Awake() override;
    void Start() override {}

private:
    std::optional<AdJson> _ad;
    bool _willShow = false;
    bool _needRequesting = true;
};
