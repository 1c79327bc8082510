#pragma once
// The scoring tables of the level difficulty, by level type (Easy, Medium, Hard): the box-spawn
// percentages and the phase plans that replace a level template's own where scoring is active,
// and the phase difficulties of each type. The asset is "Configs/LevelRuviInfoConfig"
// (resources/Configs/LevelRuviInfoConfig.json), loaded at start-up with the level catalogue.
//
// Only the asset's data are here; the look-ups by level type and the score formulas come with
// the player scoring. The shipped asset has empty lists, so every level keeps its template's
// percentages and phases.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class PhaseInfo;

enum class LevelType : int32_t { Easy = 0, Medium = 1, Hard = 2 };

enum class PhaseDiffcult : int32_t {
    VeryEasy = 0,
    EasyA = 1,
    EasyB = 2,
    MediumA = 3,
    MediumB = 4,
    Hard = 5,
    VeryHard = 6,
    Others = 7
};

struct BoxSpawnThresholdsInfo {
    std::string name;
    int32_t levelId = 0;
    int32_t t1 = 0, t2 = 0, t3 = 0;  // percentages
};
PLATFORM_RECORD(BoxSpawnThresholdsInfo, name, levelId, t1, t2, t3)

// Piece counts of the first six phases; 0 or less means the phase is absent.
struct PhaseInfoConfig {
    std::string name;
    int32_t levelId = 0;
    int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;
};
PLATFORM_RECORD(PhaseInfoConfig, name, levelId, p1, p2, p3, p4, p5, p6)

// The difficulties of phases 1 to 7.
struct PhaseDiffcultInfoConfig {
    std::string name;
    std::vector<PhaseDiffcult> p1, p2, p3, p4, p5, p6, p7;
};
PLATFORM_RECORD(PhaseDiffcultInfoConfig, name, p1, p2, p3, p4, p5, p6, p7)

class LevelRuviInfoConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/LevelRuviInfoConfig";
    // The order positions scoring applies to when the remote range is missing or invalid.
    static constexpr int32_t SCORING_ORDER_FALLBACK_FROM = 1;
    static constexpr int32_t SCORING_ORDER_FALLBACK_TO = 50;

    std::vector<BoxSpawnThresholdsInfo> boxSpawnThresholdsInfosEasy;
    std::vector<BoxSpawnThresholdsInfo> boxSpawnThresholdsInfosMedium;
    std::vector<BoxSpawnThresholdsInfo> boxSpawnThresholdsInfosHard;
    // Entry 0 for Easy, 1 for Medium, 2 for Hard.
    std::vector<PhaseDiffcultInfoConfig> phaseDiffcultInfoConfigs;
    std::vector<PhaseInfoConfig> phaseInfosEasy;
    std::vector<PhaseInfoConfig> phaseInfosMedium;
    std::vector<PhaseInfoConfig> phaseInfosHard;

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();
    // The asset from the resource folder (cached by path); none, with a logged error, when it is
    // missing or broken.
    static LevelRuviInfoConfig* Current();

    // The box-spawn percentages of a level where scoring applies, with whether they came from the
    // scoring sheet. The sheet look-up by the player's level type comes with the player scoring:
    // until then every level keeps the given base percentages (fromSheet false).
    std::vector<int32_t> GetBoxSpawnThresholdsInfoFinal(int32_t levelId,
                                                        const std::vector<int32_t>& baseThresholds,
                                                        bool& fromSheet) const;
    std::vector<int32_t> GetBoxSpawnThresholdsInfoFinal(int32_t levelId,
                                                        const std::vector<int32_t>& baseThresholds) const;
    // The phase plan of a level from the scoring sheet; empty when the sheet has none for it, which
    // is every level until the player scoring comes.
    std::vector<PhaseInfo> GetPhaseInfoFinal(int32_t levelId, int32_t totalRuviCount) const;
};
PLATFORM_RECORD(LevelRuviInfoConfig, boxSpawnThresholdsInfosEasy, boxSpawnThresholdsInfosMedium,
                boxSpawnThresholdsInfosHard, phaseDiffcultInfoConfigs, phaseInfosEasy, phaseInfosMedium,
                phaseInfosHard)
