// The anniversary one-plus-two deal's rules: the segment of a spender tier, the two gift masks, the
// configuration's strategy lookup with its fallback, the reward sums of a stage, and the asset.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/ScriptableObject.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2ProgressionCalculator.h"
#include "shop/deals/anniversary/Anniversary1Plus2UserSegmenter.h"
#include "support/TempDir.h"

namespace {

using Calc = Anniversary1Plus2ProgressionCalculator;
using StageType = Anniversary1Plus2RewardStageType;
// Upper pin in the reward sums below, where totals are held to the 32-bit range.
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Tiers are cast from raw integers so that values outside the enumeration, 7 and -1, can be passed
// too. They land on segment 2, the same segment the configuration falls back to.
TEST(Anniversary1Plus2SegmentTest, EveryTierMapsToItsSegmentAndUnknownValuesToTwo) {
    const struct {
        int32_t tier, segment;
    } cases[] = {{0 /*F*/, 1}, {1 /*D*/, 1}, {2 /*C*/, 2}, {3 /*B*/, 3}, {4 /*A*/, 4},
                 {5 /*S*/, 5}, {6 /*SS*/, 6}, {7, 2},        {-1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Anniversary1Plus2UserSegmenter::MapSegmentTier(static_cast<UserSegmentTier>(c.tier)), c.segment)
            << "tier " << c.tier;

    // The cached tier is what the deal reads, not a fresh computation.
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::SS);
    // The cached tier is shared static state. Checking SS and then F shows that the result follows
    // the cache, and the test leaves F behind for whatever runs next in this process.
    EXPECT_EQ(Anniversary1Plus2UserSegmenter::CalculateSegment(), 6);
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
    EXPECT_EQ(Anniversary1Plus2UserSegmenter::CalculateSegment(), 1);
}

// Gift index 0 is bit 1 of the mask and index 1 is bit 2, so a full mask is 3.
TEST(Anniversary1Plus2GiftMaskTest, ClaimsSetOneBitAndOnlyTheTwoLowBitsCount) {
    const struct {
        int32_t claimed, index, after;
    } claims[] = {{0, 0, 1}, {0, 1, 2}, {2, 0, 3}, {1, 1, 3}, {3, 0, 3}};
    // A claim ORs its bit into the old mask: 2 with gift 0 gives 2 | 1 = 3, and claiming gift 0
    // again on 3 leaves 3. The returned state also reports the pack as bought and both gifts
    // unlocked, although neither was passed in.
    for (const auto& c : claims) {
        const Anniversary1Plus2PurchaseState state = Calc::MarkFreeClaimed(c.claimed, c.index);
        EXPECT_EQ(state.ClaimedFreeMask(), c.after) << c.claimed << " + gift " << c.index;
        EXPECT_TRUE(state.PaidBought());
        EXPECT_EQ(state.UnlockedFreeMask(), 3);
    }
    // Index 31 would still be a legal shift of a 32-bit value, so the accepted range has to come
    // from the number of gifts and not from the width of the mask.
    for (const int32_t bad : {2, -1, 31}) {
        try {
            Calc::MarkFreeClaimed(0, bad);
            ADD_FAILURE() << "index " << bad << " accepted";
        } catch (const platform::ArgumentOutOfRangeException& error) {
            // The message must name the offending parameter, so that a log line points to the bad
            // argument.
            EXPECT_NE(std::string(error.what()).find("freeIndex"), std::string::npos);
        }
    }

    const struct {
        int32_t unlocked, claimed, unclaimed;
    } open[] = {{3, 1, 2}, {3, 3, 0}, {0, 0, 0}, {0, 3, 0}, {7, 0, 3}, {3, -4, 3}, {1, 2, 1}};
    // The result is the unlocked bits without the claimed ones, cut to the low two. Unlocked 7
    // with no claims gives 3 because bit 4 is dropped; claimed -4 has both low bits clear and so
    // hides nothing; unlocked 1 with claimed 2 stays 1, since a claim on a locked gift has no
    // effect.
    for (const auto& c : open)
        EXPECT_EQ(Calc::GetUnclaimedUnlockedFreeMask(c.unlocked, c.claimed), c.unclaimed)
            << c.unlocked << " / " << c.claimed;

    // The purchase unlocks both gifts and clears every claim, keeping any other unlocked bit.
    const Anniversary1Plus2PurchaseState bought = Calc::MarkPaidBought(false, 4);
    EXPECT_TRUE(bought.PaidBought());
    // The extra bit 4 survives next to the two gifts: 4 | 3 = 7.
    EXPECT_EQ(bought.UnlockedFreeMask(), 7);
    EXPECT_EQ(bought.ClaimedFreeMask(), 0);
}

// Builds a stage whose reward array is present even when the list is empty. The absent array is a
// separate case, which the tests get from a default-constructed stage.
Anniversary1Plus2RewardStage Stage(StageType type, std::vector<RewardPreview> previews, std::string product = {}) {
    Anniversary1Plus2RewardStage stage;
    stage.stageType = type;
    stage.productId = std::move(product);
    stage.rewards = std::move(previews);
    return stage;
}

// The reward list is present here even when empty, unlike in a plain RewardPreview{}. With the
// default chest type the preview does not count as a chest.
RewardPreview Preview(std::vector<Reward> rewards, ChestType chest = ChestType::None) {
    RewardPreview preview;
    preview.chestType = chest;
    preview.rewards = std::move(rewards);
    return preview;
}

// The product id acts as a label that tells which strategy a lookup returned. The Paid stage is
// the one stage present, so tests must not ask these strategies for gift stages.
Anniversary1Plus2SegmentStrategy Strategy(int32_t segment, std::string product) {
    Anniversary1Plus2SegmentStrategy strategy;
    strategy.segment = segment;
    strategy.rewardStages =
        std::vector<Anniversary1Plus2RewardStage>{Stage(StageType::Paid, {}, std::move(product))};
    return strategy;
}

// Member order matters: the temporary directory must exist before the engine, whose options take
// its path, and the configuration is created while the engine is up.
class Anniversary1Plus2ConfigsTest : public ::testing::Test {
  protected:
    // Runs before the members are destroyed, so the configuration, held by a raw pointer, goes
    // while the engine still exists.
    void TearDown() override { platform::Object::DestroyImmediate(configs); }
    // Turns a lookup into comparable text, with "none" for a null strategy. It reads the Paid
    // stage directly, so the strategies under test need one. The call is a real lookup and may
    // build the table and log warnings.
    std::string ProductOf(int32_t segment) {
        const Anniversary1Plus2SegmentStrategy* strategy = configs->GetStrategyBySegment(segment);
        return strategy ? strategy->GetStage(StageType::Paid)->productId : "none";
    }
    test::TempDir data;
    platform::Engine engine{Options()};
    platform::EngineOptions Options() {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;
        return options;
    }
    Anniversary1Plus2Configs* configs = platform::ScriptableObject::CreateInstance<Anniversary1Plus2Configs>();
    // Declared last, so the capture starts after the engine and the configuration are constructed
    // and the counts cover what the test itself triggers.
    platform::ScopedLogCapture log;
};

TEST_F(Anniversary1Plus2ConfigsTest, FirstStrategyOfASegmentWinsAndSegmentTwoIsTheOnlyFallback) {
    configs->strategies = std::vector<Anniversary1Plus2SegmentStrategy>{Strategy(3, "first3"), Strategy(2, "two"),
                                                                        Strategy(3, "second3")};
    // Segment 3 is asked for twice: if each lookup rebuilt the table, the duplicate would be
    // reported again and the count of one below would fail. Segment 5 has no strategy and receives
    // the one of segment 2.
    const struct {
        int32_t segment;
        const char* product;
    } cases[] = {{3, "first3"}, {2, "two"}, {5, "two"}, {3, "first3"}};
    for (const auto& c : cases) EXPECT_EQ(ProductOf(c.segment), c.product) << "segment " << c.segment;
    EXPECT_EQ(log->CountContaining("Duplicate Anniversary1Plus2SegmentStrategy Segment ID '3' found. Ignoring duplicate."),
              1)
        << "one warning per table build, not per lookup";
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "No Anniversary1Plus2SegmentStrategy found for Segment ID '5'. Falling back to "
                              "Segment ID '2'."));
    // Lookups go through a built table, so validation is what makes them see changed strategies.
    // The log is not cleared, hence the total of 2: one warning from the first build and one from
    // the rebuild.
    configs->OnValidate();
    EXPECT_EQ(ProductOf(3), "first3");
    EXPECT_EQ(log->CountContaining("Duplicate Anniversary1Plus2SegmentStrategy"), 2) << "a rebuilt table warns again";

    // With segment 4 alone, a request for 6 finds neither itself nor segment 2 and yields null.
    // The fallback is that fixed segment, not the nearest one present.
    configs->strategies = std::vector<Anniversary1Plus2SegmentStrategy>{Strategy(4, "four")};
    configs->OnValidate();
    EXPECT_EQ(ProductOf(6), "none");
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "No Anniversary1Plus2SegmentStrategy found for Segment ID '6' or fallback Segment ID "
                              "'2'. Returning null."));
    configs->strategies.reset();
    configs->OnValidate();
    EXPECT_TRUE(configs->strategies && configs->strategies->empty()) << "an absent array becomes empty";
    EXPECT_EQ(ProductOf(2), "none");
}

