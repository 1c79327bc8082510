#pragma once
// splitmix64, the host's one source of seeded draws: Mix gives a value's draw, which does not
// follow from its neighbours' (a session's seed from the run's, a plan's day from the seed);
// NextDraw steps a running state and gives its next draw. Internal to the host.
#include <cstdint>

namespace tanglory {

inline constexpr uint64_t kMixStep = 0x9E3779B97F4A7C15ull;

inline uint64_t Mix(uint64_t value) {
    uint64_t z = value + kMixStep;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint64_t NextDraw(uint64_t& state) {
    const uint64_t draw = Mix(state);
    state += kMixStep;
    return draw;
}

}  // namespace tanglory
