/*
 * Rewrites a saved streak and reward ledger for another milestone table. The two progress
 * migrations recognise old milestones by fixed reward ids, work out what was claimed or reached,
 * then empty the ledger and refill it with the target's ids; one scales the streak, the other only
 * caps it. The strategy migration instead links two live tables of equal thresholds by position
 * and adds ids without clearing any. Each refuses an unsuitable payload by returning false before
 * its first write, so a caller must save only on true.
 */
#include "events/streaks/win_streak/WinStreakProgressMigrations.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Empty text counts as blank too. The unsigned char parameter matters because isspace is undefined
// for negative char values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// An empty id list passes, which lets a milestone without permanent rewards satisfy the permanent
// part of a test.
bool AllIn(const std::vector<std::string>& ids, const std::vector<std::string>& list) {
    return std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return Contains(list, id); });
}

bool PermanentOwned(const std::vector<std::string>& ids, const WinStreakPayLoad& payload,
                    const PermanentRewardTest& isPermanentRewardClaimed) {
    // One-time rewards may have been obtained outside this cycle, so the claimed list, the
    // payload's snapshot or the player record each suffice as proof. The callback is optional and
    // is asked last, only when both lists lack the id.
    return std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
        return Contains(payload.claimedRewards, id) || Contains(payload.unReClaimableRewards, id) ||
               (isPermanentRewardClaimed && isPermanentRewardClaimed(id));
    });
}

// Appends each reward id of the milestone not seen yet in this run.
void AddRewardIds(const WSMilestone& milestone, std::vector<std::string>& to, std::set<std::string>& seen) {
    // Sharing the seen set across calls keeps an id in one list only: the first milestone that
    // names it decides whether it lands in claimed or claimable.
    for (const WSReward& reward : milestone.rewards)
        if (!Blank(reward.rewardId) && seen.insert(reward.rewardId).second) to.push_back(reward.rewardId);
}

// Some reward of the target's tables has an id outside the legacy set that the ledger lists.
bool NamesTargetIdOutside(const WinStreakPayLoad& payload, const WinStreakStrategySO& target,
                          const std::set<std::string>& legacy) {
    for (const auto* table : {&target.milestones, &target.cardAlbumMilestones})
        for (const WSMilestone& milestone : *table)
            for (const WSReward& reward : milestone.rewards) {
                const std::string& id = reward.rewardId;
                // An id that both tables use proves nothing about which one wrote the ledger. The
                // first milestone's id, for instance, occurs in both legacy tables of this file,
                // so only ids exclusive to the target count as evidence.
                if (Blank(id) || legacy.count(id)) continue;
                if (Contains(payload.claimedRewards, id) || Contains(payload.claimableRewards, id)) return true;
            }
    return false;
}

}  // namespace

// ---- the ten-milestone table ----

const std::vector<WinStreakU87ProgressMigration::LegacyMilestone>& WinStreakU87ProgressMigration::LegacyMilestones() {
    // Each row holds the reclaimable ids, the permanent ids and the required streak, in that
    // order. These ids must match what old payloads stored, or past claims are no longer
    // recognised.
    static const std::vector<LegacyMilestone> table{
        {{"51325a8fbd7240bbba334c2c3bcde1d3"}, {}, 2},
        {{"72c6e88341ab438681c2c786d92872ca"}, {}, 5},
        {{"75b4ecf4f25341ac809f89c6ca7b3f5b", "2d5d887ff7594887966e87246e84a298"}, {}, 8},
        {{"7bdaa6b88dbc4054ae3a0f775baa9bd1", "4b0d01c9be7c4f80b66afedea6c827d4"}, {}, 11},
        {{"f4b1faf7718148378188c2a1eaab5906"}, {}, 15},
        {{"51591d9cc2d6414db9811a00e08eab05", "55ae0504a0394ddbaddf9909c10d1053"}, {}, 20},
        {{"3526aba2594f4f0c8583254649578993", "1073b33952ad4ba59a579b95c7908098"}, {}, 25},
        {{"f68edc765b324f01b1b67a14a5e4f3f5", "514c155d41f543b0bfc1ea7479533e50", "59809b373bcc470cace024581f1c9b3e"},
         {},
         30},
        {{"70dcdec4e9424bef8c75b4affe37b6e8", "a1e61fd895384184a2a902ac88f8c965", "fe34720a079545a78710e276c6575f77"},
         {},
         35},
        {{"b46131c838704aaea47eb8fcd099a330", "900a1146076d43d7ae7ba06cffaf8ca7"},
         {"26f6c60f93834c11b90caa47bae3edb9"},
         45},
    };
    return table;
}

