#pragma once
// The one object that knows which phase the game is in. It owns the current state and the state
// event, switches the four menus, reports level starts and ends to the service layer, advances
// the stored level after a win, and at every Home throws the current map away and instantiates
// the map of the current level under its own transform.
//
// A state change stores the new value, raises onStateChange (listeners already read the new
// state and run before any effect), then performs the state's effects. Setting the current
// state again does nothing. Main thread only; listeners must not change the state.
#include <cstdint>

#include "engine/assets/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/QSBehaviour.h"

class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;
class Map;

class Game : public QSBehaviour {
public:
    DF_REFLECTED(Game);
    // After DataManager, before every other game component.
    static constexpr int EXECUTION_ORDER = -2;

    enum class States : int32_t { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };
    // Listeners are called in the order they were added; those of destroyed owners are skipped.
    using UnityEventState = engine::Event<States>;

    // The live instance; empty before the first Game is created and after it is destroyed.
    inline static engine::Ref<Game> instance;

    UnityEventState onStateChange;

    // Scene configuration.
    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;

    States state() const { return _state; }
    void SetState(States value);

    // The current level instance; every ball-man of the level lives under its transform.
    const engine::Ref<Map>& map() const { return _map; }

    // Act only while Playing.
    void Win();
    void Lose();
    // Destroys the current map (at the end of the frame) and instantiates the current level's.
    void Reset();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HideAllMenus();

    States _state = States::None;
    engine::Ref<Map> _map;
};

DF_ENUM_NAMES(Game::States, {Game::States::None, "None"}, {Game::States::Home, "Home"},
              {Game::States::Playing, "Playing"}, {Game::States::Lose, "Lose"}, {Game::States::Win, "Win"});
