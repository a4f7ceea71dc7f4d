#pragma once
// What a merge looks, sounds and feels like: the merge sound pitched up with the rank made, a
// punch of the new ball-man's body, a flash and a burst of sparks, the rank made floating up for
// a moment, a combo count when the player merges again quickly, and a haptic on the player's
// bigger merges. Presentation only: the merge itself is the merge family's.
#include <string>

class BallMan;

class MergePop {
public:
    MergePop() = delete;

    // From this rank on, the player's merges are felt.
    static constexpr int HAPTIC_RANK = 4;
    // Seconds of game time within which a next merge of the player counts as a combo.
    static constexpr float COMBO_WINDOW = 1.6f;

    // `result` was just made with `rank` (1 for a family's smallest kind); `combo` counts the
    // player's merges in a row (1 for a lone one, 0 for the computer's).
    static void Play(BallMan& result, int rank, int combo);
    // What the rank label reads: "Rank 3".
    static std::string RankText(int rank);
    // What the combo label reads: empty below 2, else "Combo ×N!".
    static std::string ComboText(int combo);
};
