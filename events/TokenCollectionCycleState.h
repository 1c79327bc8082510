#pragma once
// Where the token collection's current cycle stands for its presentation on the home screen.
#include <cstdint>

enum class TokenCollectionCycleState : int32_t {
    Unavailable = 0,
    Active = 1,
    ActiveComplete = 2,
    EndedIncomplete = 3,
    EndedComplete = 4,
};
