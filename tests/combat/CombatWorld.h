#pragma once
// Small fights built from code: a fight coordinator registered with a game, towers from a
// fixture template, and ball-men with their body, stats, animator, weapon and behaviour driver.
// Gravity is off unless a test turns it on, so that bodies stay where they are put.
#include <memory>
#include <string>
#include <vector>

#include "combat/BallMan.h"
#include "combat/BallmanAI.h"
#include "combat/DamageAddon.h"
#include "combat/FightManager.h"
#include "combat/Melee.h"
#include "combat/Range.h"
#include "combat/States.h"
#include "combat/VFXAddon.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/StatBehaviour.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"
#include "tests/support/FightArena.h"
#include "tests/support/TraceLog.h"
#include "tower/Mergable.h"
#include "tower/Tower.h"

namespace combat_test {

using namespace engine;
using StatSystem::StatType;

// One physics step per frame.
constexpr float STEP = 0.02f;

// Fills the resources slot of the registry without running the game's own start-up.
struct Registry : QSBehaviour {
    static void UseResources(ResourcesManager& resources) {
        SetResourcesManager(Ref<ResourcesManager>(resources));
    }
};

// None: a weapon without reach or hits.
enum class Arm { Melee, Ranged, None };

struct Unit {
    std::string kind = "Melee1";
    Team team = Team::Blue;
    Vector2 at{0, 0};
    float health = 10, damage = 2, range = 1, moveSpeed = 2, attackSpeed = 1;
    float radius = 0.5f;
    float scale = 1;  // uniform, of the whole ball-man
    float animationDuration = 0.5f;
    Arm arm = Arm::Melee;
};

// What a code-built ball-man is made of.
struct Body {
    BallMan* man = nullptr;
    BallmanAI* ai = nullptr;
    Rigidbody2D* rb = nullptr;
    Animator* animator = nullptr;
    ::Weapon<BallMan>* weapon = nullptr;

    float Health() const { return man->health()->Value(); }
};

class CombatWorld : public dropfort::test::FightArena {
public:
    const bool gravity;

    explicit CombatWorld(bool withGravity = false, const std::string& root = DROPFORT_FIXTURES_DIR "/combat")
        : FightArena(root), gravity(withGravity) {
        if (!gravity) Physics2D::Current().SetGravity(Vector2(0));
    }

    // A tower of `team` whose centre is at `at` (2 x 4 m, 100 health). It registers when it
    // starts, in the next frame.
    Tower& MakeTower(Team team, Vector2 at, float health = 100) {
        Tower* tower = Instantiate(Resources::Load<Tower>("Tower"), Vector3(at, 0), Quaternion(1, 0, 0, 0));
        tower->team = team;
        tower->gameObject().name = team == Team::Blue ? "BlueTower" : "RedTower";
        if (health != tower->health()->Value()) tower->TakeDamages({}, tower->health()->Value() - health);
        return *tower;
    }

    Body Spawn(const Unit& u) {
        engine.BeginBatch();
        auto& go = GameObject::Create(u.kind);
        go.transform().SetPosition(Vector3(u.at, 0));
        go.transform().SetLocalScale(Vector3(u.scale));
        auto* rb = go.AddComponent<Rigidbody2D>();
        auto* collider = go.AddComponent<CircleCollider2D>();
        collider->SetRadius(u.radius);
        auto* stats = go.AddComponent<StatSystem::StatBehaviour>();
        stats->SetStat(StatType::Health, u.health);
        stats->SetStat(StatType::Damage, u.damage);
        stats->SetStat(StatType::Range, u.range);
        stats->SetStat(StatType::MoveSpeed, u.moveSpeed);
        stats->SetStat(StatType::AttackSpeed, u.attackSpeed);
        go.AddComponent<Mergable>();
        go.AddComponent<RB2Controller>()->SetBody(Ref<Rigidbody2D>(rb), Ref<Collider2D>(collider));
        auto* animator = go.AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>("Animations/BallMan"));
        go.AddComponent<TrailRenderer>()->emitting = false;
        GameObject::Create("Body", &go.transform());

        ::Weapon<BallMan>* weapon = nullptr;
        auto& w = GameObject::Create("Weapon", &go.transform());
        w.transform().SetLocalPosition(Vector3(-(u.radius + 0.25f), 0, 0));
        if (u.arm == Arm::None) {
            // A weapon that reaches nobody.
            weapon = w.AddComponent<Melee>();
        } else {
            if (u.arm == Arm::Melee) {
                auto* trigger = w.AddComponent<BoxCollider2D>();
                trigger->SetSize(Vector2(0.5f, 0.3f));
                trigger->SetIsTrigger(true);
                w.layer = Physics2D::IGNORE_RAYCAST_LAYER;
                auto* damage = w.AddComponent<DamageAddon>();
                auto* melee = w.AddComponent<Melee>();
                melee->SetAddons({Ref<Addon>(damage)});
                weapon = melee;
            } else {
                auto* range = w.AddComponent<Range>();
                range->SetProjectile(Resources::Load<Projectile>("Arrow"), Vector3(0), 0.2f);
                weapon = range;
            }
        }
        weapon->animationDuration = u.animationDuration;

        auto* man = go.AddComponent<BallMan>();
        man->team = u.team;
        auto* ai = go.AddComponent<BallmanAI>();
        ai->SetContext(Ref<BallMan>(man));
        man->Reset();
        engine.EndBatch();
        return Body{man, ai, rb, animator, weapon};
    }

    // A ball-man that has started and is activated (combat mode, registered, Idle entered).
    // Without gravity the hop of combat mode would carry it away for good: it is taken back.
    Body Fighter(const Unit& u) {
        Body b = Spawn(u);
        engine.Frame(STEP);
        b.ai->Activate();
        if (!gravity) b.rb->SetVelocity(Vector2(0));
        return b;
    }

    void Frames(int count, float dt = STEP) { engine.Frames(count, dt); }
};

using dropfort::test::TraceLog;

inline const char* StateName(const FSM::AState<BallmanAI>* s) {
    const States& all = States::Current();
    if (s == &all.Idle) return "Idle";
    if (s == &all.Move) return "Move";
    if (s == &all.Attack) return "Attack";
    if (s == &all.Dead) return "Dead";
    if (s == &all.TowerAttack) return "TowerAttack";
    return "none";
}

}  // namespace combat_test
