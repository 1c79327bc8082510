#pragma once
// What a token grant (or the home bar's catch-up) moved: totals and stages reached before and after.
#include <cstdint>
#include <vector>

struct TokenProgressDelta {
    int32_t OldTotal = 0;
    int32_t NewTotal = 0;
    int32_t OldStage = 0;
    int32_t NewStage = 0;

    bool HasStageUp() const { return OldStage < NewStage; }
    // The stages reached on the way: OldStage + 1 … NewStage; empty without a stage-up.
    std::vector<int32_t> EnumerateStageUps() const {
        std::vector<int32_t> stages;
        for (int32_t stage = OldStage + 1; stage <= NewStage; ++stage) stages.push_back(stage);
        return stages;
    }

    friend bool operator==(const TokenProgressDelta&, const TokenProgressDelta&) = default;
};
