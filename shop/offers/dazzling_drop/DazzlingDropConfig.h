#pragma once
// The Dazzling Drop board ("Configs/DazzlingDropConfig"): one entry per tile (stage id = index),
// with the percentage that decides a two-tile group's first win and the tile's rewards.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "framework/bases/SingletonSO.h"
#include "platform/json/Record.h"

struct NewYearIapReward {
    int32_t Percentage = 0;
    std::vector<Reward> RewardInfo;
};
PLATFORM_RECORD(NewYearIapReward, Percentage, RewardInfo)

class DazzlingDropConfig : public Quickfen::SingletonSO<DazzlingDropConfig> {
  public:
    static constexpr const char* Path = "Configs/DazzlingDropConfig";
    // A percentage outside this range is brought into it at load: 0 would give a group's draw no
    // chance for the lower tile, and more than 100 leaves the draw's start range empty.
    static constexpr int32_t MinPercentage = 1;
    static constexpr int32_t MaxPercentage = 100;

    static DazzlingDropConfig* Instance();
    static void EnsureRegistered();

    std::vector<NewYearIapReward> Stages;

    int32_t GetMaxStage() const { return static_cast<int32_t>(Stages.size()); }
    // The stage's rewards (a copy), or none with "DazzlingDropConfig: Invalid stageId {0}" logged.
    std::optional<std::vector<Reward>> GetRewardsByStageId(int32_t stageId) const;
    // The stage's percentage, 0 for a stage outside the list.
    int32_t GetPercentage(int32_t stageId) const;
    // Brings every percentage into MinPercentage..MaxPercentage, logging each one changed.
    void ValidatePercentages();
};
