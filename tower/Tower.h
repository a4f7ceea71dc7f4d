#pragma once
// One team's tower. While dropping, a closed container with a killzone watching how high the
// pile reaches; its operator subscribes to the killzone event. At the fight start its door opens
// (the floor appears and tilts, the conveyor runs) and the ball-men fall out. During the fight a
// damageable entity: at zero health or below the level is won (red tower) or lost (blue tower).
#include <memory>
#include <vector>

#include "combat/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

class SpawnTableSO;
class PinDoor;
class CamShakeAddon;

class Tower : public Entity {
public:
    DF_REFLECTED(Tower);

    // The operator's weighted table.
    std::shared_ptr<SpawnTableSO> SpawnTable;

    engine::Event<> OnKillzoneTriggered;

    bool IsOpen() const { return _isOpen; }

    // The bounds of the tower's body collider.
    engine::Bounds GetBounds() const override;
    engine::Vector2 Extents() const override;
    // The entity's damage step, then Win (red) or Lose (blue) of the game when the health is not
    // above 0; the game ignores them outside Playing.
    void TakeDamages(const engine::Ref<Entity>& source, float damages) override;
    // A hit seen and felt: the tower's sprites flash, the camera shakes (through `_camShake`),
    // the hit sounds and the phone vibrates. Called by TakeDamages for every damage above 0.
    void ShowHit(const engine::Ref<Entity>& source);
    // The fall of a beaten tower: it sinks into its base in a cloud of dust with a strong shake,
    // and the fight camera turns to it. Once per level; its solid colliders stop at once, so
    // nothing rests on what is falling and nothing hits it any more.
    void Collapse();
    bool collapsing() const { return _collapsing; }
    // Seconds the fall takes.
    static constexpr float COLLAPSE_SECONDS = 1.2f;

    // Raises OnKillzoneTriggered.
    void KillzoneTriggered();

    void OpenDoor();
    void CloseDoor();
    void OpenCloseDoor();

    const engine::Ref<engine::Transform>& floor() const { return _floor; }
    const engine::Ref<PinDoor>& pinDoor() const { return _pinDoor; }
    float floorDegree() const { return _floorDegree; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Collider2D> _collider2D;
    engine::Ref<engine::GameObject> _blueFlag;
    engine::Ref<engine::GameObject> _redFlag;
    engine::Ref<engine::SpriteRenderer> _tower;
    engine::Ref<PinDoor> _pinDoor;
    float _floorDegree = -20;
    engine::Ref<engine::Transform> _floor;
    // The shake of a hit; none shakes nothing.
    engine::Ref<CamShakeAddon> _camShake;
    bool _isOpen = false;
    bool _collapsing = false;
    // Every sprite of the tower, found when it starts: what a hit flashes.
    std::vector<engine::Ref<engine::SpriteRenderer>> _sprites;
};
