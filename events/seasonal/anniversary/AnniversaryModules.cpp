/*
 * Applies the board, session, pickaxe and reward rules directly to the records passed in. A board
 * is two lists, the blocks still unbroken and the gift indexes collected, and a gift is revealed
 * once none of its blocks is left in the first. EnsureBoardInitialized has to come before hits,
 * since HitBlock neither cleans the lists nor fills a fresh board. Progress changes last only once
 * the caller saves them, while new and ended payloads pass through SavePayload here.
 */
#include "events/seasonal/anniversary/AnniversaryModules.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "level_flow/rewards/RewardUtils.h"
#include "player_data/record/GameData.h"

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the first occurrence of each value in [0, bound), in order.
void KeepFirstInRange(std::vector<int32_t>& list, int32_t bound) {
    // With a bound of 4, the list 2, 5, 2, -1, 0 becomes 2, 0.
    std::set<int32_t> seen;
    std::vector<int32_t> kept;
    kept.reserve(list.size());
    for (int32_t value : list)
        if (value >= 0 && value < bound && seen.insert(value).second) kept.push_back(value);
    list = std::move(kept);
}

}  // namespace

// ---------------------------------------------------------------- board

void AnniversaryBoardModule::EnsureBoardInitialized(AnniversaryProgressData* progress,
                                                    const AnniversaryLayout* layout) const {
    if (!progress || !layout) return;
    // Cleaning precedes the emptiness test, so a board whose lists held only invalid ids counts as
    // fresh and is filled.
    NormalizeBoardProgress(*progress, *layout);
    if (progress->RemainingBlockIds.empty() && progress->CollectedItemIds.empty()) {
        // A negative total would turn into a huge size in the reserve below.
        const int32_t total = std::max(0, layout->GetTotalBlocks());
        progress->RemainingBlockIds.reserve(static_cast<size_t>(total));
        for (int32_t id = 0; id < total; ++id) progress->RemainingBlockIds.push_back(id);
    }
    ReconcileCollectedItems(*progress, *layout);
}

void AnniversaryBoardModule::NormalizeBoardProgress(AnniversaryProgressData& progress,
                                                    const AnniversaryLayout& layout) const {
    KeepFirstInRange(progress.RemainingBlockIds, layout.GetTotalBlocks());
    KeepFirstInRange(progress.CollectedItemIds, static_cast<int32_t>(layout.anniversaryGifts.size()));
}

void AnniversaryBoardModule::ReconcileCollectedItems(AnniversaryProgressData& progress,
                                                     const AnniversaryLayout& layout) const {
    for (size_t index = 0; index < layout.anniversaryGifts.size(); ++index) {
        const int32_t giftId = static_cast<int32_t>(index);
        const AnniversaryGiftEntry& gift = layout.anniversaryGifts[index];
        // A gift without positions is skipped because any_of over an empty list is false, which
        // would mark it collected at once.
        if (progress.IsItemCollected(giftId) || gift.giftPosIds.empty()) continue;
        const bool covered = std::any_of(gift.giftPosIds.begin(), gift.giftPosIds.end(),
                                         [&](int32_t id) { return progress.HasRemainingBlock(id); });
        if (!covered) progress.AddCollectedItem(giftId);
    }
}

HitBlockResult AnniversaryBoardModule::HitBlock(int32_t blockId, AnniversaryProgressData* progress,
                                                const AnniversaryLayout* layout) const {
    HitBlockResult result;
    // RemoveBlockId is both the test and the change: a block already broken or not on the board
    // returns the default result, with Success false.
    if (!progress || !layout || !progress->RemoveBlockId(blockId)) return result;
    result.BlockId = blockId;
    result.Success = true;
    for (size_t index = 0; index < layout->anniversaryGifts.size(); ++index) {
        const AnniversaryGiftEntry& gift = layout->anniversaryGifts[index];
        if (!Contains(gift.giftPosIds, blockId)) continue;
        // The first gift under the block decides: a block shared by two gifts (an authoring
        // fault) reveals at most the lower one; reconciliation finds the other later.
        result.HasTrinket = true;
        // The hit block is already removed, so only the others can cover the gift. For a gift over
        // blocks 4 and 5, hitting 4 leaves it covered and hitting 5 completes it.
        const bool covered = std::any_of(gift.giftPosIds.begin(), gift.giftPosIds.end(),
                                         [&](int32_t id) { return progress->HasRemainingBlock(id); });
        if (!covered) {
            result.TrinketCompleted = true;
            result.CompletedTrinketId = static_cast<int32_t>(index);
            result.CompletedTrinketType = gift.itemType;
            progress->AddCollectedItem(result.CompletedTrinketId);
            // Compared after the gift is added, so the last one counts: with two gifts and one
            // collected before, this is 2 >= 2.
            result.StageCompleted = progress->CollectedItemIds.size() >= layout->anniversaryGifts.size();
        }
        break;
    }
    return result;
}

bool AnniversaryBoardModule::IsStageCompleted(AnniversaryProgressData* progress,
                                              const AnniversaryLayout* layout) const {
    if (!progress || !layout) return false;
    // The query can change the record, since gifts found uncovered are marked before counting. The
    // non-empty test below keeps a layout without gifts from passing as 0 >= 0.
    ReconcileCollectedItems(*progress, *layout);
    return !layout->anniversaryGifts.empty() && progress->CollectedItemIds.size() >= layout->anniversaryGifts.size();
}

