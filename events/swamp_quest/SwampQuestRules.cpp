/*
 * Works out schedule windows from the configuration and moves one run record from start to win or
 * loss. StartRun resets the record, the level and home calls advance or eliminate it, and a result
 * stops further scoring. Status, deadlines, cooldown and next start are derived from the stored
 * times at each call, so changing one stored time moves everything built on it. Milestone
 * deadlines count from lastMilestoneUtc, but the run end counts from runStartUtc. The clock code
 * at the end should see a new now before the rules do, or a clock set back would lengthen the
 * deadlines.
 */
#include "events/swamp_quest/SwampQuestRules.h"

#include <algorithm>
#include <cstdio>
#include <limits>

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kTicksPerMinute = TimeSpan::TicksPerMinute;
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;

// Rules never throw on odd configured values: sums past the calendar stop at its ends.
DateTime UtcAtTicks(int64_t ticks) {
    ticks = std::clamp<int64_t>(ticks, DateTime::MinTicks, DateTime::MaxTicks);
    return DateTime(ticks, DateTimeKind::Utc);
}

DateTime Plus(DateTime t, int64_t ticks) {
    const int64_t base = t.Ticks();
    // The bound is compared before adding, because the sum itself could overflow int64.
    if (ticks > 0 && base > DateTime::MaxTicks - ticks) return UtcAtTicks(DateTime::MaxTicks);
    if (ticks < 0 && base < DateTime::MinTicks - ticks) return UtcAtTicks(DateTime::MinTicks);
    return UtcAtTicks(base + ticks);
}

DateTime PlusMinutes(DateTime t, int64_t minutes) {
    // One minute more than the calendar holds: the product below still fits int64, yet is large
    // enough for Plus to stop at the calendar's end.
    constexpr int64_t kMaxMinutes = DateTime::MaxTicks / kTicksPerMinute + 1;
    minutes = std::clamp<int64_t>(minutes, -kMaxMinutes, kMaxMinutes);
    return Plus(t, minutes * kTicksPerMinute);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int64_t SwampQuestTime::ToUnix(DateTime utc) {
    // Truncated toward zero, as the stored form has whole seconds.
    return (utc.Ticks() - DateTime::UnixEpochTicks) / kTicksPerSecond;
}

DateTime SwampQuestTime::FromUnix(int64_t seconds) {
    constexpr int64_t kMinSeconds = (DateTime::MinTicks - DateTime::UnixEpochTicks) / kTicksPerSecond;
    constexpr int64_t kMaxSeconds = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / kTicksPerSecond;
    // Clamped before the multiplication, which could otherwise overflow. An unset 0 comes out as
    // the 1970 epoch, so callers test for it first.
    seconds = std::clamp(seconds, kMinSeconds, kMaxSeconds);
    return UtcAtTicks(DateTime::UnixEpochTicks + seconds * kTicksPerSecond);
}

std::string SwampQuestTime::FormatTimer(TimeSpan remain) {
    if (remain.Ticks() < 0) remain = TimeSpan(0);
    // Hours are divided out of the whole span so that they keep counting past a day; Minutes() and
    // Seconds() supply the remainder.
    const int64_t hours = remain.Ticks() / TimeSpan::TicksPerHour;
    char buf[48];
    if (hours < 1) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", remain.Minutes(), remain.Seconds());
    } else {
        std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", static_cast<long long>(hours), remain.Minutes(),
                      remain.Seconds());
    }
    return buf;
}

// Members initialise in declaration order, so _config is complete when _tables is built from its
// tableConfig. Swapping the two declarations in the class would break this.
SwampQuestRules::SwampQuestRules(const SwampQuestConfig* config, const SwampQuestTables* tables)
    : _config(config ? config->Clone() : SwampQuestConfig{}),
      _tables(tables ? *tables : SwampQuestTables(_config.tableConfig)) {}

// The tables must read _config here, since the parameter has already been moved from.
SwampQuestRules::SwampQuestRules(SwampQuestConfig config)
    : _config(std::move(config)), _tables(_config.tableConfig) {}

DateTime SwampQuestRules::RealStart() const { return SwampQuestTime::FromUnix(_config.realStartTimeUtc); }

