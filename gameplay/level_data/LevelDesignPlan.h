#pragma once
// What the design resolver decided for one level load: which template, which pacing, whether the
// player scoring sets thresholds and phases. The resolver itself comes with the level design sets.
#include <cstdint>
#include <string>

enum class LevelPacing : int32_t { Unset = 0, Threshold = 1, Phase = 2 };

struct LevelDesignPlan {
    int32_t OrderLevel = 0;
    int32_t RealLevel = 0;
    std::string SetId;
    std::string PrefabPath;
    LevelPacing Pacing = LevelPacing::Unset;
    LevelPacing DeclaredPacing = LevelPacing::Unset;
    bool ScoringActive = false;
    bool ScoringOverridesPhases = false;
    int32_t ScoringVer = 0;
    std::string Reason;
};
