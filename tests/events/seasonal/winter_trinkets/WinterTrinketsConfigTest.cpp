// The Winter Trinkets configurations: the shipped boards against their own rules, the block ids
// of a board, the trinkets' names and turns, and the end step's catch-up claim of the stages
// completed but never claimed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsFixture.h"
#include "platform/engine/Engine.h"
#include "shop/BigRewardType.h"
#include "support/TempDir.h"

namespace winter_trinkets_test {
namespace {

// The type's cells as its name gives them: "Item_AxB_..." is A columns by B rows.
std::pair<int32_t, int32_t> CellsOf(ItemType type) {
    // Reads one digit for each side, counted from the first underscore: "Item_2x3_GingerBread" has
    // it at 4, so characters 5 and 7 give {2, 3}. Sides must be single digits, and a name without
    // an underscore, such as "None", has no cells to read, so the caller rules those types out
    // first.
    const std::string name = ItemTypeName(type);
    const size_t at = name.find('_');
    return {name[at + 1] - '0', name[at + 3] - '0'};
}

class WinterTrinketsConfigTest : public WinterTrinketsFixture {};

// A plain TEST with an engine of its own: the fixture replaces both configurations through
// SetOverride, and this check needs what Instance() returns without an override.
TEST(WinterTrinketsShippedConfigTest, EveryBoardFitsItsLayoutAndEveryLayoutHasAStage) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    platform::Engine engine(options);
    // Opened before the two Instance() calls, so that an error logged while they run is counted
    // below.
    platform::ScopedLogCapture log;

    const WinterTrinketsConfig* stages = WinterTrinketsConfig::Instance();
    const WinterTrinketsLayoutConfig* boards = WinterTrinketsLayoutConfig::Instance();
    ASSERT_TRUE(stages && boards);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    ASSERT_EQ(WinterTrinketsConfig::GetMaxStage(), 4);
    EXPECT_EQ(stages->GetWinterTrinketsStageEntry(0).name, "Stage_1");
    EXPECT_EQ(stages->GetWinterTrinketsStageEntry(3).name, "Stage_4");
    // A session picks its set by the event's life cycle: more than one is shipped.
    ASSERT_GE(boards->SetCount(), 2);
    for (int32_t s = 0; s < boards->SetCount(); ++s) {
        const WinterTrinketsLayoutSet& set = boards->GetWinterTrinketsLayoutSet(s);
        EXPECT_EQ(set.name, "Layout Set " + std::to_string(s + 1));
        // The board's four-step bar and its stage buttons: one stage per layout.
        ASSERT_EQ(set.winterTrinketsLayouts.size(), 4u) << set.name;
        for (int32_t l = 0; l < 4; ++l) {
            const WinterTrinketsLayout& layout = boards->GetWinterTrinketsLayout(s, l);
            SCOPED_TRACE(set.name + " / " + layout.name);
            EXPECT_EQ(layout.name, "Layout " + std::to_string(l + 1));
            // Fatal checks, because the width is a divisor further down and a zero would stop the
            // whole test program instead of failing one board.
            ASSERT_GT(layout.width, 0);
            ASSERT_GT(layout.height, 0);
            EXPECT_FALSE(layout.winterTrinketsGems.empty()) << "a board without a trinket never completes";
            std::set<int32_t> taken;
            for (const WinterTrinketsGem& gem : layout.winterTrinketsGems) {
                // Both bounds come before CellsOf, which can parse neither "None" nor the
                // "Unknown" that ItemTypeName gives a value without a name.
                ASSERT_GT(static_cast<int32_t>(gem.itemType), 0);
                ASSERT_LE(static_cast<int32_t>(gem.itemType), static_cast<int32_t>(ItemType::Item_3x3_Wreath));
                ASSERT_FALSE(gem.gemPosIds.empty());
                auto [columns, rows] = CellsOf(gem.itemType);
                // A quarter turn swaps the sides: a 2x3 trinket covers 3 columns by 2 rows.
                if (gem.isRotation) std::swap(columns, rows);
                // The picture sits on the first id: the top-left cell of the trinket's rectangle.
                const int32_t first = gem.gemPosIds.front();
                // Ids count along the rows, so one row down adds the board's width. On a board 5
                // wide, a 2x3 trinket whose first id is 6 must cover 6, 7, 11, 12, 16 and 17.
                std::vector<int32_t> expected;
                for (int32_t r = 0; r < rows; ++r)
                    for (int32_t c = 0; c < columns; ++c) expected.push_back(first + r * layout.width + c);
                // Sorted as a copy, since the order after the first id is free. The first id is
                // read from the unsorted list, so a list that starts with another cell of the
                // trinket fails the comparison.
                std::vector<int32_t> cells = gem.gemPosIds;
                std::sort(cells.begin(), cells.end());
                EXPECT_EQ(cells, expected) << ItemTypeName(gem.itemType) << " at " << first;
                // The comparison above can't see a trinket that wraps round the right edge: at
                // width 5, two columns from id 4 give 4 and 5, and 5 is the start of the next row.
                // Here 4 + 2 exceeds 5 and fails.
                EXPECT_LE(first % layout.width + columns, layout.width) << ItemTypeName(gem.itemType);
                for (int32_t id : gem.gemPosIds) {
                    EXPECT_GE(id, 0);
                    EXPECT_LT(id, layout.width * layout.height) << ItemTypeName(gem.itemType);
                    EXPECT_TRUE(taken.insert(id).second) << "two trinkets share block " << id;
                }
            }
        }
    }
}

TEST_F(WinterTrinketsConfigTest, BlockIdsRunOverTheWholeBoardAndIndexesAreNotClamped) {
    boards->winterTrinketsLayoutSet[0].winterTrinketsLayouts[1].width = 3;
    boards->winterTrinketsLayoutSet[0].winterTrinketsLayouts[1].height = 4;
    // The height stays 3, so this shows that one zero side is enough for an empty list.
    boards->winterTrinketsLayoutSet[0].winterTrinketsLayouts[2].width = 0;
    const std::vector<int32_t> ids = boards->GetAllBlockIdInLayout(0, 1);
    ASSERT_EQ(ids.size(), 12u);
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], i);
    EXPECT_TRUE(boards->GetAllBlockIdInLayout(0, 2).empty());
    // A new list each time: the board record keeps and changes its own copy.
    EXPECT_NE(boards->GetAllBlockIdInLayout(0, 1).data(), ids.data());

    EXPECT_THROW(boards->GetWinterTrinketsLayout(0, 4), std::out_of_range);
    EXPECT_THROW(boards->GetWinterTrinketsLayoutSet(1), std::out_of_range);
    EXPECT_THROW(stages->GetWinterTrinketsStageEntry(-1), std::out_of_range);
}

