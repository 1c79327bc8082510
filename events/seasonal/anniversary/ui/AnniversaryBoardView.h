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
#include "framework/kit/PoolManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class Transform;
}  // namespace platform

// What makes a board cell or placeholder template poolable: taken, it shows; given back, it
// parks hidden under the pool root. It remembers the pool it came from, so the board gives it
// back to the right one.
class AnniversaryPooledCell : public platform::Behaviour, public IPoolable {
  public:
    std::string poolKey;

    void OnSpawned() override;
    void OnDespawned() override;
};

// One ice cell; its tap hands its block id to the board's callback.
class AnniversaryBlock : public platform::Behaviour {
  public:
    platform::Ref<platform::Button> btnHit;
    platform::Ref<platform::GameObject> iceVisual;
    std::function<void(int32_t)> onClickCallback;

    int32_t BlockId() const { return blockId_; }
    void Init(int32_t blockId, bool isBroken, std::function<void(int32_t)> onClick);
    // Shows the ice and takes taps exactly when not broken.
    void SetBroken(bool isBroken);

  protected:
    int32_t blockId_ = -1;

  private:
    void OnClick();
};

// The board of one stage.
class AnniversaryStageBoardView : public platform::Behaviour {
  public:
    // Authored pieces.
    platform::Ref<platform::GridLayoutGroup> blockGrid;
    platform::Ref<platform::GameObject> blockPrefab;
    platform::Ref<platform::GameObject> brokenBlockPlaceholderPrefab;
    // Its children are this stage's gift pictures, in gift-index order.
    platform::Ref<platform::Transform> itemLayer;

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

    // The live cells and placeholders (for the popup's effects and for tests).
    const std::vector<platform::Ref<AnniversaryBlock>>& ActiveBlocks() const { return activeBlocks_; }
    const std::vector<platform::Ref<platform::GameObject>>& SpawnedPlaceholders() const {
        return spawnedPlaceholders_;
    }
    const std::vector<platform::Ref<platform::GameObject>>& Gifts() const { return gifts_; }

  private:
    AnniversaryBlock* FindActiveBlock(int32_t blockId) const;
    AnniversaryBlock* SpawnBlock(int32_t blockId, const std::function<void(int32_t)>& onBlockHit);
    platform::GameObject* SpawnPlaceholder(platform::Transform* parent, int32_t siblingIndex);
    // A copy of the template from its pool (the pool registered on first use), placed under the
    // parent at the sibling index with the template's scale; none when the pool gave nothing.
    platform::GameObject* TakeFromPool(platform::GameObject* prefab, platform::Transform* parent,
                                       int32_t siblingIndex);
    static void GiveBack(platform::GameObject* object);
    void ReadGifts();

    std::vector<platform::Ref<AnniversaryBlock>> activeBlocks_;
    std::vector<platform::Ref<platform::GameObject>> spawnedBlocks_;
    std::vector<platform::Ref<platform::GameObject>> spawnedPlaceholders_;
    std::vector<platform::Ref<platform::GameObject>> gifts_;
    std::vector<platform::Ref<platform::GameObject>> activeGifts_;
};

// The row of gift slots over the boards, one header per stage.
class AnniversaryHeader : public platform::Behaviour {
  public:
    struct GiftSlot {
        // The slot's frame; hidden for indexes past the layout's gift count.
        platform::Ref<platform::GameObject> slotObject;
        // Shown = the gift is revealed.
        platform::Ref<platform::Image> icon;
    };
    struct StageHeader {
        platform::Ref<platform::GameObject> headerObject;
        std::vector<GiftSlot> giftSlots;
        bool hasOriginalPosition = false;
        platform::Vector2 originalPosition{0, 0};
    };

    std::vector<StageHeader> stageHeaders;
    int32_t currentStageId = 0;

    void Init(int32_t stageId, const AnniversaryLayout* currentLayout, int32_t keepStageHeaderVisibleId);
    void MarkGiftCollected(int32_t giftIndex, AnniversaryItemType itemType, bool anim);
    platform::Transform* GetGiftTargetTransform(int32_t giftIndex) const;
    platform::RectTransform* GetStageHeaderRectTransform(int32_t stageId) const;
    void HideStageHeaderInstant(int32_t stageId);
    void HideAllStageHeadersInstant();

  private:
    const StageHeader* HeaderAt(int32_t stageId) const;
};

class AnniversaryBoardView : public platform::Behaviour {
  public:
    // The popup template's board pieces (the stage boards with their grids, block and placeholder
    // templates and gift pictures, and the header), built under parent; answers the view. Its
    // rectangle is 900 x 1060, centred: the header on top, the boards (840 x 840) below.
    static AnniversaryBoardView* Build(platform::GameObject& parent);
    // The cell and placeholder templates' paths.
    static constexpr const char* BlockTemplate = "Anniversary/Block";
    static constexpr const char* PlaceholderTemplate = "Anniversary/BrokenBlockPlaceholder";
    static void RegisterTemplates();

    platform::Ref<AnniversaryHeader> header;
    // Stage board per stage index; found below the view, by name in ordinal order, when empty at
    // creation.
    std::vector<platform::Ref<AnniversaryStageBoardView>> stageBoards;

    void Awake() override;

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

  private:
    platform::Ref<AnniversaryStageBoardView> currentStageBoard_;
};
