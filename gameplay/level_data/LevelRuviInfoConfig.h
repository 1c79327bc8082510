#pragma once
// The player's difficulty rating and the scoring tables it selects. The final score is made of
// what the player owns (coins, booster stock), how the last three finished levels went (losses,
// retries, revives, boosters: UserScoringData) and a temporary weight a purchase gives; it sorts
// the player into a level type (Easy, Medium, Hard). Where scoring is active for a level, the type
// picks by level id the box-spawn percentages and the phase plan that replace the template's own.
//
// The tables are the asset "Configs/LevelRuviInfoConfig" (resources/Configs/LevelRuviInfoConfig.json),
// loaded at start-up and again after the first successful remote fetch; the look-up caches are
// rebuilt at every load. A level id missing from its type's sheet keeps the template's values.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/kit/KitBaseConfig.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class PhaseInfo;

enum class LevelType : int32_t { Easy = 0, Medium = 1, Hard = 2 };
// "Easy", "Medium", "Hard".
const char* LevelTypeName(LevelType type);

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

    std::vector<int32_t> GetBoxSpawnThresholds() const { return {t1, t2, t3}; }
};
PLATFORM_RECORD(BoxSpawnThresholdsInfo, name, levelId, t1, t2, t3)

// Piece counts of the first six phases; 0 or less means the phase is absent.
struct PhaseInfoConfig {
    std::string name;
    int32_t levelId = 0;
    int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;

    // p1 + ... + p6, absent phases included.
    int32_t TotalRuviCount() const;
    // The listed phases (values of at least 1, in order), then the rest of the level's pieces as
    // one more phase when at least one piece is left for it.
    std::vector<int32_t> GetPhaseArray(int32_t totalRuviCount) const;
    int32_t GetPhaseCount(int32_t totalRuviCount) const;
};
PLATFORM_RECORD(PhaseInfoConfig, name, levelId, p1, p2, p3, p4, p5, p6)

// The difficulties of phases 1 to 7.
struct PhaseDiffcultInfoConfig {
    std::string name;
    std::vector<PhaseDiffcult> p1, p2, p3, p4, p5, p6, p7;

    // p1 ... p7 for the phase indexes 0 ... 6; p1 for any other index.
    const std::vector<PhaseDiffcult>& GetPhaseDifficult(int32_t phaseIndex) const;
};
PLATFORM_RECORD(PhaseDiffcultInfoConfig, name, p1, p2, p3, p4, p5, p6, p7)

// The remote range of order levels scoring applies to: {"value":[from,to]}.
struct RemoteApplyScoreLevels {
    std::vector<int32_t> value;
    bool isValid = false;

    bool IsValid() const { return isValid; }
    // Valid when the text holds at least two numbers with value[0] <= value[1]. A blank text is
    // invalid without a message; anything else invalid logs a warning (or, unreadable, an error).
    static RemoteApplyScoreLevels Parse(std::string_view text);
};
PLATFORM_RECORD(RemoteApplyScoreLevels, value)

class LevelRuviInfoConfig : public KitBaseConfig {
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

    // Rebuilds the look-up caches from the lists (also run on every load). A level id listed
    // twice in one list, or fewer than three difficulty entries, is a data error: it is logged,
    // the list is mapped up to the repeated entry, and a type without difficulties gets no phase
    // plan (its levels keep the template's phases).
    void OnMapValue() override;
    void Awake() override { OnMapValue(); }

    // ---- the player's score (reads GameData and UserScoringData; none counts as a new player) ----
    static float CaculationFinalScore();
    static float CaculationBaseScore();
    // The weights of the base score and of the privilege while a purchase privilege runs.
    static void CaculationWeight(float iapPrivilege, float& weight1, float& weight2);
    static float CaculationResource();
    static float CaculationSkill();
    static float CaculationConsumption();
    // Below 6 Easy, 6 up to 9 inclusive Medium, above 9 Hard.
    static LevelType GetLevelType(float finalScore);

    // The four box-spawn percentages of a level where scoring applies, from the sheet of the
    // player's level type, with whether they came from it; the base unchanged when the sheet lacks
    // the level.
    std::vector<int32_t> GetBoxSpawnThresholdsInfoFinal(int32_t levelId,
                                                        const std::vector<int32_t>& baseThresholds,
                                                        bool& fromSheet) const;
    std::vector<int32_t> GetBoxSpawnThresholdsInfoFinal(int32_t levelId,
                                                        const std::vector<int32_t>& baseThresholds) const;
    // [a, b, c] -> [a, b, c, 100 - (a + b + c) clamped to 0 .. 100].
    static std::vector<int32_t> GetArray(const std::vector<int32_t>& thresholds);
    // The phase plan of a level from the sheet of the player's level type; empty (nothing) when the
    // sheet lacks the level.
    std::vector<PhaseInfo> GetPhaseInfoFinal(int32_t levelId, int32_t totalRuviCount) const;

    // The order levels scoring applies to: the remote "apply_score_levels", else 1 to 50.
    static void GetScoringOrderRange(int32_t& from, int32_t& to);
    static void ResolveScoringOrderRange(std::string_view text, int32_t& from, int32_t& to);

  private:
    static constexpr size_t TypeCount = 3;
    std::array<std::unordered_map<int32_t, BoxSpawnThresholdsInfo>, TypeCount> boxSpawnThresholdscache_;
    std::array<std::unordered_map<int32_t, PhaseInfoConfig>, TypeCount> phaseInfoCache_;
    std::array<bool, TypeCount> hasPhaseDifficult_{};
    std::array<PhaseDiffcultInfoConfig, TypeCount> phaseDifficultCache_;
};
PLATFORM_RECORD(LevelRuviInfoConfig, boxSpawnThresholdsInfosEasy, boxSpawnThresholdsInfosMedium,
                boxSpawnThresholdsInfosHard, phaseDiffcultInfoConfigs, phaseInfosEasy, phaseInfosMedium,
                phaseInfosHard)
