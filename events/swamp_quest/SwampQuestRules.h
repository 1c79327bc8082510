#pragma once
// Swamp Quest's run rules: windows on UTC days, the stage of a new run, milestone deadlines and
// eliminations, status and icon, rewards, and shifting stored times when the clock steps back.
// Pure functions of (configuration, state, now): they change only the record they are given and
// never read a clock, save, log or raise events; the event instance supplies now and saves.
//
// A record that does not exist yet is a default SwampQuestState (no run): every rule treats it as
// "no run", so callers need no separate missing-record path.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/SwampQuestTables.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

// Unix seconds as the record stores them.
struct SwampQuestTime {
    // The instant taken as UTC whatever its kind, sub-seconds truncated.
    static int64_t ToUnix(platform::DateTime utc);
    // Kind Utc; seconds outside the calendar are clamped to its ends rather than thrown.
    static platform::DateTime FromUnix(int64_t seconds);
    // "mm:ss" below one hour, else "hh:mm:ss" with whole hours (27:05:09); negative spans: 00:00.
    static std::string FormatTimer(platform::TimeSpan remain);
};

class SwampQuestRules {
  public:
    static constexpr int32_t MilestoneCount = SwampQuestConfig::MilestoneCount;

    SwampQuestRules() : SwampQuestRules(nullptr, nullptr) {}
    // A missing configuration is the built-in one; missing tables are built over its tableConfig.
    explicit SwampQuestRules(const SwampQuestConfig* config, const SwampQuestTables* tables = nullptr);
    explicit SwampQuestRules(SwampQuestConfig config);

    const SwampQuestConfig& Config() const { return _config; }
    const SwampQuestTables& Tables() const { return _tables; }

    SwampQuestStatus GetStatus(const SwampQuestState& state, platform::DateTime now, bool rcOn, int32_t currentLevel,
                               bool resultSeenThisSession) const;
    bool CanStartNewRun(platform::DateTime now, bool rcOn, int32_t currentLevel) const;
    // A running run (or a won one waiting for its end) shows even with the remote switch off.
    static bool IsIconVisible(SwampQuestStatus status, bool rcOn);
    bool IsUnlocked(int32_t currentLevel) const { return currentLevel > _config.unlockLevel; }

    // Windows: max(1, realDurationDays) days from scheduleStartMinutes after 00:00 UTC of a
    // scheduled day, none before realStartTimeUtc. Of two overlapping windows the later one wins.
    std::optional<platform::DateTime> GetCurrentWindowStart(platform::DateTime now) const;
    // The first window start strictly after `after` within 401 UTC days.
    std::optional<platform::DateTime> GetNextWindowStart(platform::DateTime after) const;
    platform::DateTime WindowStartOf(platform::DateTime dayUtc) const;
    bool IsScheduledDay(platform::DateTime windowStart) const;
    // The cooldown end (or now) when it lies in a window, else the next window start after it.
    platform::DateTime GetNextStartTime(const SwampQuestState& state, platform::DateTime now) const;
    // 2 in a window where stage 2 already started, or after a stage-1 win that started in the
    // current window and ends inside it; else 1.
    int32_t ResolveStageForNewRun(const SwampQuestState& state, platform::DateTime now) const;
    // Resets the run fields; firstRunDone, the tutorials, lastSeenNow, participationIndex and the
    // start-popup times are the event's to update.
    void StartRun(SwampQuestState& state, platform::DateTime now, int32_t seed) const;

    static bool IsCollectingScore(const SwampQuestState& state);
    const std::vector<int32_t>& GetMilestones(int32_t stage) const;
    // Index clamped into the array; 0 for an empty one.
    int32_t MilestoneMinutes(int32_t stage, int32_t milestoneIndex) const;
    int32_t LevelsRequired(int32_t stage, int32_t milestoneIndex) const;
    // Counted from the moment the previous milestone was cleared.
    platform::DateTime GetMilestoneDeadline(const SwampQuestState& state) const;
    // Fixed at the run start: start + the stage's first eight milestone minutes.
    platform::DateTime GetRunEnd(const SwampQuestState& state) const;
    // Win: run end + cooldownWinMinutes; loss: elimination + cooldownLoseMinutes; else MinValue.
    platform::DateTime GetCooldownEnd(const SwampQuestState& state) const;

    // Level events change nothing unless the score is being collected. A level entered before
    // the deadline protects the run past it until the level ends.
    void EnterLevel(SwampQuestState& state, platform::DateTime now) const;
    SwampQuestPresentation WinLevel(SwampQuestState& state, platform::DateTime now) const;
    SwampQuestPresentation LoseLevel(SwampQuestState& state, platform::DateTime now) const;
    void HomeEnter(SwampQuestState& state, platform::DateTime now) const;
    // True when it eliminated (deadline passed, no level in progress); the loss is at the deadline.
    bool ApplyTimeouts(SwampQuestState& state, platform::DateTime now) const;
    static void Eliminate(SwampQuestState& state, platform::DateTime loseAt);
    // Count only while the run collects (started, no result, fewer than eight milestones).
    static void AddCoinSpent(SwampQuestState& state, int32_t amount);
    static void AddRewarded(SwampQuestState& state);

    int32_t GetTotalReward(const SwampQuestState& state) const;
    int32_t GetRewardPerWinner(const SwampQuestState& state) const;

    // Adds the whole seconds of delta (truncated toward zero) to the set run times: runStartUtc,
    // introTutorialRunUtc, lastMilestoneUtc, enteredLevelUtc and endUtc. Window and popup times
    // and lastSeenNow stay.
    static void Rebase(SwampQuestState& state, platform::TimeSpan delta);

  private:
    platform::DateTime RealStart() const;
    platform::TimeSpan WindowLength() const;

    SwampQuestConfig _config;
    SwampQuestTables _tables;
};

// The event's clock. A step back of more than RebaseThreshold moves every stored run time back
// with it, so deadlines, run ends and cooldowns keep the time they had left; a smaller step is
// ignored; a step forward only raises lastSeenNow, so deadlines that pass meanwhile take effect.
// Times rebase back only: with a trusted source that never moves back, a device clock set behind
// shifts nothing.
class SwampQuestClock {
  public:
    static constexpr int64_t RebaseThresholdSeconds = 60;

    using Source = std::function<platform::DateTime()>;

    SwampQuestClock() = default;
    explicit SwampQuestClock(Source source) : _source(std::move(source)) {}

    const Source& GetSource() const { return _source; }
    // The source's time marked as UTC; device UTC without a source.
    platform::DateTime Now() const;
    // True when the stored times were shifted.
    bool ObserveAndRebase(SwampQuestState& state, const SwampQuestRules& rules) const;
    // The same at a given now.
    static bool ObserveAndRebaseAt(SwampQuestState& state, const SwampQuestRules& rules, platform::DateTime now);

  private:
    Source _source;
};
