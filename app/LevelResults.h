#pragma once
// Follows the live Game through its state event and keeps one result per finished level: the
// level played, its map template's name, Win or Lose and the game seconds since it started
// playing. Each result is also written to the trace as `level_end` by WriteTrace.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Game.h"

namespace dropfort {

class LevelResults {
public:
    struct Result {
        int level = 0;
        std::string map;
        Game::States result = Game::States::None;
        float seconds = 0;  // of game time, from Playing to the result
    };

    LevelResults() = default;
    LevelResults(const LevelResults&) = delete;
    LevelResults& operator=(const LevelResults&) = delete;
    ~LevelResults();

    // Subscribes to the live Game once there is one; call once per frame (cheap afterwards).
    void Follow();

    // Writes `level_end` for the results not yet written. Call after the frame in which they came:
    // by then the game has stored the level a win earns, so a trace that shows a win never runs
    // ahead of the stored level, even when the process dies between the two writes.
    void WriteTrace();

    const std::vector<Result>& results() const { return _results; }
    int wins() const;
    int losses() const;

    // "level 2 map Map1 Win 58.3 s"
    static std::string Line(const Result& r);
    // "levels 4 wins 1 losses 3"
    std::string Summary() const;

private:
    void OnState(Game::States state);

    engine::Ref<Game> _game;
    engine::ListenerHandle _listener;
    float _playingSince = 0;
    std::vector<Result> _results;
    size_t _traced = 0;
};

}  // namespace dropfort
