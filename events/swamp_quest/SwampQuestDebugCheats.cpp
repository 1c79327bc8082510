#include "events/swamp_quest/SwampQuestDebugCheats.h"

#include <algorithm>
#include <limits>

using platform::DateTime;
using platform::TimeSpan;

void SwampQuestDebugCheats::ForceStart(const SwampQuestRules& rules, SwampQuestState& state, DateTime now,
                                       int32_t stage, int32_t seed) {
    rules.StartRun(state, now, seed);
    state.stage = stage == 2 ? 2 : 1;
}

bool SwampQuestDebugCheats::JumpTo(const SwampQuestRules& rules, SwampQuestState& state, DateTime now,
                                   int32_t step) {
    if (!SwampQuestRules::IsCollectingScore(state)) return false;
    const int32_t s = std::clamp(step, 0, SwampQuestRules::MilestoneCount);
    state.lastMilestoneUtc = SwampQuestTime::ToUnix(now);
    state.enteredLevelUtc = 0;
    if (s < SwampQuestRules::MilestoneCount) {
        state.milestoneIndex = s;
        state.subProgress = 0;
        return true;
    }
    // One win short of the last milestone, then that win: tier, winners, result and end time come
    // from the rules exactly as for a played run.
    const int32_t last = SwampQuestRules::MilestoneCount - 1;
    state.milestoneIndex = last;
    state.subProgress = rules.LevelsRequired(state.stage, last) - 1;
    rules.WinLevel(state, now);
    return true;
}

bool SwampQuestDebugCheats::Lose(const SwampQuestRules& rules, SwampQuestState& state, DateTime now) {
    if (!SwampQuestRules::IsCollectingScore(state)) return false;
    state.enteredLevelUtc = 0;
    // In Unix seconds, so a now near the calendar's start cannot throw.
    const int64_t minutes = rules.MilestoneMinutes(state.stage, state.milestoneIndex);
    state.lastMilestoneUtc = SwampQuestTime::ToUnix(now) - minutes * 60;
    return rules.ApplyTimeouts(state, now);
}

bool SwampQuestDebugCheats::EndRunNow(const SwampQuestRules& rules, SwampQuestState& state, DateTime now) {
    if (!state.HasRun()) return false;
    return ShiftBack(rules, state, rules.GetRunEnd(state) - now);
}

bool SwampQuestDebugCheats::SkipCooldown(const SwampQuestRules& rules, SwampQuestState& state, DateTime now) {
    if (!state.HasRun() || state.result == SwampQuestResult::None) return false;
    return ShiftBack(rules, state, rules.GetCooldownEnd(state) - now);
}

bool SwampQuestDebugCheats::ShiftBack(const SwampQuestRules&, SwampQuestState& state, TimeSpan remain) {
    if (remain.Ticks() <= 0) return false;
    // Rounded up, so the end lands on now or just before it, never a fraction of a second after.
    const int64_t seconds =
        remain.Ticks() / TimeSpan::TicksPerSecond + (remain.Ticks() % TimeSpan::TicksPerSecond != 0 ? 1 : 0);
    SwampQuestRules::Rebase(state, TimeSpan(-seconds * TimeSpan::TicksPerSecond));
    return true;
}

void SwampQuestDebugCheats::AddScore(const SwampQuestRules&, SwampQuestState& state, int32_t coin,
                                     int32_t rv) {
    if (coin > 0) SwampQuestRules::AddCoinSpent(state, coin);
    // rv single ads at once rather than one by one: a huge count must not spin the panel.
    if (rv <= 0 || !SwampQuestRules::IsCollectingScore(state)) return;
    const int64_t sum = static_cast<int64_t>(state.rvCount) + rv;
    state.rvCount = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

void SwampQuestDebugCheats::ResetScore(SwampQuestState& state) {
    state.coinSpent = 0;
    state.rvCount = 0;
}

SwampQuestTier SwampQuestDebugCheats::ProjectedTier(const SwampQuestRules& rules,
                                                    const SwampQuestState& state) {
    const SwampQuestTables& tables = rules.Tables();
    return tables.Tier(tables.CoinScore(state.coinSpent), tables.AdScore(state.rvCount));
}
