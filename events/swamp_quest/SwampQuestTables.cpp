/*
 * Maps a run's numbers through configured tables and rolls its random counts from a seed. Score
 * feeds Tier, whose result chooses the table that RollWinners hands to Pick, while RunN1 and
 * RunWinners build a fresh generator for each roll. Integer draws are scaled in Below. KeepCeiling
 * works on decimal digits because a binary fraction could tip a ceiling by one, and differences
 * and products that could pass 32 bits are widened first.
 */
#include "events/swamp_quest/SwampQuestTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Ceiling of a / b for b > 0 (integer division truncates toward zero).
int64_t CeilDiv(int64_t a, int64_t b) {
    // Truncation already is the ceiling of a negative quotient (-7 / 2 gives -3), so only a
    // positive remainder adds one: 7 / 2 gives 3, then 4.
    int64_t q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return q;
}

}  // namespace

uint64_t SwampQuestRandom::Step() {
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t SwampQuestRandom::Below(uint64_t span) {
    // Taken before the zero check, so a span of 0 still uses up one draw. For spans up to 2^32 the
    // product below fits 64 bits: span 100 and high = 2^31 give 50.
    const uint64_t high = Step() >> 32;
    if (span == 0) return 0;
    if (span <= (1ULL << 32)) return (high * span) >> 32;
    // Wider than 32 bits (never a real weight total): scale with 128-bit precision.
    return static_cast<uint64_t>((static_cast<unsigned __int128>(high) * span) >> 32);
}

int32_t SwampQuestRandom::Range(int32_t lo, int32_t hi) {
    if (hi <= lo) {
        Step();  // every draw takes one step, so a degenerate range does not shift later draws
        return lo;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int32_t>(lo + static_cast<int64_t>(Below(span)));
}

double SwampQuestRandom::NextDouble() {
    return static_cast<double>(Step() >> 11) * 0x1.0p-53;
}

int32_t SwampQuestTables::Score(int32_t value, const std::vector<int32_t>& thresholds,
                                const std::vector<int32_t>& scores) {
    // With the default coin tables 600 misses 801, reaches 501 and scores 4. Positions beyond the
    // shorter list are ignored.
    const size_t n = std::min(thresholds.size(), scores.size());
    for (size_t i = 0; i < n; ++i)
        if (value >= thresholds[i]) return scores[i];
    return 0;
}

SwampQuestTier SwampQuestTables::Tier(int32_t coinScore, int32_t adScore) const {
    // By default 600 coins (score 4) and 3 ads (score 1) weigh 2 * 4 + 1 = 9, which is tier S.
    const float x = _cfg.coinWeight * static_cast<float>(coinScore) + _cfg.adWeight * static_cast<float>(adScore);
    if (x >= _cfg.tierSMin) return SwampQuestTier::S;
    if (x >= _cfg.tierAMin) return SwampQuestTier::A;
    if (x >= _cfg.tierBMin) return SwampQuestTier::B;
    return SwampQuestTier::C;
}

int32_t SwampQuestTables::RollN1(SwampQuestRandom& rng) const {
    if (_cfg.n1Max < _cfg.n1Min) return rng.Range(_cfg.n1Min, _cfg.n1Min);
    // The + 1 makes n1Max reachable: 62 to 95 spans 34 values. Passing n1Max + 1 to Range instead
    // would overflow at the int maximum.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(_cfg.n1Max) - _cfg.n1Min) + 1;
    return static_cast<int32_t>(_cfg.n1Min + static_cast<int64_t>(rng.Below(span)));
}

int32_t SwampQuestTables::RollWinners(SwampQuestTier tier, SwampQuestRandom& rng) const {
    switch (tier) {
        case SwampQuestTier::S: return Pick(_cfg.winnersS, _cfg.weightsS, rng);
        case SwampQuestTier::A: return Pick(_cfg.winnersA, _cfg.weightsA, rng);
        case SwampQuestTier::B: return Pick(_cfg.winnersB, _cfg.weightsB, rng);
        default: return Pick(_cfg.winnersC, _cfg.weightsC, rng);
    }
}

int32_t SwampQuestTables::Pick(const std::vector<int32_t>& values, const std::vector<int32_t>& weights,
                               SwampQuestRandom& rng) {
    const size_t n = std::min(values.size(), weights.size());
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i) total += weights[i];
    if (total < 1) return values.empty() ? 0 : values[0];
    int64_t r = static_cast<int64_t>(rng.Below(static_cast<uint64_t>(total)));
    // With weights 45, 30, 25 and r = 60 the first entry is passed, r drops to 15, and 15 < 30
    // picks the second value.
    for (size_t i = 0; i < n; ++i) {
        if (r < weights[i]) return values[i];
        r -= weights[i];
    }
    return values.back();
}

int32_t SwampQuestTables::RunN1(int32_t seed) const {
    SwampQuestRandom rng(seed);
    return RollN1(rng);
}

int32_t SwampQuestTables::RunWinners(int32_t seed, SwampQuestTier tier) const {
    // A seed of its own keeps this roll from reusing RunN1's draw, and either can be replayed
    // without the other.
    SwampQuestRandom rng(WinnersSeed(seed));
    return RollWinners(tier, rng);
}

// In double precision 0.8f lies slightly above 0.8, so a plain ceiling of 100 * rate would give
// 81. Printed as 8.000000e-01 it becomes mantissa 8000000 with exponent -7, and 800000000 / 10^7
// is exactly 80.
int32_t SwampQuestTables::KeepCeiling(int32_t value, float rate) {
    if (!std::isfinite(rate)) return value;
    // Seven significant digits, correctly rounded: "d.dddddde[+-]x".
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(rate));
    const char* e = std::strchr(text, 'e');
    if (!e) return value;
    int64_t mantissa = 0;
    bool negative = false;
    for (const char* p = text; p < e; ++p) {
        if (*p == '-') negative = true;
        else if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
    }
    if (negative) mantissa = -mantissa;
    // rate = mantissa * 10^(exponent - 6)
    const int exponent = std::atoi(e + 1) - 6;
    const int64_t product = static_cast<int64_t>(value) * mantissa;  // below 2^31 * 10^7: fits
    if (exponent >= 0) {
        __int128 scaled = product;
        // Once past the int range the clamped result is settled; stopping there keeps a large
        // exponent from overflowing 128 bits.
        for (int i = 0; i < exponent && scaled != 0; ++i) {
            scaled *= 10;
            if (scaled > std::numeric_limits<int32_t>::max() || scaled < std::numeric_limits<int32_t>::min()) break;
        }
        return ClampToInt(static_cast<int64_t>(std::clamp<__int128>(scaled, std::numeric_limits<int64_t>::min(),
                                                                      std::numeric_limits<int64_t>::max())));
    }
    if (-exponent > 18) return product > 0 ? 1 : 0;  // |product| < 10^17: a tiny fraction
    int64_t divisor = 1;
    for (int i = 0; i < -exponent; ++i) divisor *= 10;
    return ClampToInt(CeilDiv(product, divisor));
}

