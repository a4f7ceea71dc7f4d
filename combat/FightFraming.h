#pragma once
// Where the fight camera looks: a pure choice from where the fronts and towers are, so that the
// portrait screen shows the fight at a readable size. In order of precedence:
// - a tower falling: that tower, whole;
// - the assault: a blue ball-man within ASSAULT_REACH of the red tower puts the red tower at the
//   right edge of the screen, zoomed out (up to MAX_ASSAULT_LENS) to show the front coming at it
//   (the same for a red ball-man near the blue tower, on the left);
// - the clash: the middle between the two fronts, zoomed out just enough to hold both (up to
//   MAX_CLASH_LENS); with one front, that front; with none, the ground before the blue door.
// The ground sits GROUND_SHARE of the screen's height above its bottom edge, or higher in a wide
// shot that would otherwise show more than MAX_DEPTH below it.
#include <optional>

class FightFraming {
public:
    static constexpr float CLASH_LENS = 6.5f;
    static constexpr float MAX_CLASH_LENS = 8.5f;
    static constexpr float TOWER_LENS = 10.0f;
    static constexpr float MAX_ASSAULT_LENS = 12.0f;
    static constexpr float ASSAULT_REACH = 16.0f;
    static constexpr float GROUND_SHARE = 0.22f;
    // Metres below the ground that a shot may show at most (the scenery's earth ends there).
    static constexpr float MAX_DEPTH = 4.0f;
    // Room kept beside a front (clash) or a tower's outer wall (assault), in metres.
    static constexpr float MARGIN = 1.5f;
    static constexpr float WALL_MARGIN = 0.6f;

    enum class Kind { Clash, AssaultRed, AssaultBlue, Fall };

    struct Scene {
        // x of the blue ball-man nearest the red tower and of the red one nearest the blue tower.
        std::optional<float> blueFront, redFront;
        float blueTower = 0, blueHalfWidth = 0;
        float redTower = 0, redHalfWidth = 0;
        // The tower that falls, if one does.
        bool blueFalls = false, redFalls = false;
        // Height of the ground the towers stand on.
        float ground = 0;
        // Screen width over height.
        float aspect = 9.0f / 16.0f;
    };

    struct Shot {
        float x = 0, y = 0;
        float lens = CLASH_LENS;  // orthographic half-height
        Kind kind = Kind::Clash;
    };

    static Shot Frame(const Scene& scene);
};