int32_t WinStreakU87ProgressMigration::ConvertStreak(int32_t legacyStreak, int32_t targetMaxStreak) {
    // Clamping bounds the result to 0 through the target maximum, and the 64-bit product cannot
    // overflow. Division rounds down: with limits of 45 and 36, a streak of 8 becomes 288 / 45 =
    // 6.
    const int64_t clamped = std::clamp(legacyStreak, 0, LegacyMaxStreak);
    return static_cast<int32_t>(clamped * static_cast<int64_t>(targetMaxStreak) / LegacyMaxStreak);
}

bool WinStreakU87ProgressMigration::IsAlreadyOnTargetTable(const WinStreakPayLoad& payload,
                                                           const WinStreakStrategySO& target) {
    // Reclaimable and permanent ids both belong to the legacy set; leaving either out would make a
    // shared id look like proof of the target table.
    std::set<std::string> legacy;
    for (const LegacyMilestone& m : LegacyMilestones()) {
        legacy.insert(m.reclaimableRewardIds.begin(), m.reclaimableRewardIds.end());
        legacy.insert(m.permanentRewardIds.begin(), m.permanentRewardIds.end());
    }
    return NamesTargetIdOutside(payload, target, legacy);
}

bool WinStreakU87ProgressMigration::TryMigrate(WinStreakPayLoad* payload, const WinStreakStrategySO* target,
                                               const PermanentRewardTest& isPermanentRewardClaimed) {
    if (!payload || !target || target->MaxStreak() < 1) return false;
    // A payload of another strategy, or one already written for the target's table, is not on the
    // legacy table: scaling it again would lower its streak and drop its claims.
    if (payload->strategyId != target->Id() || IsAlreadyOnTargetTable(*payload, *target)) return false;
    // Two marks are gathered from the old ledger: the highest claimed milestone and the highest
    // one reached. Reached starts from the streak but can exceed it, since a loss may lower the
    // streak while earned rewards stay listed.
    int32_t claimedStreak = 0;
    int32_t reachedStreak = std::clamp(payload->currentStreak, 0, LegacyMaxStreak);
    for (const LegacyMilestone& m : LegacyMilestones()) {
        const bool claimed = AllIn(m.reclaimableRewardIds, payload->claimedRewards) &&
                             PermanentOwned(m.permanentRewardIds, *payload, isPermanentRewardClaimed);
        const bool claimable =
            AllIn(m.reclaimableRewardIds, payload->claimableRewards) && AllIn(m.permanentRewardIds, payload->claimableRewards);
        if (claimed) claimedStreak = std::max(claimedStreak, m.StreakRequired);
        if (claimable) reachedStreak = std::max(reachedStreak, m.StreakRequired);
    }
    // A claimed milestone was also reached. Keeping reached at or above claimed preserves that
    // order after scaling, because ConvertStreak never reverses two values.
    reachedStreak = std::max(reachedStreak, claimedStreak);
    const int32_t max = target->MaxStreak();
    const int32_t convertedClaimed = ConvertStreak(claimedStreak, max);
    const int32_t convertedReached = ConvertStreak(reachedStreak, max);
    payload->currentStreak = ConvertStreak(payload->currentStreak, max);
    payload->previousStreak = ConvertStreak(payload->previousStreak, max);
    // The lists may be emptied only now: the loop above read them to find both marks.
    payload->claimedRewards.clear();
    payload->claimableRewards.clear();
    std::set<std::string> seen;
    for (const WSMilestone& milestone : target->milestones) {
        // Everything up to the converted claimed mark counts as claimed, the rest up to the
        // reached mark as claimable. With limits of 45 and 36, claimed 20 and reached 30 become 16
        // and 24, so a milestone at 14 is claimed, one at 18 is claimable and one at 30 is left
        // out.
        if (convertedClaimed >= milestone.streakRequired)
            AddRewardIds(milestone, payload->claimedRewards, seen);
        else if (convertedReached >= milestone.streakRequired)
            AddRewardIds(milestone, payload->claimableRewards, seen);
    }
    return true;
}

