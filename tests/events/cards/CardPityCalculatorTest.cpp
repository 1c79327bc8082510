// The draw's arithmetic as tables: the new-card chance, the set and rarity pulls, the nearest set,
// the all-new budget and the opened-type mask; and the draw's random helpers' bounds.
#include "events/cards/CardPityCalculator.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/cards/CardDrawRandom.h"
#include "platform/engine/Random.h"

namespace {

using R = CardRarity;
using P = CardPackType;

// The expected chance is 50 × (missing / total)^exponent plus the bonus, held within 0 to 100.
// With 25 of 100 missing and exponent 2.5 that is 50 × 0.03125 = 1.5625; all missing with a bonus
// of 60 would be 110 and is cut to 100. An album of no cards gives 0 even with a bonus of 30.
TEST(CardPityCalculatorTest, NewCardRatio) {
    struct Case {
        const char* name;
        int notOwned, total;
        float exponent, bonus, expected;
    };
    const Case cases[] = {
        {"no cards", 0, 0, 2.5f, 30.0f, 0.0f},
        {"all missing", 100, 100, 2.5f, 0.0f, 50.0f},
        {"a quarter missing", 25, 100, 2.5f, 0.0f, 1.5625f},
        {"none missing, bonus only", 0, 100, 2.5f, 7.5f, 7.5f},
        {"bonus caps at 100", 100, 100, 2.5f, 60.0f, 100.0f},
        {"more missing than cards counts as all", 150, 100, 2.5f, 0.0f, 50.0f},
        {"negative bonus floors at 0", 0, 100, 2.5f, -10.0f, 0.0f},
        {"exponent 1 is linear", 50, 100, 1.0f, 0.0f, 25.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CardPityCalculator::NewCardRatio(50.0f, c.notOwned, c.total, c.exponent, c.bonus), c.expected)
            << c.name;
}

TEST(CardPityCalculatorTest, RarityIndexAndRarityPull) {
    EXPECT_EQ(CardPityCalculator::MinRarityIndex, 1);
    EXPECT_EQ(CardPityCalculator::MaxRarityIndex, 6);
    struct Case {
        R rarity;
        int index;
        float pull;
    };
    // The pull falls in a straight line from 1 at index 1 to 0.3 at index 6, 0.14 a step, so Epic
    // is 1 - 3 × 0.14 = 0.58. Wild's index 7 lies past MaxRarityIndex, and its pull stays at 0.3
    // instead of dropping to 0.16.
    const Case cases[] = {{R::Common, 1, 1.0f},     {R::UnCommon, 2, 0.86f}, {R::Rare, 3, 0.72f}, {R::Epic, 4, 0.58f},
                          {R::Legendary, 5, 0.44f}, {R::Secret, 6, 0.3f},    {R::Wild, 7, 0.3f}};
    for (const Case& c : cases) {
        EXPECT_EQ(CardPityCalculator::RarityToIndex(c.rarity), c.index);
        EXPECT_NEAR(CardPityCalculator::PityRarityCard(c.rarity, 0.3f, 1.0f), c.pull, 1e-6f) << c.index;
    }
}

TEST(CardPityCalculatorTest, SetPullAndCompleteSetRate) {
    struct Case {
        int completed, total;
        float set;
    };
    // The pull slides from 0.5 with no set complete to 0.1 with all complete: 2 of 4 gives 0.5 -
    // 0.5 × 0.4 = 0.3. A total of zero, or more sets complete than exist, gives the low end.
    const Case cases[] = {{0, 4, 0.5f}, {2, 4, 0.3f}, {4, 4, 0.1f}, {0, 0, 0.1f}, {5, 4, 0.1f}};
    for (const Case& c : cases)
        EXPECT_NEAR(CardPityCalculator::PitySet(c.completed, c.total, 0.1f, 0.5f), c.set, 1e-6f)
            << c.completed << "/" << c.total;
    // The rate is the set pull times the rarity pull, so each bound pair must reach its own
    // factor: 4 of 4 with Secret is 0.1 × 0.3 = 0.03.
    EXPECT_NEAR(CardPityCalculator::CompleteSetRate(0, 4, R::Common, 0.1f, 0.5f, 0.3f, 1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(CardPityCalculator::CompleteSetRate(2, 4, R::Epic, 0.1f, 0.5f, 0.3f, 1.0f), 0.3f * 0.58f, 1e-6f);
    EXPECT_NEAR(CardPityCalculator::CompleteSetRate(4, 4, R::Secret, 0.1f, 0.5f, 0.3f, 1.0f), 0.03f, 1e-6f);
}

TEST(CardPityCalculatorTest, NearestCompleteSetIndex) {
    struct Case {
        std::vector<int32_t> missing;
        int32_t expected;
    };
    // The smallest count above zero wins, and the first index wins a tie: {0, 3, 2, 2} gives 2.
    // Zero (a complete set) and negative counts are passed over, and -1 means no set qualifies.
    const Case cases[] = {
        {{0, 3, 2, 2}, 2}, {{}, -1}, {{0, 0}, -1}, {{4}, 0}, {{-1, 5, 0}, 1}, {{3, 1, 1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardPityCalculator::SelectNearestCompleteSetIndex(c.missing), c.expected)
            << ::testing::PrintToString(c.missing);
    EXPECT_EQ(CardPityCalculator::SelectNearestCompleteSetIndex(nullptr), -1);
}

TEST(CardPityCalculatorTest, AllNewBudgetAndOpenedTypeMask) {
    struct Budget {
        int opened, budget;
        bool typeOpened, full;
    };
    // Either condition is enough: budget left, or a type not yet opened. 5 of 5 with the type
    // opened ends it, while 9 of 5 still counts for an unopened type.
    const Budget budgets[] = {{0, 5, true, true}, {4, 5, true, true}, {5, 5, true, false}, {9, 5, false, true}};
    for (const Budget& b : budgets)
        EXPECT_EQ(CardPityCalculator::ShouldOpenFullNewCard(b.opened, b.budget, b.typeOpened), b.full)
            << b.opened << " " << b.typeOpened;

    struct Bit {
        P type;
        int32_t bit;
    };
    // A type's bit is 1 shifted by its enum value, so stored masks depend on those values. None
    // and value 31, which would land on the sign bit of an int32_t, have no bit.
    const Bit bits[] = {{P::Bronze, 1}, {P::Silver, 16}, {P::Rainbow, 512}, {P::None, 0}, {static_cast<P>(31), 0}};
    for (const Bit& b : bits) EXPECT_EQ(CardPityCalculator::PackTypeBit(b.type), b.bit) << static_cast<int>(b.type);

    int32_t mask = CardPityCalculator::MarkPackTypeOpened(0, P::Silver);
    mask = CardPityCalculator::MarkPackTypeOpened(mask, P::None);  // no bit: unchanged
    EXPECT_EQ(mask, 16);
    EXPECT_TRUE(CardPityCalculator::HasOpenedPackType(mask, P::Silver));
    EXPECT_FALSE(CardPityCalculator::HasOpenedPackType(mask, P::SilverMore));
    // Even a mask with every bit set does not report None as opened.
    EXPECT_FALSE(CardPityCalculator::HasOpenedPackType(-1, P::None));
}

// Range may return its upper bound, but Below and PickIndex stay under theirs, so their results
// can index a list directly.
TEST(CardDrawRandomTest, BoundsAndTheEmptyList) {
    platform::Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        const float f = CardDrawRandom::Range(0.0f, 100.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 100.0f);
        const int32_t n = CardDrawRandom::Below(3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        EXPECT_LT(*CardDrawRandom::PickIndex(7), 7u);
    }
    // Below(0) still returns 0, which is no valid index into an empty list; PickIndex tells that
    // case apart with nullopt.
    EXPECT_EQ(CardDrawRandom::Below(0), 0);
    EXPECT_EQ(CardDrawRandom::PickIndex(0), std::nullopt);
    EXPECT_EQ(CardDrawRandom::PickIndex(1), std::optional<size_t>(0));
}

}  // namespace
