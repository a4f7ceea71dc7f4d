/*
 * Runs the cycle of spawn, hold and drop that a tower's operators share. Spawn takes a template,
 * places a copy at the markers and stores it in currentBall; Move shifts it, and Drop releases it
 * and schedules the next Spawn. The cycle feeds itself, but something outside has to call Spawn
 * the first time. SetTower must come before that, because the spawn table, the team and the door
 * state are read from the tower.
 */
#include "tower/TowerUser.h"

#include <algorithm>

#include "combat/BallMan.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/ServiceLayer.h"
#include "tower/BallmanTemplateCheck.h"
#include "tower/SpawnTableSO.h"
#include "tower/Tower.h"

using engine::RigidbodyConstraints2D;

DF_REFLECT(TowerUser, "TowerUser") {
    type.Base<QSBehaviour>();
    type.Field("spawnDelay", &TowerUser::spawnDelay);
    type.Field("clampX", &TowerUser::clampX);
    type.Field("spawnLineY", &TowerUser::spawnLineY);
    type.Field("spawnLineX", &TowerUser::spawnLineX);
}

void TowerUser::SetTower(engine::Ref<Tower> value) {
    tower = std::move(value);
    if (tower) tower->OnKillzoneTriggered.Add(this, [this] { OnKillzoneTrigger(); });
}

void TowerUser::Move(float x) {
    if (!currentBall) return;
    position = spawnLineX->position();
    const float e = currentBall->GetBounds().extents.x;
    // Keeps the whole ball-man inside the range, not just its centre: with clampX 2 and a
    // half-width of 0.5, x stays between -1.5 and 1.5.
    const float low = e - clampX, high = clampX - e;
    if (x < low)
        x = low;
    else if (x > high)
        x = high;
    // The marker moves along because Spawn reads its x: the next ball-man appears where this one
    // was left.
    spawnLineX->SetPosition({x, position.y, position.z});
    const engine::Vector3 held = currentBall->transform().position();
    currentBall->transform().SetPosition({x, held.y, position.z});
}

void TowerUser::Drop() {
    if (!currentBall) return;
    BallMan& ball = *currentBall;
    if (auto* rb = ball.GetComponent<engine::Rigidbody2D>()) {
        rb->SetConstraints(RigidbodyConstraints2D::None);
        rb->SetVelocity({0, -1});
    }
    if (auto* collider = ball.GetComponent<engine::Collider2D>()) collider->SetIsTrigger(false);
    engine::Trace::Write("drop", {{"team", engine::EnumToString(ball.team)},
                                  {"kind", ball.name()},
                                  {"x", ball.transform().position().x}});
    // The computer's drops are heard softer: they happen in the other tower.
    ServiceLayer::PlayEffect("Drop", ball.team == Team::Blue ? 1.0f : 0.35f, 1.0f,
                             std::string(engine::EnumToString(ball.team)));
    // Emptied at once, so until the next spawn a further Move or Drop finds nothing held and
    // returns.
    currentBall.Reset();
    SetActiveSpawnLines(false);
    InvokeCallback(
        spawnDelay, [this] { Spawn(); }, true);
}

std::shared_ptr<BallMan> TowerUser::GetBallmanTemplate() {
    const std::shared_ptr<SpawnTableSO>& table = tower->SpawnTable;
    if (!table) {
        engine::Log::Error("Tower \"" + tower->name() + "\": Tower.SpawnTable is not set", tower.Get());
        return nullptr;
    }
    // The first call draws twice, later ones once. If the table gives A, B, C, the first call
    // returns A and announces B, and the second returns B and announces C.
    if (!nextBall) nextBall = table->Get();
    std::shared_ptr<BallMan> result = nextBall;
    nextBall = table->Get();
    OnNextBallChanged.Invoke(nextBall);
    return result;
}

void TowerUser::Spawn() {
    if (!tower) {
        engine::Log::Error("TowerUser \"" + name() + "\": no tower to spawn into", this);
        return;
    }
    // The callback of the last drop can arrive after the door has opened. Returning here schedules
    // nothing more, which ends the cycle.
    if (tower->IsOpen()) return;
    const std::shared_ptr<BallMan> original = GetBallmanTemplate();
    if (!original) {
        engine::Log::Error("Tower \"" + tower->name() + "\": its spawn table gave no ball-man" +
                               (tower->SpawnTable ? " (" + tower->SpawnTable->path + ")" : std::string()),
                           tower.Get());
        return;
    }
    if (const std::string error = BallmanTemplateCheck::Check(*original); !error.empty()) {
        engine::Log::Error(error, this);
        return;
    }
    const engine::Ref<Game>& g = game();
    engine::Transform* parent = g && g->map() ? &g->map()->transform() : nullptr;
    const engine::Vector3 at{spawnLineX->position().x, spawnLineY->position().y, 0};
    BallMan* ball = engine::Instantiate<BallMan>(original, at, engine::Quaternion(1, 0, 0, 0), parent);
    if (!ball) return;
    currentBall = engine::Ref<BallMan>(ball);
    // The copy takes the template's name, which the spawn and drop traces write as the kind.
    ball->gameObject().name = original->gameObject().name;
    // Frozen in height, the ball-man hangs on the line but can still be moved sideways, and as a
    // trigger it pushes nothing. Drop undoes both settings. TowerPile also relies on the
    // constraint to leave a held ball-man out of the pile.
    if (auto* rb = ball->GetComponent<engine::Rigidbody2D>())
        rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
    if (auto* collider = ball->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(true);
    ball->SetTeam(tower->team);
    SetActiveSpawnLines(true);
    engine::Trace::Write("spawn", {{"team", engine::EnumToString(ball->team)}, {"kind", ball->name()}});
}

void TowerUser::SetActiveSpawnLines(bool value) {
    if (spawnLineY) spawnLineY->gameObject().SetActive(value);
    if (spawnLineX) spawnLineX->gameObject().SetActive(value);
}

void TowerUser::DestroyCurrentBall() {
    if (currentBall) engine::Object::Destroy(currentBall->gameObject());
    currentBall.Reset();
}
