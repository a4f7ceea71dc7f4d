#pragma once
// The home screen: play (through the interstitial step) and settings. While it is shown, every
// frame after the per-frame work it updates the no-internet panel, unless a full-screen
// advertisement is visible.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "foundation/QSBehaviour.h"

class MenuHome : public QSBehaviour {
public:
    DF_REFLECTED(MenuHome);
    // Per-frame hook (public for the engine\'s schedule).
    void LateUpdate() override;

    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;

protected:
    void Start() override;

private:
    void OnPlay();
    void OnSetting();
};
