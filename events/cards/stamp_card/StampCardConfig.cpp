/*
 * Answers what a tier's card requires and what it pays. Lookups go through GetTier, and a missing
 * tier turns into 0, an empty list or an empty mask instead of an error. GetReachedMilestoneMask
 * turns a stamp count into milestone bits and BuildRewards turns such bits into rewards; both
 * number milestones by list position, so reordering a tier's list changes what an existing mask
 * means.
 */
#include "events/cards/stamp_card/StampCardConfig.h"

#include <algorithm>
#include <string>

#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

const char* StampCardTierName(StampCardTier tier) {
    switch (tier) {
        case StampCardTier::Tier1: return "Tier1";
        case StampCardTier::Tier2: return "Tier2";
        case StampCardTier::Tier3: return "Tier3";
    }
    // Reached by a value outside the enum, such as a number cast to it.
    return "Undefined";
}

const char* StampCardPresentationReasonName(StampCardPresentationReason reason) {
    switch (reason) {
        case StampCardPresentationReason::None: return "None";
        case StampCardPresentationReason::ColdLaunch: return "ColdLaunch";
        case StampCardPresentationReason::QualifyingPack: return "QualifyingPack";
        case StampCardPresentationReason::NonQualifyingPack: return "NonQualifyingPack";
        case StampCardPresentationReason::DayThreeHomeReturn: return "DayThreeHomeReturn";
        case StampCardPresentationReason::Manual: return "Manual";
    }
    return "Unknown";
}

StampCardMilestoneConfig::StampCardMilestoneConfig(int32_t requiredStamps, const std::vector<Reward>& rewards)
    : requiredStamps(requiredStamps) {
    // The parameter hides the member of the same name, so this-> is needed to fill the member.
    this->rewards.reserve(rewards.size());
    for (const Reward& reward : rewards) this->rewards.push_back(reward.Clone());
}

StampCardTierConfig::StampCardTierConfig(StampCardTier tier, std::vector<StampCardMilestoneConfig> milestones)
    : tier(tier), milestones(std::move(milestones)) {}

// Looks at each milestone, so the list need not be sorted by stamps.
int32_t StampCardTierConfig::MaxStamps() const {
    int32_t max = 0;
    for (const StampCardMilestoneConfig& milestone : milestones) max = std::max(max, milestone.RequiredStamps());
    return max;
}

void StampCardConfig::EnsureRegistered() { platform::EnsureRecordAssetRegistered<StampCardConfig>(); }

StampCardConfig* StampCardConfig::Load() {
    EnsureRegistered();
    // The resource folder keeps what it loaded and logs a missing asset, which is asked for again.
    return platform::Resources::Load<StampCardConfig>(Path);
}

// The pointer refers into the tiers vector, so replacing the tiers through SetTiers or
// PopulateGddDefaults makes it invalid.
const StampCardTierConfig* StampCardConfig::GetTier(StampCardTier tier) const {
    for (const StampCardTierConfig& entry : tiers) {
        if (entry.Tier() == tier) return &entry;
    }
    return nullptr;
}

int32_t StampCardConfig::GetMaxStamps(StampCardTier tier) const {
    const StampCardTierConfig* entry = GetTier(tier);
    return entry ? entry->MaxStamps() : 0;
}

const std::vector<StampCardMilestoneConfig>& StampCardConfig::GetMilestones(StampCardTier tier) const {
    // Static, so the reference returned for a missing tier stays valid after the call.
    static const std::vector<StampCardMilestoneConfig> none;
    const StampCardTierConfig* entry = GetTier(tier);
    return entry ? entry->Milestones() : none;
}

// With Tier3's defaults of 3 and 6 stamps, 2 stamps give mask 0, 4 give 1 and 6 give 3. Each
// milestone is tested by itself, so reaching a later one does not set the bits before it unless
// their own counts are met.
int32_t StampCardConfig::GetReachedMilestoneMask(StampCardTier tier, int32_t stamps) const {
    const std::vector<StampCardMilestoneConfig>& milestones = GetMilestones(tier);
    uint32_t mask = 0;
    // Shifting a 32-bit value by 32 or more is undefined, hence the limit; the unsigned mask lets
    // bit 31 be set without touching a sign bit.
    for (size_t i = 0; i < milestones.size() && i < 32; ++i) {
        if (stamps >= milestones[i].RequiredStamps()) mask |= 1u << i;
    }
    return static_cast<int32_t>(mask);
}

// The mask is taken as given and not compared with any stamp count. Rewards of the same type are
// not merged: mask 3 on the default Tier3 yields seven entries, with Coins 500 and Coins 2000
// separate. Bits without a milestone add nothing.
std::vector<Reward> StampCardConfig::BuildRewards(StampCardTier tier, int32_t milestoneMask) const {
    std::vector<Reward> rewards;
    const std::vector<StampCardMilestoneConfig>& milestones = GetMilestones(tier);
    const uint32_t mask = static_cast<uint32_t>(milestoneMask);
    for (size_t i = 0; i < milestones.size() && i < 32; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        for (const Reward& reward : milestones[i].Rewards()) rewards.push_back(reward.Clone());
    }
    return rewards;
}

// An amount of 0 still produces its entry, so the result has six rewards whatever the arguments
// are.
std::vector<Reward> StampCardConfig::BuildRewardSet(Reward::Type cardPack, int32_t cardPackAmount,
                                                    int32_t boosterAmount, int32_t coinAmount, int32_t heartMinutes) {
    return {
        Reward(cardPack, cardPackAmount),
        Reward(Reward::Type::AddSlot, boosterAmount),
        Reward(Reward::Type::Clean, boosterAmount),
        Reward(Reward::Type::MagicBox, boosterAmount),
        Reward(Reward::Type::Coins, coinAmount),
        Reward(Reward::Type::HeartTime, heartMinutes),
    };
}

// A newly constructed config already has these weeks but no tiers, so its maximum stamps are 0
// until tiers are loaded or set. In the first entry the arguments 1, 1, 500, 60 mean one card
// pack, one of each booster, 500 coins and 60 heart minutes.
void StampCardConfig::PopulateGddDefaults() {
    activeWeeks = {1, 3, 5, 7, 9};
    tiers = {
        StampCardTierConfig(StampCardTier::Tier1,
                            {StampCardMilestoneConfig(3, BuildRewardSet(Reward::Type::CAGold, 1, 1, 500, 60))}),
        StampCardTierConfig(StampCardTier::Tier2,
                            {StampCardMilestoneConfig(4, BuildRewardSet(Reward::Type::CAGold, 1, 2, 1000, 120))}),
        StampCardTierConfig(StampCardTier::Tier3,
                            {StampCardMilestoneConfig(3, {Reward(Reward::Type::Coins, 500)}),
                             StampCardMilestoneConfig(6, BuildRewardSet(Reward::Type::CARainbow, 1, 3, 2000, 240))}),
    };
}