TEST_F(Anniversary1Plus2ConfigsTest, RewardsSumPerTypeInFirstAppearanceOrderWithoutWrapping) {
    const Anniversary1Plus2RewardStage stage =
        Stage(StageType::Paid,
              {Preview({Reward(Reward::Type::HeartTime, 30), Reward(Reward::Type::Coins, 500)}, ChestType::Level2),
               RewardPreview{},  // no list: skipped
               Preview({Reward(Reward::Type::Coins, 200), Reward(Reward::Type::Event, 3, "some_event")})});
    std::vector<Reward> summed;
    ASSERT_TRUE(stage.TryAggregateRewards(summed));
    // Coins from the first and third previews join into 500 + 200 = 700 and keep the place of
    // their first appearance, between heart time and the event reward.
    EXPECT_EQ(summed, (std::vector<Reward>{Reward(Reward::Type::HeartTime, 30), Reward(Reward::Type::Coins, 700),
                                           Reward(Reward::Type::Event, 3)}))
        << "one reward per type, without event id";
    // Starts at a value no getter should produce, so a call that returned true without writing the
    // amount would be noticed.
    int32_t amount = -1;
    EXPECT_TRUE(stage.TryGetCoins(amount));
    EXPECT_EQ(amount, 700);
    EXPECT_TRUE(stage.TryGetHeartTime(amount));
    EXPECT_EQ(amount, 30);
    std::vector<RewardPreview> chests;
    // Of the three previews the first alone carries a chest type, so the list holds one entry and
    // index 1 finds nothing.
    ASSERT_TRUE(stage.TryGetChestPreviews(chests));
    EXPECT_EQ(chests.size(), 1u);
    RewardPreview chest;
    EXPECT_TRUE(stage.TryGetChestPreviews(0, chest));
    EXPECT_FALSE(stage.TryGetChestPreviews(1, chest));

    // Asset amounts reach 32-bit balances: sums pin at the limits.
    const struct {
        int32_t a, b, sum;
    } sums[] = {{Max, 1, Max}, {Max - 5, 10, Max}, {std::numeric_limits<int32_t>::min(), -1,
                                                    std::numeric_limits<int32_t>::min()},
                {-100, 40, -60}};
    // The two amounts sit in separate previews, so they meet in the aggregation. Max - 5 plus 10
    // would pass the limit by 5 and pins at Max, while -100 + 40 stays -60: negative totals are
    // kept, not raised to zero.
    for (const auto& s : sums) {
        const Anniversary1Plus2RewardStage big =
            Stage(StageType::Free1, {Preview({Reward(Reward::Type::Coins, s.a)}), Preview({Reward(Reward::Type::Coins, s.b)})});
        std::map<Reward::Type, int32_t> map;
        // An assertion, because the lookup in the map on the next line throws if the coins entry
        // is missing.
        ASSERT_TRUE(big.TryAggregateRewardMap(map));
        EXPECT_EQ(map.at(Reward::Type::Coins), s.sum) << s.a << " + " << s.b;
    }
    const Anniversary1Plus2RewardStage negative = Stage(StageType::Free1, {Preview({Reward(Reward::Type::Coins, -60)})});
    EXPECT_FALSE(negative.TryGetCoins(amount)) << "only an amount above zero counts";

    // An absent array aggregates to nothing: such a stage can be neither bought nor claimed.
    Anniversary1Plus2RewardStage none;
    EXPECT_FALSE(none.TryAggregateRewards(summed));
    // The vector still held the three rewards from above, so this shows that a failed aggregation
    // empties its output instead of leaving old rewards for the caller.
    EXPECT_TRUE(summed.empty());
    EXPECT_NE(none.ToString().find("Rewards:\nnull\n"), std::string::npos);
    EXPECT_FALSE(Stage(StageType::Free2, {RewardPreview{}}).TryAggregateRewards(summed)) << "lists all absent";
}

