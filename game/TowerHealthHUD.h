#pragma once
// The two towers' health at the top of the in-game screen, so that both stay in sight while the
// fight camera shows only the front. Each time the screen shows, a bar (a HealthUI) is bound to
// each tower of the current map; bars of a map that is gone are dropped first, so every bar
// follows one tower for its whole life. Each bar is labelled with its tower's health left, as a
// whole number (a tower's icon in its team's colour sits beside it in the scene).
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/QSBehaviour.h"

class HealthUI;
class Tower;

class TowerHealthHUD : public QSBehaviour {
public:
    DF_REFLECTED(TowerHealthHUD);

    // For a HUD built by code; scenes set these as fields. `blue` and `red` are the bars' fills.
    void SetBars(engine::Ref<engine::Image> blue, engine::Ref<engine::Image> red) {
        _iBlue = std::move(blue);
        _iRed = std::move(red);
    }

    // Binds the bars to the current map's towers when they are not bound to them already.
    void Rebind();

    // The health shown on a label: rounded up, so a tower still standing never reads 0.
    static int HealthShown(float health);

    const engine::Ref<HealthUI>& blueBar() const { return _blueBar; }
    const engine::Ref<HealthUI>& redBar() const { return _redBar; }

    void LateUpdate() override;

protected:
    void OnEnable() override;

private:
    static void BindBar(engine::GameObject& owner, engine::Ref<HealthUI>& bar, engine::Ref<Tower>& bound,
                        const engine::Ref<Tower>& tower, const engine::Ref<engine::Image>& fill);

    // Filled images of the two bars, configured.
    engine::Ref<engine::Image> _iBlue;
    engine::Ref<engine::Image> _iRed;
    // Their labels; none shows no number.
    engine::Ref<engine::Text> _tBlue;
    engine::Ref<engine::Text> _tRed;
    int _blueShown = -1, _redShown = -1;

    engine::Ref<HealthUI> _blueBar, _redBar;
    engine::Ref<Tower> _blueTower, _redTower;
};
