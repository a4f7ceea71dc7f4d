/*
 * Builds a small fight world by hand: a Game on an inactive object is put in the registry, then a
 * FightManager gets its camera and follow point within one engine batch. The public pointers refer
 * to objects living in the `engine` member.
 */
#include "tests/support/FightArena.h"

#include "combat/FightManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/QSBehaviour.h"
#include "game/Game.h"

namespace dropfort::test {

namespace {

// Fills the game slot of the registry without running the game's own start-up.
struct Registry : QSBehaviour {
    static void UseGame(Game& game) { SetGame(engine::Ref<Game>(game)); }
};

}  // namespace

FightArena::FightArena(const std::string& resources) {
    engine::Resources::SetRoot(resources);
    auto& gameObject = engine::GameObject::Create("Game");
    // Switched off before Game is added, so that adding the component does not run its start-up.
    gameObject.SetActive(false);
    game = gameObject.AddComponent<Game>();
    Registry::UseGame(*game);

    engine.BeginBatch();
    auto& fightObject = engine::GameObject::Create("FightManager");
    vcam = &engine::GameObject::Create("FightCamera", &fightObject.transform());
    vcam->SetActive(false);
    followPoint = &engine::GameObject::Create("FollowPoint").transform();
    fight = fightObject.AddComponent<FightManager>();
    // Done before the batch ends, so the fight already has its camera when it does.
    fight->SetCamera(engine::Ref<engine::GameObject>(vcam), engine::Ref<engine::Transform>(followPoint));
    engine.EndBatch();
}

engine::GameObject& FightArena::Floor(float top, float width) {
    auto& go = engine::GameObject::Create("Ground");
    // The box is 1 high and centred on the object: a top of 2 puts the centre at 1.5.
    go.transform().SetPosition(engine::Vector3(0, top - 0.5f, 0));
    go.AddComponent<engine::BoxCollider2D>()->SetSize(engine::Vector2(width, 1));
    return go;
}

}  // namespace dropfort::test
