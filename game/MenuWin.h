#pragma once
// The win screen: next goes back to home (through the interstitial step), where the next
// level's map is loaded.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "foundation/QSBehaviour.h"

class MenuWin : public QSBehaviour {
public:
    DF_REFLECTED(MenuWin);

    engine::Ref<engine::Button> bNext;

protected:
    void Start() override;

private:
    void OnNext();
};
