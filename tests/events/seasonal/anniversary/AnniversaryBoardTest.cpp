// The anniversary board's rules on small layouts: what a hit breaks and reveals, how stored lists
// are cleaned, when a stage is complete, and the shipped boards against the rules they rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "events/seasonal/anniversary/AnniversaryConfig.h"
#include "events/seasonal/anniversary/AnniversaryModules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"

namespace {

// Builds one gift from its shape and the blocks that cover it. The gift carries no id of its own:
// its index in the layout's list is the id that later shows up in CollectedItemIds and
// CompletedTrinketId.
AnniversaryGiftEntry Gift(AnniversaryItemType type, std::vector<int32_t> blocks) {
    AnniversaryGiftEntry gift;
    gift.itemType = type;
    gift.giftPosIds = std::move(blocks);
    return gift;
}

// 3 x 3: gift 0 under blocks 0 and 1, gift 1 under block 4, the rest plain ice.
AnniversaryLayout Board3x3() {
    AnniversaryLayout layout;
    layout.width = 3;
    layout.height = 3;
    layout.anniversaryGifts = {Gift(AnniversaryItemType::Gift_1x2, {0, 1}), Gift(AnniversaryItemType::Gift_1x1, {4})};
    return layout;
}

// Starts from empty progress and lets the module lay the board, which fills RemainingBlockIds with
// each block of the layout: 0 to 8 for a 3 x 3 board.
AnniversaryProgressData FreshBoard(const AnniversaryLayout& layout) {
    AnniversaryProgressData progress;
    AnniversaryBoardModule().EnsureBoardInitialized(&progress, &layout);
    return progress;
}

// Turns a result into one line of text, so a table row can check all its flags at once and a
// failure is readable. Parts appear in a fixed order and only when their flag is set; "type" is
// the enum's number, 2 for Gift_1x2 and 1 for Gift_1x1.
std::string Hit(const HitBlockResult& r) {
    std::string text = r.Success ? "broken" : "refused";
    if (r.HasTrinket) text += " gift";
    if (r.TrinketCompleted) text += " revealed " + std::to_string(r.CompletedTrinketId) + " type " +
                                    std::to_string(static_cast<int>(r.CompletedTrinketType));
    if (r.StageCompleted) text += " stage";
    return text;
}

// The steps share one progress, so their order matters. Gift 0 lies under blocks 0 and 1 and is
// revealed only by the second of them; block 4 then reveals gift 1, the last one, and with it
// completes the stage although plain ice is left.
TEST(AnniversaryBoardTest, HitsBreakBlocksRevealGiftsAndCompleteTheStage) {
    const AnniversaryLayout layout = Board3x3();
    AnniversaryProgressData progress = FreshBoard(layout);
    EXPECT_EQ(progress.RemainingBlockIds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const AnniversaryBoardModule board;
    struct Step {
        int32_t block;
        const char* result;
    };
    const Step steps[] = {
        {0, "broken gift"},
        {0, "refused"},  // already broken: nothing changes
        {8, "broken"},   // plain ice
        {1, "broken gift revealed 0 type 2"},
        {4, "broken gift revealed 1 type 1 stage"},
        {9, "refused"},  // off the board
    };
    for (const Step& step : steps) {
        // A copy taken before the hit, because a refused hit, whether on a broken block or off the
        // board, must leave the stored list as it was.
        const auto before = progress.RemainingBlockIds;
        const HitBlockResult result = board.HitBlock(step.block, &progress, &layout);
        EXPECT_EQ(Hit(result), step.result) << "block " << step.block;
        if (!result.Success) {
            EXPECT_EQ(progress.RemainingBlockIds, before) << "block " << step.block;
        }
    }
    EXPECT_EQ(progress.CollectedItemIds, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(board.IsStageCompleted(&progress, &layout));
    // The plain ice left is broken by the completion, in stored order.
    EXPECT_EQ(board.AutoBreakRemainingBlocks(&progress, &layout), (std::vector<int32_t>{2, 3, 5, 6, 7}));
    EXPECT_TRUE(progress.RemainingBlockIds.empty());
    // A board whose blocks are gone and gifts collected is not filled again.
    board.EnsureBoardInitialized(&progress, &layout);
    EXPECT_TRUE(progress.RemainingBlockIds.empty());
    // Moves from stage 0 to stage 1 and drops the collected ids, which are gift indexes of the old
    // board and would mark the wrong gifts on the next one.
    board.AdvanceToNextStage(&progress);
    EXPECT_EQ(progress.CurrentStage, 1);
    EXPECT_TRUE(progress.CollectedItemIds.empty());
}

TEST(AnniversaryBoardTest, StoredListsAreCleanedAndGiftsUncoveredMeanwhileAreCollected) {
    const AnniversaryLayout layout = Board3x3();
    AnniversaryProgressData progress;
    // On a board of nine blocks only 0 to 8 are valid, so 12 and -1 are dropped, as is the second
    // 3. What is left keeps its order: {3, 5}.
    progress.RemainingBlockIds = {3, 3, 12, -1, 5};
    // The layout has gifts 0 and 1 only, so 7 is dropped along with the repeated 1.
    progress.CollectedItemIds = {1, 7, 1};
    const AnniversaryBoardModule board;
    board.NormalizeBoardProgress(progress, layout);
    EXPECT_EQ(progress.RemainingBlockIds, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(progress.CollectedItemIds, (std::vector<int32_t>{1}));
    // Blocks 0, 1 and 4 are gone: gift 0 is found revealed, and the stage is complete.
    board.EnsureBoardInitialized(&progress, &layout);
    // The list isn't empty, so the board is not laid again: a half-broken board survives being
    // prepared a second time.
    EXPECT_EQ(progress.RemainingBlockIds, (std::vector<int32_t>{3, 5}));
    // The newly found gift 0 is added behind the stored gift 1, so the list follows the order of
    // discovery and not the ids.
    EXPECT_EQ(progress.CollectedItemIds, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(board.IsStageCompleted(&progress, &layout));
}

TEST(AnniversaryBoardTest, ASharedBlockExaminesOnlyTheLowerGiftAndABoardWithoutGiftsNeverCompletes) {
    AnniversaryLayout layout = Board3x3();
    layout.anniversaryGifts = {Gift(AnniversaryItemType::Gift_1x2, {0, 1}), Gift(AnniversaryItemType::Gift_1x1, {1})};
    AnniversaryProgressData progress = FreshBoard(layout);
    const AnniversaryBoardModule board;
    // Block 1 now covers both gifts. Breaking block 0 first leaves gift 0 with that one block, so
    // the next hit uncovers both gifts at once.
    board.HitBlock(0, &progress, &layout);
    // The result has room for a single revealed gift, and the one with the lower index is reported
    // and collected.
    EXPECT_EQ(Hit(board.HitBlock(1, &progress, &layout)), "broken gift revealed 0 type 2");
    EXPECT_EQ(progress.CollectedItemIds, (std::vector<int32_t>{0}));
    // The next reconciliation sees gift 1 uncovered too.
    EXPECT_TRUE(board.IsStageCompleted(&progress, &layout));
    // IsStageCompleted is more than a query: it reconciles the gifts with the broken blocks first,
    // and that is what added gift 1 to the list.
    EXPECT_EQ(progress.CollectedItemIds, (std::vector<int32_t>{0, 1}));

    // With no gifts, "all gifts collected" would hold from the start. The board must count as not
    // complete instead, even after each of its blocks is broken.
    layout.anniversaryGifts.clear();
    progress = FreshBoard(layout);
    for (int32_t block = 0; block < 9; ++block) board.HitBlock(block, &progress, &layout);
    EXPECT_FALSE(board.IsStageCompleted(&progress, &layout));
    EXPECT_TRUE(board.AutoBreakRemainingBlocks(&progress, &layout).empty());
}

// An index below 0 or equal to the list's size gives null and not an out-of-range read. With two
// stages, 0 and 1 are found while -1 and 2 are not.
TEST(AnniversaryBoardTest, LookupsOutsideTheListsFindNothing) {
    AnniversaryConfig config;
    config.stages.resize(2);
    EXPECT_EQ(config.GetStage(-1), nullptr);
    EXPECT_EQ(config.GetStage(2), nullptr);
    // The address is compared, so the result must point at the element inside the config and not
    // at a copy. Such a pointer no longer holds once the list is resized.
    EXPECT_EQ(config.GetStage(1), &config.stages[1]);
    AnniversaryLayoutConfig layouts;
    layouts.layoutSets.resize(1);
    layouts.layoutSets[0].anniversaryLayouts.resize(1);
    // The set comes first and the stage second: here set 1 is missing, while in the next two lines
    // set 0 exists and the stage is out of range.
    EXPECT_EQ(layouts.GetLayout(1, 0), nullptr);
    EXPECT_EQ(layouts.GetLayout(0, -1), nullptr);
    EXPECT_EQ(layouts.GetLayout(0, 1), nullptr);
    EXPECT_NE(layouts.GetLayout(0, 0), nullptr);
}

TEST(AnniversaryBoardTest, TheShippedBoardsKeepTheRulesTheGameReliesOn) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    // Both Load calls read the shipped resources through this engine, so it has to exist before
    // them. It is declared after the temporary directory and is therefore destroyed before it.
    platform::Engine engine(options);
    const AnniversaryConfig* config = AnniversaryConfig::Load();
    const AnniversaryLayoutConfig* layouts = AnniversaryLayoutConfig::Load();
    ASSERT_TRUE(config && layouts);
    ASSERT_GT(config->GetMaxStage(), 0);
    for (int32_t stage = 0; stage < config->GetMaxStage(); ++stage) {
        EXPECT_FALSE(config->GetStage(stage)->rewardPreview.rewards.empty()) << "stage " << stage;
        const AnniversaryLayout* layout = layouts->GetLayout(0, stage);
        ASSERT_NE(layout, nullptr) << "every stage has a board: stage " << stage;
        EXPECT_FALSE(layout->anniversaryGifts.empty()) << "stage " << stage;
        // Starts empty for each stage, since block ids begin at 0 again on every board.
        std::set<int32_t> covered;
        for (const AnniversaryGiftEntry& gift : layout->anniversaryGifts) {
            EXPECT_FALSE(gift.giftPosIds.empty()) << "stage " << stage;
            for (int32_t block : gift.giftPosIds) {
                EXPECT_TRUE(block >= 0 && block < layout->GetTotalBlocks()) << "stage " << stage << " block " << block;
                // insert reports false in second when the block is already in the set, that is,
                // when an earlier gift or the same gift claimed it. Shared blocks are ruled out
                // because a hit reports only one of the gifts it uncovers.
                EXPECT_TRUE(covered.insert(block).second) << "gifts share block " << block << " on stage " << stage;
            }
        }
        // Breaking every block completes the board.
        AnniversaryProgressData progress = FreshBoard(*layout);
        // Only a hit that reports the completed stage is kept. Blocks are broken in id order, so
        // plain ice may still follow the completing hit, and its result must not overwrite that
        // one.
        HitBlockResult last;
        for (int32_t block = 0; block < layout->GetTotalBlocks(); ++block)
            if (auto hit = AnniversaryBoardModule().HitBlock(block, &progress, layout); hit.StageCompleted) last = hit;
        EXPECT_TRUE(last.StageCompleted) << "stage " << stage;
    }
}

}  // namespace
