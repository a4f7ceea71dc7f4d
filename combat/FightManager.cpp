/*
 * Runs a level's fight from the opening of the doors to its result. Register and Unregister keep
 * one roster per team and mark the matching index stale; target queries and the camera's search
 * for the fronts both go through these indexes. Once StartFight has set _started, Update moves the
 * camera and, until _decided is set, watches for a stall. A stall ends in damage to one tower,
 * while Decide freezes the fight and reports the result. Home resets this state for the next
 * level.
 */
#include "combat/FightManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/BallmanAI.h"
#include "combat/Projectile.h"
#include "combat/Targeting.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/Cam.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/ServiceLayer.h"
#include "tower/Mergable.h"
#include "tower/Tower.h"

DF_REFLECT(FightManager, "FightManager") {
    type.Base<QSBehaviour>();
    type.Field("_vcam", &FightManager::_vcam);
    type.Field("_followPoint", &FightManager::_followPoint);
}

namespace {

// Metres per second.
constexpr float FOLLOW_SPEED = 30;
// How quickly the lens reaches a new size (per second, exponential).
constexpr float LENS_RATE = 2.5f;

// The x of `front` unless it is the team's tower (no ball-man of that team alive).
std::optional<float> FrontX(const engine::Ref<Entity>& front, const engine::Ref<Tower>& tower) {
    // The rosters hold towers too, so the nearest alive entry can be the team's own tower; that
    // counts as having no front.
    if (!front || front.TryGet() == static_cast<Entity*>(tower.TryGet())) return std::nullopt;
    return front->transform().position().x;
}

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
    // The roster is chosen by the team at this moment, so an entity must leave before its team
    // changes, or its entry stays behind in the old roster.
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

const engine::Ref<Entity>* FightManager::NearestAliveEnemyEntry(const Entity& entity, float& distance) const {
    return entity.team == Team::Blue ? _redIndex.NearestAliveEntry(entity, _redTeam, distance)
                                     : _blueIndex.NearestAliveEntry(entity, _blueTeam, distance);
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
    // The team is set before Activate, because activation registers the result and Register picks
    // the roster by team.
    driverResult->Context()->SetTeam(driverA->Context()->team);
    // After the result is decided a merged ball-man stays passive; otherwise it would start
    // walking in a frozen fight.
    if ((driverA->IsActivated() || driverB->IsActivated()) && !_decided) driverResult->Activate();
}

void FightManager::OnStateChanged(Game::States state) {
    if (state != Game::States::Home) return;
    _started = false;
    _blueFalls = _redFalls = false;
    // With no time left, an old amplitude counts as 0 in Shake, so it cannot hold back the next
    // level's shakes.
    _shakeLeft = 0;
    _decided = false;
    _suddenDeath.Reset();
    _redTeam.clear();
    _blueTeam.clear();
    InvalidateRosterIndexes();
    _vcam->SetActive(false);
}

void FightManager::StartFight() {
    // The killzone fires again every few seconds while something stays counted: the fight (and
    // the camera's follow point) must not start over.
    if (_started) return;
    _followPoint->SetPosition(engine::Vector3(0));
    _vcam->SetActive(true);
    _started = true;
    _suddenDeath.Reset();
    // Starts the comparison in WatchStall from the present health, so values left from an earlier
    // level are not taken for damage.
    _seenHealth[0] = BlueTower->health()->Value();
    _seenHealth[1] = RedTower->health()->Value();
    RedTower->OpenDoor();
    BlueTower->OpenDoor();
    ServiceLayer::PlayEffect("Door");
    ServiceLayer::PlayMusic("Battle");
}

void FightManager::Shake(float duration, float amplitude, float frequency) {
    // The running shake is compared at its faded strength. Amplitude 0.4 over 2 s with 0.5 s left
    // counts as 0.1: a new shake of 0.2 replaces it, one of 0.05 is dropped.
    const float current = _shakeDuration > 0 ? _shakeAmplitude * _shakeLeft / _shakeDuration : 0;
    if (amplitude < current || duration <= 0) return;
    _shakeLeft = _shakeDuration = duration;
    _shakeAmplitude = amplitude;
    _shakeFrequency = frequency;
}

void FightManager::FocusFall(const Tower& tower) {
    (tower.team == Team::Red ? _redFalls : _blueFalls) = true;
}

FightFraming::Scene FightManager::Scene() const {
    FightFraming::Scene s;
    float sq = 0;
    // Asked from the red tower over the blue roster, which yields the blue entry closest to red.
    // The distance written to sq is not needed.
    s.blueFront = FrontX(_blueIndex.NearestAlive(*RedTower, _blueTeam, sq), BlueTower);
    s.redFront = FrontX(_redIndex.NearestAlive(*BlueTower, _redTeam, sq), RedTower);
    s.blueTower = BlueTower->transform().position().x;
    s.blueHalfWidth = BlueTower->GetBounds().extents.x;
    s.redTower = RedTower->transform().position().x;
    s.redHalfWidth = RedTower->GetBounds().extents.x;
    s.ground = BlueTower->transform().position().y;
    s.blueFalls = _blueFalls;
    s.redFalls = _redFalls;
    // Without a camera the scene keeps its default aspect of 9:16.
    if (cam() && cam()->qsCamera) s.aspect = cam()->qsCamera->aspect();
    return s;
}

void FightManager::Decide(const Tower& fallen) {
    const engine::Ref<Game>& g = game();
    if (_decided || !g || g->state() != Game::States::Playing) return;
    // Set before the freeze and the event, so that a call to Decide from a listener returns at
    // once.
    _decided = true;
    Freeze();
    onDecided.Invoke(fallen.team);
    if (fallen.team == Team::Red)
        g->Win();
    else
        g->Lose();
}

void FightManager::Freeze() {
    const engine::Ref<Game>& g = game();
    if (!g || !g->map()) return;
    engine::GameObject& level = g->map()->gameObject();
    // The search starts at the map's object, so ball-men and shots are reached only if they sit
    // below it in the hierarchy.
    for (BallmanAI* ai : level.GetComponentsInChildren<BallmanAI>()) ai->Halt();
    for (Projectile* shot : level.GetComponentsInChildren<Projectile>()) shot->SetEnabled(false);
}

void FightManager::Update() {
    if (!_started) return;
    // The camera goes on after the result: it shows the beaten tower's fall.
    Follow();
    if (!_decided) WatchStall();
}

void FightManager::WatchStall() {
    if (!BlueTower || !RedTower) return;
    const float blue = BlueTower->health()->Value(), red = RedTower->health()->Value();
    // Only a fall in health since the last frame counts as damage; a tower that gains health does
    // not break the quiet.
    const bool damaged = blue < _seenHealth[0] || red < _seenHealth[1];
    _seenHealth[0] = blue;
    _seenHealth[1] = red;
    if (!_suddenDeath.Step(engine::Time::deltaTime(), damaged)) return;
    const Team team = SuddenDeath::Fallen(BlueTower->health()->Ratio(), RedTower->health()->Ratio());
    engine::Trace::Write("sudden_death", {{"team", engine::EnumToString(team)}});
    // The damage equals what is left, so 37 health ends at exactly 0. The floor of 0 keeps a
    // negative health from turning into negative damage, which would raise it.
    Tower& tower = team == Team::Red ? *RedTower : *BlueTower;
    // The fall goes the way of any tower at zero health.
    tower.TakeDamages({}, std::max(tower.health()->Value(), 0.0f));
}

void FightManager::Follow() {
    if (!RedTower || !BlueTower) return;
    const float dt = engine::Time::deltaTime();
    _shot = FightFraming::Frame(Scene());
    const engine::Vector3 from = _followPoint->position();
    // The follow point keeps its own z; the framing decides x and y.
    const engine::Vector3 to(_shot.x, _shot.y, from.z);
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    const float step = FOLLOW_SPEED * dt;
    // Moves at most one step: at 0.02 s a step is 0.6 m, so a target 3 m away is approached by 0.6
    // m and one 0.4 m away is reached exactly. A distance of 0 also takes the first branch, which
    // avoids dividing by zero.
    _followPoint->SetPosition(length <= step ? to : from + d / length * step);
    if (!_lens) _lens = engine::Ref<engine::VirtualCamera>(_vcam->GetComponent<engine::VirtualCamera>());
    if (engine::VirtualCamera* lens = _lens.TryGet()) {
        // Closes a share of the gap that depends on the time passed, so the pace is the same at
        // any frame rate. For dt 0.1 the share is about 0.22: a lens of 6.5 heading for 8.5
        // becomes about 6.94.
        lens->lensOrthographicSize +=
            (_shot.lens - lens->lensOrthographicSize) * (1 - std::exp(-LENS_RATE * dt));
        UpdateShake(dt);
        // Falls linearly from 1 to 0 over the shake. UpdateShake clears the duration at the end,
        // hence the check before dividing.
        const float fade = _shakeDuration > 0 ? _shakeLeft / _shakeDuration : 0;
        // Elapsed shake time as an angle, one full turn per period. The vertical part runs 1.3
        // times as fast, so the two axes drift apart instead of tracing a circle.
        const float t = (_shakeDuration - _shakeLeft) * _shakeFrequency * 6.2831853f;
        lens->shakeOffset = engine::Vector2(std::sin(t), std::cos(t * 1.3f)) * (_shakeAmplitude * fade);
    }
}

void FightManager::UpdateShake(float dt) {
    if (_shakeLeft <= 0) return;
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    // The exact comparison works because the max above yields precisely 0 once dt reaches or
    // passes the time left.
    if (_shakeLeft == 0) _shakeDuration = 0;
}
