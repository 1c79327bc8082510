// The purchase bonus's pure rules: segments, the progression table, the offer shown now, matching a
// purchased product back to its stage, and the session keys that keep a purchase to one grant.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusOfferResolver.h"
#include "shop/deals/purchase_bonus/PurchaseBonusProgressionCalculator.h"
#include "shop/deals/purchase_bonus/PurchaseBonusUserSegmenter.h"

namespace {

using Calc = PurchaseBonusProgressionCalculator;
using Tier = Calc::OfferTier;
using Resolver = PurchaseBonusOfferResolver;

// The designed progression, per segment from step 1: tier shown, next unbought, next bought.
const std::map<int, std::vector<std::tuple<int, int, int>>> kDesign = {
    {1, {{1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 0}}},
    {2, {{2, 2, 4}, {1, 0, 3}, {2, 0, 4}, {3, 6, 5}, {4, 0, 8}, {1, 0, 7}, {3, 5, 5}, {1, 0, 0}}},
    {3, {{3, 2, 3}, {2, 4, 5}, {4, 7, 8}, {1, 0, 0}, {3, 0, 6}, {4, 0, 4}, {2, 4, 9}, {2, 0, 4}, {4, 4, 4}}},
    {4, {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}}},
};

// Walks the flat table from the index side, unpacking each index by hand, so the layout and the
// contents are tested together. An index is segment * 52 + step * 4 + 2 if bought + 1 if inside,
// with 52 being 13 steps of 4 flag pairs. Index 119 is segment 2, step 3, bought and inside, and
// must hold 4.
TEST(PurchaseBonusProgressionTest, EveryTableEntrySitsAtItsIndexAndAllOthersAreZero) {
    const Calc calc;
    int nonZero = 0;
    for (int index = 0; index < Calc::TotalTableSize; ++index) {
        const int segment = index / 52, step = index / 4 % 13;
        const bool bought = index & 2, inside = index & 1;
        int expected = 0;
        const auto rows = kDesign.find(segment);
        // Rows exist from step 1, so step 0, the steps past a segment's last row and all
        // outside-the-cycle entries keep the expected value 0. The find also covers segment 0,
        // which has no rows.
        if (inside && rows != kDesign.end() && step >= 1 && step <= static_cast<int>(rows->second.size())) {
            const auto& [tier, notBought, boughtNext] = rows->second[step - 1];
            expected = bought ? boughtNext : notBought;
        }
        nonZero += expected != 0;
        EXPECT_EQ(Calc::CalculateIndex(segment, step, bought, inside), index);
        EXPECT_EQ(calc.EntryAt(index), expected) << "segment " << segment << " step " << step << " bought " << bought
                                                 << " inside " << inside;
    }
    // The sum runs over the expected values: 3 for segment 1, 10 for segment 2, 13 for segment 3
    // and 3 for segment 4. A table size too small to reach the last rows would pass the
    // comparisons above but lower this count. It must change whenever a zero in kDesign becomes
    // non-zero or the reverse.
    EXPECT_EQ(nonZero, 29) << "every designed transition landed in the table";
    // One below the first index and one past the last must read as 0, the same value as a
    // completed cycle.
    EXPECT_EQ(calc.EntryAt(-1), 0);
    EXPECT_EQ(calc.EntryAt(Calc::TotalTableSize), 0);
}

TEST(PurchaseBonusProgressionTest, TiersFollowTheDesignAndOutOfRangeStepsShowNone) {
    for (const auto& [segment, rows] : kDesign)
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(Calc::GetOfferTier(segment, static_cast<int>(i) + 1), static_cast<Tier>(std::get<0>(rows[i])))
                << segment << "/" << i + 1;
    // Segments 1 and 4 end at step 4, segment 2 at step 8 and segment 3 at step 9, so the step
    // after each shows no tier. Unlike CalculateProgression, the tier lookup does not clamp:
    // segments 0 and 5 show none instead of borrowing a neighbour's rows.
    const struct {
        int segment, step;
    } none[] = {{1, 0}, {2, 0}, {1, 5}, {4, 5}, {2, 9}, {3, 10}, {3, -1}, {0, 1}, {5, 1}, {-1, 2}};
    for (const auto& c : none) EXPECT_EQ(Calc::GetOfferTier(c.segment, c.step), Tier::None) << c.segment << "/" << c.step;
}

