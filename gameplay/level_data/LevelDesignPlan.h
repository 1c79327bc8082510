#pragma once
// What the design resolver decided for one level load: which template, which pacing, whether the
// player scoring sets thresholds and phases, and why that set was chosen.
#include <cstdint>
#include <string>

// How the next box colours are chosen during the level: Threshold by the four box-spawn
// percentages, Phase by the phase plan.
enum class LevelPacing : int32_t { Unset = 0, Threshold = 1, Phase = 2 };

enum class LevelDesignReason : int32_t {
    Matched = 0,
    DefaultSet = 1,
    OutOfDeclaredRange = 2,
    NoPrefabForSet = 3,
    UnknownSelectorValue = 4,
    UnknownScoringVer = 5
};

// The enumeration names as logs show them; a value outside the enumeration as its number.
std::string LevelPacingName(LevelPacing pacing);
std::string LevelDesignReasonName(LevelDesignReason reason);

struct LevelDesignPlan {
    int32_t OrderLevel = 0;  // the player's level number
    int32_t RealLevel = 0;   // the level id
    std::string SetId;
    std::string PrefabPath;
    LevelPacing Pacing = LevelPacing::Unset;          // the pacing to play
    LevelPacing DeclaredPacing = LevelPacing::Unset;  // the set's own pacing
    bool ScoringActive = false;
    bool ScoringOverridesPhases = false;
    int32_t ScoringVer = 0;
    LevelDesignReason Reason = LevelDesignReason::DefaultSet;

    // A remote value this build does not know chose (or failed to choose) the design.
    bool IsMisconfigured() const {
        return Reason == LevelDesignReason::UnknownSelectorValue ||
               Reason == LevelDesignReason::UnknownScoringVer;
    }
    // "order=.. real=.. set=.. declared=.. prefab=.. scoringVer=.. scoringActive=.. pacing=.. reason=..".
    std::string ToString() const;
};