// Covers two depths of damage: text cut off in mid-array, where loading returns null, and
// well-formed JSON with a bad field, where an object comes back but holds no strategy. Callers
// therefore need to handle a null configuration and a null strategy.
TEST(Anniversary1Plus2ConfigsReadTest, ABrokenAssetIsAnErrorAndOffersNoStrategy) {
    const struct {
        const char* text;
        bool loads;
    } cases[] = {
        {R"({"strategies": [)", false},
        // A field of the wrong kind: the asset loads without strategies, so nothing is sold.
        {R"({"strategies": [{"segment": 2, "rewardStages": [{"stageType": "Paid"}]}]})", true},
    };
    // Every case gets its own directories and engine, so an asset loaded for one cannot answer for
    // the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::TempDir data, resources;
        std::filesystem::create_directories(resources.path() / "Anniversary1Plus2");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before the engine starts and reads it.
        std::ofstream(resources.path() / "Anniversary1Plus2" / "Anniversary1Plus2Configs.json") << c.text;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        platform::Engine engine(options);
        platform::ScopedLogCapture log;
        Anniversary1Plus2Configs* configs = Anniversary1Plus2Configs::Load();
        EXPECT_EQ(configs != nullptr, c.loads);
        if (configs) {
            // Segment 2 is also the fallback, so null here means that no other segment can find a
            // strategy either.
            EXPECT_EQ(configs->GetStrategyBySegment(2), nullptr);
        }
        // Both cases must report an error, including the one that still returns an object.
        EXPECT_GE(log->Count(platform::LogType::Error), 1);
    }
}