TEST(PurchaseBonusProgressionTest, StartingStepsAndClampedLookups) {
    // Segment 4 starts at step 4 because its bought transitions run downwards, 4 to 3 to 2 to 1
    // and then 0. Segments outside 1 to 4 get step 0, for which no tier is shown.
    const int starts[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 4}, {0, 0}, {5, 0}, {-3, 0}};
    for (const auto& s : starts) EXPECT_EQ(Calc::GetStartingStep(s[0]), s[1]) << s[0];

    const Calc calc;
    const struct {
        int segment, step;
        bool bought, inside;
        int next;
    } cases[] = {
        {2, 1, false, true, 2},  {2, 1, true, true, 4},  // C's first session, unbought / bought
        {0, 1, true, true, 2},   {-4, 2, true, true, 3}, // below 1 reads segment 1's rows
        {9, 4, true, true, 3},                          // above 4 reads segment 4's rows
        {3, 0, true, true, 3},   {3, -7, false, true, 2},  // step below 1 reads step 1
        {3, 40, true, true, 0},                          // step 12 or more reads step 12 (empty)
        {3, 3, true, false, 0},  {2, 4, false, false, 0},  // after the cycle: always completed
    };
    // The two rows outside the cycle use steps that do lead on from inside it: segment 3 step 3
    // bought would give 8, and segment 2 step 4 unbought would give 6. Their 0 therefore comes
    // from the inside flag alone.
    for (const auto& c : cases)
        EXPECT_EQ(calc.CalculateProgression(c.segment, c.step, c.bought, c.inside), c.next)
            << c.segment << "/" << c.step << "/" << c.bought << "/" << c.inside;
}

TEST(PurchaseBonusSegmenterTest, SpenderTiersMapToFourSegments) {
    // The cast 42 matches no named tier and must fall back to segment 1.
    const std::pair<UserSegmentTier, int> cases[] = {
        {UserSegmentTier::F, 1}, {UserSegmentTier::D, 1}, {UserSegmentTier::C, 2},  {UserSegmentTier::B, 3},
        {UserSegmentTier::A, 3}, {UserSegmentTier::S, 4}, {UserSegmentTier::SS, 4}, {static_cast<UserSegmentTier>(42), 1},
    };
    for (const auto& [tier, segment] : cases) EXPECT_EQ(PurchaseBonusUserSegmenter::SegmentOfTier(tier), segment);

    // The current tier is static state shared with other tests, so it is put back afterwards.
    // EXPECT_EQ does not leave the test on a failure, which lets the restore run either way.
    const UserSegmentTier previous = UserSegmentUtils::CurrentSegmentTier();
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::A);
    EXPECT_EQ(PurchaseBonusUserSegmenter::CalculatePurchaseBonusUserSegment(), 3) << "reads the cached tier";
    UserSegmentUtils::SetCurrentSegmentTier(previous);
}

