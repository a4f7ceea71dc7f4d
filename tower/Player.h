#pragma once
// The player's operator: lives in the game scene across levels (registered as the registry's
// player), steered by the touch control of its control handler. Each level's map hands it the
// blue tower. At Playing it spawns, enables the tower control and shows the next-ball preview;
// when its tower's killzone fires it stops and starts the fight.
#include "engine/core/Ref.h"
#include "tower/TowerUser.h"

namespace Controller {
class ControlHandler;
}

class Player : public TowerUser {
public:
    DF_REFLECTED(Player);
    // Before ordinary components: the preview subscribes to the registered player on creation.
    static constexpr int EXECUTION_ORDER = -1;

    void OnKillzoneTrigger() override;
    // Counts the drop of this level (the first-drop hint waits for one).
    void Drop() override;
    int dropsThisLevel() const { return _drops; }
    // Counts one of the player's merges: how many came in a row, each within
    // MergePop::COMBO_WINDOW seconds of game time of the one before (1 for a lone merge).
    int CountMerge();

    const engine::Ref<Controller::ControlHandler>& controlHandler() const { return _controlHandler; }

protected:
    void Awake() override;

private:
    void StartPlaying();
    void SetTowerControl(bool enabled);
    void SetPreview(bool shown);

    engine::Ref<Controller::ControlHandler> _controlHandler;
    int _drops = 0;
    int _combo = 0;
    float _lastMerge = -1e9f;
};
