#pragma once
// The shop category of a store product: special products stand alone, bundles and coin packs are
// listed in the shop by their display order. Stored as an integer in the reward catalogue.
#include <cstdint>

enum class IapCategory : int32_t {
    Special = 0,
    Bundle = 1,
    Coin = 2,
};
