/*
 * Turns the player's holdings and recent results into a score, the score into a level type, and
 * the type into per-level spawn percentages and phase plans. OnMapValue copies the loaded lists
 * into caches indexed by level type, and the sheet look-ups read those copies, so it has to run
 * again after any change to the lists. The scoring functions compute without storing: the look-ups
 * go by the finalScore held in the scoring record. A failed look-up leaves the template's values
 * in force, through the base list handed back or an empty plan. The range of levels that scoring
 * covers is resolved separately, from a remote text with fixed bounds as fallback.
 */
#include "gameplay/level_data/LevelRuviInfoConfig.h"

#include <algorithm>
#include <exception>
#include <string>

#include "gameplay/level/PhaseInfo.h"
#include "gameplay/level_data/UserScoringData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "platform/text/NumberFormat.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

namespace {

constexpr const char* KeyApplyScoreLevels = "apply_score_levels";

void Log(const std::string& text) {
    platform::Debug::Log(text);
}

std::string Num(float value) {
    return platform::ToString(value);
}

std::string Num(int32_t value) {
    return std::to_string(value);
}

// The player's stock of a booster. The player record's own stock query comes with its booster
// operations; until then the stored stock list is read directly (no entry is no stock).
int32_t BoosterStock(const GameData& data, BoosterType type) {
    // The first entry of the type decides, so a second entry for the same booster is not added to
    // it. A negative stored count reads as 0 and cannot lower the score.
    for (const BoosterSaveData& entry : data.boosters)
        if (entry.type == type) return std::max(entry.count, 0);
    return 0;
}

// The scoring record, or a new empty one for a player who has none loaded.
const UserScoringData& Scoring() {
    // Static because a reference to it is returned; it has to outlive the call.
    static const UserScoringData empty;
    const UserScoringData* record = UserScoringData::Instance();
    return record ? *record : empty;
}

int32_t PlayerLevel() {
    GameData* data = GameData::Instance();
    return data ? data->level : 1;
}

// Serves as index into the three-element caches without a range check, so the enum values must
// stay 0, 1, 2 and in step with TypeCount.
size_t TypeIndex(LevelType type) {
    return static_cast<size_t>(type);
}

// Maps one list by level id; a repeated id is a data error and ends the mapping of that list.
template <class Entry>
void MapById(const std::vector<Entry>& list, std::unordered_map<int32_t, Entry>& cache,
             const char* listName) {
    // A reload maps into the same cache; without the clear, each id of the previous load would
    // count as a duplicate.
    cache.clear();
    for (const Entry& entry : list) {
        // emplace leaves an existing entry alone, so the first row of an id wins. Ids 5, 7, 5, 9
        // map 5 and 7 only; level 9 then looks the same as a level that the sheet lacks.
        if (!cache.emplace(entry.levelId, entry).second) {
            platform::Debug::LogError("(User Scoring) Level id " + std::to_string(entry.levelId) +
                                      " is listed twice in " + listName +
                                      "; the rest of the list is not mapped.");
            return;
        }
    }
}

}  // namespace

const char* LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::Easy:
            return "Easy";
        case LevelType::Medium:
            return "Medium";
        case LevelType::Hard:
            return "Hard";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "Easy";
}

// ---- sheet entries ----

int32_t PhaseInfoConfig::TotalRuviCount() const {
    return p1 + p2 + p3 + p4 + p5 + p6;
}

// With p1 = 10, p2 = 0, p3 = 5 and 20 pieces the result is [10, 5, 5]: the absent phase closes up,
// and the last 5 are the rest. A plan that already reaches the total gets no extra phase, and its
// counts are not trimmed to the total.
std::vector<int32_t> PhaseInfoConfig::GetPhaseArray(int32_t totalRuviCount) const {
    std::vector<int32_t> counts;
    for (int32_t count : {p1, p2, p3, p4, p5, p6})
        if (count >= 1) counts.push_back(count);
    const int32_t rest = totalRuviCount - TotalRuviCount();
    if (rest >= 1) counts.push_back(rest);
    return counts;
}

int32_t PhaseInfoConfig::GetPhaseCount(int32_t totalRuviCount) const {
    return static_cast<int32_t>(GetPhaseArray(totalRuviCount).size());
}

// The index counts from 0 while the lists count from 1. GetPhaseArray yields at most seven counts
// (six listed and the rest), so its positions run from 0 to 6 and reach p7 at the furthest.
const std::vector<PhaseDiffcult>& PhaseDiffcultInfoConfig::GetPhaseDifficult(int32_t phaseIndex) const {
    switch (phaseIndex) {
        case 1:
            return p2;
        case 2:
            return p3;
        case 3:
            return p4;
        case 4:
            return p5;
        case 5:
            return p6;
        case 6:
            return p7;
        default:
            return p1;
    }
}