// ---- the nine-milestone table with card-album rewards ----

const std::vector<WinStreakOct26ProgressMigration::LegacyMilestone>& WinStreakOct26ProgressMigration::LegacyMilestones() {
    // Rows start with the required streak, followed by base, card-album and permanent ids. Base
    // and album are alternative reward sets for the same milestone, so a claim of either one has
    // to be recognised.
    static const std::vector<LegacyMilestone> table{
        {2, {"51325a8fbd7240bbba334c2c3bcde1d3"}, {"51fa0c2481eb4d63a4f805b12c9de736"}, {}},
        {5,
         {"92d4810f3a9e4b0c8d61a7e5f092bc31"},
         {"62ab1d3592fc4e74b5a916c23dae8470", "73bc2e46a30d4f85c6ba27d34ebf9581"},
         {}},
        {8, {"2d5d887ff7594887966e87246e84a298"}, {"84cd3f57b41e4096d7cb38e45fc0a692"}, {}},
        {11, {"a710d4b8c3e94f2aa6589d1e0bc73f46"}, {"95de4068c52f41a7e8dc49f560d1b7a3"}, {}},
        {14, {"b481c2f6d9a0437e8f105ac72bd69384"}, {"a6ef5179d63042b8f9ed5a0671e2c8b4"}, {}},
        {18,
         {"c91ef026a4d548b7b23c6e8091fa5d72", "d2abf841e79643c5a90d1b6478ce02f3"},
         {"b7f0628ae74143c9a0fe6b1782f3d9c5", "c801739bf85244dab10f7c2893a4ead6"},
         {}},
        {24,
         {"e36cd592f1a8470b9e64c3d80ab75f19", "f48a5eb70c3d4f1b8a96d2e5197bc064"},
         {"d91284acf96345ebc2108d39a4b5fbe7"},
         {}},
        {30,
         {"0ab5d7e93c6f4a1b82d490e6f173bc58", "1bc6e804d5a9473f90b2c1e768a45d29"},
         {"ea2395bd0a7446fcd3219e4ab5c60cf8", "fb34a6ce1b85470de432af5bc6d71da9"},
         {}},
        {36,
         {"2cd7f915e6b84a3091c5d2e87f6ab403", "3de8a026f7c94b41a2d6e3f9087bc514", "4ef9b13708da4c52b3e7f4a0198cd625"},
         {"0c45b7df2c96481ef543b06cd7e82eba", "1d56c8e03da5492f064c17de8f93fbc1", "2e67d9f14eb64a30f17528ef90a40cd2"},
         {"26f6c60f93834c11b90caa47bae3edb9"}},
    };
    return table;
}

bool WinStreakOct26ProgressMigration::IsAlreadyOnTargetTable(const WinStreakPayLoad& payload,
                                                             const WinStreakStrategySO& target) {
    std::set<std::string> legacy;
    for (const LegacyMilestone& m : LegacyMilestones())
        for (const auto* ids : {&m.BaseRewardIds, &m.CardAlbumRewardIds, &m.PermanentRewardIds})
            legacy.insert(ids->begin(), ids->end());
    return NamesTargetIdOutside(payload, target, legacy);
}

