#pragma once
// The simulated players of a Swamp Quest run: their looks (avatar, frame, sometimes a badge from
// the profile catalogue) and the roster of who stands in which slot at each of the 8 steps and
// who sinks at each jump. Nothing is stored: both are derived again from the run's seed whenever
// a screen needs them, so the main screen, the matchmaking popup and the reward popup always show
// the same faces and the same survivors. A bot id is an index into the profiles generated with
// the same seed. Main thread only (the final hand-off fields are shared statics).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "home/profile/ProfileConfig.h"
#include "platform/engine/Object.h"

class SwampQuestRandom;

// Pointers into the catalogue's lists; each may be null. They stay valid while the catalogue and
// its lists are left unchanged.
struct SwampQuestBotProfile {
    const AvatarReward* avatar = nullptr;
    const FrameReward* frame = nullptr;
    const BadgeReward* badge = nullptr;

    bool operator==(const SwampQuestBotProfile&) const = default;
};

class SwampQuestBotGenerator {
  public:
    static constexpr double BadgeChance = 0.3;
    // More profiles than any screen can show; a larger request is cut to this (logged).
    static constexpr int32_t MaxProfiles = 100'000;

    // Without a catalogue the shared one is used (which may be missing as well). A catalogue that
    // is destroyed later reads as missing.
    explicit SwampQuestBotGenerator(const ProfileConfig* profileConfig = nullptr);

    const ProfileConfig* Catalogue() const { return _profileConfig.Get(); }

    // The first frame entry of the default frame type; null without catalogue or such an entry.
    const FrameReward* DefaultFrame() const;
    // max(0, count) profiles; four draws per profile (avatar, frame, badge roll, badge) whatever
    // the lists hold, so the same seed gives the same looks for every list of the same sizes.
    std::vector<SwampQuestBotProfile> Generate(int32_t seed, int32_t count) const;
    // The same draws, every frame replaced by DefaultFrame when there is one.
    std::vector<SwampQuestBotProfile> GenerateWithDefaultFrame(int32_t seed, int32_t count) const;

  private:
    platform::Ref<const ProfileConfig> _profileConfig;
};

class SwampQuestBotRoster {
  public:
    static constexpr int32_t StepCount = 8;
    static constexpr int32_t DefaultSinkPerJump = 3;
    static constexpr int32_t DefaultFrontSlots = 6;
    // Far more than a screen shows; a larger count from the count function is cut to this (logged).
    static constexpr int32_t MaxBotsPerStep = 10'000;

    // How many simulated players a step (0..7) shows.
    using CountAt = std::function<int32_t(int32_t step)>;

    // Builds all 8 steps at once. Negative sinkPerJump and frontSlots are taken as 0.
    SwampQuestBotRoster(int32_t seed, CountAt botCountAt, int32_t sinkPerJump = DefaultSinkPerJump,
                        int32_t frontSlots = DefaultFrontSlots);

    int32_t Seed() const { return _seed; }
    // Distinct ids used: 0 .. PoolSize - 1.
    int32_t PoolSize() const { return _poolSize; }
    // max(0, count of the function), within MaxBotsPerStep; 0 without a function.
    int32_t BotCount(int32_t step) const;
    // The ids of a step (clamped into 0..7); position p is the step's slot p.
    const std::vector<int32_t>& At(int32_t step) const;

    // Slots of step toStep - 1 whose players sink on the jump to toStep.
    std::set<int32_t> JumpSinkSlots(int32_t toStep) const;
    std::set<int32_t> JumpSinkSlots(int32_t toStep, int32_t count) const;
    // Slots of the last step that sink in the final jump when `keep` players stay.
    std::set<int32_t> FinalSinkSlots(int32_t keep) const;
    // The last step's ids outside FinalSinkSlots(keep), in slot order.
    std::vector<int32_t> FinalWinners(int32_t keep) const;

    // `sink` (clamped into 0..count) of the positions 0..count-1, the front slots first, each part
    // in an order seeded by key * 7919 + seed * 486187739 (wrapping 32-bit).
    std::set<int32_t> SinkSlots(int32_t key, int32_t count, int32_t sink) const;
    // The entries whose positions are not in the set, in order.
    static std::vector<int32_t> Survivors(const std::vector<int32_t>& list,
                                          const std::set<int32_t>& sinkSlots);
    // Appends counter values (advancing it) while the list is shorter than count.
    static void Fill(std::vector<int32_t>& list, int32_t count, int32_t& counter);
    // For n = size down to 2: swap entry n - 1 with one drawn in [0, n).
    static void Shuffle(std::vector<int32_t>& list, SwampQuestRandom& rng);

    // The seed and the winners the main screen showed in its last final jump; the reward popup
    // shows the same winners for that seed.
    static inline int32_t LastFinalSeed = 0;
    static inline std::optional<std::vector<int32_t>> LastFinalWinners;
    static void ResetForTests();

  private:
    int32_t _seed;
    CountAt _botCountAt;
    int32_t _sinkPerJump;
    int32_t _frontSlots;
    std::vector<std::vector<int32_t>> _steps;
    int32_t _poolSize = 0;
};
