#pragma once
// The Nightmare event's reward asset ("Configs/DizivUdedaruveRewardConfig"): reward tiers by final
// rank, token milestones, and the pictures and sizes of the reward popup. Tiers are in rank order
// and must cover ranks 1 to 50 (every final rank lies there); milestones are in ascending
// threshold order. A load that finds a rank of 1..50 no tier covers logs an error naming the gap
// (such a rank still pays the last tier).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "platform/json/Record.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/rewards/Reward.h"

class DizivUdedaruveRewardConfig : public Quickfen::SingletonSO<DizivUdedaruveRewardConfig> {
  public:
    struct RankTier {
        int32_t fromRank = 1;
        int32_t toRank = 1;  // included
        std::vector<Reward> rewards;
        std::vector<AvatarType> avatars;
        std::vector<FrameType> frames;
    };
    struct MilestoneEntry {
        int32_t threshold = 0;  // tokens needed
        std::vector<Reward> rewards;
    };
    struct FrameSprite {
        FrameType frame = FrameType::Default;
        std::string sprite;
    };
    struct AvatarSprite {
        AvatarType avatar = AvatarType::Default;
        std::string sprite;
    };

    // The shared asset ("Configs/DizivUdedaruveRewardConfig", else "DizivUdedaruveRewardConfig"),
    // null with the singleton's log line when neither exists. Registers the type first.
    static DizivUdedaruveRewardConfig* Instance();
    static void EnsureRegistered();
    // Installs a configuration in place of the shared asset (tests); null restores the asset.
    static void SetOverride(DizivUdedaruveRewardConfig* config) { override_ = config; }
    // The ranks of 1..50 no tier covers, in order (empty when all are covered).
    static std::vector<int32_t> UncoveredRanks(const std::vector<RankTier>& tiers);

    std::vector<RankTier> rankTiers;
    std::vector<MilestoneEntry> milestones;
    std::vector<FrameSprite> rewardPopupFrameSprites;
    std::vector<AvatarSprite> rewardPopupAvatarSprites;
    float rewardPopupAvatarIconSize = 230.0f;
    float rewardPopupFrameIconSize = 230.0f;

    const std::vector<RankTier>& RankTiers() const { return rankTiers; }
    const std::vector<MilestoneEntry>& Milestones() const { return milestones; }
    float RewardPopupAvatarIconSize() const { return rewardPopupAvatarIconSize; }
    float RewardPopupFrameIconSize() const { return rewardPopupFrameIconSize; }
    // The sprite of the first entry for the cosmetic; empty when none.
    std::string GetRewardPopupFrameSprite(FrameType frame) const;
    std::string GetRewardPopupAvatarSprite(AvatarType avatar) const;

  private:
    static inline DizivUdedaruveRewardConfig* override_ = nullptr;
};
PLATFORM_RECORD(DizivUdedaruveRewardConfig::RankTier, fromRank, toRank, rewards, avatars, frames)
PLATFORM_RECORD(DizivUdedaruveRewardConfig::MilestoneEntry, threshold, rewards)
PLATFORM_RECORD(DizivUdedaruveRewardConfig::FrameSprite, frame, sprite)
PLATFORM_RECORD(DizivUdedaruveRewardConfig::AvatarSprite, avatar, sprite)
