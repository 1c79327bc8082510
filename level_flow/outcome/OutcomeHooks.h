#pragma once
// What the level's outcome screens ask of the level features above them: the win streak, the
// streak assist, the chest drop and the Nightmare level. Each feature fills its own hooks at boot
// and clears them when unwired; a feature left out has nothing at stake and takes no part (an
// empty hook answers none, 0 or nothing, and is not called).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "level_flow/outcome/LevelLossPreview.h"

struct OutcomeHooks {
    // ---- what a loss would cost (LevelLossPreview::Gather) ----
    // The win streak's inputs: winStreakEventCompleted, winStreakAtMax, winStreakLevel and
    // winStreakCheckpointOnLoss.
    static inline std::function<void(LevelLossPreview::Inputs&)> gatherWinStreak;
    // The chest drop's win streak a loss would reset.
    static inline std::function<int32_t()> chestDropWinStreakAtRisk;
    // The streak assist's inputs: streakAssistExists, streakAssistEnabled and streakAssistLevel.
    static inline std::function<void(LevelLossPreview::Inputs&)> gatherStreakAssist;

    // ---- the loss screens ----
    // The sprite name of the chest shown on the loss panel.
    static inline std::function<std::string()> chestDropReviveIcon;
    // The sprite of the streak assist's booster streak on the loss panel.
    static inline std::function<std::string()> streakAssistBoosterSprite;
    // A level with streak assist running is given up (lost or left).
    static inline std::function<void()> streakAssistFailed;

    // ---- the Nightmare level ----
    // Tokens per piece of the Nightmare level (1 when empty).
    static inline std::function<int32_t()> nightmareTokenMultiplier;
    // The Nightmare level's end, lost on the continue screen: its own tracking.
    static inline std::function<void(int32_t total, int32_t remain)> nightmareTrackLoss;
    // The Nightmare level's way out after a loss.
    static inline std::function<void()> nightmareExitToHome;
    // Shows the Nightmare level's own lose popup (whose Home is the way out); false when it could
    // not be shown.
    static inline std::function<bool()> nightmareShowLosePopup;
};