TEST(PurchaseBonusOfferResolverTest, ResolveOfferPinsOnlyAnUncontradictedLiveSession) {
    const PurchaseBonusOffer none{};
    // An override of -1 means not set, while 0 is a real override that beats the live value and is
    // then raised to 1. A pinned set or tier of 0 means nothing is pinned. When an override
    // contradicts the pin, the other half still comes from the pin: override set 1 against pin 2/3
    // and live 5/5 gives 1/3, with the product and the pinned mark dropped.
    const struct {
        const char* name;
        int overrideSet, overrideTier;
        bool live;
        int pinnedSet, pinnedTier;
        int liveSet, liveTier;
        PurchaseBonusOffer expected;
    } cases[] = {
        {"pinned session", -1, -1, true, 2, 3, 1, 1, {2, 3, "p", true}},
        {"override tier contradicts", -1, 4, true, 2, 3, 1, 1, {2, 4, "", false}},
        {"override set agrees", 2, -1, true, 2, 3, 1, 1, {2, 3, "p", true}},
        {"override set contradicts", 1, -1, true, 2, 3, 5, 5, {1, 3, "", false}},
        {"both overrides agree", 2, 3, true, 2, 3, 1, 1, {2, 3, "p", true}},
        {"no live session", -1, -1, false, 2, 3, 3, 2, {3, 2, "", false}},
        {"live but never pinned", -1, -1, true, 0, 3, 3, 2, {3, 2, "", false}},
        {"pinned set without tier", -1, -1, true, 2, 0, 1, 4, {2, 4, "", true}},
        {"nothing known raises to 1", -1, -1, false, 0, 0, 0, 0, {1, 1, "", false}},
        {"overrides below 1 raise to 1", 0, 0, false, 0, 0, 3, 3, {1, 1, "", false}},
    };
    for (const auto& c : cases) {
        // The product "p" is passed in every case, so an empty product in the expected offer means
        // the resolver dropped it.
        const PurchaseBonusOffer offer = Resolver::ResolveOffer(c.overrideSet, c.overrideTier, c.live, c.pinnedSet,
                                                                c.pinnedTier, "p", c.liveSet, c.liveTier);
        EXPECT_EQ(offer, c.expected) << c.name << ": " << offer.ToString();
    }
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ((PurchaseBonusOffer{2, 3, "p", true}).ToString(), "set=2, tier=3, productId=p, pinned=True");
}

PurchaseBonusRewardStage RewardStage(int tier, const std::string& productId) {
    PurchaseBonusRewardStage stage;
    stage.tier = tier;
    stage.productId = productId;
    return stage;
}

// Assigning the list is what gives a strategy its reward table. A strategy that never has it
// assigned stands for one with no table.
PurchaseBonusStrategy Strategy(int set, std::vector<PurchaseBonusRewardStage> stages) {
    PurchaseBonusStrategy strategy;
    strategy.set = set;
    strategy.rewardStages = std::move(stages);
    return strategy;
}