RemoteApplyScoreLevels RemoteApplyScoreLevels::Parse(std::string_view text) {
    RemoteApplyScoreLevels result;
    // GetScoringOrderRange passes an empty text when the remote value is absent; returning before
    // the parser keeps that ordinary case out of the error log.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return result;
    try {
        platform::JsonUtility::FromJsonOverwrite(text, result);
    } catch (const std::exception& e) {
        platform::Debug::LogError("Error parse json to RemoteApplyScoreLevels: " + std::string(text) + "\n" +
                                  e.what());
        // A new object is returned because the failed read may have filled part of result.
        return RemoteApplyScoreLevels{};
    }
    // The size test has to come first, as it guards both index accesses. [5, 20, 99] is valid as 5
    // to 20, with the third number ignored; [7, 7] covers one level; [20, 5] is refused.
    if (result.value.size() >= 2 && result.value[0] <= result.value[1]) {
        // isValid is not among the record's JSON fields, so the text cannot set it; this check is
        // what grants it.
        result.isValid = true;
        return result;
    }
    platform::Debug::LogWarning("apply_score_levels khong hop le, dung fallback: " + std::string(text));
    return RemoteApplyScoreLevels{};
}

// ---- asset ----

void LevelRuviInfoConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<LevelRuviInfoConfig>();
}

LevelRuviInfoConfig* LevelRuviInfoConfig::Current() {
    // Registration comes before the load because it supplies the JSON reader for this asset type.
    EnsureRegistered();
    return platform::Resources::Load<LevelRuviInfoConfig>(Path);
}

// Slots 0, 1 and 2 follow the LevelType values Easy, Medium and Hard. The caches hold copies, so
// editing a list afterwards changes no look-up until this runs again.
void LevelRuviInfoConfig::OnMapValue() {
    MapById(boxSpawnThresholdsInfosEasy, boxSpawnThresholdscache_[0], "boxSpawnThresholdsInfosEasy");
    MapById(boxSpawnThresholdsInfosMedium, boxSpawnThresholdscache_[1], "boxSpawnThresholdsInfosMedium");
    MapById(boxSpawnThresholdsInfosHard, boxSpawnThresholdscache_[2], "boxSpawnThresholdsInfosHard");
    MapById(phaseInfosEasy, phaseInfoCache_[0], "phaseInfosEasy");
    MapById(phaseInfosMedium, phaseInfoCache_[1], "phaseInfosMedium");
    MapById(phaseInfosHard, phaseInfoCache_[2], "phaseInfosHard");
    if (phaseDiffcultInfoConfigs.size() < TypeCount)
        platform::Debug::LogError("(User Scoring) phaseDiffcultInfoConfigs holds " +
                                  std::to_string(phaseDiffcultInfoConfigs.size()) +
                                  " entries, one per level type (3) is needed; a type without one keeps the "
                                  "template's phases.");
    for (size_t i = 0; i < TypeCount; ++i) {
        // Both arrays are written for each type on every run, so a reload with fewer entries
        // clears what the earlier load left. Entries past the third are ignored.
        hasPhaseDifficult_[i] = i < phaseDiffcultInfoConfigs.size();
        phaseDifficultCache_[i] =
            hasPhaseDifficult_[i] ? phaseDiffcultInfoConfigs[i] : PhaseDiffcultInfoConfig{};
    }
}

// ---- the player's score ----

float LevelRuviInfoConfig::CaculationResource() {
    // Without a player record the resource part is 0, and the other two parts still count.
    GameData* data = GameData::Instance();
    if (!data) return 0;
    const float boosterScore = 0.5f * static_cast<float>(BoosterStock(*data, BoosterType::AddSlot)) +
                               0.4f * static_cast<float>(BoosterStock(*data, BoosterType::MagicBox)) +
                               0.8f * static_cast<float>(BoosterStock(*data, BoosterType::Clean));
    // Coins are converted before the division, so fractions count: 600 coins, two AddSlot and one
    // Clean give 2 + 1 + 0.8 = 3.8. Unlike the skill and consumption parts, this one has no upper
    // limit.
    return static_cast<float>(data->coin) / 300.0f + boosterScore;
}

