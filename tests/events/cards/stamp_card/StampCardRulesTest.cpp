// The stamp card's configuration and progression rules: the design tiers and their masks and
// rewards, a missing tier, the shipped asset, and the tier tables.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "events/cards/stamp_card/StampCardConfig.h"
#include "events/cards/stamp_card/StampCardProgressionService.h"
#include "platform/engine/Engine.h"
#include "platform/json/Record.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using T = StampCardTier;
using R = Reward::Type;

// Reduces rewards to type and amount, so one vector comparison checks content, order and repeated
// types together. No other reward field takes part.
std::vector<std::pair<R, int32_t>> Flat(const std::vector<Reward>& rewards) {
    std::vector<std::pair<R, int32_t>> out;
    for (const Reward& r : rewards) out.emplace_back(r.type, r.amount);
    return out;
}

// Also the expected side of the shipped-asset comparison below, so a change to the design values
// reaches both cases.
std::unique_ptr<StampCardConfig> Defaults() {
    auto config = std::make_unique<StampCardConfig>();
    config->PopulateGddDefaults();
    return config;
}

TEST(StampCardConfig, DesignDefaults) {
    StampCardConfig config;
    // A new config already knows its active weeks but holds no tiers, so the stamp count of a tier
    // is 0 until the defaults are populated.
    EXPECT_EQ(config.ActiveWeeks(), (std::vector<int32_t>{1, 3, 5, 7, 9}));
    EXPECT_TRUE(config.Tiers().empty());
    EXPECT_EQ(config.GetMaxStamps(T::Tier1), 0);

    // A different week list goes in first, so the check after the call proves that populating
    // replaces the weeks and does not merely leave them alone.
    config.SetActiveWeeks({2});
    config.PopulateGddDefaults();
    EXPECT_EQ(config.ActiveWeeks(), (std::vector<int32_t>{1, 3, 5, 7, 9}));
    EXPECT_EQ(config.GetMaxStamps(T::Tier1), 3);
    EXPECT_EQ(config.GetMaxStamps(T::Tier2), 4);
    EXPECT_EQ(config.GetMaxStamps(T::Tier3), 6);
    // The second argument is a bit mask of milestones: bit 0 picks the first one. Tier1 and Tier2
    // have their full reward list under that single bit, hence the mask 1.
    EXPECT_EQ(Flat(config.BuildRewards(T::Tier1, 1)),
              (std::vector<std::pair<R, int32_t>>{{R::CAGold, 1}, {R::AddSlot, 1}, {R::Clean, 1}, {R::MagicBox, 1},
                                                  {R::Coins, 500}, {R::HeartTime, 60}}));
    EXPECT_EQ(Flat(config.BuildRewards(T::Tier2, 1)),
              (std::vector<std::pair<R, int32_t>>{{R::CAGold, 1}, {R::AddSlot, 2}, {R::Clean, 2}, {R::MagicBox, 2},
                                                  {R::Coins, 1000}, {R::HeartTime, 120}}));
    ASSERT_EQ(config.GetMilestones(T::Tier3).size(), 2u);
    EXPECT_EQ(config.GetMilestones(T::Tier3)[0].RequiredStamps(), 3);
    EXPECT_EQ(config.GetMilestones(T::Tier3)[1].RequiredStamps(), 6);
    // Both milestones in index order, rewards in their order.
    EXPECT_EQ(Flat(config.BuildRewards(T::Tier3, 3)),
              (std::vector<std::pair<R, int32_t>>{{R::Coins, 500}, {R::CARainbow, 1}, {R::AddSlot, 3}, {R::Clean, 3},
                                                  {R::MagicBox, 3}, {R::Coins, 2000}, {R::HeartTime, 240}}));
    // Mask 2 leaves out the first milestone and its single Coins 500 entry, so six of the seven
    // rewards above remain.
    EXPECT_EQ(Flat(config.BuildRewards(T::Tier3, 2)).size(), 6u);
    EXPECT_TRUE(config.BuildRewards(T::Tier3, 0).empty());
}

TEST(StampCardConfig, ReachedMasksAndMissingTiers) {
    const std::unique_ptr<StampCardConfig> defaults = Defaults();
    const StampCardConfig& config = *defaults;
    struct Case {
        StampCardTier tier;
        int32_t stamps, mask;
    };
    // A bit is set once the stamps reach that milestone's requirement. On Tier3, 3 stamps give 1,
    // 5 still give 1, and 6 give 1 + 2 = 3; 99 stamps add no further bit. Tier values outside the
    // enum, 0 and 4 here, reach nothing however many stamps there are.
    const Case cases[] = {{T::Tier1, 0, 0}, {T::Tier1, 2, 0}, {T::Tier1, 3, 1}, {T::Tier2, 3, 0}, {T::Tier2, 4, 1},
                          {T::Tier3, 2, 0}, {T::Tier3, 3, 1}, {T::Tier3, 5, 1}, {T::Tier3, 6, 3}, {T::Tier3, 99, 3},
                          {static_cast<T>(0), 10, 0}, {static_cast<T>(4), 10, 0}};
    for (const Case& c : cases) {
        // Packs tier and stamps into one number for the failure message: Tier3 with 5 stamps is
        // traced as 305.
        SCOPED_TRACE(static_cast<int>(c.tier) * 100 + c.stamps);
        EXPECT_EQ(config.GetReachedMilestoneMask(c.tier, c.stamps), c.mask);
    }
    // A tier the asset lacks: no stamps, no milestones, nothing reached.
    StampCardConfig thin;
    thin.SetTiers({StampCardTierConfig(T::Tier1, {StampCardMilestoneConfig(3, {Reward(R::Coins, 1)})})});
    EXPECT_EQ(thin.GetTier(T::Tier2), nullptr);
    EXPECT_EQ(thin.GetMaxStamps(T::Tier2), 0);
    EXPECT_TRUE(thin.GetMilestones(T::Tier2).empty());
    EXPECT_EQ(thin.GetReachedMilestoneMask(T::Tier2, 10), 0);
    // Mask -1 has every bit set, so the empty result comes from the missing tier and not from an
    // unselected milestone.
    EXPECT_TRUE(thin.BuildRewards(T::Tier2, -1).empty());
    EXPECT_EQ(StampCardTierConfig().MaxStamps(), 0);
}

