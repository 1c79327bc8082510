/*
 * Reads the piggy bank's stages from a JSON asset and answers questions about them. The reader is
 * registered before the singleton is fetched, and fills a default stage list plus lists per
 * segment. GetStages picks the list for the current segment, and the totals, counts and claim
 * lookups work on that list together with the progress held by PiggyBankService.
 */
#include "shop/offers/piggy_bank/PiggyBankConfig.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"

namespace {

using nlohmann::json;

// A stage's reward is a reward preview, read through its own reader (it has no record form).
PiggyBankStage ReadStage(const json& item) {
    PiggyBankStage stage;
    // value() falls back to the default only for a missing key. A key holding the wrong kind
    // throws, and the catch in ReadConfig then discards the whole read.
    stage.name = item.value("name", std::string{});
    stage.stage = item.value("stage", 0);
    stage.requiredLevelWin = item.value("requiredLevelWin", 0);
    if (auto reward = item.find("reward"); reward != item.end() && reward->is_object())
        stage.reward = RewardPreview::FromJson(reward->dump());
    return stage;
}

// Anything but an array gives an empty list, and entries that are not objects are skipped, so
// later stages move up.
std::vector<PiggyBankStage> ReadStages(const json& list) {
    std::vector<PiggyBankStage> stages;
    if (!list.is_array()) return stages;
    for (const json& item : list)
        if (item.is_object()) stages.push_back(ReadStage(item));
    return stages;
}

// Keys present replace their list; a malformed asset keeps what the record had and logs why. Both
// lists are read in full before either replaces the record's, so a fault anywhere in the text
// (a value of the wrong kind deep in the last segment) changes nothing.
void ReadConfig(std::string_view text, platform::Object& target) {
    auto& config = static_cast<PiggyBankConfig&>(target);
    try {
        const json root = json::parse(text);
        std::optional<std::vector<PiggyBankStage>> stages;
        if (auto found = root.find("stages"); found != root.end()) stages = ReadStages(*found);
        std::optional<std::vector<SegmentPiggyBank>> segments;
        // A "segments" value that is not an array leaves the old segments alone, whereas a
        // "stages" value of the wrong kind is read as an empty list.
        if (auto found = root.find("segments"); found != root.end() && found->is_array()) {
            segments.emplace();
            for (const json& item : *found) {
                SegmentPiggyBank segment;
                if (item.is_object()) {
                    segment.name = item.value("name", std::string{});
                    if (auto list = item.find("stages"); list != item.end()) segment.stages = ReadStages(*list);
                }
                // An entry that is not an object still adds an empty segment, because GetStages
                // finds segments by position. In a list of A, null, C, the segment C must stay at
                // index 2.
                segments->push_back(std::move(segment));
            }
        }
        if (stages) config.stages = std::move(*stages);
        if (segments) config.segments = std::move(*segments);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[PiggyBankConfig] the asset could not be read: ") + error.what());
    }
}

// Counts across the whole list, so order does not matter: with requirements 5, 10 and 20, ten wins
// give 2.
int32_t CountReached(const std::vector<PiggyBankStage>& stages, int32_t wins) {
    return static_cast<int32_t>(std::count_if(stages.begin(), stages.end(), [wins](const PiggyBankStage& stage) {
        return stage.requiredLevelWin <= wins;
    }));
}

}  // namespace

// The static initialiser runs once, however often this is called.
void PiggyBankConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<PiggyBankConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

PiggyBankConfig* PiggyBankConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<PiggyBankConfig>::Instance();
}

int32_t PiggyBankConfig::GetPiggyBankOption() {
    return CV_Data::GetIntData(OptionKey);
}

const std::vector<PiggyBankStage>& PiggyBankConfig::GetStages() const {
    const int32_t id = PiggyBankService::GetCurrentSegmentPackId();
    // With three segments, ids 0 to 2 pick a segment, while -1 or 3 falls back to the default
    // list. A segment whose own list is empty is returned as it is. The reference points into this
    // config, so it must not be kept across a reload of the asset.
    if (id >= 0 && id < static_cast<int32_t>(segments.size())) return segments[static_cast<size_t>(id)].stages;
    return stages;
}

const PiggyBankStage* PiggyBankConfig::GetStage(int32_t position) const {
    if (stages.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(stages.size()) - 1;
    // Positions outside the list are clamped: with three stages, -1 gives the first and 7 the
    // third.
    return &stages[static_cast<size_t>(std::clamp(position, 0, last))];
}

int32_t PiggyBankConfig::GetMaxStage() const {
    const auto& list = GetStages();
    // Takes the number of the last entry without searching, so the asset must list its stages in
    // rising order.
    return list.empty() ? 0 : list.back().stage;
}

int32_t PiggyBankConfig::GetTotalCoinReward() const {
    int32_t total = 0;
    // Adds up the primary reward of each stage; one without a primary reward adds nothing, so 100,
    // none and 250 give 350.
    for (const PiggyBankStage& stage : GetStages())
        if (const Reward* coins = stage.reward.Primary()) total += coins->amount;
    return total;
}

int32_t PiggyBankConfig::GetNumberOfFinishStage() const {
    return GetAllStageFinishCount(false);
}

// Picks between the two win counts in the payload. With a stage requiring 5 wins, a previous count
// of 4 and a current count of 5, it is counted for false but not for true. Without a payload the
// result is 0.
int32_t PiggyBankConfig::GetAllStageFinishCount(bool preLevel) const {
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return 0;
    return CountReached(GetStages(), preLevel ? payload->preLevelWinCount : payload->levelWinCount);
}

// Returns the first unclaimed stage in list order. With stages 1, 2 and 3 and only 1 claimed, that
// is 2. Once all are claimed it returns 3, the same answer as when only 3 is left, so callers
// can't tell those two cases apart from this value.
int32_t PiggyBankConfig::GetSmallestStageIdNotClaim() const {
    if (!PiggyBankService::FindPayload()) return 0;
    for (const PiggyBankStage& stage : GetStages())
        if (!PiggyBankService::IsStageClaimed(stage.stage)) return stage.stage;
    return GetMaxStage();
}
