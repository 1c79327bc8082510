#include "events/streaks/season_pass/MasterPassConfigManagement.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "events/StageThresholds.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "remote_config/CV_Data.h"

namespace {

const MasterPassConfigManagement::Data* SkinData(const MasterPassPayload* payload) {
    if (!payload) {
        platform::Debug::LogError("MasterPassConfigManagement: no pass record");
        return nullptr;
    }
    auto* management = MasterPassConfigManagement::Instance();
    const auto* data = management ? management->FindData(MasterPassService::GetEffectiveEventId(payload)) : nullptr;
    if (!data) platform::Debug::LogError("MasterPassConfigManagement: no entry for pass skin " +
                                         std::to_string(payload->eventId));
    return data;
}

}  // namespace

const std::vector<int32_t>* MasterPassConfigManagement::Thresholds(const MasterPassPayload* payload) const {
    const Data* data = SkinData(payload);
    return data ? &data->config.Thresholds() : nullptr;
}

const MasterStageEntry* MasterPassConfigManagement::GetStage(const MasterPassPayload* payload, int32_t stage) const {
    const Data* data = SkinData(payload);
    return data ? data->config.GetStage(stage) : nullptr;
}

int32_t MasterPassConfigManagement::MaxStage(const MasterPassPayload* payload) const {
    const Data* data = SkinData(payload);
    return data ? data->config.MaxStage() : 0;
}

int32_t MasterPassConfigManagement::MaxBankCoin(const MasterPassPayload* payload) const {
    const Data* data = SkinData(payload);
    return data ? data->config.MaxBankCoin() : 0;
}

void MasterPassConfig::Init() {
    StageThresholds::SortByStage(stages);
    thresholds = StageThresholds::Cumulative(stages);
}

int32_t MasterPassConfig::GetTokenRequired(int32_t stage) const {
    if (stages.empty()) return 0;
    const auto last = static_cast<int32_t>(stages.size()) - 1;
    return stages[static_cast<size_t>(std::clamp(stage, 0, last))].tokenRequired;
}

const MasterStageEntry* MasterPassConfig::GetStage(int32_t stage) const {
    if (stages.empty()) return nullptr;
    const auto last = static_cast<int32_t>(stages.size()) - 1;
    return &stages[static_cast<size_t>(std::clamp(stage, 0, last))];
}

StageZeroPurchaseRewardResolution MasterPassConfig::ResolveStageZeroPurchaseRewards(
    const MasterPassPayload* payload) const {
    if (!payload || stages.empty()) return StageZeroPurchaseRewardResolution::Empty();
    for (const MasterStageEntry& entry : stages) {
        if (entry.stage != 0) continue;
        StageZeroPurchaseRewardResolution resolution;
        for (const Reward& reward : entry.premiumRewardPreview.rewards) resolution.Rewards.push_back(reward.Clone());
        return resolution;
    }
    return StageZeroPurchaseRewardResolution::Empty();
}

std::vector<int32_t> MasterPassConfigManagement::Data::PriorityMonths() const {
    if (!monthlyBeginEvents.empty()) return monthlyBeginEvents;
    return {monthlyBeginEvent};
}

bool MasterPassConfigManagement::CycleContainsMonthStart(platform::DateTime startTime, platform::DateTime endTime,
                                                         int32_t month) {
    if (month < 1 || month > 12 || !(startTime < endTime)) return false;
    for (int32_t year = startTime.Year(); year <= endTime.Year(); ++year) {
        const platform::DateTime first(year, month, 1, startTime.Kind());
        if (!(first < startTime) && first < endTime) return true;
    }
    return false;
}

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

void MasterPassConfigManagement::Init() {
    cache_.clear();
    for (size_t i = 0; i < allData.size(); ++i) {
        allData[i].config.Init();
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

int32_t MasterPassConfigManagement::GetTokenRequired(const MasterPassPayload* payload, int32_t stage) {
    MasterPassConfigManagement* management = Instance();
    if (!payload || !management) return 0;
    const Data* data = management->FindData(MasterPassService::GetEffectiveEventId(payload));
    return data ? data->config.GetTokenRequired(stage) : 0;
}
