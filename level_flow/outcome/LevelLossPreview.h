#pragma once
// What losing or leaving the level being played would cost in running features: the heart spent
// on this attempt, event keys and pickaxes collected in the level, the win streak, the
// streak-assist bonus and the chest-drop win streak. The continue popup, the leave-level
// confirmation and the settings popup read it to decide which loss panels to show.
//
// A small value: copied, never shared.
#include <cstdint>

struct LevelLossPreview {
    bool Heart = false;              // the heart taken for this attempt is lost
    int32_t Keys = 0;                // event keys collected in this level
    int32_t Pickaxes = 0;            // pickaxes collected in this level
    bool WinStreak = false;          // the win streak will drop
    bool StreakBonus = false;        // the streak-assist bonus will be lost
    int32_t ChestDropWinStreak = 0;  // the chest-drop win streak at risk (0: none)

    LevelLossPreview() = default;
    LevelLossPreview(bool heart, int32_t keys, int32_t pickaxes, bool winStreak, bool streakBonus,
                     int32_t chestDropWinStreak)
        : Heart(heart),
          Keys(keys),
          Pickaxes(pickaxes),
          WinStreak(winStreak),
          StreakBonus(streakBonus),
          ChestDropWinStreak(chestDropWinStreak) {}

    bool HasCollectibles() const { return Keys > 0 || Pickaxes > 0 || WinStreak; }
    bool HasChestDropStreak() const { return ChestDropWinStreak > 0; }
    bool HasAny() const { return Heart || HasCollectibles() || StreakBonus || HasChestDropStreak(); }

    friend bool operator==(const LevelLossPreview&, const LevelLossPreview&) = default;

    // What the features say right now, as the rule below reads it.
    struct Inputs {
        bool nightmareLevel = false;
        bool played = false;  // the attempt's first tap happened (its heart is spent)
        bool unlimitedHearts = false;
        int32_t keys = 0;
        int32_t pickaxes = 0;
        bool winStreakEventCompleted = false;
        bool winStreakAtMax = false;
        int32_t winStreakLevel = 0;
        int32_t winStreakCheckpointOnLoss = 0;
        int32_t chestDropWinStreakAtRisk = 0;
        bool streakAssistExists = false;
        bool streakAssistEnabled = false;
        int32_t streakAssistLevel = 0;
    };

    // The loss of the level being played, from the running level, the hearts and the features.
    static LevelLossPreview Evaluate();
    // The rule: nothing on a Nightmare level; the heart, the collectibles, the win streak and the
    // chest-drop streak only once the attempt was played; the streak-assist bonus played or not.
    static LevelLossPreview Evaluate(const Inputs& inputs);
    // Reads the inputs from the running game (nothing is created to answer).
    static Inputs Gather();
};
