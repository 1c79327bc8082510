#pragma once
// The umbrella missions' content ("Configs/UmbrellaConfigSO"): the missions (a mission's id is its
// index in globalMissions), the stages in play order with one target per mission id, each
// stage's reward box, and the final reward. A mission counts what is raised on its channel asset;
// the gameplay hooks raise the same assets. Read-only at run time.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "framework/events/EventChannel.h"
#include "platform/engine/Object.h"
#include "ui_kit/rewards/RewardPreview.h"

struct UmbrellaMissionTarget {
    // The absolute value of the mission's running counter that makes it claimable in the stage.
    int32_t targetAmount = 0;
};

struct UmbrellaMissionDefinition {
    // The channel that counts the mission; none: the mission is never counted.
    platform::Ref<Observer::IntEvent> trackEvent;
    // The channel's resource path as the asset names it ("" for none).
    std::string trackEventPath;
    // Title term, its one parameter the stage's target; the explanation term (empty: no tooltip).
    std::string nameTerm;
    std::string descTerm;
};

struct UmbrellaStageConfig {
    // Entry i is the target of mission id i; the stage's missions are ids 0 .. size - 1.
    std::vector<UmbrellaMissionTarget> missionTargets;
    RewardPreview reward;

    // Null for a negative id or one at or past the end of missionTargets.
    const UmbrellaMissionTarget* GetTarget(int32_t missionId) const;
};

class UmbrellaConfigSO : public Quickfen::SingletonSO<UmbrellaConfigSO> {
  public:
    static constexpr const char* Path = "Configs/UmbrellaConfigSO";
    // The channel assets the shipped missions and hooks share.
    static constexpr const char* CoinChannelPath = "Umbrella/Channels/CoinsEarned";
    static constexpr const char* HardLevelChannelPath = "Umbrella/Channels/HardLevelsWon";
    static constexpr const char* CardChannelPath = "Umbrella/Channels/CardsCollected";
    static constexpr const char* AnniversaryChannelPath = "Umbrella/Channels/PickaxesSpent";

    // The shared asset; null (with the singleton's log line) when it cannot be loaded. Registers
    // the asset type first.
    static UmbrellaConfigSO* Instance();
    static void EnsureRegistered();
    // Installs a configuration in place of the shared asset (tests); null restores the asset.
    static void SetOverride(UmbrellaConfigSO* config) { override_ = config; }

    std::vector<UmbrellaMissionDefinition> globalMissions;
    std::vector<UmbrellaStageConfig> stages;
    RewardPreview finalReward;

    int32_t StageCount() const { return static_cast<int32_t>(stages.size()); }
    // Null for a negative index or one at or past the end.
    const UmbrellaStageConfig* GetStage(int32_t stageIndex) const;
    const UmbrellaMissionDefinition* GetMissionDefinition(int32_t missionId) const;

  private:
    static inline UmbrellaConfigSO* override_ = nullptr;
};
