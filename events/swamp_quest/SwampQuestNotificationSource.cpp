/*
 * Turns the saved run of each registered event into time-limited notification offers. The public
 * loop hands every event to the second Collect, which observes the event once, asks its rules for
 * run end, next start and stage, and moves the UTC answers onto the device's local time line. Add
 * then drops an offer whose time is already over and appends the rest to the caller's list. A won
 * run with an unclaimed prize can give both a reminder and an invitation, while a running one
 * gives neither.
 */
#include "events/swamp_quest/SwampQuestNotificationSource.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "notifications/NotificationIds.h"
#include "platform/engine/Debug.h"

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

namespace {

// Device local time; sums past the calendar stop at its ends instead of throwing.
DateTime LocalAtTicks(__int128 ticks) {
    const __int128 clamped = std::clamp<__int128>(ticks, DateTime::MinTicks, DateTime::MaxTicks);
    return DateTime(static_cast<int64_t>(clamped), DateTimeKind::Local);
}

DateTime PlusLocal(DateTime local, __int128 ticks) {
    return LocalAtTicks(static_cast<__int128>(local.Ticks()) + ticks);
}

}  // namespace

void SwampQuestNotificationSource::Collect(DateTime exitLocal, std::vector<NotificationCandidate>& into) {
    for (const auto& swampEvent : SwampQuestRegistry::All()) {
        // A broken event must not cost the planner the other sources' candidates.
        try {
            Collect(swampEvent.get(), exitLocal, into);
        } catch (const std::exception& e) {
            platform::Debug::LogError("[SwampQuest] notification candidates of " + swampEvent->EventId() +
                                      " failed: " + e.what());
        }
    }
}

void SwampQuestNotificationSource::Collect(SwampQuestEvent* swampEvent, DateTime exitLocal,
                                           std::vector<NotificationCandidate>& into) {
    // Switch and level are tested before Observe, so an event that is off or locked is not
    // observed from here.
    if (!swampEvent || !swampEvent->IsRcEnabled()) return;
    const SwampQuestRules& rules = swampEvent->Rules();
    if (!rules.IsUnlocked(swampEvent->CurrentLevel())) return;

    DateTime nowUtc;
    const std::shared_ptr<SwampQuestState> observed = swampEvent->Observe(nowUtc);
    if (!observed) return;
    const SwampQuestState& state = *observed;
    exitLocal = DateTime::SpecifyKind(exitLocal, DateTimeKind::Local);
    // Observe's now and exitLocal are taken as the same instant. With now 17:00 UTC and an exit at
    // 20:00 local, an event time of 19:30 UTC lands at 22:30 local.
    const auto localTicks = [&](__int128 utcTicks) {
        return PlusLocal(exitLocal, utcTicks - nowUtc.Ticks());
    };
    const auto local = [&](DateTime utc) { return localTicks(utc.Ticks()); };
    const std::string& id = swampEvent->EventId();
    const std::string runStart = std::to_string(state.runStartUtc);

    if (state.HasRun() && state.result == SwampQuestResult::Win && !state.rewardClaimed) {
        // For a run that ended three hours before the exit, the offer starts at the exit and has
        // 45 of its 48 hours left. One that ended two days ago or earlier is dropped by Add.
        const DateTime end = local(rules.GetRunEnd(state));
        const DateTime until = PlusLocal(end, PrizeWindow().Ticks());
        Add(into, NotificationIds::SwampPrize, std::max(end, exitLocal), until, until,
            "swamp_prize_" + id + "_" + runStart, exitLocal);
    }
    if (state.IsRunning()) return;

    const DateTime next = rules.GetNextStartTime(state, nowUtc);
    // GetNextStartTime also returns a time when it finds no window, so the result has to be looked
    // up again; an empty answer means there is nothing to invite to.
    const std::optional<DateTime> window = rules.GetCurrentWindowStart(next);
    if (!window) return;
    const int64_t days = std::max(1, rules.Config().realDurationDays);
    const DateTime until = localTicks(static_cast<__int128>(window->Ticks()) + days * TimeSpan::TicksPerDay);
    // The stage is resolved for the moment of the next start, not for now, because it depends on
    // the window that start falls in.
    const bool stage2 = rules.ResolveStageForNewRun(state, next) == 2;
    Add(into, stage2 ? NotificationIds::SwampStartStage2 : NotificationIds::SwampStartStage1,
        std::max(local(next), exitLocal), until, until,
        "swamp_start_" + id + "_" + std::to_string(SwampQuestTime::ToUnix(*window)) + "_" + runStart,
        exitLocal);
}

void SwampQuestNotificationSource::Add(std::vector<NotificationCandidate>& into, const std::string& id,
                                       DateTime from, DateTime until, DateTime eventEnd, std::string onceKey,
                                       DateTime exitLocal) {
    if (until <= exitLocal || until <= from) return;
    NotificationCandidate candidate;
    candidate.Id = id;
    candidate.Tier = NotificationTier::LiveOpsPush;
    candidate.EligibleFrom = from;
    candidate.EligibleUntil = until;
    candidate.EventEnd = eventEnd;
    candidate.Duration = until - from;
    candidate.OnceKey = std::move(onceKey);
    into.push_back(std::move(candidate));
}