// Checks the real asset from the resource directory, loaded separately from the fixture's empty
// instance.
TEST_F(Anniversary1Plus2ConfigsTest, TheShippedAssetGivesEverySegmentAPaidPackAndTwoGifts) {
    Anniversary1Plus2Configs* shipped = Anniversary1Plus2Configs::Load();
    ASSERT_NE(shipped, nullptr);
    std::set<std::string> products, packs;
    // Starting at zero makes segment 1 prove a positive amount, and each later segment must then
    // exceed the one before it.
    int32_t previousCoins = 0;
    for (int32_t segment = 1; segment <= 6; ++segment) {
        SCOPED_TRACE("segment " + std::to_string(segment));
        const Anniversary1Plus2SegmentStrategy* strategy = shipped->GetStrategyBySegment(segment);
        ASSERT_NE(strategy, nullptr);
        // A missing segment would silently come back as the strategy of segment 2, so a non-null
        // result is not enough and the segment number is compared as well.
        EXPECT_EQ(strategy->Segment(), segment) << "no segment falls back";
        for (const StageType type : {StageType::Paid, StageType::Free1, StageType::Free2}) {
            const Anniversary1Plus2RewardStage* stage = strategy->GetStage(type);
            ASSERT_NE(stage, nullptr) << ToString(type);
            std::vector<Reward> rewards;
            EXPECT_TRUE(stage->TryAggregateRewards(rewards)) << ToString(type);
            // The set outlives the loop, so names must differ across segments as well as within
            // one: 6 segments with 3 stages give 18 distinct names.
            EXPECT_TRUE(packs.insert(stage->PackName()).second) << "pack names are distinct";
        }
        const Anniversary1Plus2RewardStage& paid = *strategy->GetStage(StageType::Paid);
        EXPECT_EQ(paid.ProductId(), "puzzle.tanglory.mirthwind.anniversary_1plus2_" + std::to_string(segment));
        EXPECT_FALSE(paid.DefaultPrice().empty());
        products.insert(paid.ProductId());
        int32_t coins = 0;
        ASSERT_TRUE(paid.TryGetCoins(coins));
        EXPECT_GT(coins, previousCoins) << "higher segments get more";
        previousCoins = coins;
    }
    EXPECT_EQ(products.size(), 6u);
    // A duplicate segment or a fallback during the lookups would have logged a warning, so zero
    // confirms that the table is complete and unambiguous.
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

}  // namespace
