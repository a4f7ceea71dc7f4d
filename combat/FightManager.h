#pragma once
// The one combat coordinator of the game scene (FightManager::Instance() from its creation on).
// It keeps each team's roster (towers and activated ball-men, in registration order), knows the
// two towers, starts the fight, points the fight camera where the fight is (FightFraming: the
// clash, the assault on a tower, a tower's fall) and shakes it, hands team and activation on
// through merges, and forgets the level at Home.
#include <span>
#include <vector>

#include "combat/Entity.h"
#include "combat/FightFraming.h"
#include "combat/RosterIndex.h"
#include "combat/SuddenDeath.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/QsSingleton.h"
#include "game/Game.h"

class Tower;
class Mergable;
namespace engine {
class VirtualCamera;
}

class FightManager : public QsSingleton<FightManager> {
public:
    DF_REFLECTED(FightManager);

    // Each tower stores itself here when it starts.
    engine::Ref<Tower> BlueTower;
    engine::Ref<Tower> RedTower;

    // Views of the rosters: they show later changes. Entries may be destroyed entities, which
    // the selection rules skip; they leave at the next Home.
    std::span<const engine::Ref<Entity>> BlueTeam() const { return _blueTeam; }
    std::span<const engine::Ref<Entity>> RedTeam() const { return _redTeam; }
    bool started() const { return _started; }
    // True from the moment a tower fell (by damage or by sudden death) until the next Home.
    bool decided() const { return _decided; }
    // The stalled-fight rule of this level's fight.
    const SuddenDeath& suddenDeath() const { return _suddenDeath; }

    // Raised once per level, with the team whose tower fell, when the result is decided: the
    // fight has just been frozen and the game has not left Playing yet.
    engine::Event<Team> onDecided;

    // Targeting::NearestEntityAlive(entity, the roster of entity's enemies), through that
    // roster's index: the same result, without a pass over the whole roster per call.
    engine::Ref<Entity> NearestAliveEnemy(const Entity& entity, float& distance) const;
    // The same choice as its entry in the enemies' roster (nullptr with none), valid until the
    // roster changes.
    const engine::Ref<Entity>* NearestAliveEnemyEntry(const Entity& entity, float& distance) const;
    // Makes both indexes sort their roster again on the next query (which they do by themselves
    // when a roster or a listed position changes); for measurements.
    void InvalidateRosterIndexes();

    // Appends to the roster of the entity's team. No duplicate check.
    void Register(Entity& entity);
    // Removes the first occurrence from the roster of the entity's current team, if any.
    void Unregister(Entity& entity);
    // Right after a merge of `A` and `B` into `result`: the sources leave their roster, the
    // result takes A's team and fights if either source was activated. Nothing happens unless
    // all three carry a BallmanAI.
    void OnMerge(Mergable& A, Mergable& B, Mergable& result);
    // Only Home matters: not started, both rosters emptied, fight camera off.
    void OnStateChanged(Game::States state);
    // Follow point to the origin, fight camera on, red door then blue door opened. Both towers
    // must be set. Once started, later calls (a killzone that fires again) change nothing.
    void StartFight();
    // The one place where a level's result is decided: `fallen` lost. While Playing and not yet
    // decided: the fight freezes (ball-men and shots stop where they are), onDecided is raised,
    // then the game is told Win (red fell) or Lose (blue fell). Otherwise nothing.
    void Decide(const Tower& fallen);

    // The point the fight camera follows.
    const engine::Ref<engine::Transform>& followPoint() const { return _followPoint; }

    // Scene wiring for code-built scenes; templates set these as fields.
    void SetCamera(engine::Ref<engine::GameObject> vcam, engine::Ref<engine::Transform> followPoint) {
        _vcam = std::move(vcam);
        _followPoint = std::move(followPoint);
    }

    // Shakes the fight camera for `duration` seconds of game time by up to `amplitude` metres,
    // `frequency` times a second, fading out; a stronger shake replaces a weaker one.
    void Shake(float duration, float amplitude, float frequency);
    // The camera turns to `tower`, which is falling, until the next Home.
    void FocusFall(const Tower& tower);
    // What the camera was last told to show.
    const FightFraming::Shot& shot() const { return _shot; }

    // While started: the camera follow (also after the result), then, until the result, the
    // stalled-fight rule.
    void Update() override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::GameObject> _vcam;
    engine::Ref<engine::Transform> _followPoint;
    std::vector<engine::Ref<Entity>> _blueTeam;
    std::vector<engine::Ref<Entity>> _redTeam;
    RosterIndex _blueIndex;
    RosterIndex _redIndex;
    bool _started = false;
    FightFraming::Shot _shot;
    engine::Ref<engine::VirtualCamera> _lens;  // on _vcam, found on first use
    bool _blueFalls = false, _redFalls = false;
    float _shakeLeft = 0, _shakeDuration = 0, _shakeAmplitude = 0, _shakeFrequency = 0;

    FightFraming::Scene Scene() const;
    void UpdateShake(float dt);
    bool _decided = false;
    SuddenDeath _suddenDeath;
    float _seenHealth[2] = {0, 0};  // Blue, Red: the towers' health last frame

    void Follow();
    // Counts the quiet time of the fight; when the countdown runs out, the tower that lost the
    // larger share of its health falls (equal shares: blue).
    void WatchStall();
    void Freeze();
};
