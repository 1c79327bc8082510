#pragma once
// Whether a chain-offer stage is claimed for free or bought in the store. Saved by number.
#include <cstdint>

enum class ChainOfferType : int32_t { Free = 0, IAP = 1 };
