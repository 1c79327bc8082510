#pragma once
// The anniversary board's rules, in four classes without state of their own: the board (which
// blocks a board has, what a hit does, when a gift is revealed and a stage complete), the session
// payload, the pickaxes and the stage rewards. AnniversaryService reads the records, calls these
// and saves; only the event module's payload operations save anything themselves. Missing
// records, layouts or configuration give the neutral answer (false, null, an empty list, an
// unchanged record).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "events/seasonal/anniversary/AnniversaryConfig.h"
#include "events/seasonal/anniversary/AnniversaryPayload.h"
#include "events/seasonal/anniversary/AnniversaryProgressData.h"
#include "ui_kit/rewards/Reward.h"

struct UserEventCycleSnapshot;

struct HitBlockResult {
    bool Success = false;
    int32_t BlockId = 0;
    bool HasTrinket = false;
    bool TrinketCompleted = false;
    int32_t CompletedTrinketId = 0;
    AnniversaryItemType CompletedTrinketType = AnniversaryItemType::None;
    bool StageCompleted = false;
};

class AnniversaryBoardModule {
  public:
    // Cleans the lists; a fresh board (both lists empty) gets every block id in ascending order;
    // gifts already uncovered are marked. A board whose blocks are gone and gifts collected stays.
    void EnsureBoardInitialized(AnniversaryProgressData* progress, const AnniversaryLayout* layout) const;
    // Drops block ids outside the board and repeats (the first occurrence stays), and the same for
    // gift indexes against the number of gifts.
    void NormalizeBoardProgress(AnniversaryProgressData& progress, const AnniversaryLayout& layout) const;
    // Marks collected every gift none of whose blocks remains.
    void ReconcileCollectedItems(AnniversaryProgressData& progress, const AnniversaryLayout& layout) const;
    // Breaks the block when it is unbroken. Only the lowest-index gift under the block is examined.
    HitBlockResult HitBlock(int32_t blockId, AnniversaryProgressData* progress, const AnniversaryLayout* layout) const;
    // At least one gift and every gift collected (after reconciling).
    bool IsStageCompleted(AnniversaryProgressData* progress, const AnniversaryLayout* layout) const;
    // For a completed stage: the remaining blocks in stored order, then none remain.
    std::vector<int32_t> AutoBreakRemainingBlocks(AnniversaryProgressData* progress,
                                                  const AnniversaryLayout* layout) const;
    // The next stage, with an empty board (claimed stages stay).
    void AdvanceToNextStage(AnniversaryProgressData* progress) const;
};

class AnniversaryEventModule {
  public:
    // A player record above level 19 and the event switched on with its lifecycle received.
    bool IsEventEnabled() const;
    std::shared_ptr<AnniversaryPayload> GetPayload() const;
    void SavePayload(std::shared_ptr<AnniversaryPayload> payload) const;
    // A new started session ending with the snapshot's cycle; saved. Clears the player's
    // "anniversary tutorial shown".
    std::shared_ptr<AnniversaryPayload> InitPayload(const UserEventCycleSnapshot& snapshot) const;
    void MarkSessionEnded(std::shared_ptr<AnniversaryPayload> payload) const;
};

// The pickaxe rules change the record only; the service raises AnniversaryEvents'
// OnChangePickaxes once the change is saved, so its listeners read the new balance.
class AnniversaryTokenModule {
  public:
    void AddPickaxes(AnniversaryProgressData* progress, int32_t amount) const;
    int32_t GetTokens(const AnniversaryProgressData* progress) const { return progress ? progress->Pickaxes : 0; }
    bool SpendPickaxes(AnniversaryProgressData* progress, int32_t amount) const;
};

class AnniversaryRewardModule {
  public:
    // The stage's rewards (copies), pickaxe rewards going straight to the record and the rest
    // granted with "birthday_box_stage_{n}"; the stage is marked claimed. None for a stage past
    // the current one, one already claimed, or a stage without rewards.
    std::optional<std::vector<Reward>> ClaimStageReward(AnniversaryProgressData* progress,
                                                        const AnniversaryConfig* config, int32_t stageId) const;
};
