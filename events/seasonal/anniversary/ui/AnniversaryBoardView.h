#pragma once
// The anniversary board inside its popup: one stage board per stage (a grid of ice cells over the
// stage's gift pictures) and the header of gift slots that fill as gifts are revealed. The views
// read the stored progress and the current layout through the service and never change the
// records, except that building asks the service to prepare the board and auto-breaking asks it
// to break the rest.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/seasonal/anniversary/AnniversaryConfig.h"
#include "events/seasonal/anniversary/AnniversaryProgressData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace platform

// One ice cell; its tap hands its block id to the board's callback.
class AnniversaryBlock : public platform::Behaviour {
  public:
    int32_t BlockId() const { return blockId_; }
    void Init(int32_t blockId, bool isBroken, std::function<void(int32_t)> onClick);
    // Shows the ice and takes taps exactly when not broken.
    void SetBroken(bool isBroken);

  protected:
    int32_t blockId_ = -1;
};

// The board of one stage.
class AnniversaryStageBoardView : public platform::Behaviour {
  public:
    // Rebuilds the grid from the record: a cell for each remaining block, a placeholder for each
    // broken one, in block-id order; gift pictures shown or hidden by the collected list.
    void Generate(const AnniversaryLayout* layout, const AnniversaryProgressData* progress,
                  std::function<void(int32_t)> onBlockHit);
    // Replaces the block's cell by a placeholder in the same grid position.
    void SetBlockBroken(int32_t blockId);
    platform::Transform* GetBlockTransform(int32_t blockId) const;
    platform::Transform* GetGiftTransform(int32_t giftId) const;
    void SetGiftVisible(int32_t giftId, bool visible);
    void Clear();
    void ShowInstant();
    void HideInstant();
};

// The row of gift slots over the boards, one header per stage.
class AnniversaryHeader : public platform::Behaviour {
  public:
    void Init(int32_t stageId, const AnniversaryLayout* currentLayout, int32_t keepStageHeaderVisibleId);
    void MarkGiftCollected(int32_t giftIndex, AnniversaryItemType itemType, bool anim);
    platform::Transform* GetGiftTargetTransform(int32_t giftIndex) const;
    platform::RectTransform* GetStageHeaderRectTransform(int32_t stageId) const;
    void HideStageHeaderInstant(int32_t stageId);
    void HideAllStageHeadersInstant();
};

class AnniversaryBoardView : public platform::Behaviour {
  public:
    // The popup template's board pieces (the stage boards with their grids, block and placeholder
    // templates and gift pictures, and the header), built under parent; answers the view.
    static AnniversaryBoardView* Build(platform::GameObject& parent);

    // Prepares the board through the service and builds the current stage; keepStageBoardVisibleId
    // (-1 for none) names a stage whose board and header stay shown (the board transition).
    void Generate(std::function<void(int32_t)> onBlockHit, bool initHeader, int32_t keepStageBoardVisibleId = -1);
    AnniversaryStageBoardView* GetStageBoard(int32_t stageId) const;
    AnniversaryStageBoardView* CurrentStageBoard() const;
    platform::RectTransform* GetCurrentStageBoardTransform() const;
    platform::Transform* GetBlockTransform(int32_t blockId) const;
    platform::Transform* GetGiftTransform(int32_t giftId) const;
    platform::Transform* GetGiftTargetTransform(int32_t giftId) const;
    platform::RectTransform* GetStageHeaderRectTransform(int32_t stageId) const;
    // Hides the gift picture on the current board and shows its header slot (with the slot's pop).
    void MarkGiftCollected(int32_t giftId, AnniversaryItemType itemType, bool anim);
    // Breaks what is left of a completed stage, calling beforeBreakBlock with each id first.
    void AutoBreakRemainingBlocks(const std::function<void(int32_t)>& beforeBreakBlock);
    void HideStageBoardInstant(int32_t stageId);
    void HideAllInstant();
    AnniversaryHeader* Header() const;
};
