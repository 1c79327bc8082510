#pragma once
// One drawn state of the token stage bar: the stage reached and the tokens inside it.
#include <cstdint>

struct TokenUIData {
    int32_t stage = 0;
    // Tokens gathered inside the stage, and the tokens the stage needs (0: no stage to fill).
    int32_t tokensInStage = 0;
    int32_t requiredInStage = 0;
    // Every stage is filled.
    bool completed = false;

    friend bool operator==(const TokenUIData&, const TokenUIData&) = default;
};
