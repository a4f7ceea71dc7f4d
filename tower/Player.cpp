/*
 * Reacts to two signals: the game entering Playing, which resets the level's counters and hands
 * control to the player, and the tower's killzone, which takes control away and starts the fight.
 * Both go through the same two switches, for tower control and preview, so the two always change
 * together. Drops and merges are counted on the side for other code to read.
 */
#include "tower/Player.h"

#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/Game.h"
#include "game/MenuGame.h"
#include "game/PrevisionUI.h"
#include "tower/ControlHandler.h"
#include "tower/MergePop.h"
#include "tower/TowerControl.h"

DF_REFLECT(Player, "Player") {
    type.Base<TowerUser>();
    type.Field("_controlHandler", &Player::_controlHandler);
}

void Player::Awake() {
    TowerUser::Awake();
    SetPlayer(engine::Ref<Player>(this));
    if (_controlHandler) _controlHandler->SetContext(*this);
    if (game())
        game()->onStateChange.Add(this, [this](Game::States state) {
            if (state == Game::States::Playing) StartPlaying();
        });
}

void Player::StartPlaying() {
    _drops = 0;
    _combo = 0;
    // Clears a ball still held from before, so that the Spawn below starts from an empty hand.
    DestroyCurrentBall();
    const engine::Vector3 rest = spawnLineY->position();
    const engine::Vector3 marker = spawnLineX->position();
    // Takes x and z from the other spawn line but keeps the marker's own height, which undoes any
    // sideways move made earlier.
    spawnLineX->SetPosition({rest.x, marker.y, rest.z});
    Spawn();
    SetTowerControl(true);
    SetPreview(true);
}

void Player::OnKillzoneTrigger() {
    // Runs on every killzone event, before the fight is looked up, so control ends even when no
    // fight can be started.
    SetTowerControl(false);
    SetPreview(false);
    SetActiveSpawnLines(false);
    DestroyCurrentBall();
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    if (!fight) {
        engine::Log::Error("Player: no FightManager in the scene to start the fight", this);
        return;
    }
    // The killzone fires again every few seconds while something stays counted.
    if (fight->started()) return;
    engine::Trace::Write("fight_start");
    fight->StartFight();
}

void Player::SetTowerControl(bool enabled) {
    if (_controlHandler) _controlHandler->Get<TowerControl>()->SetEnabled(enabled);
}

void Player::SetPreview(bool shown) {
    const engine::Ref<Game>& g = game();
    // Without a menu or preview there is nothing to switch, and the level goes on.
    if (!g || !g->menuGame || !g->menuGame->previsionUI) return;
    if (shown)
        g->menuGame->previsionUI->Display();
    else
        g->menuGame->previsionUI->Hide();
}

void Player::Drop() {
    // Counted before the base call, while currentBall still tells whether there is something to
    // drop; an empty drop does not count.
    if (currentBall) ++_drops;
    TowerUser::Drop();
}

int Player::CountMerge() {
    const float now = engine::Time::time();
    // Merges at 10.0, 11.5 and 13.5 seconds give 1, 2 and 1: the gap of 1.5 is within the window
    // of 1.6, the gap of 2.0 is not. After StartPlaying zeroes the combo, the next merge gives 1
    // on either branch.
    _combo = now - _lastMerge <= MergePop::COMBO_WINDOW ? _combo + 1 : 1;
    _lastMerge = now;
    return _combo;
}