int32_t WinStreakOct26ProgressMigration::ResolveOpenCheckpoint(const WinStreakStrategySO& target, int32_t streak,
                                                               int32_t previousId) {
    // A negative id means no open checkpoint and is kept. Other ids are one-based, so id 4 names
    // index 3; it survives only if that milestone is still a checkpoint within the streak.
    // Otherwise the last reached checkpoint in table order replaces it, or -1 when there is none.
    if (previousId < 0) return previousId;
    if (previousId >= 1 && previousId <= target.MilestoneCount()) {
        const WSMilestone& named = target.GetBaseMilestone(previousId - 1);
        if (named.isCheckpoint && streak >= named.streakRequired) return previousId;
    }
    int32_t last = -1;
    for (int32_t i = 0; i < target.MilestoneCount(); ++i) {
        const WSMilestone& m = target.GetBaseMilestone(i);
        if (m.isCheckpoint && streak >= m.streakRequired) last = i + 1;
    }
    return last;
}

bool WinStreakOct26ProgressMigration::TryMigrate(WinStreakPayLoad* payload, const WinStreakStrategySO* target,
                                                 const PermanentRewardTest& isPermanentRewardClaimed) {
    if (!payload || !target || target->MaxStreak() <= 0 || target->MilestoneCount() == 0 ||
        payload->strategyId != target->Id() || IsAlreadyOnTargetTable(*payload, *target))
        return false;
    const auto& legacy = LegacyMilestones();
    const size_t count = legacy.size();
    // Claims are recorded per milestone, not as one highest mark, so a gap in the claims survives
    // the move. The ledger must be read completely into these flags before it is cleared below.
    std::vector<bool> claimed(count), albumOnly(count);
    int32_t reached = std::clamp(payload->currentStreak, 0, LegacyMaxStreak);
    for (size_t j = 0; j < count; ++j) {
        const LegacyMilestone& m = legacy[j];
        const bool permanent = PermanentOwned(m.PermanentRewardIds, *payload, isPermanentRewardClaimed);
        const bool baseClaimed = permanent && AllIn(m.BaseRewardIds, payload->claimedRewards);
        const bool albumClaimed = permanent && AllIn(m.CardAlbumRewardIds, payload->claimedRewards);
        claimed[j] = baseClaimed || albumClaimed;
        // Remembers that the player took the album set rather than the base set, so the refill can
        // name the same kind of reward. When both sets are listed, base wins.
        albumOnly[j] = albumClaimed && !baseClaimed;
        const bool permanentClaimable = AllIn(m.PermanentRewardIds, payload->claimableRewards);
        const bool claimable = permanentClaimable && (AllIn(m.BaseRewardIds, payload->claimableRewards) ||
                                                      AllIn(m.CardAlbumRewardIds, payload->claimableRewards));
        // With a current streak of 5 and the 14 milestone claimed, reached becomes 14, so
        // unclaimed milestones below it are offered as claimable rather than lost.
        if (claimed[j] || claimable) reached = std::max(reached, m.StreakRequired);
    }
    const int32_t max = target->MaxStreak();
    reached = std::min(reached, max);
    // Streaks are capped, not scaled: against a maximum of 30, a streak of 36 becomes 30 while 18
    // stays 18.
    payload->currentStreak = std::clamp(payload->currentStreak, 0, max);
    payload->previousStreak = std::clamp(payload->previousStreak, 0, max);
    payload->claimedRewards.clear();
    payload->claimableRewards.clear();
    std::set<std::string> seen;
    const int32_t n = target->MilestoneCount();
    for (int32_t i = 0; i < n; ++i) {
        // Milestones pair by position except the last, which takes the legacy final milestone's
        // state even if the tables differ in length. An index past the legacy rows has no claim to
        // carry over and can only become claimable.
        const int32_t k = i == n - 1 ? LegacyFinalMilestoneIndex : i;
        const WSMilestone& base = target->GetBaseMilestone(i);
        if (k < static_cast<int32_t>(count) && claimed[static_cast<size_t>(k)]) {
            const WSMilestone& album = target->GetCardAlbumMilestone(i);
            // Falls back to the base ids when the target has no album rewards here, since an empty
            // set would leave the claim unrecorded.
            const bool useAlbum = albumOnly[static_cast<size_t>(k)] && !album.rewards.empty();
            AddRewardIds(useAlbum ? album : base, payload->claimedRewards, seen);
        } else if (reached >= base.streakRequired) {
            // Both sets are listed because the choice between base and album has not been made for
            // an unclaimed milestone.
            AddRewardIds(base, payload->claimableRewards, seen);
            AddRewardIds(target->GetCardAlbumMilestone(i), payload->claimableRewards, seen);
        }
    }
    // Uses the capped current streak, not the reached mark, so a checkpoint above the present
    // streak is not kept open.
    payload->openCheckpointMilestoneId =
        ResolveOpenCheckpoint(*target, payload->currentStreak, payload->openCheckpointMilestoneId);
    return true;
}

