/*
 * Produces random numbers and identifiers from separate sources. The Random functions share one
 * process-wide xorshift generator behind a mutex, while each SystemRandom owns its generator and
 * takes no lock. Guid draws from a third, mutex-guarded Mersenne Twister, so seeding Random does
 * not affect identifiers.
 */
#include "platform/engine/Random.h"

#include <cmath>
#include <mutex>
#include <random>

namespace platform {
namespace {

uint32_t DeviceSeed() {
    std::random_device device;
    return device();
}

struct Global {
    std::mutex mutex;
    RandomGenerator gen{DeviceSeed()};
};

Global& TheGlobal() {
    static Global global;
    return global;
}

// Holds the lock for the whole callback, so its draws stay consecutive. The mutex is not
// recursive: a callback must use the generator it is given and not call Random's functions.
template <class F>
auto WithGlobal(F&& f) {
    auto& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    return f(g.gen);
}

}  // namespace

RandomGenerator::RandomGenerator(uint32_t seed) {
    // Spread the seed over the state the way a linear congruential step does, so
    // nearby seeds give unrelated sequences and no state word is zero.
    x_ = seed;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
    // From an all-zero state the shifts and xors could only ever yield zero.
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

float RandomGenerator::NextFloatInclusive() {
    // Keeps 23 bits, which a float holds exactly; the largest draw divides to exactly 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

double RandomGenerator::NextDouble() {
    // 53 random bits: every double in [0, 1) on the grid is reachable.
    uint64_t high = NextUInt() >> 5, low = NextUInt() >> 6;
    // Joins 27 high and 26 low bits (67108864 is 2^26) and divides by 2^53, so the result stays
    // below 1.
    return static_cast<double>(high * 67108864u + low) / 9007199254740992.0;
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // The span needs 64 bits, since max - min can exceed int32. Range(-2, 3) has span 5, so a draw
    // of 7 gives -2 + 2 = 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float min, float max) {
    float t = NextFloatInclusive();
    return min + (max - min) * t;
}

void Random::InitState(uint32_t seed) {
    WithGlobal([&](RandomGenerator& g) {
        g = RandomGenerator(seed);
        return 0;
    });
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    return WithGlobal([&](RandomGenerator& g) { return g.Range(minInclusive, maxExclusive); });
}

float Random::Range(float minInclusive, float maxInclusive) {
    return WithGlobal([&](RandomGenerator& g) { return g.Range(minInclusive, maxInclusive); });
}

float Random::value() {
    return WithGlobal([](RandomGenerator& g) { return g.NextFloatInclusive(); });
}

Vector2 Random::insideUnitCircle() {
    return WithGlobal([](RandomGenerator& g) {
        // Uniform over the disc: sqrt of a uniform radius.
        float angle = g.NextFloatInclusive() * 6.28318530718f;
        // Area grows with the radius squared: a draw of 0.25 gives radius 0.5, whose disc holds a
        // quarter of the area.
        float radius = std::sqrt(g.NextFloatInclusive());
        return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
    });
}

Vector3 RandomGenerator::OnUnitSphere() {
    // Slices of equal height cut equal areas from a sphere, so a uniform z with a uniform angle is
    // uniform over the surface.
    float z = NextFloatInclusive() * 2.f - 1.f;
    float angle = NextFloatInclusive() * 6.28318530718f;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3 Random::onUnitSphere() {
    return WithGlobal([](RandomGenerator& g) { return g.OnUnitSphere(); });
}

Vector3 Random::insideUnitSphere() {
    // Direction and radius lock separately, so another thread's draw may fall between them.
    Vector3 dir = onUnitSphere();
    // Volume grows with the radius cubed, so a draw of 0.125 gives radius 0.5.
    float radius = std::cbrt(value());
    return dir * radius;
}

Quaternion Random::rotation() {
    Vector3 axis = onUnitSphere();
    float angle = value() * 6.28318530718f;
    return glm::angleAxis(angle, axis);
}

SystemRandom::SystemRandom() : gen_(DeviceSeed()) {}
SystemRandom::SystemRandom(int32_t seed) : gen_(static_cast<uint32_t>(seed)) {}

int32_t SystemRandom::Next() {
    // The modulo turns the one excluded value, int max, into 0.
    return static_cast<int32_t>(gen_.NextUInt() & 0x7FFFFFFFu) % 0x7FFFFFFF;
}

int32_t SystemRandom::Next(int32_t maxExclusive) {
    if (maxExclusive <= 0) return 0;
    return static_cast<int32_t>(gen_.NextDouble() * maxExclusive);
}

int32_t SystemRandom::Next(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
    // Truncates the offset before adding the minimum, so negative ranges round evenly: Next(-5, 5)
    // with a draw of 0.25 gives -5 + 2 = -3.
    return static_cast<int32_t>(minInclusive +
                                static_cast<int64_t>(gen_.NextDouble() * static_cast<double>(span)));
}

double SystemRandom::NextDouble() {
    return gen_.NextDouble();
}

namespace {

struct GuidSource {
    std::mutex mutex;
    std::mt19937_64 engine{(static_cast<uint64_t>(DeviceSeed()) << 32) ^ DeviceSeed()};
};

GuidSource& TheGuidSource() {
    static GuidSource source;
    return source;
}

}  // namespace

void Guid::SeedForReplay(uint64_t seed) {
    GuidSource& source = TheGuidSource();
    std::lock_guard lock(source.mutex);
    source.engine.seed(seed);
}

Guid Guid::NewGuid() {
    GuidSource& source = TheGuidSource();
    std::mt19937_64& engine = source.engine;
    Guid g;
    {
        std::lock_guard lock(source.mutex);
        for (int i = 0; i < 16; i += 8) {
            uint64_t v = engine();
            // Explicit shifts store the low byte first on any host, so a replay seed gives the
            // same bytes everywhere.
            for (int k = 0; k < 8; ++k) g.bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
        }
    }
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

std::string Guid::ToString(const std::string& format) const {
    static const char* hex = "0123456789abcdef";
    // Any format other than "N" or "n" gets dashes.
    bool dashes = format != "N" && format != "n";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (dashes && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0xF];
    }
    return out;
}

}  // namespace platform
