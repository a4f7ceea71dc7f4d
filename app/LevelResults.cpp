/*
 * Records finished levels from the game's state changes. Follow hooks OnState to the live Game,
 * Playing starts the clock, and Win or Lose appends a Result to _results. WriteTrace later sends
 * the new entries to the trace, while the counts and texts are worked out from the same list on
 * demand.
 */
#include "app/LevelResults.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/DataManager.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"

namespace dropfort {

LevelResults::~LevelResults() {
    // The listener captures this, so it must not outlive the object.
    if (Game* game = _game.TryGet()) game->onStateChange.Remove(_listener);
}

void LevelResults::Follow() {
    // Once subscribed, further calls return here; a second listener would record each level twice.
    if (_game || !Game::instance) return;
    _game = Game::instance;
    _listener = _game->onStateChange.Add([this](Game::States s) { OnState(s); });
}

void LevelResults::OnState(Game::States state) {
    if (state == Game::States::Playing) {
        _playingSince = engine::Time::time();
        return;
    }
    if (state != Game::States::Win && state != Game::States::Lose) return;
    // Listeners run before the game's own effects: the level and the map are still the ones
    // just played.
    Result r;
    r.result = state;
    r.seconds = engine::Time::time() - _playingSince;
    // Without a data manager, resources manager or map, the result is still kept, with level 0 or
    // an empty map name.
    if (const engine::Ref<DataManager>& data = QSBehaviour::dataManager()) r.level = data->GetLevel();
    if (const engine::Ref<ResourcesManager>& resources = QSBehaviour::resourcesManager())
        if (const std::shared_ptr<Map>& map = resources->mapLast()) r.map = map->name();
    _results.push_back(std::move(r));
}

void LevelResults::WriteTrace() {
    // _traced counts the entries already written and is kept between calls, so each result is
    // written once.
    for (; _traced < _results.size(); ++_traced) {
        const Result& r = _results[_traced];
        engine::Trace::Write("level_end",
                             {{"level", r.level}, {"map", r.map}, {"result", engine::EnumToString(r.result)}});
    }
}

int LevelResults::wins() const {
    return static_cast<int>(std::count_if(_results.begin(), _results.end(),
                                          [](const Result& r) { return r.result == Game::States::Win; }));
}

// OnState stores nothing but Win and Lose, so whatever is not a win is a loss.
int LevelResults::losses() const { return static_cast<int>(_results.size()) - wins(); }

std::string LevelResults::Line(const Result& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
    return "level " + std::to_string(r.level) + " map " + r.map + " " +
           std::string(engine::EnumToString(r.result)) + " " + seconds + " s";
}

std::string LevelResults::Summary() const {
    return "levels " + std::to_string(_results.size()) + " wins " + std::to_string(wins()) + " losses " +
           std::to_string(losses());
}

}  // namespace dropfort