TEST(WinterTrinketsItemTypeTest, NamesAndTurns) {
    EXPECT_STREQ(ItemTypeName(ItemType::None), "None");
    EXPECT_STREQ(ItemTypeName(ItemType::Item_2x3_GingerBread), "Item_2x3_GingerBread");
    EXPECT_STREQ(ItemTypeName(ItemType::Item_3x3_Wreath), "Item_3x3_Wreath");
    // A value outside the enumeration still gets a printable name, not a null pointer.
    EXPECT_STREQ(ItemTypeName(static_cast<ItemType>(18)), "Unknown");
    struct Case {
        bool isRotation, isShadowRight;
        float z;
    };
    // The shadow's side picks the direction of the turn, and without a rotation it has no effect.
    for (const Case& c : {Case{true, true, -90.f}, Case{false, true, 0.f}, Case{true, false, 90.f},
                          Case{false, false, 0.f}}) {
        WinterTrinketsGem gem;
        gem.isRotation = c.isRotation;
        gem.isShadowRight = c.isShadowRight;
        EXPECT_EQ(gem.RotationZ(), c.z) << c.isRotation << c.isShadowRight;
    }
}

TEST_F(WinterTrinketsConfigTest, TheCatchUpClaimsOnlyTheCompletedStagesLeftUnclaimed) {
    struct Case {
        const char* what;
        int32_t layout;
        std::vector<int32_t> claimed;
        std::vector<int32_t> claimedAfter;  // in claim order
        // Empty when nothing is due; it then also decides the expected answer before the claim and
        // that no popup shows.
        std::optional<std::string> placement;
        int32_t coins;
    };
    // Stage i pays 100 × (i + 1), so the coins tell which stages were paid: stages 0 and 1 give
    // 100 + 200 = 300, all four give 1000. The placement carries the highest stage claimed in this
    // run, which for {3} at layout 4 is 2.
    const std::vector<Case> cases = {
        {"layout 3, stages 0 and 2 claimed: stage 1 alone", 3, {0, 2}, {0, 2, 1}, "christmas_trinket_stage_1", 200},
        {"layout 0: nothing is due", 0, {}, {}, std::nullopt, 0},
        {"layout 2, none claimed: 0 and 1 in one list, the stages in play untouched", 2, {}, {0, 1},
         "christmas_trinket_stage_1", 300},
        {"every layout done, the last claimed: the three before", 4, {3}, {3, 0, 1, 2}, "christmas_trinket_stage_2",
         600},
        {"a layout past the stages: every stage, no more", 6, {}, {0, 1, 2, 3}, "christmas_trinket_stage_3", 1000},
        {"all completed stages claimed already", 2, {1, 0}, {1, 0}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records and the coins add up across rows, so both start from zero for each case.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        GameData::Instance()->coin = 0;
        Board(c.layout, c.claimed, 0);
        EXPECT_EQ(WinterTrinketsConfig::FinishedClaimAllStageAvailable(), !c.placement.has_value());

        int hidden = 0;
        WinterTrinketsConfig::ShowRewardSuccessAllStage([&hidden] { ++hidden; });
        // New claims are appended in rising order behind the old ones, and the list isn't sorted:
        // {3} becomes {3, 0, 1, 2}.
        EXPECT_EQ(MiniGameData1::Instance()->claimed, c.claimedAfter);
        EXPECT_EQ(GameData::Instance()->coin, c.coins);
        EXPECT_TRUE(WinterTrinketsConfig::FinishedClaimAllStageAvailable());
        // Stored at once, not only in memory.
        MiniGameData1::Load();
        EXPECT_EQ(MiniGameData1::Instance()->claimed, c.claimedAfter);

        PurchaseSuccessPopup* shown = Showing<PurchaseSuccessPopup>();
        if (!c.placement) {
            EXPECT_EQ(shown, nullptr);
            EXPECT_TRUE(Values("resource_earn", "placement").empty());
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Index(), BigRewardType::WinterTrinkets);
        // The sizes can be compared because each stage of the fixture pays exactly one reward.
        ASSERT_EQ(shown->Rewards().size(), c.claimedAfter.size() - c.claimed.size()) << "one list for every stage";
        // This loop passes on an empty list, hence the check after it that something was reported.
        for (const std::string& placement : Values("resource_earn", "placement")) EXPECT_EQ(placement, *c.placement);
        EXPECT_FALSE(Values("resource_earn", "placement").empty());
        EXPECT_EQ(hidden, 0) << "runs when the presentation hides";
        // Hidden instantly, so the callback has run by the next line and no popup is left showing
        // for the next case to find.
        shown->Hide(nullptr, true);
        EXPECT_EQ(hidden, 1);
    }
}

}  // namespace
}  // namespace winter_trinkets_test
