#pragma once
// The Nightmare event's rewards: milestones reached by the confirmed token total, and one final
// reward by rank. Turns the reward asset into lists of fresh copies, marks claims in the payload
// (the caller saves), and merges lists for display and granting. Without the asset there are no
// thresholds, milestones or rank rewards: every claim answers an empty list.
#include <cstdint>
#include <vector>

#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "ui_kit/rewards/Reward.h"

class DizivUdedaruveRewards {
  public:
    static constexpr int32_t MilestoneCount = 9;
    static constexpr int32_t RankTierCount = 7;

    struct Milestone {
        int32_t Threshold = 0;
        std::vector<Reward> Rewards;
    };

    static DizivUdedaruveRewardConfig* Config() { return DizivUdedaruveRewardConfig::Instance(); }
    static std::vector<int32_t> MilestoneThresholds();
    static std::vector<Milestone> GetMilestones();
    // The first milestone with exactly that threshold; empty when none.
    static std::vector<Reward> GetMilestoneRewards(int32_t threshold);
    // Thresholds in asset order up to the first one above the total, skipping the claimed ones.
    static std::vector<int32_t> GetReachedUnclaimedThresholds(int32_t tokens, const std::vector<int32_t>* claimed);
    // For a joined payload: claims the reached thresholds at confirmedTokens into
    // claimedMilestones and sets milestoneAnimatedTokens (also when nothing is new). No save.
    static std::vector<int32_t> ClaimMilestoneThresholds(DizivUdedaruvePayload* payload);
    // The merged rewards of the thresholds claimed now.
    static std::vector<Reward> ClaimMilestones(DizivUdedaruvePayload* payload);
    // The first tier covering the rank, else the last; 0 without asset or tiers.
    static int32_t GetRankTier(int32_t rank);
    // The tier's rewards, then an Avatar reward per avatar, then a Frame reward per frame.
    static std::vector<Reward> GetRankRewards(int32_t rank);
    static void AddClones(std::vector<Reward>& target, const std::vector<Reward>* source);
    // In order of first appearance: amounts <= 0 dropped; Avatar and Frame once per (type,
    // amount); any other summed by type and event id.
    static std::vector<Reward> Merge(const std::vector<Reward>& rewards);
    // Once: empty when rewardClaimed or rankRewardClaimed is set; else sets rankRewardClaimed and
    // answers the merged rank rewards. No save.
    static std::vector<Reward> ClaimEndRank(DizivUdedaruvePayload* payload, int32_t rank);
    // Marks the whole event settled. No save.
    static void CompleteEnd(DizivUdedaruvePayload* payload);
};
