/*
 * Runs the game's phases and owns the level's map. Start enters Home, the menus' buttons move
 * between Home and Playing through SetState, and Win and Lose end a level. The map is built on
 * entering Home, so it already stands behind the home screen when Playing begins.
 */
#include "game/Game.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/DataManager.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWin.h"
#include "game/ResourcesManager.h"
#include "game/ServiceLayer.h"

DF_REFLECT(Game, "Game") {
    type.Base<QSBehaviour>();
    type.Field("menuHome", &Game::menuHome);
    type.Field("menuGame", &Game::menuGame);
    type.Field("menuLose", &Game::menuLose);
    type.Field("menuWin", &Game::menuWin);
}

void Game::Awake() {
    QSBehaviour::Awake();
    if (instance) {
        // The scene holds one Game; a second one removes itself and leaves the registry alone.
        engine::Object::DestroyImmediate(engine::Ref<engine::Component>(this));
        return;
    }
    instance = engine::Ref<Game>(this);
    SetGame(instance);
}

void Game::Start() { game()->SetState(States::Home); }

void Game::OnDestroy() {
    // A second Game that removed itself in Awake must not clear the reference to the live one.
    if (instance == this) instance.Reset();
    QSBehaviour::OnDestroy();
}

void Game::SetState(States value) {
    // The first Home gets past this test because the state starts as None.
    if (value == _state) return;
    _state = value;
    engine::Trace::Write("state", {{"state", engine::EnumToString(value)}});
    onStateChange.Invoke(value);
    switch (value) {
        case States::Home:
            ServiceLayer::PlayMusic("Home");
            HideAllMenus();
            menuHome->Display();
            Reset();
            break;
        case States::Playing:
            ServiceLayer::OnGameStarted(dataManager()->GetLevel());
            HideAllMenus();
            menuGame->Display();
            break;
        case States::Lose:
            ServiceLayer::OnGameFinished(false, 0.0f);
            ServiceLayer::PlayEffect("Lose");
            ServiceLayer::Vibrate(ServiceLayer::Haptic::Lose);
            HideAllMenus();
            menuLose->Display();
            break;
        case States::Win:
            // GetMap returns the remembered template while there is one, so without this the next
            // level would play the map just won.
            resourcesManager()->SetMapLast(nullptr);
            ServiceLayer::OnGameFinished(true, 0.0f);
            ServiceLayer::PlayEffect("Win");
            ServiceLayer::Vibrate(ServiceLayer::Haptic::Win);
            // Comes after OnGameFinished, so the win is reported before the stored level moves on.
            dataManager()->NextLevel();
            HideAllMenus();
            menuWin->Display();
            break;
        default:
            break;
    }
}

void Game::Win() {
    // The first result stands: a Lose that follows a Win, or the reverse, finds the state changed
    // and is ignored.
    if (game()->state() == States::Playing) game()->SetState(States::Win);
}

void Game::Lose() {
    if (game()->state() == States::Playing) game()->SetState(States::Lose);
}

void Game::HideAllMenus() {
    menuHome->Hide();
    menuGame->Hide();
    menuLose->Hide();
    menuWin->Hide();
}

void Game::Reset() {
    if (_map) engine::Object::Destroy(_map->gameObject());
    // Leaves the reference empty if no template is found below.
    _map.Reset();
    const std::shared_ptr<Map> original = resourcesManager()->GetMap();
    if (original) {
        _map = engine::Ref<Map>(engine::Instantiate<Map>(original, &transform()));
        if (!_map)
            engine::Log::Error("Game: the map template \"" + original->name() + "\" could not be built",
                               this);
    }
    resourcesManager()->UnloadUnusedAssets();
}
