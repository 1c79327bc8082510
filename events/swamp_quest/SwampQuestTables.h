#pragma once
// Swamp Quest's score tables: a won run's coins spent and rewarded ads become scores, the weighted
// scores a tier (S best, C worst), and the tier a seeded number of winners sharing the prize. The
// same tables give the players left at each milestone and how many portraits the screens show.
// Pure and stateless apart from the configuration; main thread or not, nothing is shared.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

enum class SwampQuestTier : int32_t { S = 0, A = 1, B = 2, C = 3 };

// The seeded generator of every Swamp Quest roll. Seeds are stored in the run record and replayed
// by the screens, so a seed must give the same sequence on every device, build and restart: the
// algorithm is fixed here and must never change (a test pins the first draws of a few seeds).
//
// Algorithm: SplitMix64 over a 64-bit state that starts at the seed's 32 bits (zero-extended).
// Each step adds 0x9E3779B97F4A7C15 to the state (wrapping) and mixes a copy:
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9; z = (z ^ (z >> 27)) * 0x94D049BB133111EB; z ^= z >> 31.
// Draws, each taking exactly one step:
//   Range(lo, hi): lo + ((z >> 32) * (hi - lo)) >> 32, an integer in [lo, hi); hi <= lo gives lo.
//   Next(n):       Range(0, n).
//   NextDouble():  (z >> 11) * 2^-53, a real in [0, 1).
// The integer draws scale the high 32 bits of a step (no rejection): the bias is below
// span / 2^32, far under anything a player could see.
class SwampQuestRandom {
  public:
    explicit SwampQuestRandom(int32_t seed) : state_(static_cast<uint32_t>(seed)) {}

    int32_t Range(int32_t lo, int32_t hi);
    int32_t Next(int32_t n) { return Range(0, n); }
    double NextDouble();
    // An integer in [0, span) for spans above the int range (a weight total); span 0 gives 0.
    uint64_t Below(uint64_t span);

  private:
    uint64_t Step();
    uint64_t state_;
};

// A plain record; copying it (Clone) copies every array, so a copy shares nothing with its source.
struct SwampQuestTableConfig {
    // Thresholds are tested in order, the first one reached giving the score at its position, so
    // they are meant to be descending.
    std::vector<int32_t> coinThresholds{801, 501, 201, 1};
    std::vector<int32_t> coinScores{8, 4, 2, 1};
    std::vector<int32_t> adThresholds{16, 11, 6, 1};
    std::vector<int32_t> adScores{8, 4, 2, 1};
    float coinWeight = 2;
    float adWeight = 1;
    float tierSMin = 8;
    float tierAMin = 4;
    float tierBMin = 2;
    std::vector<int32_t> winnersS{3, 4};
    std::vector<int32_t> weightsS{50, 50};
    std::vector<int32_t> winnersA{5, 6, 7};
    std::vector<int32_t> weightsA{45, 30, 25};
    std::vector<int32_t> winnersB{8, 9, 10, 11};
    std::vector<int32_t> weightsB{45, 25, 20, 10};
    std::vector<int32_t> winnersC{12, 13, 14, 15};
    std::vector<int32_t> weightsC{45, 25, 20, 10};
    int32_t startPlayers = 100;
    // Players left after the first milestone, both ends included.
    int32_t n1Min = 62;
    int32_t n1Max = 95;
    // Share of players surviving each later milestone.
    float stepKeepRate = 0.8f;
    // Portraits shown at steps 1 to 8.
    std::vector<int32_t> visibleProfiles{12, 11, 10, 9, 8, 7, 5, 3};
    // Portraits shown at the last step when the tier is S.
    int32_t visibleProfilesStep7TierS = 2;

    SwampQuestTableConfig Clone() const { return *this; }
    bool operator==(const SwampQuestTableConfig&) const = default;
};

class SwampQuestTables {
  public:
    static constexpr int32_t PlayerCountEntries = 9;

    SwampQuestTables() = default;
    // A missing configuration stands for the defaults.
    explicit SwampQuestTables(const SwampQuestTableConfig* cfg) : _cfg(cfg ? cfg->Clone() : SwampQuestTableConfig{}) {}
    explicit SwampQuestTables(SwampQuestTableConfig cfg) : _cfg(std::move(cfg)) {}

    const SwampQuestTableConfig& Config() const { return _cfg; }

    int32_t CoinScore(int32_t coinSpent) const { return Score(coinSpent, _cfg.coinThresholds, _cfg.coinScores); }
    int32_t AdScore(int32_t rvCount) const { return Score(rvCount, _cfg.adThresholds, _cfg.adScores); }
    // The score of the first position whose threshold the value reaches; none reached: 0.
    static int32_t Score(int32_t value, const std::vector<int32_t>& thresholds, const std::vector<int32_t>& scores);
    // The weighted score, in single precision as the thresholds are, against the tier minimums.
    SwampQuestTier Tier(int32_t coinScore, int32_t adScore) const;

    // Uniform in [n1Min, n1Max], one draw.
    int32_t RollN1(SwampQuestRandom& rng) const;
    int32_t RollWinners(SwampQuestTier tier, SwampQuestRandom& rng) const;
    // Weighted choice, one draw; weights summing below 1 give the first value without a draw, and
    // a walk that chooses nothing the last value. Empty values give 0.
    static int32_t Pick(const std::vector<int32_t>& values, const std::vector<int32_t>& weights,
                        SwampQuestRandom& rng);

    // The run's own rolls: n1 is the first draw of a generator seeded with the run's seed, the
    // winners the first draw of one seeded with WinnersSeed(seed).
    int32_t RunN1(int32_t seed) const;
    int32_t RunWinners(int32_t seed, SwampQuestTier tier) const;
    // seed * 31 + 17 in wrapping 32-bit arithmetic.
    static int32_t WinnersSeed(int32_t seed) {
        return static_cast<int32_t>(static_cast<uint32_t>(seed) * 31u + 17u);
    }

    // Players at each of the 9 steps: start, n1, six entries each the exact decimal ceiling of the
    // previous one times the keep rate, winners.
    std::vector<int32_t> PlayerCounts(int32_t n1, int32_t winners) const;
    // ceil(value * rate) in exact decimal arithmetic, the rate read as the decimal of at most 7
    // significant digits nearest to it (0.8f is 0.8), clamped to the int range. A non-finite rate
    // leaves the value unchanged.
    static int32_t KeepCeiling(int32_t value, float rate);

    // Portraits at a step counted from 1 (clamped into the table); the last step at tier S shows
    // visibleProfilesStep7TierS.
    int32_t VisibleProfiles(int32_t step, std::optional<SwampQuestTier> tier = std::nullopt) const;
    // Each winner's share, rounded up; fewer than one winner: the whole total.
    static int32_t RewardPerWinner(int32_t total, int32_t winners);

  private:
    SwampQuestTableConfig _cfg;
};
