#pragma once
// The lose screen: retry goes back to home (through the interstitial step), where the same
// map is loaded again.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "foundation/QSBehaviour.h"

class MenuLose : public QSBehaviour {
public:
    DF_REFLECTED(MenuLose);

    engine::Ref<engine::Button> bRetry;

protected:
    void Start() override;

private:
    void OnRetry();
};
