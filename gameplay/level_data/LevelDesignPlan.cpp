/*
 * Turns a level plan and its two enumerations into log text. ToString uses both name functions and
 * shows two pacings, the set's own under "declared" and the one to play under "pacing".
 */
#include "gameplay/level_data/LevelDesignPlan.h"

#include "platform/text/Format.h"

std::string LevelPacingName(LevelPacing pacing) {
    switch (pacing) {
        case LevelPacing::Unset:
            return "Unset";
        case LevelPacing::Threshold:
            return "Threshold";
        case LevelPacing::Phase:
            return "Phase";
    }
    // Reached only by a number cast into the enumeration, so 7 is shown as "7". With no default
    // case in the switch, a compiler can warn when a new enumerator lacks a name.
    return std::to_string(static_cast<int32_t>(pacing));
}

std::string LevelDesignReasonName(LevelDesignReason reason) {
    switch (reason) {
        case LevelDesignReason::Matched:
            return "Matched";
        case LevelDesignReason::DefaultSet:
            return "DefaultSet";
        case LevelDesignReason::OutOfDeclaredRange:
            return "OutOfDeclaredRange";
        case LevelDesignReason::NoPrefabForSet:
            return "NoPrefabForSet";
        case LevelDesignReason::UnknownSelectorValue:
            return "UnknownSelectorValue";
        case LevelDesignReason::UnknownScoringVer:
            return "UnknownScoringVer";
    }
    return std::to_string(static_cast<int32_t>(reason));
}

std::string LevelDesignPlan::ToString() const {
    // Placeholders start again at {0} in each of the three calls, and the leading blank of the
    // later two keeps the joined fields apart.
    return platform::Format("order={0} real={1} set={2} declared={3}", OrderLevel, RealLevel, SetId,
                            LevelPacingName(DeclaredPacing)) +
           platform::Format(" prefab={0} scoringVer={1} scoringActive={2}", PrefabPath, ScoringVer,
                            ScoringActive) +
           platform::Format(" pacing={0} reason={1}", LevelPacingName(Pacing), LevelDesignReasonName(Reason));
}
