#pragma once
// The two guaranteed card packs sold as timed offers.
#include <cstdint>

enum class ECardGuaranteedPackType : int32_t { Gold = 0, Rainbow = 1 };
