#include "combat/FightManager.h"

#include <algorithm>

#include "combat/BallmanAI.h"
#include "combat/Targeting.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "tower/Mergable.h"
#include "tower/Tower.h"

DF_REFLECT(FightManager, "FightManager") {
    type.Base<QSBehaviour>();
    type.Field("_vcam", &FightManager::_vcam);
    type.Field("_followPoint", &FightManager::_followPoint);
}

namespace {

// The follow point holds still while the blue front is this close to the red tower (squared).
constexpr float FRONT_HOLD_SQ = 250;
// Metres per second.
constexpr float FOLLOW_SPEED = 30;

}  // namespace

void FightManager::Awake() { QsSingleton::Awake(); }

void FightManager::Start() {
    if (!game()) {
        engine::Log::Error("FightManager: no Game in the scene to follow the state of", this);
        return;
    }
    game()->onStateChange.Add(this, &FightManager::OnStateChanged);
}

void FightManager::Register(Entity& entity) {
    (entity.team == Team::Red ? _redTeam : _blueTeam).emplace_back(entity);
    (entity.team == Team::Red ? _redIndex : _blueIndex).Invalidate();
}

void FightManager::Unregister(Entity& entity) {
    auto& roster = entity.team == Team::Red ? _redTeam : _blueTeam;
    // By life token: the entry of an entity on its way out still matches.
    auto it = std::find_if(roster.begin(), roster.end(),
                           [&](const engine::Ref<Entity>& e) { return e.lifeToken() == entity.lifeToken(); });
    if (it != roster.end()) roster.erase(it);
    (entity.team == Team::Red ? _redIndex : _blueIndex).Invalidate();
}

engine::Ref<Entity> FightManager::NearestAliveEnemy(const Entity& entity, float& distance) const {
    return entity.team == Team::Blue ? _redIndex.NearestAlive(entity, _redTeam, distance)
                                     : _blueIndex.NearestAlive(entity, _blueTeam, distance);
}

void FightManager::InvalidateRosterIndexes() {
    _blueIndex.Invalidate();
    _redIndex.Invalidate();
}

void FightManager::OnMerge(Mergable& A, Mergable& B, Mergable& result) {
    auto* driverA = A.GetComponent<BallmanAI>();
    auto* driverB = B.GetComponent<BallmanAI>();
    auto* driverResult = result.GetComponent<BallmanAI>();
    if (!driverA || !driverB || !driverResult) return;
    Unregister(*driverA->Context());
    Unregister(*driverB->Context());
    driverResult->Context()->SetTeam(driverA->Context()->team);
    if (driverA->IsActivated() || driverB->IsActivated()) driverResult->Activate();
}

void FightManager::OnStateChanged(Game::States state) {
    if (state != Game::States::Home) return;
    _started = false;
    _redTeam.clear();
    _blueTeam.clear();
    InvalidateRosterIndexes();
    _vcam->SetActive(false);
}

void FightManager::StartFight() {
    _followPoint->SetPosition(engine::Vector3(0));
    _vcam->SetActive(true);
    _started = true;
    RedTower->OpenDoor();
    BlueTower->OpenDoor();
}

void FightManager::Update() {
    if (!_started) return;
    float sq = 0;
    const engine::Ref<Entity> front = _blueIndex.NearestAlive(*RedTower, _blueTeam, sq);
    if (sq < FRONT_HOLD_SQ || !front) return;
    const engine::Vector3 from = _followPoint->position();
    const engine::Vector3 to = front->transform().position();
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    const float step = FOLLOW_SPEED * engine::Time::deltaTime();
    _followPoint->SetPosition(length <= step ? to : from + d / length * step);
}
