/*
 * Reads the reward asset from its JSON text and looks up popup sprites in it. Instance registers
 * ReadConfig as the type's reader before it asks the singleton for the asset; the reader lays the
 * text over the object's present values and then reports ranks that no tier covers. An installed
 * override is answered first and skips both registration and loading.
 */
#include "events/nightmare/DizivUdedaruveRewardConfig.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"

namespace {

// Every final reward rank lies in this range.
constexpr int32_t kFirstRank = 1;
constexpr int32_t kLastRank = 50;

// The form the record reader fills; a key the text lacks keeps the new asset's value.
struct StoredConfig {
    std::vector<DizivUdedaruveRewardConfig::RankTier> rankTiers;
    std::vector<DizivUdedaruveRewardConfig::MilestoneEntry> milestones;
    std::vector<DizivUdedaruveRewardConfig::FrameSprite> rewardPopupFrameSprites;
    std::vector<DizivUdedaruveRewardConfig::AvatarSprite> rewardPopupAvatarSprites;
    float rewardPopupAvatarIconSize = 230.0f;
    float rewardPopupFrameIconSize = 230.0f;
};
PLATFORM_RECORD(StoredConfig, rankTiers, milestones, rewardPopupFrameSprites, rewardPopupAvatarSprites,
                rewardPopupAvatarIconSize, rewardPopupFrameIconSize)

// "11-20", "7", "5, 11-20" for the sorted ranks.
std::string DescribeRanks(const std::vector<int32_t>& ranks) {
    std::string text;
    for (size_t i = 0; i < ranks.size();) {
        // Positions i to last hold one run of consecutive ranks. The input must be ascending and
        // free of duplicates: 11, 11, 12 would come out as "11, 11-12".
        size_t last = i;
        while (last + 1 < ranks.size() && ranks[last + 1] == ranks[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(ranks[i]);
        if (last > i) text += "-" + std::to_string(ranks[last]);
        i = last + 1;
    }
    return text;
}

// An uncovered rank still pays the last tier, so a hole in the tiers would go unnoticed in play:
// say so when the asset is read.
void ReportUncoveredRanks(const std::vector<DizivUdedaruveRewardConfig::RankTier>& tiers) {
    // With no tiers the fallback to the last tier has nothing to pay, so this case gets its own
    // message instead of a list of all fifty ranks.
    if (tiers.empty()) {
        platform::Debug::LogError("[DizivUdedaruve] the reward asset has no rank tiers: no rank reward is paid");
        return;
    }
    const std::vector<int32_t> gap = DizivUdedaruveRewardConfig::UncoveredRanks(tiers);
    if (gap.empty()) return;
    platform::Debug::LogError(std::string("[DizivUdedaruve] reward tiers leave ") + (gap.size() == 1 ? "rank " : "ranks ") +
                              DescribeRanks(gap) + " uncovered: they pay the last tier");
}

// The cast is unchecked: target must be a DizivUdedaruveRewardConfig, which holds as long as this
// reader is registered for that type alone.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<DizivUdedaruveRewardConfig&>(target);
    // These values are positional and must follow the order of StoredConfig's members. The two
    // sizes are both floats, so swapping them would still compile.
    StoredConfig stored{config.rankTiers,
                        config.milestones,
                        config.rewardPopupFrameSprites,
                        config.rewardPopupAvatarSprites,
                        config.rewardPopupAvatarIconSize,
                        config.rewardPopupFrameIconSize};
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.rankTiers = std::move(stored.rankTiers);
    config.milestones = std::move(stored.milestones);
    config.rewardPopupFrameSprites = std::move(stored.rewardPopupFrameSprites);
    config.rewardPopupAvatarSprites = std::move(stored.rewardPopupAvatarSprites);
    config.rewardPopupAvatarIconSize = stored.rewardPopupAvatarIconSize;
    config.rewardPopupFrameIconSize = stored.rewardPopupFrameIconSize;
    ReportUncoveredRanks(config.rankTiers);
}

}  // namespace

void DizivUdedaruveRewardConfig::EnsureRegistered() {
    // The initialiser of a local static runs once, even when threads race to the first call, so
    // later calls do not register the type again.
    static const bool registered = [] {
        platform::TypeRegistry::Register<DizivUdedaruveRewardConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

DizivUdedaruveRewardConfig* DizivUdedaruveRewardConfig::Instance() {
    if (override_) return override_;
    EnsureRegistered();
    return Quickfen::SingletonSO<DizivUdedaruveRewardConfig>::Instance();
}

// Tests each rank against the tiers one by one, so tiers may overlap or stand out of order here:
// 12-50 and 1-10 leave just 11.
std::vector<int32_t> DizivUdedaruveRewardConfig::UncoveredRanks(const std::vector<RankTier>& tiers) {
    std::vector<int32_t> uncovered;
    for (int32_t rank = kFirstRank; rank <= kLastRank; ++rank) {
        bool covered = false;
        for (const RankTier& tier : tiers)
            if (tier.fromRank <= rank && rank <= tier.toRank) {
                covered = true;
                break;
            }
        if (!covered) uncovered.push_back(rank);
    }
    return uncovered;
}

std::string DizivUdedaruveRewardConfig::GetRewardPopupFrameSprite(FrameType frame) const {
    for (const FrameSprite& entry : rewardPopupFrameSprites)
        if (entry.frame == frame) return entry.sprite;
    return {};
}

std::string DizivUdedaruveRewardConfig::GetRewardPopupAvatarSprite(AvatarType avatar) const {
    for (const AvatarSprite& entry : rewardPopupAvatarSprites)
        if (entry.avatar == avatar) return entry.sprite;
    return {};
}
