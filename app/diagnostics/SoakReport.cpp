/*
 * Turns the Game's state changes into a leak check. A state listener counts finished levels and
 * starts a short frame count at each Home; the end-of-frame hook runs that count out, then hands
 * the live counts to the baseline and prints them. The verdict is drawn from the baseline at the
 * end. Nothing is counted until a Game exists, so subscribing is tried again every frame.
 */
#include "app/diagnostics/SoakReport.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/Map.h"

namespace dropfort {

SoakReport& SoakReport::Enable(int quitAfterLevels, std::ostream* report) {
    SoakReport& r = engine::Engine::Current().Module<SoakReport>();
    // A later call replaces both settings but keeps the counts gathered so far.
    r._quitAfter = quitAfterLevels;
    r._report = report;
    return r;
}

void SoakReport::Subscribe() {
    if (_subscribed || !Game::instance) return;
    _subscribed = true;
    // Lives as long as the Game; the one listener is part of every sample, baseline included.
    Game::instance->onStateChange.Add([this](Game::States s) {
        if (s == Game::States::Home) _framesSinceHome = 0;
        if (s == Game::States::Win || s == Game::States::Lose) {
            ++_finished;
            if (_quitAfter > 0 && _finished >= _quitAfter) engine::Engine::Current().RequestQuit();
        }
    });
    // Subscribed after the first Home began (Game sets it when it starts): sample that one too.
    if (Game::instance->state() == Game::States::Home) _framesSinceHome = 0;
}

void SoakReport::OnEndOfFrame() {
    Subscribe();
    // The test for -1 must come first, or idle frames would count up as well. From 0 the counter
    // goes 1, 2, 3, so the sample falls on the third end of frame.
    if (_framesSinceHome < 0 || ++_framesSinceHome < SETTLE_FRAMES) return;
    _framesSinceHome = -1;
    // The game may have left Home while the counter ran; that Home is then dropped without being
    // numbered.
    if (!Game::instance || Game::instance->state() != Game::States::Home) return;
    ++_homes;
    const SoakCounts counts = SoakCounts::Take();
    const engine::Ref<Map>& map = Game::instance->map();
    const std::string mapName = map ? map->name() : std::string("none");
    // Fed even without a stream, so the return value of PrintVerdict still holds.
    _baseline.Add(mapName, _finished, counts);
    if (!_report) return;
    const engine::Ref<DataManager>& data = QSBehaviour::dataManager();
    *_report << "soak home=" << _homes << " level=" << (data ? data->GetLevel() : 0) << " map=" << mapName
             << " finished=" << _finished;
    for (size_t i = 0; i < SoakCounts::SIZE; ++i)
        *_report << ' ' << SoakCounts::NAMES[i] << '=' << counts.values[i];
    *_report << std::endl;
}

bool SoakReport::PrintVerdict() {
    const auto growths = _baseline.Growths();
    // A run without a baseline is not clean, even with no growth to show.
    const bool clean = _baseline.hasBaseline() && growths.empty();
    if (!_report) return clean;
    std::ostream& out = *_report;
    if (!_baseline.hasBaseline()) {
        out << "soak verdict: no baseline (" << _finished << " finished levels, warm-up " << WARMUP_LEVELS
            << ")\n";
    } else if (growths.empty()) {
        out << "soak verdict: ok (" << _homes << " homes, " << _finished << " finished levels)\n";
    } else {
        out << "soak verdict: growth:";
        for (const auto& g : growths)
            out << ' ' << g.map << ' ' << g.count << ' ' << g.baseline << " -> " << g.last << " (tolerance "
                << SoakBaseline::Tolerance(g.baseline) << ");";
        out << '\n';
    }
    out.flush();
    return clean;
}

}  // namespace dropfort
