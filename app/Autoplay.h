#pragma once
// The built-in player of --autoplay. It plays through the same input as a person: pointer events
// injected into engine::Input, delivered to the UI like a finger's. It looks only at what the
// screen shows (the frame's render list: the texts of buttons, the close button of an
// advertisement, the ball-man sprites and the ball-man held on the spawn line) and acts with a
// person's pace, on real time:
// - an advertisement's close button, once it shows, is tapped first;
// - the menus' "Play", "Next" and "Retry" buttons are tapped when they show;
// - while a ball-man is held, in the Aim style: a press at it, a drag to above a resting twin of
//   its kind (the highest one, where a drop lands on it) or, without one, to a random x, then the
//   release; in the Fast style: a tap at a random x as soon as the ball-man is held, no aiming;
// - a level in which nothing on screen has moved for STALL seconds, or whose fight has not moved
//   either tower's health bar for UNDECIDED seconds, is left with the in-game menu's back button.
//   A stalled fight ends by itself (sudden death) well before either, so this is only a safety.
// Enabled for one engine with Autoplay::Enable(); it stays for that engine's life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/TextureLooks.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace engine {
class Texture;
}

namespace dropfort {

class Autoplay final : public engine::EngineModule {
public:
    // Seconds of real time a person takes to react to a new screen or a new ball-man.
    static constexpr float REACTION = 0.35f;
    // Seconds of real time of a drag from the ball-man to where it is dropped.
    static constexpr float DRAG = 0.25f;
    // Finger used for every gesture.
    static constexpr int FINGER = 0;
    // Seconds of real time without any movement in the world after which a level is given up;
    // longer than the quiet time and countdown of sudden death together.
    static constexpr float STALL = 45.0f;
    static constexpr float UNDECIDED = 60.0f;

    enum class Style { Aim, Fast };
    void SetStyle(Style style) { _style = style; }
    Style style() const { return _style; }

    // The current engine's built-in player (made on first use).
    static Autoplay& Enable();

    void OnEndOfFrame() override;

    // Gestures made so far: taps on buttons and drops of held ball-men.
    int taps() const { return _taps; }
    int drops() const { return _drops; }

private:
    struct Step {
        float at;  // seconds of real time after the gesture began
        uint8_t kind;
        engine::Vector2 position;
    };
    struct Seen {
        engine::Vector2 centre;
        float radius;
    };

    bool Busy(float now);
    bool TapTexture(const engine::Texture* texture, float now);
    bool TapText(float now);
    // The centres of the world's quads on screen, summed (read at each glance).
    engine::Vector2 WorldSignature() const;
    // Leaves a level whose world has stood still for STALL seconds.
    bool GiveUpStill(float now);
    // Leaves a fight in which neither tower's health bar has moved for UNDECIDED seconds (a
    // jumper that missed its tower can block the last fighters for ever).
    bool GiveUpUndecided(float now);
    // The towers' health as the HUD shows it: the drawn widths of the bars' fills, summed.
    float TowerHealthSeen();
    // The button words as the player's language shows them (none without the languages).
    const std::vector<std::string>& TranslatedButtonWords();
    void PlayHeldBall(float now);
    // Fast style: a tap at a random x, at once.
    void DropAtRandom(float now);
    void Tap(engine::Vector2 screen, float now);
    // Centres of the quads drawn with `texture` this frame.
    void Look(const engine::Texture* texture, std::vector<Seen>& out) const;

    std::vector<Step> _gesture;
    float _gestureStart = 0;
    float _readyAt = 0;
    const void* _lastBall = nullptr;
    float _ballSeenAt = 0;
    // Held: the icons' sprites may be unloaded when nothing else on screen uses them.
    std::shared_ptr<const engine::Texture> _closeTexture;
    std::shared_ptr<const engine::Texture> _backTexture;
    std::shared_ptr<const engine::Texture> _healthTexture;
    bool _iconsLoaded = false;
    engine::Vector2 _worldSignature{0};
    float _lastMovement = 0;
    float _glancedAt = 0;
    float _healthSeen = -1;
    float _healthChangedAt = 0;
    const engine::Texture* _lookedTexture = nullptr;
    std::vector<Seen> _previous, _current;
    TextureLooks _looks;
    std::vector<std::string> _translated;
    const void* _translatedBy = nullptr;  // the languages and tables they came from
    const void* _translatedFrom = nullptr;
    std::string _translatedIn;
    int _taps = 0;
    int _drops = 0;
    Style _style = Style::Aim;
};

}  // namespace dropfort
