#pragma once
// Random numbers: the engine's global generator (seedable for tests) and
// independently seeded generators, plus random 128-bit identifiers.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

namespace platform {

// xorshift128: small, fast, reproducible from a seed.
class RandomGenerator {
  public:
    explicit RandomGenerator(uint32_t seed);
    uint32_t NextUInt();
    // [0, 1] inclusive, like the engine's value.
    float NextFloatInclusive();
    // [0, 1) exclusive.
    double NextDouble();
    // [min, max) for ints; min when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // [min, max] for floats.
    float Range(float min, float max);
    // A point on the unit sphere, uniform (two draws).
    Vector3 OnUnitSphere();

  private:
    uint32_t x_, y_, z_, w_;
};

class Random {
  public:
    static void InitState(uint32_t seed);
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
};

// The managed runtime's seeded generator shape: Next(), Next(max), Next(min, max), NextDouble().
class SystemRandom {
  public:
    SystemRandom();  // seeded from the device
    explicit SystemRandom(int32_t seed);
    int32_t Next();                      // [0, int max)
    int32_t Next(int32_t maxExclusive);  // [0, max)
    int32_t Next(int32_t minInclusive, int32_t maxExclusive);
    double NextDouble();  // [0, 1)

  private:
    RandomGenerator gen_;
};

struct Guid {
    uint8_t bytes[16] = {};
    // A random version-4 identifier.
    static Guid NewGuid();
    // Draws the identifiers from a generator seeded with seed from now on, so a replayed run (a
    // host run with a fixed seed) makes the same identifiers; nothing in the game calls it.
    static void SeedForReplay(uint64_t seed);
    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex; "N" drops the dashes.
    std::string ToString(const std::string& format = "D") const;
    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace platform
