/*
 * Checks which camera shot is chosen for a given moment of the fight and that the picture stays
 * within its bounds. Each test fills a plain scene with the two fronts and towers, asks for one
 * shot and measures its edges from centre and lens. No world or engine is involved, and no state
 * passes from one shot to the next.
 */
#include "combat/FightFraming.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = FightFraming::Kind;

// Towers as the shipped levels place them: blue at 0, red at 36, 2.6 m half-widths.
FightFraming::Scene Level(std::optional<float> blue, std::optional<float> red) {
    FightFraming::Scene s;
    s.blueFront = blue;
    s.redFront = red;
    s.blueTower = 0;
    s.blueHalfWidth = 2.6f;
    s.redTower = 36;
    s.redHalfWidth = 2.6f;
    return s;
}

// The lens is half the picture's height and the picture is 9:16 upright, so a lens of 16 shows 9 m
// to each side of the centre.
float HalfWidth(const FightFraming::Shot& shot) { return shot.lens * 9.0f / 16.0f; }

// The near cases are mirror images: blue at 21 and red at 15 both stand 12.4 m from the facing
// wall of the other tower (33.4 - 21 and 15 - 2.6). A falling tower outranks both assaults,
// wherever the fronts are.
TEST(FightFraming, EachMomentOfTheFightHasItsShot) {
    struct Case {
        const char* what;
        std::optional<float> blue, red;
        bool redFalls, blueFalls;
        Kind kind;
    };
    const Case cases[] = {
        {"fronts far from both towers", 12.0f, 20.0f, false, false, Kind::Clash},
        {"only blue ball-men", 10.0f, std::nullopt, false, false, Kind::Clash},
        {"nobody out yet", std::nullopt, std::nullopt, false, false, Kind::Clash},
        {"blue front near the red tower", 21.0f, 25.0f, false, false, Kind::AssaultRed},
        {"red front near the blue tower", 8.0f, 15.0f, false, false, Kind::AssaultBlue},
        {"both assaults: the red tower's wins", 21.0f, 15.0f, false, false, Kind::AssaultRed},
        {"the red tower falls", 30.0f, 10.0f, true, false, Kind::Fall},
        {"the blue tower falls", std::nullopt, 5.0f, false, true, Kind::Fall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightFraming::Scene s = Level(c.blue, c.red);
        s.redFalls = c.redFalls;
        s.blueFalls = c.blueFalls;
        const FightFraming::Shot shot = FightFraming::Frame(s);
        EXPECT_EQ(shot.kind, c.kind);
        // The ground sits at its share of the screen, or higher rather than show below the earth.
        const float share = (0 - (shot.y - shot.lens)) / (2 * shot.lens);
        EXPECT_LE(share, FightFraming::GROUND_SHARE + 1e-5f);
        EXPECT_GE(shot.y - shot.lens, -FightFraming::MAX_DEPTH - 1e-4f);
        // The exact share is due only while the strip below ground is no deeper than MAX_DEPTH. In
        // a larger picture the view is lifted instead and the share shrinks.
        if (shot.lens * 2 * FightFraming::GROUND_SHARE <= FightFraming::MAX_DEPTH) {
            EXPECT_NEAR(share, FightFraming::GROUND_SHARE, 1e-5);
        }
        // Never beyond the outer walls.
        EXPECT_GE(shot.x - HalfWidth(shot), -2.6f - FightFraming::WALL_MARGIN - 1e-4f);
        EXPECT_LE(shot.x + HalfWidth(shot), 36 + 2.6f + FightFraming::WALL_MARGIN + 1e-4f);
    }
}

// The red tower spans 33.4 to 38.6, and both walls must be in view however far off the front is.
TEST(FightFraming, TheAssaultShowsTheWholeTowerThatIsHit) {
    const FightFraming::Shot red = FightFraming::Frame(Level(20.0f, 25.0f));
    EXPECT_LE(red.x - HalfWidth(red), 36 - 2.6f) << "the red tower's door wall is in view";
    EXPECT_GE(red.x + HalfWidth(red), 36 + 2.6f) << "its back wall too";
    EXPECT_GE(red.y + red.lens, 10.5f) << "and its top";

    // Blue at 32 is 1.4 m from the door wall and fits beside the tower without zooming; at 28 it
    // is 5.4 m away, so the lens has to grow until the front and its margin fit.
    const FightFraming::Shot close = FightFraming::Frame(Level(32.0f, 34.0f));
    EXPECT_EQ(close.lens, FightFraming::TOWER_LENS) << "a front at the door: the tower at its readable size";
    const FightFraming::Shot coming = FightFraming::Frame(Level(28.0f, 31.0f));
    EXPECT_GT(coming.lens, FightFraming::TOWER_LENS) << "zoomed out to show the front coming";
    EXPECT_LE(coming.x - HalfWidth(coming), 28.0f - FightFraming::MARGIN + 1e-4f);
    EXPECT_LE(FightFraming::Frame(Level(20.5f, 30.0f)).lens, FightFraming::MAX_ASSAULT_LENS);

    const FightFraming::Shot blue = FightFraming::Frame(Level(std::nullopt, 14.0f));
    EXPECT_LE(blue.x - HalfWidth(blue), -2.6f);
    EXPECT_GE(blue.x + HalfWidth(blue), 2.6f);
}

// All three pairs are centred on 18, so only the gap changes: 2 m needs no zoom, 6 m widens the
// picture to hold both margins, and 12 m runs into the largest lens.
TEST(FightFraming, TheClashHoldsBothFrontsUntilTheyAreTooFarApart) {
    const FightFraming::Shot near = FightFraming::Frame(Level(17.0f, 19.0f));
    EXPECT_EQ(near.lens, FightFraming::CLASH_LENS) << "a close clash stays at the readable size";
    EXPECT_EQ(near.x, 18.0f);

    const FightFraming::Shot wide = FightFraming::Frame(Level(15.0f, 21.0f));
    EXPECT_GT(wide.lens, FightFraming::CLASH_LENS);
    EXPECT_LE(wide.x - HalfWidth(wide), 15.0f - FightFraming::MARGIN + 1e-4f);
    EXPECT_GE(wide.x + HalfWidth(wide), 21.0f + FightFraming::MARGIN - 1e-4f);

    const FightFraming::Shot apart = FightFraming::Frame(Level(12.0f, 24.0f));
    EXPECT_EQ(apart.lens, FightFraming::MAX_CLASH_LENS) << "the zoom stops at a size still readable";
}

}  // namespace