std::vector<int32_t> AnniversaryBoardModule::AutoBreakRemainingBlocks(AnniversaryProgressData* progress,
                                                                      const AnniversaryLayout* layout) const {
    if (!progress || !layout || !IsStageCompleted(progress, layout)) return {};
    // Copied before the reset, as the caller gets the ids that were still unbroken.
    std::vector<int32_t> broken = progress->RemainingBlockIds;
    progress->ResetRemainingBlocks();
    ReconcileCollectedItems(*progress, *layout);
    return broken;
}

void AnniversaryBoardModule::AdvanceToNextStage(AnniversaryProgressData* progress) const {
    if (!progress) return;
    ++progress->CurrentStage;
    // Two empty lists are what EnsureBoardInitialized takes for a fresh board, so its next call
    // fills in the new stage's blocks.
    progress->ResetRemainingBlocks();
    progress->ResetCollectedItems();
}

// ---------------------------------------------------------------- event

bool AnniversaryEventModule::IsEventEnabled() const {
    const GameData* record = GameData::Instance();
    // Level 20 is the first that passes; without a player record the event is off.
    return record && record->level > 19 && EventService::IsAnniversaryEnabled();
}

std::shared_ptr<AnniversaryPayload> AnniversaryEventModule::GetPayload() const {
    return EventService::FindPayload<AnniversaryPayload>(AnniversaryService::EventId);
}

void AnniversaryEventModule::SavePayload(std::shared_ptr<AnniversaryPayload> payload) const {
    if (!payload) return;
    EventService::SavePayload<AnniversaryPayload>(AnniversaryService::EventId, std::move(payload));
}

std::shared_ptr<AnniversaryPayload> AnniversaryEventModule::InitPayload(const UserEventCycleSnapshot& snapshot) const {
    auto payload = std::make_shared<AnniversaryPayload>();
    payload->isInitialized = true;
    // startedMinigame keeps its default of false, so the end step cannot run for this session
    // until the board has been started.
    payload->startedSession = true;
    payload->lastLoginUnixTime = AnniversaryTimeProvider::NowUnix();
    payload->endEventUnixTime = AnniversaryTimeProvider::ToUnixSeconds(snapshot.cycleEndLocal);
    payload->isNewFirstStage = true;
    // Passes a copy of the shared pointer, because the payload is also returned.
    SavePayload(payload);
    if (GameData* record = GameData::Instance()) record->SetIsShowedAnniversaryTutorial(false);
    return payload;
}

void AnniversaryEventModule::MarkSessionEnded(std::shared_ptr<AnniversaryPayload> payload) const {
    if (!payload) return;
    // Changes the shared object itself, so other holders of this payload see the end too.
    payload->endedSession = true;
    SavePayload(std::move(payload));
}

// ---------------------------------------------------------------- pickaxes

void AnniversaryTokenModule::AddPickaxes(AnniversaryProgressData* progress, int32_t amount) const {
    if (!progress) return;
    progress->AddPickaxes(amount);
}

bool AnniversaryTokenModule::SpendPickaxes(AnniversaryProgressData* progress, int32_t amount) const {
    // The shortfall must be caught here, because the record's AddPickaxes stops at 0: spending 3
    // from a balance of 2 would otherwise empty it and report success.
    if (!progress || progress->Pickaxes < amount) return false;
    progress->AddPickaxes(-amount);
    return true;
}

// ---------------------------------------------------------------- stage rewards

std::optional<std::vector<Reward>> AnniversaryRewardModule::ClaimStageReward(AnniversaryProgressData* progress,
                                                                             const AnniversaryConfig* config,
                                                                             int32_t stageId) const {
    // The current stage itself is accepted. Whether it has been completed is not tested here, so
    // the caller must establish that first.
    if (!progress || progress->CurrentStage < stageId || progress->IsStageClaimed(stageId) || !config)
        return std::nullopt;
    const AnniversaryStageEntry* stage = config->GetStage(stageId);
    // An empty list is no reward: the stage stays unclaimed.
    if (!stage || stage->rewardPreview.rewards.empty()) return std::nullopt;
    // Stage ids count from 0 and placements from 1, so stage 0 ends in 1.
    const std::string placement = AnniversaryService::StageRewardPlacementPrefix + std::to_string(stageId + 1);
    std::vector<Reward> claimed;
    std::vector<Reward> grants;
    for (const Reward& reward : stage->rewardPreview.rewards) {
        // The returned list holds every reward, while grants leaves out this event's pickaxes.
        // Coins plus 5 pickaxes return two entries but grant one, and the 5 go into the record
        // being edited.
        claimed.push_back(reward.Clone());
        if (reward.type == Reward::Type::Event && reward.eventId == AnniversaryService::EventId) {
            progress->AddPickaxes(reward.amount);
            AnniversaryService::TrackPickaxeEarnMetricove(reward.amount, placement);
        } else {
            grants.push_back(reward);
        }
    }
    if (!grants.empty()) RewardUtils::GrantRewards(grants, "reward", placement, true, false, true);
    // The mark makes a second claim return nothing, so it has to be saved along with the added
    // pickaxes.
    progress->ClaimStage(stageId);
    return claimed;
}