// ---- between two strategies of one shape ----

namespace {

bool StateClaimed(const WSMilestone& milestone, const WinStreakPayLoad& payload) {
    // Needed because all_of accepts an empty range, which would report a milestone without rewards
    // as claimed.
    if (milestone.rewards.empty()) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(), [&](const WSReward& r) {
        if (Blank(r.rewardId)) return false;
        if (Contains(payload.claimedRewards, r.rewardId)) return true;
        // A reward with fallbacks that is not in the claimed list still counts when every fallback
        // is in the owned snapshot; one missing or blank fallback id fails the whole milestone.
        if (r.isFallback)
            return !r.fallbackRewards.empty() &&
                   std::all_of(r.fallbackRewards.begin(), r.fallbackRewards.end(), [&](const WSFallbackReward& l) {
                       return !Blank(l.rewardId) && Contains(payload.unReClaimableRewards, l.rewardId);
                   });
        return !r.isReclaimable && Contains(payload.unReClaimableRewards, r.rewardId);
    });
}

bool StateClaimable(const WSMilestone& milestone, const WinStreakPayLoad& payload) {
    if (milestone.rewards.empty()) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(), [&](const WSReward& r) {
        return !Blank(r.rewardId) && Contains(payload.claimableRewards, r.rewardId);
    });
}

void AppendNew(const WSMilestone& milestone, std::vector<std::string>& list) {
    for (const WSReward& r : milestone.rewards)
        if (!Blank(r.rewardId) && !Contains(list, r.rewardId)) list.push_back(r.rewardId);
}

}  // namespace

bool WinStreakStrategyStateMigration::TryMigrate(const WinStreakStrategySO* source, const WinStreakStrategySO* target,
                                                 WinStreakPayLoad* payload) {
    if (!source || !target || !payload || payload->strategyId != source->Id() || payload->strategyId == target->Id())
        return false;
    // Count and thresholds are compared in full before anything is written. Equal thresholds are
    // what allow state to move by index and the streak numbers to stay unchanged.
    if (source->MilestoneCount() != target->MilestoneCount()) return false;
    for (int32_t i = 0; i < source->MilestoneCount(); ++i)
        if (source->GetEffectiveMilestone(i, payload).streakRequired !=
            target->GetEffectiveMilestone(i, payload).streakRequired)
            return false;
    for (int32_t i = 0; i < source->MilestoneCount(); ++i) {
        const WSMilestone& from = source->GetEffectiveMilestone(i, payload);
        const WSMilestone& to = target->GetEffectiveMilestone(i, payload);
        // Claimed is tested first, so a milestone that meets both tests is carried over as claimed
        // and cannot be offered again. A partly listed milestone meets neither and adds nothing.
        // The source's ids remain in the lists beside the new ones.
        if (StateClaimed(from, *payload))
            AppendNew(to, payload->claimedRewards);
        else if (StateClaimable(from, *payload))
            AppendNew(to, payload->claimableRewards);
    }
    // Switched last, after the ledger holds the target's ids; a repeated call with the same source
    // is then refused by the first check.
    payload->strategyId = target->Id();
    return true;
}
