#pragma once
// A purchase's logic id, carried by the purchase bonus event. Its values come with the purchase
// catalogue; only the type is needed here so far.
#include <cstdint>

enum class IapLogicId : int32_t {};
