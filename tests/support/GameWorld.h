#pragma once
// The game scene of a fixture folder in a fresh engine (preferences in memory), stepped with the
// manual clock, with a finger that presses the screen through engine::Input as a person would
// and a record of the trace. Construction runs the frames up to Home. The shared random
// generator is seeded (1 unless the settings give a seed), so that a test repeats.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "tests/support/TraceLog.h"

class Game;
class Player;
class ResourcesManager;
class DataManager;
class FightManager;
class Map;
class Tower;
class TowerAI;
namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace dropfort::test {

constexpr float FRAME = 1.0f / 60.0f;

class GameWorld {
public:
    explicit GameWorld(const std::string& resources = DROPFORT_FIXTURES_DIR "/game",
                       engine::EngineSettings settings = {});

    engine::Engine engine;

    Game& game() const;
    Player& player() const;
    ResourcesManager& resources() const;
    DataManager& data() const;
    FightManager& fight() const;
    // The current level instance, and its towers and computer operator (Map0 of the fixtures).
    Map& map() const;
    Tower& blueTower() const;
    Tower& redTower() const;
    TowerAI& ai() const;
    // A root object of the scene, or an object below one by its path ("UI/MenuHome/Play").
    engine::GameObject& Find(const std::string& path) const;
    engine::Button& ButtonAt(const std::string& path) const;

    void Frames(int count, float dt = FRAME) { engine.Frames(count, dt); }
    // Frames of `dt` until `seconds` of real time have passed.
    void RunFor(float seconds, float dt = FRAME) { engine.RunFor(seconds, dt); }

    // The finger: events reach the UI in the next frame; each call runs that frame.
    void Press(engine::Vector2 screen, int finger = 0);
    void Drag(engine::Vector2 screen, int finger = 0);
    void Release(engine::Vector2 screen, int finger = 0);
    // Press and release at the centre of the button's rectangle.
    void Click(const engine::Button& button);
    // The screen point over world x (and y) through the main camera.
    engine::Vector2 ScreenAt(float worldX, float worldY = 3.0f) const;
};

}  // namespace dropfort::test
