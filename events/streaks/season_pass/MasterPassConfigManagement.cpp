#include "events/streaks/season_pass/MasterPassConfigManagement.h"

#include <algorithm>
#include <string_view>

#include "events/StageThresholds.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"

void MasterPassConfig::Init() {
    StageThresholds::SortByStage(stages);
    thresholds = StageThresholds::Cumulative(stages);
}

int32_t MasterPassConfig::GetTokenRequired(int32_t stage) const {
    if (stages.empty()) return 0;
    const auto last = static_cast<int32_t>(stages.size()) - 1;
    return stages[static_cast<size_t>(std::clamp(stage, 0, last))].tokenRequired;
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