float LevelRuviInfoConfig::CaculationSkill() {
    const UserScoringData& scoring = Scoring();
    const float w = scoring.GetWinRate();
    // Rises with the win rate but flattens towards the top: 0 gives 0, 0.5 gives 1.25 and 1 gives
    // 2.
    const float winRateScore = w * (3.0f - w);
    const int32_t retries = scoring.GetTotalRetryCount();
    // Zero is handled apart to avoid a division by zero, and it scores the same as one retry. Four
    // retries leave 0.25.
    const float retryScore = retries <= 0 ? 1.0f : 1.0f / static_cast<float>(retries);
    return std::clamp(winRateScore + retryScore, 0.0f, 3.5f);
}

float LevelRuviInfoConfig::CaculationConsumption() {
    const UserScoringData& scoring = Scoring();
    const int32_t revives = scoring.GetTotalReviveCount();
    // Whole-number quotient: 3 for one revive, 1 for two or three, 0 from four on.
    const float reviveScore = revives <= 0 ? 4.0f : static_cast<float>(3 / revives);
    const int32_t used = scoring.GetTotalBoosterUsedCount();
    const float boosterScore = used <= 0 ? 1.0f : 1.0f / static_cast<float>(used);
    // The upper limit bites when neither revives nor boosters were used: 4 + 1 = 5 becomes 4.5.
    // One revive and two boosters give 3 + 0.5 = 3.5.
    return std::clamp(reviveScore + boosterScore, 0.0f, 4.5f);
}

float LevelRuviInfoConfig::CaculationBaseScore() {
    const float resource = CaculationResource();
    const float skill = CaculationSkill();
    const float consumption = CaculationConsumption();
    Log("(User Scoring) Resource: " + Num(resource) + ", Skill: " + Num(skill) +
        ", Consumption: " + Num(consumption));
    return resource + skill + consumption;
}

// The weights depend on how far the player's level lies past startLevelIap; endLevelIap is only
// logged. With a start of 10, levels 11 to 13 take the first window and 14 to 16 the second. Both
// outputs are set on every path.
void LevelRuviInfoConfig::CaculationWeight(float iapPrivilege, float& weight1, float& weight2) {
    const UserScoringData& scoring = Scoring();
    const int32_t level = PlayerLevel();
    const int32_t start = scoring.startLevelIap;
    // Without a privilege the base score passes through unchanged.
    if (iapPrivilege <= 0) {
        weight1 = 1.0f;
        weight2 = 0.0f;
    } else if (start < level && level <= start + 3) {
        weight1 = 0.25f;
        weight2 = 0.2f;
    } else if (start + 3 < level && level <= start + 6) {
        // 0.25, 0.5, 0.75 for the fourth, fifth and sixth level after the purchase.
        weight1 = 0.25f * static_cast<float>(1 + (2 * (level - start) - 6) / 3);
        weight2 = 0.15f;
    } else {
        // Taken from the seventh level after the start on, and also when the player's level is not
        // above the start.
        weight1 = 0.85f;
        weight2 = 0.1f;
    }
    Log("(User Scoring)  Iap Privilege: " + Num(iapPrivilege) + "- Start Level: " + Num(start) +
        " - End Level: " + Num(scoring.endLevelIap));
}

// Returns the score without writing it to the record, so the sheet look-ups do not see it until
// finalScore is set. Two levels after the start, a base of 8 and a privilege of 10 give 8 * 0.25 +
// 10 * 0.2 = 4, which is Easy, where the base alone would be Medium.
float LevelRuviInfoConfig::CaculationFinalScore() {
    const float base = CaculationBaseScore();
    const float privilege = Scoring().iapPrivilege;
    float weight1 = 1;
    float weight2 = 0;
    CaculationWeight(privilege, weight1, weight2);
    Log("(User Scoring) Base Score: " + Num(base) + ", Iap Privilege: " + Num(privilege) +
        ", Weight1: " + Num(weight1) + ", Weight2: " + Num(weight2));
    return base * weight1 + privilege * weight2;
}

LevelType LevelRuviInfoConfig::GetLevelType(float finalScore) {
    Log("(User Scoring) Final Score: " + Num(finalScore));
    if (finalScore < 6.0f) return LevelType::Easy;
    if (finalScore <= 9.0f) return LevelType::Medium;
    return LevelType::Hard;
}

// ---- the sheets ----

