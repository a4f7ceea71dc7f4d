#pragma once
// Helpers of the tower tests over the fixture game scene: loose bodies and ball-men from the
// fixture templates, placed in the current map.
#include <string>

#include "combat/BallMan.h"
#include "combat/BallmanAI.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Map.h"
#include "tests/support/GameWorld.h"

namespace tower_test {

using namespace engine;
using dropfort::test::GameWorld;

// A free body of radius 0.5 at `at`.
inline Rigidbody2D& Ball(Vector2 at, RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None) {
    auto& go = GameObject::Create("Ball");
    go.transform().SetPosition(Vector3(at, 0));
    auto* rb = go.AddComponent<Rigidbody2D>();
    rb->SetConstraints(constraints);
    go.AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return *rb;
}

// A ball-man of the fixture family ("K0" to "K3", "O0", "O1") at `at`, under the map.
inline BallMan& Kind(GameWorld& w, const std::string& kind, Vector2 at, Team team = Team::Blue) {
    auto original = Resources::Load<BallMan>("Ballmen/" + kind);
    BallMan* b = Instantiate<BallMan>(original, Vector3(at, 0), Quaternion(1, 0, 0, 0), &w.map().transform());
    b->SetTeam(team);
    return *b;
}

inline void NoGravity() { Physics2D::Current().SetGravity(Vector2(0)); }

}  // namespace tower_test