TEST(StampCardConfig, TheShippedAssetHoldsTheDesignDefaults) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    // This case reads the real resource directory; only the data directory is temporary.
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    StampCardConfig* shipped = StampCardConfig::Load();
    ASSERT_NE(shipped, nullptr);
    // Comparing the serialised text covers every field that is written out. Changing the defaults
    // or the asset alone fails here, so the two have to be edited together.
    EXPECT_EQ(platform::JsonUtility::ToJson(*shipped), platform::JsonUtility::ToJson(*Defaults()));
}

TEST(StampCardProgression, TierTables) {
    struct Next {
        StampCardTier tier;
        int32_t stamps;
        StampCardTier next;
    };
    // A full card moves up exactly one tier, even with extra stamps (Tier1 with 7 gives Tier2),
    // and Tier3 is the ceiling. Below full, Tier2 is kept from 2 stamps and Tier3 from 3; fewer
    // drop one tier. Tier1 is the floor, and an unknown tier starts there whatever its stamps.
    const Next next[] = {{T::Tier1, 0, T::Tier1}, {T::Tier1, 2, T::Tier1}, {T::Tier1, 3, T::Tier2},
                         {T::Tier1, 7, T::Tier2}, {T::Tier2, 0, T::Tier1}, {T::Tier2, 1, T::Tier1},
                         {T::Tier2, 2, T::Tier2}, {T::Tier2, 3, T::Tier2}, {T::Tier2, 4, T::Tier3},
                         {T::Tier3, 2, T::Tier2}, {T::Tier3, 3, T::Tier3}, {T::Tier3, 6, T::Tier3},
                         {static_cast<T>(0), 9, T::Tier1}, {static_cast<T>(7), 9, T::Tier1}};
    for (const Next& c : next) {
        SCOPED_TRACE(static_cast<int>(c.tier) * 100 + c.stamps);
        EXPECT_EQ(StampCardProgressionService::ResolveNextTier(c.tier, c.stamps), c.next);
    }
    // With the flag set, joining costs one tier, and Tier1 stays Tier1; without it the tier is
    // kept.
    EXPECT_EQ(StampCardProgressionService::ResolveTierForJoin(T::Tier3, false), T::Tier3);
    EXPECT_EQ(StampCardProgressionService::ResolveTierForJoin(T::Tier3, true), T::Tier2);
    EXPECT_EQ(StampCardProgressionService::ResolveTierForJoin(T::Tier2, true), T::Tier1);
    EXPECT_EQ(StampCardProgressionService::ResolveTierForJoin(T::Tier1, true), T::Tier1);

    for (CardPackType type : {CardPackType::Amethyst, CardPackType::Ruby})
        EXPECT_TRUE(StampCardProgressionService::IsQualifyingPack(type));
    for (CardPackType type : {CardPackType::None, CardPackType::Bronze, CardPackType::BronzeMore, CardPackType::Emerald,
                              CardPackType::SilverMore, CardPackType::Gold, CardPackType::Rainbow})
        EXPECT_FALSE(StampCardProgressionService::IsQualifyingPack(type));
}

TEST(StampCardProgression, JoiningNeedsEligibilityBeforeTheWindowsEnd) {
    const DateTime start(2030, 8, 3, 0, 0, 0, DateTimeKind::Utc);
    // The end is the last tick inside the window: three days less one tick, so the window closes
    // just before midnight at the start of 6 August.
    const StampCardWindow window(start, start.AddDays(3).AddTicks(-1), 1, "s");
    EXPECT_FALSE(StampCardProgressionService::CanJoinWindow(0, window));  // even for a future window
    EXPECT_FALSE(StampCardProgressionService::CanJoinWindow(-1, window));
    // The first argument is a moment in ticks, and zero or less means not eligible. Tick 1 lies
    // far before the window's start and still passes, so only the end is a bound.
    EXPECT_TRUE(StampCardProgressionService::CanJoinWindow(1, window));
    // The end itself still counts; one tick later is too late.
    EXPECT_TRUE(StampCardProgressionService::CanJoinWindow(window.EndUtc().Ticks(), window));
    EXPECT_FALSE(StampCardProgressionService::CanJoinWindow(window.EndUtc().Ticks() + 1, window));
}

}  // namespace
