/*
 * Runs one side's tower through a level: it joins the fight, takes hits, opens and closes its
 * door, and falls when beaten. Start registers the tower with the FightManager and subscribes to
 * the decided result. A blow that empties its health reports the defeat there, and the fall comes
 * back through that event, so a result reached without damage ends in the same Collapse. With no
 * FightManager, TakeDamages brings the tower down and ends the game itself. The killzone's signal
 * is passed on to whoever listens to OnKillzoneTriggered.
 */
#include "tower/Tower.h"

#include "combat/CamShakeAddon.h"
#include "combat/FightManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"
#include "game/ServiceLayer.h"
#include "tower/PinDoor.h"
#include "tower/SpawnTableSO.h"

namespace tween = engine::tween;

DF_REFLECT(Tower, "Tower") {
    type.Base<Entity>();
    type.Field("SpawnTable", &Tower::SpawnTable);
    type.Field("_collider2D", &Tower::_collider2D);
    type.Field("_blueFlag", &Tower::_blueFlag);
    type.Field("_redFlag", &Tower::_redFlag);
    type.Field("_tower", &Tower::_tower);
    type.Field("_pinDoor", &Tower::_pinDoor);
    type.Field("_floorDegree", &Tower::_floorDegree);
    type.Field("_floor", &Tower::_floor);
    type.Field("_camShake", &Tower::_camShake);
}

namespace {

// The tint a hit flashes the tower with, twice, over HIT_FLASH_SECONDS.
const engine::Color HIT_TINT{1.0f, 0.45f, 0.35f, 1.0f};
constexpr float HIT_FLASH_SECONDS = 0.24f;
// The fall: the tower keeps this much of its height, leans this many degrees, and shakes the
// camera this hard.
constexpr float COLLAPSED_HEIGHT = 0.12f;
constexpr float COLLAPSE_LEAN = 7.0f;
constexpr float COLLAPSE_SHAKE = 0.55f;
constexpr int DUST_CLOUDS = 3;

}  // namespace

void Tower::Start() {
    _floor->gameObject().SetActive(false);
    // Gathered before the early return below, so hits still flash in a scene without a
    // FightManager. Inactive sprites are included; ShowHit checks at each hit which are showing.
    for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        _sprites.emplace_back(sprite);
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    if (!fight) {
        engine::Log::Error("Tower \"" + name() + "\": no FightManager in the scene to register with", this);
        return;
    }
    fight->Register(*this);
    // The fight's result, however it came (damage or sudden death), brings the beaten tower down.
    fight->onDecided.Add(this, [this](Team fallen) {
        if (fallen == team) Collapse();
    });
    if (team == Team::Red) {
        if (_blueFlag) _blueFlag->SetActive(false);
        fight->RedTower = engine::Ref<Tower>(this);
    } else {
        if (_redFlag) _redFlag->SetActive(false);
        fight->BlueTower = engine::Ref<Tower>(this);
    }
}

void Tower::OnDestroy() {
    Entity::OnDestroy();
    if (const engine::Ref<FightManager>& fight = FightManager::Instance()) fight->Unregister(*this);
}

engine::Bounds Tower::GetBounds() const { return _collider2D->bounds(); }

engine::Vector2 Tower::Extents() const { return _collider2D->extents(); }

void Tower::TakeDamages(const engine::Ref<Entity>& source, float damages) {
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    // Once the level's result is decided the fight is over: nothing hits a tower any more.
    if (fight && fight->decided()) return;
    Entity::TakeDamages(source, damages);
    // Shown before the health check, so the final blow flashes too; a hit of 0 damage shows
    // nothing.
    if (damages > 0) ShowHit(source);
    if (health()->Value() > 0) return;
    if (fight) {
        fight->Decide(*this);
        return;
    }
    const engine::Ref<Game>& g = game();
    if (!g) return;
    // The fall needs the Playing state, but Win or Lose is called in any state. Red falling is the
    // player's win, since the player holds the blue tower.
    if (g->state() == Game::States::Playing) Collapse();
    if (team == Team::Red)
        g->Win();
    else
        g->Lose();
}

// Killzone::Update calls this again every KILL_TIMER seconds while something stays counted, so
// listeners must bear repeated calls.
void Tower::KillzoneTriggered() {
    engine::Trace::Write("killzone", {{"team", engine::EnumToString(team)}});
    OnKillzoneTriggered.Invoke();
}

