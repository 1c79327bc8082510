#include "events/seasonal/umbrella/UmbrellaConfigSO.h"

#include <string_view>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/RecordOptional.h"

namespace {

// The forms the record reader fills. A mission names its channel by resource path, as the
// editor's mission references a channel asset. A reward box without "rewards" has no list (it
// grants nothing and records its opening all the same), which an empty list is not.
struct StoredPreview {
    ChestType chestType = ChestType::None;
    std::optional<std::vector<Reward>> rewards;
};
PLATFORM_RECORD(StoredPreview, chestType, rewards)

struct StoredMission {
    std::string trackEvent;
    std::string nameTerm;
    std::string descTerm;
};
PLATFORM_RECORD(StoredMission, trackEvent, nameTerm, descTerm)

struct StoredTarget {
    int32_t targetAmount = 0;
};
PLATFORM_RECORD(StoredTarget, targetAmount)

struct StoredStage {
    std::vector<StoredTarget> missionTargets;
    StoredPreview reward;
};
PLATFORM_RECORD(StoredStage, missionTargets, reward)

struct StoredConfig {
    std::vector<StoredMission> globalMissions;
    std::vector<StoredStage> stages;
    StoredPreview finalReward;
};
PLATFORM_RECORD(StoredConfig, globalMissions, stages, finalReward)

RewardPreview Take(StoredPreview&& stored) {
    RewardPreview preview;
    preview.chestType = stored.chestType;
    preview.rewards = std::move(stored.rewards);
    return preview;
}

// The channel asset a mission counts on; none for an empty path. A path that does not load is
// logged by the resource folder and leaves the mission uncounted.
platform::Ref<Observer::IntEvent> LoadChannel(const std::string& path) {
    if (path.empty()) return nullptr;
    Observer::EnsureChannelTypesRegistered();
    auto* channel = platform::Resources::Load<Observer::IntEvent>(path);
    if (!channel) platform::Debug::LogError("UmbrellaConfigSO: no counting channel at " + path);
    return channel;
}

// The asset is read into a new object (the resource folder makes one per load): what the text
// lacks keeps a new asset's defaults, no missions and no stages.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<UmbrellaConfigSO&>(target);
    StoredConfig stored;
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.globalMissions.clear();
    for (StoredMission& entry : stored.globalMissions) {
        UmbrellaMissionDefinition mission;
        mission.trackEvent = LoadChannel(entry.trackEvent);
        mission.trackEventPath = std::move(entry.trackEvent);
        mission.nameTerm = std::move(entry.nameTerm);
        mission.descTerm = std::move(entry.descTerm);
        config.globalMissions.push_back(std::move(mission));
    }
    config.stages.clear();
    for (StoredStage& entry : stored.stages) {
        UmbrellaStageConfig stage;
        for (const StoredTarget& t : entry.missionTargets) stage.missionTargets.push_back({t.targetAmount});
        stage.reward = Take(std::move(entry.reward));
        config.stages.push_back(std::move(stage));
    }
    config.finalReward = Take(std::move(stored.finalReward));
}

}  // namespace

const UmbrellaMissionTarget* UmbrellaStageConfig::GetTarget(int32_t missionId) const {
    if (missionId < 0 || missionId >= static_cast<int32_t>(missionTargets.size())) return nullptr;
    return &missionTargets[static_cast<size_t>(missionId)];
}

void UmbrellaConfigSO::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<UmbrellaConfigSO>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

UmbrellaConfigSO* UmbrellaConfigSO::Instance() {
    if (override_) return override_;
    EnsureRegistered();
    return Quickfen::SingletonSO<UmbrellaConfigSO>::Instance();
}

const UmbrellaStageConfig* UmbrellaConfigSO::GetStage(int32_t stageIndex) const {
    if (stageIndex < 0 || stageIndex >= StageCount()) return nullptr;
    return &stages[static_cast<size_t>(stageIndex)];
}

const UmbrellaMissionDefinition* UmbrellaConfigSO::GetMissionDefinition(int32_t missionId) const {
    if (missionId < 0 || missionId >= static_cast<int32_t>(globalMissions.size())) return nullptr;
    return &globalMissions[static_cast<size_t>(missionId)];
}
