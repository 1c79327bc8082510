#pragma once
// Rounding of float and double to whole numbers or to a number of decimals,
// with the usual midpoint rules. Decimal has its own Round.
namespace platform {

enum class MidpointRounding {
    ToEven = 0,        // halves go to the even neighbour (banker's rounding): 2.5 -> 2, 3.5 -> 4
    AwayFromZero = 1,  // halves go away from zero: 2.5 -> 3, -2.5 -> -3
    ToZero = 2,
    ToNegativeInfinity = 3,
    ToPositiveInfinity = 4,
};

// Whole number; halves by the mode (ties to even by default).
double Round(double value, MidpointRounding mode = MidpointRounding::ToEven);
float Round(float value, MidpointRounding mode = MidpointRounding::ToEven);

// To `digits` decimals (0..15 for double, 0..6 for float; ArgumentOutOfRangeException
// otherwise). The value is multiplied by a power of ten in its own precision, rounded
// and divided back, so binary neighbours of a half can land on either side: 1.005
// (just below the half, 100.49999999999999 once scaled) gives 1 with AwayFromZero,
// while 2.675 (also just below) scales to exactly 267.5 and gives 2.68. Values too
// large to have decimals (1e16 and up for double, 1e8 for float) come back unchanged.
double Round(double value, int digits, MidpointRounding mode = MidpointRounding::ToEven);
float Round(float value, int digits, MidpointRounding mode = MidpointRounding::ToEven);

}  // namespace platform
