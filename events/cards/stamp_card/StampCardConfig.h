#pragma once
// The stamp card's configuration asset ("Configs/StampCardConfigSO"): the week numbers of a
// season in which a three-day cycle runs, and per tier its milestones (stamps needed, rewards).
// A milestone's index is its position in its tier's list; a milestone mask is a 32-bit int whose
// bit i stands for milestone i of one tier.
#include <cstdint>
#include <vector>

#include "events/cards/stamp_card/StampCardTypes.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "ui_kit/rewards/Reward.h"

class StampCardMilestoneConfig {
  public:
    StampCardMilestoneConfig() = default;
    // Keeps clones of the given rewards.
    StampCardMilestoneConfig(int32_t requiredStamps, const std::vector<Reward>& rewards);

    int32_t RequiredStamps() const { return requiredStamps; }
    const std::vector<Reward>& Rewards() const { return rewards; }

    PLATFORM_RECORD_FRIEND(StampCardMilestoneConfig, requiredStamps, rewards)

  private:
    int32_t requiredStamps = 0;
    std::vector<Reward> rewards;
};

class StampCardTierConfig {
  public:
    StampCardTierConfig() = default;
    // Keeps its own copy of the list.
    StampCardTierConfig(StampCardTier tier, std::vector<StampCardMilestoneConfig> milestones);

    StampCardTier Tier() const { return tier; }
    const std::vector<StampCardMilestoneConfig>& Milestones() const { return milestones; }
    // The largest RequiredStamps among the milestones; 0 without any.
    int32_t MaxStamps() const;

    PLATFORM_RECORD_FRIEND(StampCardTierConfig, tier, milestones)

  private:
    StampCardTier tier = StampCardTier::Tier1;
    std::vector<StampCardMilestoneConfig> milestones;
};

class StampCardConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/StampCardConfigSO";
    static constexpr const char* ResourcePath = Path;

    static void EnsureRegistered();
    // The shipped asset, kept once loaded; none while it cannot be loaded (the resource folder logs
    // it; asked for again at the next call).
    static StampCardConfig* Load();

    const std::vector<int32_t>& ActiveWeeks() const { return activeWeeks; }
    const std::vector<StampCardTierConfig>& Tiers() const { return tiers; }
    // The first entry with that tier, or none.
    const StampCardTierConfig* GetTier(StampCardTier tier) const;
    // That entry's MaxStamps; 0 when the tier is missing.
    int32_t GetMaxStamps(StampCardTier tier) const;
    // That entry's milestones; an empty list when the tier is missing.
    const std::vector<StampCardMilestoneConfig>& GetMilestones(StampCardTier tier) const;
    // Bit i set for every milestone i with stamps >= its RequiredStamps (milestones past bit 31 are
    // not representable and never reached).
    int32_t GetReachedMilestoneMask(StampCardTier tier, int32_t stamps) const;
    // Clones of the rewards of every milestone whose bit is set: milestones in index order, rewards
    // in their order.
    std::vector<Reward> BuildRewards(StampCardTier tier, int32_t milestoneMask) const;
    // Replaces the weeks and tiers with the design defaults (weeks 1, 3, 5, 7, 9; cards of 3, 4 and
    // 6 stamps).
    void PopulateGddDefaults();
    // Six rewards: the card pack x cardPackAmount, AddSlot, Clean and MagicBox x boosterAmount,
    // Coins x coinAmount, HeartTime x heartMinutes.
    static std::vector<Reward> BuildRewardSet(Reward::Type cardPack, int32_t cardPackAmount, int32_t boosterAmount,
                                              int32_t coinAmount, int32_t heartMinutes);

    // For code and tests that build the asset by hand.
    void SetActiveWeeks(std::vector<int32_t> weeks) { activeWeeks = std::move(weeks); }
    void SetTiers(std::vector<StampCardTierConfig> value) { tiers = std::move(value); }

    PLATFORM_RECORD_FRIEND(StampCardConfig, activeWeeks, tiers)

  private:
    std::vector<int32_t> activeWeeks{1, 3, 5, 7, 9};
    std::vector<StampCardTierConfig> tiers;
};
