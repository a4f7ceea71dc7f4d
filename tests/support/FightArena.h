#pragma once
// A fight built from code: an engine with a fight coordinator registered with a game whose own
// start-up does not run, the fight's camera (off until a fight starts) and its follow point.
// Ball-men, towers and ground are the owner's to add.
#include <string>

#include "engine/core/Engine.h"

class Game;
class FightManager;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace dropfort::test {

class FightArena {
public:
    // `resources` becomes the resources root first.
    explicit FightArena(const std::string& resources);
    FightArena(const FightArena&) = delete;
    FightArena& operator=(const FightArena&) = delete;

    // Static ground whose top is at y = `top`, `width` metres wide about x = 0.
    engine::GameObject& Floor(float top = 0, float width = 60);

    engine::Engine engine;
    Game* game = nullptr;
    FightManager* fight = nullptr;
    engine::GameObject* vcam = nullptr;
    engine::Transform* followPoint = nullptr;
};

}  // namespace dropfort::test