// A lookup tries the stage at the preferred set and tier first, then goes through the candidates
// in list order, seeing one stage per tier.
TEST(PurchaseBonusOfferResolverTest, TryResolveStagePrefersTheSessionThenWalksCandidatesInOrder) {
    // Set 1 sells "x" twice under tier 2 (the first stage of a tier wins) and "shared" at tier 3;
    // set 2 sells "shared" at tier 1 and "y" at tier 4; set 3 has no reward table at all.
    PurchaseBonusStrategy one = Strategy(1, {RewardStage(1, "a"), RewardStage(2, "x"), RewardStage(2, "dup"),
                                             RewardStage(3, "shared")});
    PurchaseBonusStrategy two = Strategy(2, {RewardStage(1, "shared"), RewardStage(4, "y")});
    PurchaseBonusStrategy three;
    three.set = 3;
    // The list holds raw pointers to the locals above, which must outlive it. The null entry and
    // the strategy without a table come first, so a walk has to step over both before it finds
    // anything. Set 1 stands before set 2, which decides who wins "shared".
    std::vector<PurchaseBonusStrategy*> candidates = {nullptr, &three, &one, &two};

    // "shared" with preference 2/1 is a direct hit, although set 1 is earlier in the list. With
    // preference 2/4 that stage sells "y", so the walk starts and stops at set 1, tier 3. "dup"
    // fails even when its own set and tier are preferred, because tier 2 resolves to "x".
    const struct {
        const char* name;
        int preferredSet, preferredTier;
        const char* product;
        bool found;
        int set, tier;
    } cases[] = {
        {"preferred stage", 2, 1, "shared", true, 2, 1},
        {"preferred set, other tier: list order", 2, 4, "shared", true, 1, 3},
        {"another set than the preferred", 1, 1, "y", true, 2, 4},
        {"preferred set absent", 9, 1, "a", true, 1, 1},
        {"second stage of a tier is never matched", 1, 2, "dup", false, 0, 0},
        {"unknown product", 1, 1, "nope", false, 0, 0},
        {"empty product", 1, 1, "", false, 0, 0},
    };
    for (const auto& c : cases) {
        // The outputs start with a real stage and -5, so a failed lookup passes only if it resets
        // them to null and 0 itself.
        const PurchaseBonusRewardStage* stage = &one.rewardStages->front();
        int set = -5, tier = -5;
        EXPECT_EQ(Resolver::TryResolveStage(&candidates, c.preferredSet, c.preferredTier, c.product, stage, set, tier),
                  c.found)
            << c.name;
        EXPECT_EQ(set, c.set) << c.name;
        EXPECT_EQ(tier, c.tier) << c.name;
        EXPECT_EQ(stage != nullptr, c.found) << c.name;
        if (stage) {
            EXPECT_EQ(stage->ProductId(), c.product) << c.name;
        }
    }
    const PurchaseBonusRewardStage* stage = nullptr;
    int set = 0, tier = 0;
    const std::vector<PurchaseBonusStrategy*> empty;
    EXPECT_FALSE(Resolver::TryResolveStage(nullptr, 1, 1, "a", stage, set, tier));
    EXPECT_FALSE(Resolver::TryResolveStage(&empty, 1, 1, "a", stage, set, tier));

    // The search by set meets the null entry first and must pass over it.
    EXPECT_EQ(Resolver::FindStrategyBySet(&candidates, 2), &two);
    EXPECT_EQ(Resolver::FindStrategyBySet(&candidates, 7), nullptr);
    EXPECT_EQ(Resolver::FindStrategyBySet(nullptr, 1), nullptr);
    EXPECT_FALSE(Resolver::TryGetStage(&three, 1, stage));
    EXPECT_FALSE(Resolver::TryGetStage(nullptr, 1, stage));
    // This call fills stage with set 1's tier 3 entry, which the next two product checks read.
    EXPECT_TRUE(Resolver::TryGetStage(&one, 3, stage));
    EXPECT_TRUE(Resolver::IsSameProduct(stage, "shared"));
    EXPECT_FALSE(Resolver::IsSameProduct(stage, "Shared")) << "ordinal comparison";
    // A missing stage matches no product, not even an empty id.
    EXPECT_FALSE(Resolver::IsSameProduct(nullptr, ""));
    // The flag picks the last argument, 12 hours, over the one before it, 24.
    EXPECT_EQ(Resolver::ResolveLifetimeHours(true, 24, 12), 12);
    EXPECT_EQ(Resolver::ResolveLifetimeHours(false, 24, 12), 24);
}

// A stored key matches when it equals the candidate or ends in ':' followed by the candidate, and
// an empty key on either side matches nothing.
TEST(PurchaseBonusOfferResolverTest, SessionKeysMatchEqualKeysAndStoredKeysEndingInTheCandidate) {
    // The start time has colons of its own, so splitting a key at each ':' would not give back
    // three parts.
    EXPECT_EQ(Resolver::BuildSessionKey(2, 3, "2026-08-04T10:00:00.0000000+07:00"),
              "2:3:2026-08-04T10:00:00.0000000+07:00");
    EXPECT_EQ(Resolver::BuildSessionKey(2, 3, ""), "");
    // "11:2:T" ends in the text "1:2:T", but the character before it is '1' and not ':', so set 11
    // is not taken for set 1. The suffix rule works one way: a candidate longer than the stored
    // key does not match.
    const struct {
        const char* stored;
        const char* candidate;
        bool same;
    } cases[] = {
        {"1:2:T", "1:2:T", true},          {"old:1:2:T", "1:2:T", true}, {"x:y:1:2:T", "1:2:T", true},
        {"11:2:T", "1:2:T", false},        {"1:2:T", "1:2:t", false},    {"1:2:T", "", false},
        {"", "1:2:T", false},              {"", "", false},              {"1:2:T", "1:2:T:x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolver::IsSameSessionKey(c.stored, c.candidate), c.same) << c.stored << " vs " << c.candidate;
}

}  // namespace
