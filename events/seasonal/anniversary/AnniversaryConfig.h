#pragma once
// The anniversary board's two configuration assets: the stages with their rewards
// ("Configs/AnniversaryConfig") and the boards ("Configs/AnniversaryLayoutConfig"). A board of
// width x height blocks has the block ids 0 .. width * height - 1, row by row; each gift lists the
// blocks it lies under. Authoring rules (not checked at run time): one layout per stage, gifts
// inside their board, not sharing blocks, each with at least one block, and every board with at
// least one gift.
#include <cstdint>
#include <vector>

#include "events/StageRewardPreview.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

enum class AnniversaryItemType : int32_t {
    None = 0,
    Gift_1x1 = 1,
    Gift_1x2 = 2,
    Gift_2x2 = 3,
    Gift_2x3 = 4,
    Gift_3x3 = 5,
    Gift_1x3 = 6,
    Gift_1x4 = 7,
    Gift_3x2 = 8,
    Gift_4x2 = 9,
    Gift_4x4 = 10,
};

struct AnniversaryStageEntry {
    // The number as authored; lookups go by list position.
    int32_t stage = 0;
    // An Event reward of "birthday_box" is a pickaxe reward.
    StageRewardPreview rewardPreview;
};
PLATFORM_RECORD(AnniversaryStageEntry, stage, rewardPreview)

class AnniversaryConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/AnniversaryConfig";
    static void EnsureRegistered();
    // The shipped asset (loaded once, kept by the resource cache); none when missing.
    static AnniversaryConfig* Load();

    std::vector<AnniversaryStageEntry> stages;

    int32_t GetMaxStage() const { return static_cast<int32_t>(stages.size()); }
    // The entry at that list position; none out of range.
    const AnniversaryStageEntry* GetStage(int32_t stageId) const;
};
PLATFORM_RECORD(AnniversaryConfig, stages)

struct AnniversaryGiftEntry {
    AnniversaryItemType itemType = AnniversaryItemType::None;
    // Authoring flags carried in the asset.
    bool isRotation = false;
    bool isShadowRight = false;
    std::vector<int32_t> giftPosIds;
};
PLATFORM_RECORD(AnniversaryGiftEntry, itemType, isRotation, isShadowRight, giftPosIds)

struct AnniversaryLayout {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<AnniversaryGiftEntry> anniversaryGifts;

    int32_t GetTotalBlocks() const { return width * height; }
};
PLATFORM_RECORD(AnniversaryLayout, width, height, anniversaryGifts)

struct AnniversaryLayoutSet {
    std::vector<AnniversaryLayout> anniversaryLayouts;
};
PLATFORM_RECORD(AnniversaryLayoutSet, anniversaryLayouts)

class AnniversaryLayoutConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/AnniversaryLayoutConfig";
    static void EnsureRegistered();
    static AnniversaryLayoutConfig* Load();

    std::vector<AnniversaryLayoutSet> layoutSets;

    // The layout at layoutIdx of the set at layoutSetIdx; none when either is out of range.
    const AnniversaryLayout* GetLayout(int32_t layoutSetIdx, int32_t layoutIdx) const;
};
PLATFORM_RECORD(AnniversaryLayoutConfig, layoutSets)