TimeSpan SwampQuestRules::WindowLength() const {
    return TimeSpan(static_cast<int64_t>(std::max(1, _config.realDurationDays)) * kTicksPerDay);
}

DateTime SwampQuestRules::WindowStartOf(DateTime dayUtc) const {
    const int64_t midnight = dayUtc.Ticks() - dayUtc.Ticks() % kTicksPerDay;
    return PlusMinutes(UtcAtTicks(midnight), _config.scheduleStartMinutes);
}

// An empty scheduleDays matches no day, so no window ever opens.
bool SwampQuestRules::IsScheduledDay(DateTime windowStart) const {
    const auto day = windowStart.DayOfWeek();
    return std::find(_config.scheduleDays.begin(), _config.scheduleDays.end(), day) != _config.scheduleDays.end();
}

std::optional<DateTime> SwampQuestRules::GetCurrentWindowStart(DateTime now) const {
    const DateTime earliest = RealStart();
    const TimeSpan length = WindowLength();
    // Backwards from today, so of two overlapping windows the one that began last wins.
    for (int64_t k = 0; k <= static_cast<int64_t>(_config.realDurationDays) + 1; ++k) {
        if (now.Ticks() < k * kTicksPerDay) break;
        // Example: three-day windows from Monday 10:00, now Thursday 09:00. Thursday, Wednesday
        // and Tuesday are not scheduled, k = 3 gives Monday 10:00, and that window is open until
        // Thursday 10:00. The end is exclusive, so at 10:00 sharp it is closed.
        const DateTime ws = WindowStartOf(Plus(now, -k * kTicksPerDay));
        if (IsScheduledDay(ws) && ws >= earliest && ws <= now && now < Plus(ws, length.Ticks())) return ws;
    }
    return std::nullopt;
}

std::optional<DateTime> SwampQuestRules::GetNextWindowStart(DateTime after) const {
    const DateTime earliest = RealStart();
    for (int64_t k = 0; k <= 400; ++k) {
        // k = 0 is the day of `after` itself: asked at 09:00 on a scheduled day that opens at
        // 10:00, the answer is today; asked at 10:00 sharp, it is the next scheduled day.
        const DateTime ws = WindowStartOf(Plus(after, k * kTicksPerDay));
        if (ws > after && IsScheduledDay(ws) && ws >= earliest) return ws;
    }
    return std::nullopt;
}

DateTime SwampQuestRules::GetNextStartTime(const SwampQuestState& state, DateTime now) const {
    DateTime t = state.HasRun() ? GetCooldownEnd(state) : now;
    if (t < now) t = now;
    if (GetCurrentWindowStart(t)) return t;
    if (auto next = GetNextWindowStart(t)) return *next;
    // No window was found, so this time lies outside any window; a caller has to check it with
    // GetCurrentWindowStart.
    return t;
}

int32_t SwampQuestRules::ResolveStageForNewRun(const SwampQuestState& state, DateTime now) const {
    const auto window = GetCurrentWindowStart(now);
    if (!window) return 1;
    // Once stage 2 has started in a window, later runs in that window stay at stage 2, even after
    // a loss.
    if (SwampQuestTime::ToUnix(*window) == state.stage2WindowStartUtc) return 2;
    // Example: a window from Monday 00:00 lasts three days and a stage-1 run starts Tuesday 12:00.
    // With 24 hours of milestones it ends Wednesday 12:00 and a win leads to stage 2; with 40
    // hours it ends Thursday 04:00, past the window, and the next run is stage 1.
    if (state.HasRun() && state.stage == 1 && state.result == SwampQuestResult::Win &&
        SwampQuestTime::FromUnix(state.runStartUtc) >= *window &&
        GetRunEnd(state) <= Plus(*window, WindowLength().Ticks())) {
        return 2;
    }
    return 1;
}

