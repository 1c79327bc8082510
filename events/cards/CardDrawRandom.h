#pragma once
// The card draw's random numbers, all from the engine's one global generator (platform::Random),
// so a seeded engine replays the same draws.
#include <cstddef>
#include <cstdint>
#include <optional>

class CardDrawRandom {
  public:
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, n); 0 when n < 1 (nothing to choose from; callers ask PickIndex instead).
    static int32_t Below(int32_t n);
    // A uniform index into a list of count elements; none for an empty list, so no caller can
    // index past its end.
    static std::optional<size_t> PickIndex(size_t count);
};
