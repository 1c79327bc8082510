#include "events/seasonal/ThanksGivingConfig.h"
#include "events/seasonal/ThanksGivingService.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "events/EventService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "player_data/cloud/EventIds.h"

namespace {

// The forms the record reader fills. A mission is its own entry of the mission table and a stage
// names its missions by id, as the editor's stage assets reference mission assets.
struct StoredPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StoredPreview, chestType, rewards)

struct StoredMission {
    std::string missionId;
    MissionType missionType = MissionType::TokenSteps;
    int32_t targetAmount = 0;
};
PLATFORM_RECORD(StoredMission, missionId, missionType, targetAmount)

struct StoredStage {
    int32_t Id = 0;
    std::vector<std::string> GameMission;
    StoredPreview reward;
};
PLATFORM_RECORD(StoredStage, Id, GameMission, reward)

struct StoredConfig {
    std::string cardConfig;
    std::vector<StoredMission> missions;
    std::vector<StoredStage> stages;
    StoredPreview finalReward;
    std::vector<StoredStage> stagesWhenStartCardAlbum;
    StoredPreview finalRewardWhenStartCardAlbum;
};
PLATFORM_RECORD(StoredConfig, cardConfig, missions, stages, finalReward, stagesWhenStartCardAlbum,
                finalRewardWhenStartCardAlbum)

constexpr std::string_view kLogTag = "ThanksGivingConfig: ";

bool IsKnownType(MissionType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(MissionType::TokenSteps) &&
           value <= static_cast<int32_t>(MissionType::WinLevelsFirstTry);
}

void LogError(const std::string& message) { platform::Debug::LogError(std::string(kLogTag) + message); }

RewardPreview Take(StoredPreview&& stored) {
    RewardPreview preview;
    preview.chestType = stored.chestType;
    preview.rewards = std::move(stored.rewards);
    return preview;
}

using MissionTable = std::map<std::string, std::shared_ptr<const ThanksGivingMission>>;

// Missions by id. A mission of an unknown kind has no counter and no claimed flag, so its stage
// could never finish: it is left out, as is a second mission with an id already taken.
MissionTable TakeMissions(std::vector<StoredMission>&& stored) {
    MissionTable table;
    for (StoredMission& entry : stored) {
        if (entry.missionId.empty()) {
            LogError("a mission without a missionId is left out");
            continue;
        }
        if (!IsKnownType(entry.missionType)) {
            LogError("mission '" + entry.missionId + "' has the unknown missionType " +
                     std::to_string(static_cast<int32_t>(entry.missionType)) + " and is left out");
            continue;
        }
        auto mission = std::make_shared<ThanksGivingMission>();
        mission->missionId = entry.missionId;
        mission->missionType = entry.missionType;
        mission->targetAmount = entry.targetAmount;
        if (!table.emplace(entry.missionId, std::move(mission)).second)
            LogError("mission id '" + entry.missionId + "' is defined twice; the first one is kept");
    }
    return table;
}

// The base stages: each Id is its position (the payload's stage index is compared with it), each
// mission belongs to one stage only, and a stage holds at most one mission of a kind (the claimed
// flags are per kind). What breaks these is logged and mended: the Id takes the position, the
// offending mission reference is dropped.
std::vector<ThanksGivingStage> TakeBaseStages(std::vector<StoredStage>&& stored, const MissionTable& missions) {
    std::vector<ThanksGivingStage> stages;
    std::set<const ThanksGivingMission*> placed;
    for (size_t position = 0; position < stored.size(); ++position) {
        StoredStage& entry = stored[position];
        ThanksGivingStage stage;
        stage.Id = static_cast<int32_t>(position);
        if (entry.Id != stage.Id)
            LogError("stage " + std::to_string(position) + " has the Id " + std::to_string(entry.Id) +
                     "; it takes its position");
        std::set<MissionType> kinds;
        for (const std::string& id : entry.GameMission) {
            const auto found = missions.find(id);
            if (found == missions.end()) {
                LogError("stage " + std::to_string(position) + " names the unknown mission '" + id + "'");
                continue;
            }
            if (!placed.insert(found->second.get()).second) {
                LogError("mission '" + id + "' is listed by more than one stage; stage " + std::to_string(position) +
                         " leaves it out");
                continue;
            }
            if (!kinds.insert(found->second->missionType).second) {
                LogError("stage " + std::to_string(position) + " has a second mission of one kind ('" + id +
                         "'); it is left out");
                continue;
            }
            stage.GameMission.push_back(found->second);
        }
        if (stage.GameMission.empty())
            LogError("stage " + std::to_string(position) + " has no mission and can never be finished");
        stage.reward = Take(std::move(entry.reward));
        stages.push_back(std::move(stage));
    }
    return stages;
}

// The card-album list only lends its rewards, matched by position; its missions are never used.
std::vector<ThanksGivingStage> TakeCardAlbumStages(std::vector<StoredStage>&& stored) {
    std::vector<ThanksGivingStage> stages;
    for (size_t position = 0; position < stored.size(); ++position) {
        ThanksGivingStage stage;
        stage.Id = static_cast<int32_t>(position);
        stage.reward = Take(std::move(stored[position].reward));
        stages.push_back(std::move(stage));
    }
    return stages;
}

