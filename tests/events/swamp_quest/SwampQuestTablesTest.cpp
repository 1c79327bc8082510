// Swamp Quest's score tables and the seeded generator whose draws every screen replays.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "events/swamp_quest/SwampQuestTables.h"

namespace {

using Tier = SwampQuestTier;

// Seeds live in saved run records: a change of algorithm would change every replayed roll. The
// first 64-bit step of seed 0 is the generator's published reference value.
TEST(SwampQuestRandomTest, FixedSeedsGiveFixedFirstDraws) {
    // The expectations share one generator, so the field order is the draw order: range0to100 is
    // the first draw, next1000 the second and real the third. Drawing them in another order would
    // need other constants.
    struct Case {
        int32_t seed;
        int32_t range0to100;
        int32_t next1000;
        double real;
    };
    const Case cases[] = {
        {0, 88, 431, 0.026433771592597743},
        {1, 56, 745, 0.9710027535867962},
        {12345, 13, 204, 0.11954258300911547},
        {-1, 45, 379, 0.9308286903607529},
    };
    // A new generator for each row starts the sequence again; the seed is streamed so that a
    // failure names its row.
    for (const Case& c : cases) {
        SwampQuestRandom rng(c.seed);
        EXPECT_EQ(rng.Range(0, 100), c.range0to100) << c.seed;
        EXPECT_EQ(rng.Next(1000), c.next1000) << c.seed;
        EXPECT_DOUBLE_EQ(rng.NextDouble(), c.real) << c.seed;
    }
}

// The upper bound is exclusive: Range(-3, 4) can give -3 to 3, which is the seven values counted
// below.
TEST(SwampQuestRandomTest, DrawsStayInTheirRangesAndEmptyRangesGiveTheirLowEnd) {
    SwampQuestRandom rng(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = rng.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        // Taking a double between the integer draws checks both kinds on one interleaved sequence,
        // as a caller mixing them would see it.
        const double d = rng.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 7u);  // every value is reachable
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Next(0), 0);
    // The width of this range is 2^32 - 1, which does not fit in int32_t, so it cannot be computed
    // by a plain 32-bit signed subtraction.
    const int32_t wide = rng.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
}

TEST(SwampQuestTablesTest, ScoresTakeTheFirstThresholdReached) {
    const SwampQuestTables tables;
    struct Case {
        int32_t value;
        int32_t coin;
        int32_t ad;
    };
    // The rows sit on both sides of the steps: a coin value of 200 still scores 1 and 201 scores
    // 2, while an ad value of 5 scores 1 and 6 scores 2. Zero and negative values reach no
    // threshold and score 0.
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 1}, {5, 1, 1}, {6, 1, 2}, {11, 1, 4}, {16, 1, 8},
        {200, 1, 8}, {201, 2, 8}, {500, 2, 8}, {501, 4, 8}, {800, 4, 8}, {801, 8, 8}, {-5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables.CoinScore(c.value), c.coin) << c.value;
        EXPECT_EQ(tables.AdScore(c.value), c.ad) << c.value;
    }
    // Only positions inside both arrays count.
    EXPECT_EQ(SwampQuestTables::Score(50, {100, 10}, {7}), 0);
    // 500 reaches 100 at position 0, which has the score 7. The 50 above reaches just the 10 at
    // position 1, where there is no score, so it gets 0.
    EXPECT_EQ(SwampQuestTables::Score(500, {100, 10}, {7}), 7);
}

