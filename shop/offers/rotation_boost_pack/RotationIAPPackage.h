#pragma once
// The packages a rotating boost pack cycles through, and the two art concepts of each.
#include <cstdint>

enum class ERotationIAPPackage : int32_t {
    LuckyChance = 0,
    SamePriceBiggerPrize = 1,
    SurpriseBoost = 2,
    HappyHour = 3
};
enum class EConcept : int32_t { CC1 = 0, CC2 = 1 };
