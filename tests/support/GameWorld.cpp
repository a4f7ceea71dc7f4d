/*
 * Loads the game scene into a seeded engine and lets a test look up its objects and press its
 * buttons. The accessors go through the game's own singletons and registry, Find walks the scene
 * by name, and the finger methods queue a pointer event and then run the frame that delivers it.
 */
#include "tests/support/GameWorld.h"

#include <stdexcept>

#include "combat/FightManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"
#include "tests/support/UiRect.h"
#include "tower/Player.h"
#include "tower/Tower.h"
#include "tower/TowerAI.h"

namespace dropfort::test {

namespace {
// Called from the initialiser list, because the engine takes its settings when it is constructed.
// Seed 0 counts as not given: 0 becomes 1, while 7 stays 7.
engine::EngineSettings Seeded(engine::EngineSettings settings) {
    if (settings.seed == 0) settings.seed = 1;
    return settings;
}
}  // namespace

GameWorld::GameWorld(const std::string& resources, engine::EngineSettings settings)
    : engine(Seeded(settings)) {
    // The root is set first, since the scene is loaded from it.
    engine::Resources::SetRoot(resources);
    engine::SceneManager::LoadScene("Scenes/Game");
    engine.Frames(3, FRAME);
}

// This and the accessors below look the object up on each call and dereference it unchecked, so it
// has to exist by then.
Game& GameWorld::game() const { return *Game::instance; }
Player& GameWorld::player() const { return *QSBehaviour::player(); }
ResourcesManager& GameWorld::resources() const { return *QSBehaviour::resourcesManager(); }
DataManager& GameWorld::data() const { return *QSBehaviour::dataManager(); }
FightManager& GameWorld::fight() const { return *FightManager::Instance(); }
// Reads the game's current map each time; after a level change, call it again rather than keep the
// old reference.
Map& GameWorld::map() const { return *game().map(); }
Tower& GameWorld::blueTower() const { return *map().blueTower(); }
Tower& GameWorld::redTower() const { return *map().redTower(); }

TowerAI& GameWorld::ai() const {
    auto* ai = map().GetComponentInChildren<TowerAI>();
    if (!ai) throw std::runtime_error("the map has no computer operator");
    return *ai;
}

// Splits at the first slash: "UI/MenuHome/Play" looks for a root "UI" and then "MenuHome/Play"
// below it. If a root of that name lacks the rest of the path, the search goes on to other roots
// with the same name. It throws when none matches.
engine::GameObject& GameWorld::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (engine::GameObject* obj : engine.RootObjects()) {
        if (obj->name != root) continue;
        if (slash == std::string::npos) return *obj;
        if (engine::Transform* t = obj->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    throw std::runtime_error("no object " + path);
}

// A wrong path already throws in Find, so the message here means that the object exists but
// carries no button.
engine::Button& GameWorld::ButtonAt(const std::string& path) const {
    auto* button = Find(path).GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("no button on " + path);
    return *button;
}

void GameWorld::Press(engine::Vector2 screen, int finger) {
    engine::Input::InjectPointer(engine::PointerEvent::Down, finger, screen);
    engine.Frame(FRAME);
}

void GameWorld::Drag(engine::Vector2 screen, int finger) {
    engine::Input::InjectPointer(engine::PointerEvent::Move, finger, screen);
    engine.Frame(FRAME);
}

void GameWorld::Release(engine::Vector2 screen, int finger) {
    engine::Input::InjectPointer(engine::PointerEvent::Up, finger, screen);
    engine.Frame(FRAME);
}

void GameWorld::Click(const engine::Button& button) {
    // Taken once before the press, so the release lands on the same point even if the button moves
    // or scales in the frame between.
    const engine::Vector2 centre = ScreenRectOf(button).center();
    Press(centre);
    Release(centre);
}

// Projects a point on the plane z = 0 and drops the depth. A main camera must exist.
engine::Vector2 GameWorld::ScreenAt(float worldX, float worldY) const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 p = camera->WorldToScreenPoint({worldX, worldY, 0});
    return {p.x, p.y};
}

}  // namespace dropfort::test