void Tower::OpenDoor() {
    _isOpen = true;
    _floor->gameObject().SetActive(true);
    if (_tower) tween::Fade(*_tower, 1.0f, 0.5f);
    _pinDoor->Open();
    // Ends a closing turn still under way, so that two tweens don't pull the floor to different
    // angles.
    tween::Kill(*_floor, false);
    tween::LocalRotate(*_floor, engine::Vector3(0, 0, _floorDegree), 0.25f)
        .SetUpdate(tween::UpdateType::Fixed);
}

void Tower::CloseDoor() {
    _isOpen = false;
    // The floor disappears at once; its turn back to 0 is started after it is already hidden.
    _floor->gameObject().SetActive(false);
    _pinDoor->Close();
    tween::Kill(*_floor, false);
    tween::LocalRotate(*_floor, engine::Vector3(0, 0, 0), 0.25f).SetUpdate(tween::UpdateType::Fixed);
}

void Tower::OpenCloseDoor() {
    if (_isOpen)
        CloseDoor();
    else
        OpenDoor();
}

void Tower::ShowHit(const engine::Ref<Entity>& source) {
    for (const engine::Ref<engine::SpriteRenderer>& sprite : _sprites) {
        engine::SpriteRenderer* s = sprite.TryGet();
        if (!s || !s->gameObject().activeInHierarchy()) continue;
        tween::Kill(*s, true);
        engine::Color tint = HIT_TINT;
        // Keeps the sprite's own transparency: one at alpha 0.4 is tinted at 0.4, not made opaque
        // by the tint's 1.
        tint.a = s->color.a;
        tween::Color(*s, tint, HIT_FLASH_SECONDS).SetEase(tween::Ease::Flash).SetFlash(2);
    }
    if (CamShakeAddon* shake = _camShake.TryGet()) {
        const engine::Vector2 at(transform().position());
        shake->Hit(source, *_collider2D, at, engine::Vector2(0, 1));
    }
    ServiceLayer::PlayEffect("TowerHit");
    ServiceLayer::Vibrate(ServiceLayer::Haptic::TowerHit);
}

void Tower::Collapse() {
    // A second call would shrink the already flattened height by COLLAPSED_HEIGHT again.
    if (_collapsing) return;
    _collapsing = true;
    // Its walls, floor and door stop; its triggers (its bounds among them) stay.
    for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>())
        if (!collider->isTrigger()) collider->SetEnabled(false);
    engine::Transform& t = transform();
    tween::Kill(t, false);
    // Read after the kill, as the target is relative to the present size: a y scale of 1 ends at
    // 0.12, while x and z stay.
    const engine::Vector3 scale = t.localScale();
    tween::LocalScale(t, engine::Vector3(scale.x, scale.y * COLLAPSED_HEIGHT, scale.z), COLLAPSE_SECONDS)
        .SetEase(tween::Ease::InQuad);
    tween::LocalRotate(t, engine::Vector3(0, 0, team == Team::Red ? -COLLAPSE_LEAN : COLLAPSE_LEAN),
                       COLLAPSE_SECONDS)
        .SetEase(tween::Ease::InQuad);
    if (const engine::Ref<ResourcesManager>& resources = resourcesManager(); resources && resources->dustFX) {
        const engine::Bounds bounds = GetBounds();
        for (int i = 0; i < DUST_CLOUDS; ++i) {
            // i - 1 gives -1, 0 and 1, which centres exactly three clouds: with centre 10 and
            // extent 2 they stand at 8.4, 10 and 11.6.
            const float x = bounds.center.x + bounds.extents.x * (static_cast<float>(i) - 1.0f) * 0.8f;
            engine::Instantiate<engine::GameObject>(resources->dustFX,
                                                    engine::Vector3(x, t.position().y + 1.0f, 0),
                                                    engine::Quaternion(1, 0, 0, 0));
        }
    }
    if (const engine::Ref<FightManager>& fight = FightManager::Instance()) {
        fight->FocusFall(*this);
        fight->Shake(COLLAPSE_SECONDS, COLLAPSE_SHAKE, 14.0f);
    }
    ServiceLayer::PlayEffect("Collapse");
}
