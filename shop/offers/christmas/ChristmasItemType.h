#pragma once
// Whether a Christmas present stage is claimed for free or bought. Saved by number.
#include <cstdint>

enum class ChristmasItemType : int32_t { Free = 0, IAP = 1 };
