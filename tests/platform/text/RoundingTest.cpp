/*
 * Checks Round for doubles and floats: to a whole number under each listed midpoint mode, and to a
 * number of decimals. Calls that name no mode expect ties to go to the even neighbour. Results are
 * compared exactly, with no tolerance.
 */
#include <gtest/gtest.h>

#include "platform/engine/Exceptions.h"
#include "platform/text/Rounding.h"

using namespace platform;

TEST(Rounding, MidpointModes) {
    struct Case {
        double value;
        MidpointRounding mode;
        double expected;
    };
    const Case cases[] = {
        {2.5, MidpointRounding::ToEven, 2},
        {3.5, MidpointRounding::ToEven, 4},
        {-2.5, MidpointRounding::ToEven, -2},
        {2.5, MidpointRounding::AwayFromZero, 3},
        {-2.5, MidpointRounding::AwayFromZero, -3},
        {2.49999, MidpointRounding::AwayFromZero, 2},
        {-2.7, MidpointRounding::ToZero, -2},
        {-2.1, MidpointRounding::ToNegativeInfinity, -3},
        {2.1, MidpointRounding::ToPositiveInfinity, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value, c.mode), c.expected) << c.value << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(Round(static_cast<float>(c.value), c.mode), static_cast<float>(c.expected));
    }
}

TEST(Rounding, DecimalsWorkOnTheScaledBinaryValue) {
    // Scaling gives 12.5, an exact tie: the even neighbour 12 yields 0.12, and away from zero 13
    // yields 0.13.
    EXPECT_EQ(Round(0.125, 2), 0.12);
    EXPECT_EQ(Round(0.125, 2, MidpointRounding::AwayFromZero), 0.13);
    // Both are stored just below the half; only 2.675 reaches it once scaled by 100.
    EXPECT_EQ(Round(2.675, 2, MidpointRounding::AwayFromZero), 2.68);
    EXPECT_EQ(Round(1.005, 2, MidpointRounding::AwayFromZero), 1.0);
    // Doubles of this size are 16 apart and have no fraction, so rounding must return the value
    // unchanged.
    EXPECT_EQ(Round(1e17 + 16, 3), 1e17 + 16);
    EXPECT_EQ(Round(2.345f, 1), 2.3f);
    // The limit on decimals depends on the type: 16 is refused for double and already 7 for float.
    EXPECT_THROW(Round(1.0, 16), ArgumentOutOfRangeException);
    EXPECT_THROW(Round(1.0f, 7), ArgumentOutOfRangeException);
    EXPECT_THROW(Round(1.0, -1), ArgumentOutOfRangeException);
}

TEST(Rounding, ColourChannelTiesGoToEven) {
    // A channel times 255 in single precision, rounded ties to even.
    EXPECT_EQ(Round(0.5f * 255), 128.0f);
    EXPECT_EQ(Round(0.92156863f * 255), 235.0f);
    EXPECT_EQ(Round(0.015686275f * 255), 4.0f);
    // This row tells the modes apart: 127.5 gives 128 either way, but 0.5 would give 1 if ties
    // went away from zero.
    EXPECT_EQ(Round(0.5f), 0.0f);
    EXPECT_EQ(Round(1.5f), 2.0f);
}