// The asset is read into a new object (the resource folder makes one per load), so the defaults
// of what the text lacks are those of a new asset: no stages, no rewards, no card model.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<ThanksGivingConfig&>(target);
    StoredConfig stored;
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    const MissionTable missions = TakeMissions(std::move(stored.missions));
    config.cardConfigAsset = std::move(stored.cardConfig);
    config.stages = TakeBaseStages(std::move(stored.stages), missions);
    config.finalReward = Take(std::move(stored.finalReward));
    config.stagesWhenStartCardAlbum = TakeCardAlbumStages(std::move(stored.stagesWhenStartCardAlbum));
    config.finalRewardWhenStartCardAlbum = Take(std::move(stored.finalRewardWhenStartCardAlbum));
}

struct MissionTerms {
    const char* title;
    const char* description;
};

const MissionTerms* TermsOf(MissionType type) {
    static const MissionTerms terms[] = {
        {"THANKSGIVING_MISSION_11", "THANKSGIVING_MISSION_12"},  // TokenSteps
        {"THANKSGIVING_MISSION_21", "THANKSGIVING_MISSION_22"},  // UseBooster
        {"THANKSGIVING_MISSION_31", "THANKSGIVING_MISSION_32"},  // WinHardLevels
        {"THANKSGIVING_MISSION_41", "THANKSGIVING_MISSION_42"},  // CollectCoins
        {"THANKSGIVING_MISSION_51", "THANKSGIVING_MISSION_52"},  // WinLevelsFirstTry
    };
    return IsKnownType(type) ? &terms[static_cast<size_t>(type)] : nullptr;
}

}  // namespace

std::string ThanksGivingMission::GetMissionTitle() const {
    const MissionTerms* terms = TermsOf(missionType);
    return terms ? terms->title : std::string();
}

std::string ThanksGivingMission::GetDescription() const {
    const MissionTerms* terms = TermsOf(missionType);
    if (!terms) return {};
    return TMPLocalizeUtils::GetLocalizedString(terms->description, std::to_string(targetAmount));
}

void ThanksGivingConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<ThanksGivingConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

ThanksGivingConfig* ThanksGivingConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<ThanksGivingConfig>::Instance();
}

bool ThanksGivingConfig::IsCardCollectionFeatureActive() const {
    if (cardConfigAsset.empty()) return false;
    return cardCollectionFeatureProbe && cardCollectionFeatureProbe();
}

std::optional<ThanksGivingStage> ThanksGivingConfig::GetStage(int32_t stage) const {
    // The event's payload as its service holds it (cached, else saved). Without one the edition has
    // not latched, which is what a new record would say, so none is made here.
    const auto payload = ThanksGivingService::FindPayLoad();
    return GetStage(payload.get(), stage);
}

std::optional<ThanksGivingStage> ThanksGivingConfig::GetStage(const ThanksGivingPayload* payload, int32_t stage) const {
    return GetStage(payload, stage, IsCardCollectionFeatureActive());
}

std::optional<ThanksGivingStage> ThanksGivingConfig::GetStage(const ThanksGivingPayload* payload, int32_t stage,
                                                              bool isCardCollectionFeature) const {
    if (stages.empty()) return std::nullopt;
    const int32_t index = std::clamp(stage, 0, StageCount() - 1);
    const bool latched = payload && payload->isChangeByCardSeason;
    const int32_t latchStage = payload ? payload->cardAlbumLatchStage : 0;
    const ThanksGivingStage& base = stages[static_cast<size_t>(index)];

    ThanksGivingStage effective;
    effective.Id = base.Id;
    effective.GameMission = base.GameMission;  // the same mission objects
    const bool cardAlbum = ThanksGivingRewardSetResolver::ResolveForStage(isCardCollectionFeature, latched, latchStage,
                                                                          index, HasCardAlbumRewardForStage(index));
    effective.reward = cardAlbum ? stagesWhenStartCardAlbum[static_cast<size_t>(index)].reward.Clone()
                                 : base.reward.Clone();
    return effective;
}

bool ThanksGivingConfig::HasCardAlbumRewardForStage(int32_t stageIndex) const {
    if (stageIndex < 0 || stageIndex >= static_cast<int32_t>(stagesWhenStartCardAlbum.size())) return false;
    const RewardPreview& reward = stagesWhenStartCardAlbum[static_cast<size_t>(stageIndex)].reward;
    return reward.rewards && !reward.rewards->empty();
}

RewardPreview ThanksGivingConfig::GetFinalReward() const {
    const auto payload = ThanksGivingService::FindPayLoad();
    return GetFinalReward(payload.get());
}

RewardPreview ThanksGivingConfig::GetFinalReward(const ThanksGivingPayload* payload) const {
    return GetFinalReward(payload, IsCardCollectionFeatureActive());
}

RewardPreview ThanksGivingConfig::GetFinalReward(const ThanksGivingPayload* payload,
                                                 bool isCardCollectionFeature) const {
    if (!payload) return finalReward.Clone();
    const bool cardAlbum = ThanksGivingRewardSetResolver::ResolveForFinalReward(
        isCardCollectionFeature, payload->isChangeByCardSeason, payload->claimedFinalReward, HasCardAlbumFinalReward());
    return cardAlbum ? finalRewardWhenStartCardAlbum.Clone() : finalReward.Clone();
}

bool ThanksGivingConfig::HasCardAlbumFinalReward() const {
    return finalRewardWhenStartCardAlbum.rewards && !finalRewardWhenStartCardAlbum.rewards->empty();
}

const ThanksGivingStage* ThanksGivingConfig::GetStageFromMission(const ThanksGivingMission* mission) const {
    if (!mission) return nullptr;
    for (const ThanksGivingStage& stage : stages) {
        const bool lists = std::any_of(stage.GameMission.begin(), stage.GameMission.end(),
                                       [mission](const auto& entry) { return entry.get() == mission; });
        if (lists) return &stage;
    }
    return nullptr;
}
