#pragma once
// The in-game screen: back to home (through the interstitial step), and the next-ball preview
// shown while the player drops.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "foundation/QSBehaviour.h"

class PrevisionUI;
class MenuGame : public QSBehaviour {
public:
    DF_REFLECTED(MenuGame);

    engine::Ref<engine::Button> bBack;
    engine::Ref<PrevisionUI> previsionUI;

protected:
    void Start() override;

private:
    void OnBack();
};
