#pragma once
// What the level events read of the level being played: the pieces it began with and the pieces
// still to be tapped (gameplay's GameManager, which lies above analytics). The boot fills it
// (boot/wiring/Foundation.cpp); unset, no level is running and its progress reads 0.
#include <cstdint>
#include <functional>
#include <optional>

struct RunningLevelSource {
    struct Pieces {
        int32_t initial = 0;
        int32_t remaining = 0;
    };
    // The running level's pieces, or nullopt when no level is running.
    static inline std::function<std::optional<Pieces>()> Current;
};