void SwampQuestRules::StartRun(SwampQuestState& state, DateTime now, int32_t seed) const {
    // Must come before the resets below, because the answer depends on the previous run's stage,
    // result and start.
    const int32_t stage = ResolveStageForNewRun(state, now);
    const int64_t t = SwampQuestTime::ToUnix(now);
    state.runStartUtc = t;
    state.milestoneIndex = 0;
    state.subProgress = 0;
    state.stage = stage;
    state.coinSpent = 0;
    state.rvCount = 0;
    state.lastMilestoneUtc = t;
    state.enteredLevelUtc = 0;
    state.tier = -1;
    state.winners = 0;
    state.seed = seed;
    state.n1 = _tables.RunN1(seed);
    state.result = SwampQuestResult::None;
    state.endUtc = 0;
    state.rewardClaimed = false;
    state.loseAnimPending = false;
    if (stage == 2) {
        // Remembers the window, which is what keeps ResolveStageForNewRun at 2 for the rest of it.
        if (auto window = GetCurrentWindowStart(now)) state.stage2WindowStartUtc = SwampQuestTime::ToUnix(*window);
    }
}

// The guard of the level, timeout and spending rules: once a result is set, repeated or late calls
// leave the record as it is.
bool SwampQuestRules::IsCollectingScore(const SwampQuestState& state) {
    return state.runStartUtc >= 1 && state.result == SwampQuestResult::None && state.milestoneIndex < MilestoneCount;
}

const std::vector<int32_t>& SwampQuestRules::GetMilestones(int32_t stage) const {
    return stage == 2 ? _config.milestones2 : _config.milestones1;
}

int32_t SwampQuestRules::MilestoneMinutes(int32_t stage, int32_t milestoneIndex) const {
    const auto& list = GetMilestones(stage);
    if (list.empty()) return 0;
    const auto last = static_cast<int32_t>(list.size()) - 1;
    return list[static_cast<size_t>(std::clamp(milestoneIndex, 0, last))];
}

int32_t SwampQuestRules::LevelsRequired(int32_t stage, int32_t milestoneIndex) const {
    if (stage != 2) return 1;
    const auto& doubles = _config.stage2DoubleMilestones;
    // The configured list counts milestones from 1 and the index from 0: an entry 3 makes index 2
    // need two wins.
    return std::find(doubles.begin(), doubles.end(), milestoneIndex + 1) != doubles.end() ? 2 : 1;
}

// Unused time is not carried over. With 90 minutes from 10:00 the deadline is 11:30; clearing at
// 10:20 starts the next milestone's minutes at 10:20.
DateTime SwampQuestRules::GetMilestoneDeadline(const SwampQuestState& state) const {
    return PlusMinutes(SwampQuestTime::FromUnix(state.lastMilestoneUtc),
                       MilestoneMinutes(state.stage, state.milestoneIndex));
}

// Clearing milestones early does not move this: eight milestones of 60 minutes from 10:00 end at
// 18:00 even if the player finishes at noon.
DateTime SwampQuestRules::GetRunEnd(const SwampQuestState& state) const {
    const auto& list = GetMilestones(state.stage);
    int64_t minutes = 0;
    const size_t count = std::min(list.size(), static_cast<size_t>(MilestoneCount));
    for (size_t i = 0; i < count; ++i) minutes += list[i];
    return PlusMinutes(SwampQuestTime::FromUnix(state.runStartUtc), minutes);
}

DateTime SwampQuestRules::GetCooldownEnd(const SwampQuestState& state) const {
    switch (state.result) {
        case SwampQuestResult::Win: return PlusMinutes(GetRunEnd(state), _config.cooldownWinMinutes);
        case SwampQuestResult::Lose:
            return PlusMinutes(SwampQuestTime::FromUnix(state.endUtc), _config.cooldownLoseMinutes);
        default: return DateTime::MinValue();
    }
}

void SwampQuestRules::EnterLevel(SwampQuestState& state, DateTime now) const {
    if (!IsCollectingScore(state)) return;
    // With no level in progress, a passed deadline ends the run here, which is why collecting is
    // tested again below.
    ApplyTimeouts(state, now);
    // A level started at or after the deadline protects nothing, and an older mark stays.
    if (IsCollectingScore(state) && now < GetMilestoneDeadline(state)) state.enteredLevelUtc = SwampQuestTime::ToUnix(now);
}

