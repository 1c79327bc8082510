#include "events/nightmare/DizivUdedaruveRewards.h"

// Placeholder: the reward walks and merges.
std::vector<int32_t> DizivUdedaruveRewards::MilestoneThresholds() { return {}; }
std::vector<DizivUdedaruveRewards::Milestone> DizivUdedaruveRewards::GetMilestones() { return {}; }
std::vector<Reward> DizivUdedaruveRewards::GetMilestoneRewards(int32_t) { return {}; }
std::vector<int32_t> DizivUdedaruveRewards::GetReachedUnclaimedThresholds(int32_t, const std::vector<int32_t>*) {
    return {};
}
std::vector<int32_t> DizivUdedaruveRewards::ClaimMilestoneThresholds(DizivUdedaruvePayload*) { return {}; }
std::vector<Reward> DizivUdedaruveRewards::ClaimMilestones(DizivUdedaruvePayload*) { return {}; }
int32_t DizivUdedaruveRewards::GetRankTier(int32_t) { return 0; }
std::vector<Reward> DizivUdedaruveRewards::GetRankRewards(int32_t) { return {}; }
void DizivUdedaruveRewards::AddClones(std::vector<Reward>&, const std::vector<Reward>*) {}
std::vector<Reward> DizivUdedaruveRewards::Merge(const std::vector<Reward>&) { return {}; }
std::vector<Reward> DizivUdedaruveRewards::ClaimEndRank(DizivUdedaruvePayload*, int32_t) { return {}; }
void DizivUdedaruveRewards::CompleteEnd(DizivUdedaruvePayload*) {}
