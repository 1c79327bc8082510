#pragma once
// One drawn state of the token stage bar: the stage shown and the tokens inside it.
#include <cstdint>
#include <optional>

#include "events/TokenStageEntry.h"

struct TokenUIData {
    // The 1-based stage shown (the stage count once every stage is done).
    int32_t stage = 0;
    // Tokens gathered inside the stage, and the size of the stage (0: no stage to fill).
    int32_t progress = 0;
    int32_t required = 0;
    // Every stage is done.
    bool isMax = false;
    // The shown stage's entry of the active stage list; none at max.
    std::optional<TokenStageEntry> entry;

    friend bool operator==(const TokenUIData&, const TokenUIData&) = default;
};