SwampQuestPresentation SwampQuestRules::WinLevel(SwampQuestState& state, DateTime now) const {
    if (!IsCollectingScore(state)) return SwampQuestPresentation::None;
    const DateTime deadline = GetMilestoneDeadline(state);
    const bool enteredBefore = state.enteredLevelUtc >= 1 && SwampQuestTime::FromUnix(state.enteredLevelUtc) < deadline;
    // With a deadline of 11:30, a level entered at 11:28 and won at 11:34 still counts. Without
    // such a mark the run is lost as of 11:30, not 11:34, so the cooldown also counts from 11:30.
    if (now >= deadline && !enteredBefore) {
        Eliminate(state, deadline);
        return SwampQuestPresentation::LoseAnim;
    }
    // The win uses up the protection. After a half-progress win past the deadline, the next level
    // entry or home visit therefore eliminates the run, since lastMilestoneUtc has not moved.
    state.enteredLevelUtc = 0;
    state.subProgress += 1;
    if (state.subProgress < LevelsRequired(state.stage, state.milestoneIndex)) return SwampQuestPresentation::HalfProgress;

    state.milestoneIndex += 1;
    state.subProgress = 0;
    state.lastMilestoneUtc = SwampQuestTime::ToUnix(now);
    if (state.milestoneIndex < MilestoneCount) return SwampQuestPresentation::Jump;

    // Coins and rewarded views are scored at this moment; the result set below stops both
    // counters.
    const SwampQuestTier tier = _tables.Tier(_tables.CoinScore(state.coinSpent), _tables.AdScore(state.rvCount));
    state.tier = static_cast<int32_t>(tier);
    state.winners = _tables.RunWinners(state.seed, tier);
    state.result = SwampQuestResult::Win;
    state.endUtc = SwampQuestTime::ToUnix(GetRunEnd(state));
    return SwampQuestPresentation::UserFinalJump;
}

SwampQuestPresentation SwampQuestRules::LoseLevel(SwampQuestState& state, DateTime now) const {
    if (!IsCollectingScore(state)) return SwampQuestPresentation::None;
    // A loss before the deadline costs no progress: subProgress stays, and the player may try
    // again until the deadline.
    state.enteredLevelUtc = 0;
    if (now < GetMilestoneDeadline(state)) return SwampQuestPresentation::None;
    // A lost level ends the protection of a level entered before the deadline.
    Eliminate(state, now);
    return SwampQuestPresentation::LoseAnim;
}

void SwampQuestRules::HomeEnter(SwampQuestState& state, DateTime now) const {
    if (!IsCollectingScore(state)) return;
    if (state.enteredLevelUtc > 0) {
        // Left a level without a win or a loss (the application closed, say).
        const DateTime deadline = GetMilestoneDeadline(state);
        // Read before the mark is cleared on the next line. With a deadline of 11:30, a mark of
        // 11:20 and a return at 12:00, the loss is dated 12:00.
        const bool enteredBefore = SwampQuestTime::FromUnix(state.enteredLevelUtc) < deadline;
        state.enteredLevelUtc = 0;
        if (now >= deadline) {
            Eliminate(state, enteredBefore ? now : deadline);
            return;
        }
    }
    ApplyTimeouts(state, now);
}

bool SwampQuestRules::ApplyTimeouts(SwampQuestState& state, DateTime now) const {
    if (!IsCollectingScore(state)) return false;
    const DateTime deadline = GetMilestoneDeadline(state);
    if (state.enteredLevelUtc >= 1 || now < deadline) return false;
    Eliminate(state, deadline);
    return true;
}

// Makes no check of its own; the callers here test IsCollectingScore first. loseAt becomes the
// base of the loss cooldown.
void SwampQuestRules::Eliminate(SwampQuestState& state, DateTime loseAt) {
    state.enteredLevelUtc = 0;
    state.result = SwampQuestResult::Lose;
    state.endUtc = SwampQuestTime::ToUnix(loseAt);
    state.loseAnimPending = true;
}

void SwampQuestRules::AddCoinSpent(SwampQuestState& state, int32_t amount) {
    if (amount <= 0 || !IsCollectingScore(state)) return;
    // Saturating: a huge spend must not wrap the score negative.
    state.coinSpent = SaturatingAdd(state.coinSpent, amount);
}

void SwampQuestRules::AddRewarded(SwampQuestState& state) {
    if (!IsCollectingScore(state)) return;
    state.rvCount = SaturatingAdd(state.rvCount, 1);
}

int32_t SwampQuestRules::GetTotalReward(const SwampQuestState& state) const {
    return state.stage == 2 ? _config.totalRewardStage2 : _config.totalRewardStage1;
}