std::vector<int32_t> SwampQuestTables::PlayerCounts(int32_t n1, int32_t winners) const {
    std::vector<int32_t> counts(PlayerCountEntries);
    counts[0] = _cfg.startPlayers;
    counts[1] = n1;
    // Each rounded count feeds the next: n1 = 80 at the default rate gives 64, 52, 42, 34, 28, 23.
    for (int i = 2; i <= 7; ++i) counts[i] = KeepCeiling(counts[i - 1], _cfg.stepKeepRate);
    counts[8] = winners;
    return counts;
}

int32_t SwampQuestTables::VisibleProfiles(int32_t step, std::optional<SwampQuestTier> tier) const {
    const auto& table = _cfg.visibleProfiles;
    if (table.empty()) return 0;
    const int64_t last = static_cast<int64_t>(table.size()) - 1;
    // Steps below 1 read the first entry and steps past the table the last, so the tier S override
    // covers those too.
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(step) - 1, 0, last);
    if (i == last && tier == SwampQuestTier::S) return _cfg.visibleProfilesStep7TierS;
    return table[static_cast<size_t>(i)];
}

int32_t SwampQuestTables::RewardPerWinner(int32_t total, int32_t winners) {
    if (winners < 1) return total;
    // 1000 among 3 gives 1002 / 3 = 334 each, so the shares may add up to more than the total.
    return ClampToInt((static_cast<int64_t>(total) + winners - 1) / winners);
}
