/*
 * Turns a pass record into the entry of its skin, answers stage, token and reward questions from
 * that entry's table, and picks the skin a cycle window takes. Init has to run first: it sorts the
 * normal tables, builds their running totals and fills the id-to-index cache, and until then
 * FindData finds nothing. The logged lookups go through SkinData, which resolves the effective
 * event id, and then into the entry's MasterPassConfig. That config chooses between normal and
 * card-album rewards from the record's claims and from whether a card season runs.
 */
#include "events/streaks/season_pass/MasterPassConfigManagement.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "events/StageThresholds.h"
#include "events/cards/CardConfig.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "remote_config/CV_Data.h"

namespace {

// The lookup's two errors, in the words the logs are searched for.
void LogEmptyInput(const char* lookup) {
    platform::Debug::LogError(std::string("An error occurs when getting the ") + lookup +
                              " because the input is empty");
}

void LogNoEntry(const char* lookup, int32_t eventId) {
    platform::Debug::LogError(std::string("No the ") + lookup + " was found that matches the id " +
                              std::to_string(eventId));
}

bool Contains(const std::vector<int32_t>& values, int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// The lookup name only goes into the error text, so each caller passes its own and a log line
// shows which question failed.
const MasterPassConfigManagement::Data* MasterPassConfigManagement::SkinData(const MasterPassPayload* payload,
                                                                            const char* lookup) const {
    if (!payload) {
        LogEmptyInput(lookup);
        return nullptr;
    }
    const int32_t eventId = EffectiveEventId(payload);
    const Data* data = FindData(eventId);
    if (!data) LogNoEntry(lookup, eventId);
    return data;
}

// Unlike SkinData this logs nothing, so it suits callers for whom a missing entry is normal. The
// out parameter is overwritten on failure too.
bool MasterPassConfigManagement::TryGetData(const MasterPassPayload* payload, const Data*& data) const {
    data = payload ? FindData(EffectiveEventId(payload)) : nullptr;
    return data != nullptr;
}

// Goes by the id stored in the record and bypasses GetEffectiveEventId, so the two lookups can
// give different entries for one record.
bool MasterPassConfigManagement::TryGetDataForPayloadEventId(const MasterPassPayload* payload,
                                                             const Data*& data) const {
    data = payload ? FindData(payload->eventId) : nullptr;
    return data != nullptr;
}

int32_t MasterPassConfigManagement::EffectiveEventId(const MasterPassPayload* payload) const {
    return MasterPassService::GetEffectiveEventId(payload);
}

// The pointer leads into the asset itself. Another Init rebuilds the vector behind it, so read it
// at once and don't keep it.
const std::vector<int32_t>* MasterPassConfigManagement::Thresholds(const MasterPassPayload* payload) const {
    const Data* data = SkinData(payload, "threshold");
    return data ? &data->config.Thresholds() : nullptr;
}

TokenStageEntry MasterPassConfigManagement::GetStage(const MasterPassPayload* payload, int32_t stage,
                                                     PassProgressType type) const {
    const Data* data = SkinData(payload, "GetStage");
    return data ? data->config.GetStage(payload, stage, type) : TokenStageEntry{};
}

int32_t MasterPassConfigManagement::MaxStage(const MasterPassPayload* payload) const {
    const Data* data = SkinData(payload, "MaxStage");
    return data ? data->config.MaxStage() : 0;
}

int32_t MasterPassConfigManagement::MaxBankCoin(const MasterPassPayload* payload) const {
    const Data* data = SkinData(payload, "MaxBankCoin");
    return data ? data->config.MaxBankCoin() : 0;
}

// Sorting comes first because the running totals follow the order of the entries, and MaxStage
// takes the last entry as the highest stage. Entries needing 0, 10, -3 and 5 tokens give the
// totals 0, 10, 10 and 15.
void MasterPassConfig::Init() {
    StageThresholds::SortByStage(stages);
    thresholds = StageThresholds::Cumulative(stages);
}

int32_t MasterPassConfig::GetTokenRequired(int32_t stage) const {
    const MasterStageEntry* entry = StageAt(stage);
    return entry ? entry->tokenRequired : 0;
}

// The stage is used as a position, which is right only while the sorted stages run 0, 1, 2 without
// gaps. With five entries, stage 9 gives the entry at index 4 and stage -1 the one at index 0. The
// empty check must come first, since clamp needs an upper bound that is not below the lower one.
const MasterStageEntry* MasterPassConfig::StageAt(int32_t stage) const {
    if (stages.empty()) return nullptr;
    const auto last = static_cast<int32_t>(stages.size()) - 1;
    return &stages[static_cast<size_t>(std::clamp(stage, 0, last))];
}

bool MasterPassConfig::IsCardAlbumPass(int32_t eventId) { return eventId >= 0 && eventId <= 3; }

// The stored eventId decides here, not the effective one that SkinData uses to find the table.
bool MasterPassConfig::ShouldUseCardAlbumRewards(const MasterPassPayload* payload,
                                                 bool isCardCollectionFeature) const {
    return payload && IsCardAlbumPass(payload->eventId) && isCardCollectionFeature && payload->isChangeByCardSeason;
}

namespace {

// Whether the card configuration a pass table names says a card season runs now.
bool CardSeasonRuns(const std::string& cardConfig) {
    // An empty name switches the card-album set off before the card configuration is asked for.
    if (cardConfig.empty()) return false;
    const CardConfigSO* card = CardConfig::Config();
    return card && card->IsCardCollectionFeature();
}

}  // namespace

TokenStageEntry MasterPassConfig::GetStage(const MasterPassPayload* payload, int32_t stage,
                                           PassProgressType type) const {
    return GetStageFor(payload, stage, type, CardSeasonRuns(cardConfig));
}

TokenStageEntry MasterPassConfig::GetStage(int32_t stage, PassProgressType type) const {
    return GetStage(MasterPassService::FindPayload(), stage, type);
}

// Picks the list first, then the entry in it. For example, with stage 2 in freeStageClaimed but
// not in premiumStageClaimed, the free track keeps its normal reward while the premium track shows
// the card-album one.
TokenStageEntry MasterPassConfig::GetStageFor(const MasterPassPayload* payload, int32_t stage,
                                              PassProgressType type, bool isCardCollectionFeature) const {
    const bool premium = type == PassProgressType::Premium;
    const std::vector<MasterStageEntry>* list = &stages;
    if (!cardConfig.empty() && ShouldUseCardAlbumRewards(payload, isCardCollectionFeature)) {
        // A reward claimed before the season switched keeps showing what was claimed.
        const bool claimed = Contains(premium ? payload->premiumStageClaimed : payload->freeStageClaimed, stage);
        if (claimed) {
            platform::Debug::Log(premium ? "get claimed premium" : "get claimed freestate");
        } else {
            platform::Debug::Log(premium ? "get new card premium state" : "get new card free state");
            list = &stageWhenStartCardAlbum;
        }
    }
    TokenStageEntry result;
    // An empty card-album list ends here with a default record; there is no return to the normal
    // list.
    if (list->empty()) return result;
    // The bounds are those of the chosen list, which may be shorter than the normal one. Init does
    // not sort the card-album list, so its entries must already be written in stage order for the
    // position to match the stage.
    const auto last = static_cast<int32_t>(list->size()) - 1;
    const MasterStageEntry& entry = (*list)[static_cast<size_t>(std::clamp(stage, 0, last))];
    result.stage = entry.stage;
    result.tokenRequired = entry.tokenRequired;
    result.rewardPreview = premium ? entry.premiumRewardPreview : entry.freeRewardPreview;
    return result;
}

StageZeroPurchaseRewardResolution MasterPassConfig::ResolveStageZeroPurchaseRewards(
    const MasterPassPayload* payload) const {
    return ResolveStageZeroPurchaseRewards(payload, CardSeasonRuns(cardConfig));
}

StageZeroPurchaseRewardResolution MasterPassConfig::ResolveStageZeroPurchaseRewards(
    const MasterPassPayload* payload, bool isCardCollectionFeature) const {
    // A table without stages is no pass: its card-album set alone grants nothing either.
    if (!payload || stages.empty()) return StageZeroPurchaseRewardResolution::Empty();
    // Searches by stage number and not by position, so the result does not depend on how either
    // list is ordered.
    auto stageZero = [](const std::vector<MasterStageEntry>& list) -> const MasterStageEntry* {
        for (const MasterStageEntry& entry : list)
            if (entry.stage == 0) return &entry;
        return nullptr;
    };
    auto resolve = [](const MasterStageEntry& entry, bool cardAlbum) {
        StageZeroPurchaseRewardResolution resolution;
        for (const Reward& reward : entry.premiumRewardPreview.rewards) resolution.Rewards.push_back(reward.Clone());
        resolution.UsesCardAlbumRewards = cardAlbum;
        return resolution;
    };
    // When the card-album set applies but has no stage 0, control falls through to the normal set
    // and UsesCardAlbumRewards stays false.
    if (ShouldUseCardAlbumRewards(payload, isCardCollectionFeature) && !Contains(payload->premiumStageClaimed, 0))
        if (const MasterStageEntry* entry = stageZero(stageWhenStartCardAlbum)) return resolve(*entry, true);
    const MasterStageEntry* entry = stageZero(stages);
    return entry ? resolve(*entry, false) : StageZeroPurchaseRewardResolution::Empty();
}

std::vector<int32_t> MasterPassConfigManagement::Data::PriorityMonths() const {
    if (!monthlyBeginEvents.empty()) return monthlyBeginEvents;
    return {monthlyBeginEvent};
}

// The window is half-open: a month starting exactly at startTime counts, one starting exactly at
// endTime does not. Trying each year covers a window across New Year. From 15 December to 15
// January with month 1, 1 January of the first year is too early, but that of the second lies
// inside.
bool MasterPassConfigManagement::CycleContainsMonthStart(platform::DateTime startTime, platform::DateTime endTime,
                                                         int32_t month) {
    if (month < 1 || month > 12 || !(startTime < endTime)) return false;
    for (int32_t year = startTime.Year(); year <= endTime.Year(); ++year) {
        const platform::DateTime first(year, month, 1, startTime.Kind());
        if (!(first < startTime) && first < endTime) return true;
    }
    return false;
}

// Two passes keep a fallback entry from winning over a monthly skin that stands after it in the
// asset. Within a pass the asset's order decides, so of two skins whose months both begin in the
// window the earlier entry is taken. An entry left at month -1 without a list matches in neither
// pass.
int32_t MasterPassConfigManagement::GetEventIdByDateTime(platform::DateTime startTime,
                                                         platform::DateTime endTime) const {
    for (const Data& data : allData) {
        if (data.IsFallbackEvent() || !CV_Data::GetBoolData(data.remoteConfigName)) continue;
        for (int32_t month : data.PriorityMonths())
            if (CycleContainsMonthStart(startTime, endTime, month)) return data.eventId;
    }
    for (const Data& data : allData)
        if (data.IsFallbackEvent() && CV_Data::GetBoolData(data.remoteConfigName)) return data.eventId;
    return -1;
}

bool MasterPassConfigManagement::FindEventByRemoteConfig(const std::vector<std::string>& allEventsActivate) const {
    for (const Data& data : allData)
        if (std::find(allEventsActivate.begin(), allEventsActivate.end(), data.remoteConfigName) !=
                allEventsActivate.end() &&
            CV_Data::GetBoolData(data.remoteConfigName))
            return true;
    return false;
}

void MasterPassConfigManagement::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<MasterPassConfigManagement>();
}

MasterPassConfigManagement* MasterPassConfigManagement::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<MasterPassConfigManagement>::Instance();
}

// The cache holds positions in allData, so after entries are added, removed or reordered Init must
// run again. Clearing first makes a repeated call start afresh.
void MasterPassConfigManagement::Init() {
    cache_.clear();
    for (size_t i = 0; i < allData.size(); ++i) {
        allData[i].config.Init();
        // emplace leaves an existing key alone, which is what keeps the first entry for a repeated
        // id.
        if (!cache_.emplace(allData[i].eventId, i).second) {
            platform::Debug::LogWarning("MasterPassConfigManagement: event id " +
                                        std::to_string(allData[i].eventId) +
                                        " is configured twice; the first entry is used");
        }
    }
}

const MasterPassConfigManagement::Data* MasterPassConfigManagement::FindData(int32_t eventId) const {
    auto found = cache_.find(eventId);
    return found == cache_.end() ? nullptr : &allData[found->second];
}

// A missing asset gives 0 silently, whereas a missing record or entry is logged by SkinData.
int32_t MasterPassConfigManagement::GetTokenRequired(const MasterPassPayload* payload, int32_t stage) {
    const MasterPassConfigManagement* management = Instance();
    if (!management) return 0;
    const Data* data = management->SkinData(payload, "GetTokenRequired");
    return data ? data->config.GetTokenRequired(stage) : 0;
}