int32_t SwampQuestRules::GetRewardPerWinner(const SwampQuestState& state) const {
    return SwampQuestTables::RewardPerWinner(GetTotalReward(state), state.winners);
}

void SwampQuestRules::Rebase(SwampQuestState& state, TimeSpan delta) {
    const int64_t s = delta.Ticks() / kTicksPerSecond;
    if (s == 0) return;
    for (int64_t* field : {&state.runStartUtc, &state.introTutorialRunUtc, &state.lastMilestoneUtc,
                           &state.enteredLevelUtc, &state.endUtc}) {
        // Unset times stay 0, as shifting them would make them look set. stage2WindowStartUtc is
        // left out because it is compared for equality with a calendar window start, which does
        // not move with the clock.
        if (*field > 0) *field += s;
    }
}

SwampQuestStatus SwampQuestRules::GetStatus(const SwampQuestState& state, DateTime now, bool rcOn,
                                            int32_t currentLevel, bool resultSeenThisSession) const {
    // The order decides: a pending loss animation or unclaimed prize outranks the cooldown, so a
    // prize stays RewardPending however long ago the run ended. Neither depends on the switch,
    // level or window, which count just for a new run.
    if (state.HasRun()) {
        if (state.result == SwampQuestResult::None) return SwampQuestStatus::Running;
        if (state.result == SwampQuestResult::Lose && state.loseAnimPending) return SwampQuestStatus::LoseAnimPending;
        if (state.result == SwampQuestResult::Win && !state.rewardClaimed) {
            return now >= GetRunEnd(state) ? SwampQuestStatus::RewardPending : SwampQuestStatus::WaitingRunEnd;
        }
        if (now < GetCooldownEnd(state)) {
            return resultSeenThisSession ? SwampQuestStatus::Finished : SwampQuestStatus::Cooldown;
        }
    }
    return CanStartNewRun(now, rcOn, currentLevel) ? SwampQuestStatus::Start : SwampQuestStatus::Hidden;
}

bool SwampQuestRules::CanStartNewRun(DateTime now, bool rcOn, int32_t currentLevel) const {
    return rcOn && IsUnlocked(currentLevel) && GetCurrentWindowStart(now).has_value();
}

bool SwampQuestRules::IsIconVisible(SwampQuestStatus status, bool rcOn) {
    switch (status) {
        case SwampQuestStatus::Running:
        case SwampQuestStatus::WaitingRunEnd: return true;
        case SwampQuestStatus::Start:
        case SwampQuestStatus::RewardPending:
        case SwampQuestStatus::LoseAnimPending:
        // With the switch off, even a waiting prize or loss animation shows no icon.
        case SwampQuestStatus::Finished: return rcOn;
        default: return false;
    }
}

DateTime SwampQuestClock::Now() const {
    const DateTime now = _source ? _source() : DateTime::UtcNow();
    // SpecifyKind relabels without converting, so a source has to deliver UTC ticks already.
    return DateTime::SpecifyKind(now, DateTimeKind::Utc);
}

bool SwampQuestClock::ObserveAndRebase(SwampQuestState& state, const SwampQuestRules& rules) const {
    return ObserveAndRebaseAt(state, rules, Now());
}

bool SwampQuestClock::ObserveAndRebaseAt(SwampQuestState& state, const SwampQuestRules& rules, DateTime now) {
    const int64_t n = SwampQuestTime::ToUnix(now);
    bool shifted = false;
    if (state.lastSeenNow >= 1) {
        const DateTime seen = SwampQuestTime::FromUnix(state.lastSeenNow);
        // Example: last seen 12:00, now 11:50. The run times move back 600 seconds, so a deadline
        // of 12:20 becomes 12:10 and still has 20 minutes left. A step of exactly 60 seconds does
        // not shift.
        if (now < Plus(seen, -RebaseThresholdSeconds * kTicksPerSecond)) {
            rules.Rebase(state, now - seen);
            shifted = true;
        } else if (state.lastSeenNow >= n) {
            // Keeping the higher mark lets small steps add up: two steps back of 40 seconds make
            // 80 against the same mark, and the second one shifts.
            return false;
        }
    }
    // This changes the record even when false is returned, so the result does not tell whether
    // there is something to save.
    state.lastSeenNow = n;
    return shifted;
}