TEST(SwampQuestTablesTest, TierFromTheWeightedScore) {
    const SwampQuestTables tables;
    struct Case {
        int32_t coinScore;
        int32_t adScore;
        Tier tier;
    };
    // The rows fit a coin point counting as much as two ad points. In ad points, B starts at 2, A
    // at 4 and S at 8: 2/3 makes 2 x 2 + 3 = 7 and stays A, while 2/4 makes 8 and is S.
    const Case cases[] = {
        {0, 0, Tier::C}, {0, 1, Tier::C}, {1, 0, Tier::B}, {0, 2, Tier::B}, {2, 0, Tier::A},
        {0, 4, Tier::A}, {1, 2, Tier::A}, {4, 0, Tier::S}, {0, 8, Tier::S}, {2, 3, Tier::A}, {2, 4, Tier::S},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tables.Tier(c.coinScore, c.adScore), c.tier) << c.coinScore << "/" << c.adScore;

    // Single precision: 0.1f x 3 rounds to 0.3f in float and so reaches it; in double it falls short.
    SwampQuestTableConfig cfg;
    cfg.coinWeight = 0.1f;
    cfg.adWeight = 0.0f;
    // S and A are put out of reach, so the comparison with tierBMin alone decides between B and C.
    cfg.tierSMin = 100;
    cfg.tierAMin = 100;
    cfg.tierBMin = 0.3f;
    EXPECT_EQ(SwampQuestTables(cfg).Tier(3, 0), Tier::B);
}

TEST(SwampQuestTablesTest, PickWalksTheWeightsWithOneDraw) {
    SwampQuestRandom rng(3);
    // Weights below a total of 1 give the first value and leave the generator untouched.
    EXPECT_EQ(SwampQuestTables::Pick({4, 5}, {0, 0}, rng), 4);
    // The sum is what counts: -3 + 2 = -1 is below 1, although the second weight on its own is
    // positive.
    EXPECT_EQ(SwampQuestTables::Pick({4, 5}, {-3, 2}, rng), 4);
    // A second generator of the same seed shows where the first one stands: had either Pick above
    // drawn, the next values would come from different positions.
    SwampQuestRandom fresh(3);
    EXPECT_EQ(rng.Range(0, 1000), fresh.Range(0, 1000));

    // Only the first min(len) weights count; a zero weight is never chosen.
    SwampQuestRandom many(11);
    std::set<int32_t> seen;
    // The weight 1000 has no value beside it and must not enter the total, which is 5 + 0 + 5 =
    // 10. Values 1 and 3 then share the draws evenly.
    for (int i = 0; i < 500; ++i) seen.insert(SwampQuestTables::Pick({1, 2, 3}, {5, 0, 5, 1000}, many));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 3}));
}

TEST(SwampQuestTablesTest, TheRunsRollsComeFromItsSeed) {
    const SwampQuestTables tables;
    // The three results fit seed * 31 + 17 in 32 bits: 31 + 17 = 48, -31 + 17 = -14, and the
    // largest seed wraps round to 2^31 - 14.
    EXPECT_EQ(SwampQuestTables::WinnersSeed(1), 48);
    EXPECT_EQ(SwampQuestTables::WinnersSeed(-1), -14);
    EXPECT_EQ(SwampQuestTables::WinnersSeed(std::numeric_limits<int32_t>::max()), 2147483634);  // wraps
    struct Case {
        int32_t seed;
        int32_t n1;
        int32_t winnersC;
    };
    const Case cases[] = {{0, 92, 13}, {1, 81, 12}, {12345, 66, 12}, {-1, 77, 14}};
    // Both rolls take the seed and not a generator, so they can be asked for in either order and
    // repeated without changing the result.
    for (const Case& c : cases) {
        EXPECT_EQ(tables.RunN1(c.seed), c.n1) << c.seed;
        EXPECT_EQ(tables.RunWinners(c.seed, Tier::C), c.winnersC) << c.seed;
    }
    // Both ends of [n1Min, n1Max] come up, nothing outside.
    std::set<int32_t> n1s;
    for (int32_t seed = 0; seed < 3000; ++seed) n1s.insert(tables.RunN1(seed));
    EXPECT_EQ(*n1s.begin(), 62);
    EXPECT_EQ(*n1s.rbegin(), 95);
    // 95 - 62 + 1 = 34, so no value between the two ends is left out.
    EXPECT_EQ(n1s.size(), 34u);
    // Each tier draws from its own counts.
    for (int32_t seed = 0; seed < 200; ++seed) {
        const int32_t s = tables.RunWinners(seed, Tier::S), a = tables.RunWinners(seed, Tier::A);
        // A tier value cast from 9 matches none of the S, A and B bands and must land in 12 to 15,
        // where the C rows above lie too.
        const int32_t b = tables.RunWinners(seed, Tier::B), other = tables.RunWinners(seed, static_cast<Tier>(9));
        ASSERT_TRUE(s >= 3 && s <= 4) << seed;
        ASSERT_TRUE(a >= 5 && a <= 7) << seed;
        ASSERT_TRUE(b >= 8 && b <= 11) << seed;
        ASSERT_TRUE(other >= 12 && other <= 15) << seed;
    }
}

