/*
 * Works out milestone and rank rewards from the reward asset and records claims in the player's
 * payload. Milestones go from reached thresholds through claiming to one merged list; the rank
 * reward goes through ClaimEndRank, and CompleteEnd closes the event. Claims are marked in the
 * payload before the rewards are answered, so repeating a call on the same payload does not pay
 * the same reward twice.
 */
#include "events/nightmare/DizivUdedaruveRewards.h"

#include <algorithm>

namespace {

// For these types the amount is the enum value of the item and not a quantity, so Merge must not
// add it up.
bool IsProfileItem(Reward::Type type) { return type == Reward::Type::Avatar || type == Reward::Type::Frame; }

}  // namespace

std::vector<int32_t> DizivUdedaruveRewards::MilestoneThresholds() {
    std::vector<int32_t> thresholds;
    if (const DizivUdedaruveRewardConfig* config = Config())
        for (const auto& milestone : config->Milestones()) thresholds.push_back(milestone.threshold);
    return thresholds;
}

std::vector<DizivUdedaruveRewards::Milestone> DizivUdedaruveRewards::GetMilestones() {
    std::vector<Milestone> milestones;
    if (const DizivUdedaruveRewardConfig* config = Config())
        for (const auto& entry : config->Milestones()) {
            Milestone milestone;
            milestone.Threshold = entry.threshold;
            AddClones(milestone.Rewards, &entry.rewards);
            milestones.push_back(std::move(milestone));
        }
    return milestones;
}

std::vector<Reward> DizivUdedaruveRewards::GetMilestoneRewards(int32_t threshold) {
    std::vector<Reward> rewards;
    if (const DizivUdedaruveRewardConfig* config = Config())
        for (const auto& entry : config->Milestones())
            if (entry.threshold == threshold) {
                AddClones(rewards, &entry.rewards);
                break;
            }
    return rewards;
}

// With thresholds 10, 20 and 30, a total of 20 and 10 already claimed, the answer is just 20:
// meeting a threshold exactly counts as reaching it. A null claimed list means that nothing has
// been claimed.
std::vector<int32_t> DizivUdedaruveRewards::GetReachedUnclaimedThresholds(int32_t tokens,
                                                                          const std::vector<int32_t>* claimed) {
    std::vector<int32_t> reached;
    // The thresholds are ascending: the first one above the total ends the walk.
    for (int32_t threshold : MilestoneThresholds()) {
        if (threshold > tokens) break;
        if (claimed && std::find(claimed->begin(), claimed->end(), threshold) != claimed->end()) continue;
        reached.push_back(threshold);
    }
    return reached;
}

std::vector<int32_t> DizivUdedaruveRewards::ClaimMilestoneThresholds(DizivUdedaruvePayload* payload) {
    // A null or unjoined payload is left untouched, milestoneAnimatedTokens included.
    if (!payload || !payload->joined) return {};
    std::vector<int32_t> claimedNow = GetReachedUnclaimedThresholds(payload->confirmedTokens, &payload->claimedMilestones);
    payload->claimedMilestones.insert(payload->claimedMilestones.end(), claimedNow.begin(), claimedNow.end());
    // The milestone bar has been brought up to the total, whether or not a milestone was new.
    payload->milestoneAnimatedTokens = payload->confirmedTokens;
    return claimedNow;
}

// By the time the rewards are gathered their thresholds are already marked as claimed, so the
// caller must grant this list: a second call will not answer it again.
std::vector<Reward> DizivUdedaruveRewards::ClaimMilestones(DizivUdedaruvePayload* payload) {
    std::vector<Reward> rewards;
    for (int32_t threshold : ClaimMilestoneThresholds(payload)) {
        const std::vector<Reward> milestone = GetMilestoneRewards(threshold);
        AddClones(rewards, &milestone);
    }
    return Merge(rewards);
}

// The answer is a zero-based index into RankTiers. With tiers 1-1, 2-3 and 4-10, rank 3 gives 1
// and rank 11 falls back to 2. Since 0 also stands for no tiers, a caller must rule out an empty
// list before indexing, as GetRankRewards does.
int32_t DizivUdedaruveRewards::GetRankTier(int32_t rank) {
    const DizivUdedaruveRewardConfig* config = Config();
    if (!config || config->RankTiers().empty()) return 0;
    const auto& tiers = config->RankTiers();
    for (size_t i = 0; i < tiers.size(); ++i)
        if (tiers[i].fromRank <= rank && rank <= tiers[i].toRank) return static_cast<int32_t>(i);
    return static_cast<int32_t>(tiers.size() - 1);
}

std::vector<Reward> DizivUdedaruveRewards::GetRankRewards(int32_t rank) {
    std::vector<Reward> rewards;
    const DizivUdedaruveRewardConfig* config = Config();
    if (!config || config->RankTiers().empty()) return rewards;
    const auto& tier = config->RankTiers()[static_cast<size_t>(GetRankTier(rank))];
    AddClones(rewards, &tier.rewards);
    for (AvatarType avatar : tier.avatars) rewards.emplace_back(Reward::Type::Avatar, static_cast<int32_t>(avatar));
    for (FrameType frame : tier.frames) rewards.emplace_back(Reward::Type::Frame, static_cast<int32_t>(frame));
    return rewards;
}

// Appends to what target already holds, so several lists can be gathered by repeated calls. The
// source must not be target itself, as push_back could invalidate the loop over it.
void DizivUdedaruveRewards::AddClones(std::vector<Reward>& target, const std::vector<Reward>* source) {
    if (!source) return;
    for (const Reward& reward : *source) target.push_back(reward.Clone());
}

std::vector<Reward> DizivUdedaruveRewards::Merge(const std::vector<Reward>& rewards) {
    std::vector<Reward> merged;
    for (const Reward& reward : rewards) {
        if (reward.amount <= 0) continue;
        if (IsProfileItem(reward.type)) {
            // The amount names the avatar or frame: the same item twice is still one item.
            const bool known = std::any_of(merged.begin(), merged.end(), [&](const Reward& r) {
                return r.type == reward.type && r.amount == reward.amount;
            });
            if (!known) merged.push_back(reward.Clone());
            continue;
        }
        // Two rewards of one type and event id with amounts 100 and 50 become a single 150 in the
        // first one's place; a different event id keeps them apart. The sum goes into the clone in
        // merged, so the input list stays as it was.
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Reward& r) {
            return r.type == reward.type && r.eventId == reward.eventId;
        });
        if (same != merged.end())
            same->amount += reward.amount;
        else
            merged.push_back(reward.Clone());
    }
    return merged;
}

// Either flag blocks the claim, so an event settled by CompleteEnd pays no rank reward later. The
// flag is set even when the list comes out empty.
std::vector<Reward> DizivUdedaruveRewards::ClaimEndRank(DizivUdedaruvePayload* payload, int32_t rank) {
    if (!payload || payload->rewardClaimed || payload->rankRewardClaimed) return {};
    payload->rankRewardClaimed = true;
    return Merge(GetRankRewards(rank));
}

// Also sets rankRewardClaimed, so ClaimEndRank answers an empty list from here on even if it was
// never called. Repeating this call changes nothing.
void DizivUdedaruveRewards::CompleteEnd(DizivUdedaruvePayload* payload) {
    if (!payload) return;
    payload->rankRewardClaimed = true;
    payload->finishedPopupShown = true;
    payload->rewardClaimed = true;
}
