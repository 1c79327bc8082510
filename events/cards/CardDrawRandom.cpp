/*
 * Guards the engine's generator against empty ranges, which are answered without drawing a number.
 */
#include "events/cards/CardDrawRandom.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Random.h"

float CardDrawRandom::Range(float min, float max) {
    return platform::Random::Range(min, max);
}

int32_t CardDrawRandom::Below(int32_t n) {
    return n < 1 ? 0 : platform::Random::Range(0, n);
}

std::optional<size_t> CardDrawRandom::PickIndex(size_t count) {
    if (count == 0) return std::nullopt;
    // Capped before the cast: a larger count could turn negative and make Below answer 0.
    const auto bounded = static_cast<int32_t>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
    return static_cast<size_t>(Below(bounded));
}