TEST(SwampQuestTablesTest, PlayerCountsUseExactDecimalCeilings) {
    const SwampQuestTables tables;
    // The list opens with 100, then the run's first count, and closes with the winners. Between
    // them each count is 0.8 of the one before, rounded up: 95 gives 76, 76 gives 60.8 and so 61,
    // 61 gives 48.8 and so 49.
    EXPECT_EQ(tables.PlayerCounts(95, 3), (std::vector<int32_t>{100, 95, 76, 61, 49, 40, 32, 26, 3}));
    EXPECT_EQ(tables.PlayerCounts(62, 15), (std::vector<int32_t>{100, 62, 50, 40, 32, 26, 21, 17, 15}));

    // The rate is the nearest decimal of at most 7 significant digits, never the float's binary value.
    struct Case {
        int32_t value;
        float rate;
        int32_t expected;
    };
    // 0.8f is stored slightly above 0.8, so a ceiling of the binary product 95 x 0.8f would give
    // 77 instead of 76. Ceilings go towards positive infinity, so -2.5 becomes -2, and a product
    // too large for int32_t stops at its maximum.
    const Case cases[] = {
        {95, 0.8f, 76},  {10, 0.7f, 7},     {10, 0.3f, 3},       {3, 0.1f, 1},    {100, 0.333f, 34},
        {7, 1.5f, 11},   {0, 0.8f, 0},      {-5, 0.5f, -2},      {50, 0.0f, 0},   {2, 1e-30f, 1},
        {4, 1234567.0f, 4938268}, {2'000'000'000, 5.0f, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwampQuestTables::KeepCeiling(c.value, c.rate), c.expected) << c.value << " x " << c.rate;
}

TEST(SwampQuestTablesTest, VisibleProfilesAndShares) {
    const SwampQuestTables tables;
    struct Case {
        int32_t step;
        std::optional<Tier> tier;
        int32_t expected;
    };
    // Steps below 1 read as the first and steps past 8 as the eighth. Tier S lowers the count on
    // that last step from 3 to 2; no tier at all counts like the other tiers.
    const Case cases[] = {
        {-4, std::nullopt, 12}, {0, Tier::S, 12}, {1, Tier::S, 12}, {6, std::nullopt, 7}, {7, Tier::S, 5},
        {8, std::nullopt, 3},   {8, Tier::A, 3},  {8, Tier::S, 2},  {20, Tier::S, 2},     {20, Tier::C, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(tables.VisibleProfiles(c.step, c.tier), c.expected) << c.step;

    struct Share {
        int32_t total;
        int32_t winners;
        int32_t each;
    };
    // Shares round up, so together they may exceed the total: 3 x 667 = 2001 for 2000. Fewer than
    // one winner counts as one. In the last row, adding winners - 1 to the total in 32 bits would
    // overflow.
    const Share shares[] = {{2000, 3, 667}, {2000, 7, 286}, {4000, 3, 1334}, {2000, 15, 134},
                            {2000, 0, 2000}, {2000, -2, 2000}, {0, 4, 0}, {std::numeric_limits<int32_t>::max(), 2,
                                                                         1073741824}};
    for (const Share& s : shares)
        EXPECT_EQ(SwampQuestTables::RewardPerWinner(s.total, s.winners), s.each) << s.total << "/" << s.winners;
}

TEST(SwampQuestTablesTest, CopiesShareNothingAndAMissingConfigurationIsTheDefault) {
    SwampQuestTableConfig cfg;
    SwampQuestTables tables(&cfg);
    // The edit comes after construction, so a table that kept the pointer instead of a copy would
    // answer 99 below.
    cfg.visibleProfiles[0] = 99;
    EXPECT_EQ(tables.VisibleProfiles(1), 12);
    EXPECT_EQ(SwampQuestTables(nullptr).Config(), SwampQuestTableConfig{});
}

}  // namespace