std::vector<int32_t> LevelRuviInfoConfig::GetArray(const std::vector<int32_t>& thresholds) {
    // Short input is padded with zeros and anything past the third value is dropped, so callers
    // can rely on four entries. [20, 30, 40] becomes [20, 30, 40, 10]. [50, 40, 30] gets 0 as its
    // fourth, and the list then adds up to 120, since the first three are not scaled down.
    std::vector<int32_t> out(4, 0);
    for (size_t i = 0; i < 3 && i < thresholds.size(); ++i) out[i] = thresholds[i];
    out[3] = std::clamp(100 - (out[0] + out[1] + out[2]), 0, 100);
    for (size_t n = 0; n < out.size(); ++n)
        Log("(User Scoring) Thresholds " + std::to_string(n + 1) + ": " + std::to_string(out[n]));
    return out;
}

std::vector<int32_t> LevelRuviInfoConfig::GetBoxSpawnThresholdsInfoFinal(
    int32_t levelId, const std::vector<int32_t>& baseThresholds, bool& fromSheet) const {
    // Uses the stored score, not a fresh calculation, so the type stays the same between calls
    // until the record changes.
    const LevelType type = GetLevelType(Scoring().finalScore);
    Log(std::string("(User Scoring) Box Spawn Thresholds: ") + LevelTypeName(type));
    const auto& sheet = boxSpawnThresholdscache_[TypeIndex(type)];
    auto found = sheet.find(levelId);
    if (found == sheet.end()) {
        fromSheet = false;
        Log("(User Scoring)============ Level ID Not Found: " + std::to_string(levelId) +
            "- Box Spawn use base: " + std::to_string(levelId));
        return baseThresholds;
    }
    fromSheet = true;
    Log("(User Scoring) Box Spawn ID: " + std::to_string(found->second.levelId));
    return GetArray(found->second.GetBoxSpawnThresholds());
}

std::vector<int32_t> LevelRuviInfoConfig::GetBoxSpawnThresholdsInfoFinal(
    int32_t levelId, const std::vector<int32_t>& baseThresholds) const {
    bool fromSheet = false;
    return GetBoxSpawnThresholdsInfoFinal(levelId, baseThresholds, fromSheet);
}

std::vector<PhaseInfo> LevelRuviInfoConfig::GetPhaseInfoFinal(int32_t levelId, int32_t totalRuviCount) const {
    const LevelType type = GetLevelType(Scoring().finalScore);
    Log(std::string("(User Scoring) Phase Info: ") + LevelTypeName(type));
    const auto& sheet = phaseInfoCache_[TypeIndex(type)];
    auto found = sheet.find(levelId);
    if (found == sheet.end()) {
        Log("(User Scoring)============ Level ID Not Found: " + std::to_string(levelId) +
            "- PHASE use base: " + std::to_string(levelId));
        return {};
    }
    // Checked after the level id, so the error is logged only for levels that the sheet does list.
    if (!hasPhaseDifficult_[TypeIndex(type)]) {
        // Phases without wanted classes would leave the pacing nothing to aim at.
        platform::Debug::LogError(std::string("(User Scoring) No phase difficulties for ") +
                                  LevelTypeName(type) + "; level " + std::to_string(levelId) +
                                  " keeps its own phases.");
        return {};
    }
    Log("(User Scoring) Phase Info ID: " + std::to_string(found->second.levelId));
    const PhaseDiffcultInfoConfig& difficulties = phaseDifficultCache_[TypeIndex(type)];
    const std::vector<int32_t> counts = found->second.GetPhaseArray(totalRuviCount);
    std::vector<PhaseInfo> phases;
    phases.reserve(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        PhaseInfo phase(static_cast<int32_t>(i), counts[i]);
        // Difficulties go by position in the compacted list, not by sheet column: with p2 absent,
        // the phase from p3 is the second one and takes the difficulties of p2.
        phase.Difficults = difficulties.GetPhaseDifficult(static_cast<int32_t>(i));
        phases.push_back(std::move(phase));
    }
    return phases;
}

// ---- scoring range ----

void LevelRuviInfoConfig::GetScoringOrderRange(int32_t& from, int32_t& to) {
    const std::optional<std::string> text = CV_Data::GetStringData(KeyApplyScoreLevels);
    ResolveScoringOrderRange(text ? *text : std::string(), from, to);
}

// Takes the text as a parameter, so a range can be resolved without the remote store. Both outputs
// are set on every path, and the bounds come as a pair: a bad text never mixes one remote bound
// with one fallback bound.
void LevelRuviInfoConfig::ResolveScoringOrderRange(std::string_view text, int32_t& from, int32_t& to) {
    const RemoteApplyScoreLevels range = RemoteApplyScoreLevels::Parse(text);
    if (range.IsValid()) {
        from = range.value[0];
        to = range.value[1];
        return;
    }
    from = SCORING_ORDER_FALLBACK_FROM;
    to = SCORING_ORDER_FALLBACK_TO;
}
