/*
 * Chooses where an event's remaining time comes from, then either starts the inherited countdown
 * or runs the finish steps. ForceRefreshImmediate is the centre: enable, focus and bus messages
 * lead to it, and it prefers a payload time over the joined cycle window. A finish by reward
 * overrides the time from both sources. For a token collection with pre-start access, reaching
 * zero means that the window opens, and that moment is announced once on the bus.
 */
#include "events/TimerEvent.h"

#include <cstdio>
#include <optional>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "player_data/cloud/EventIds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace {

// Reads the payload at each call, so a change of allowPreStartAccess takes effect at the next
// refresh. Other event ids and a missing payload answer false.
bool TokenPreStartAccess(const std::string& eventId) {
    if (eventId != EventIds::TokenCollection) return false;
    const auto payload = EventService::FindPayload<TokenPayload>(EventIds::TokenCollection);
    return payload && payload->allowPreStartAccess;
}

}  // namespace

void TimerEvent::OnEnable() {
    platform::Bus::Subscribe<CycleWindowUpdatedEvent>(this);
    initialFracDelay = 0;
    // Cleared before the refresh below, because that refresh may already finish and send the
    // notice.
    tokenGraceDisplayFinishedNotified = false;
    initialAligned = false;
    ListenLanguage();
    ForceRefreshImmediate();
    // A finish callback may have hidden the widget during the refresh.
    if (isActiveAndEnabled()) PlayAgainCoUITick();
}

void TimerEvent::OnDisable() {
    platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(this);
    StopTick();
    StopClockAlign();
    UnlistenLanguage();
}

void TimerEvent::OnApplicationFocus(bool focused) {
    if (focused) ForceRefreshImmediate();
}

void TimerEvent::React(const CycleWindowUpdatedEvent& message) {
    if (message.eventId == eventId) ForceRefreshImmediate();
}

void TimerEvent::ForceRefreshImmediate() {
    UserEventCycleSnapshot snapshot;
    EventCycleManager* manager = EventCycleManager::Instance();
    // Without the cycle manager there is no window to show: only the payload sources can answer.
    const bool joined = manager && manager->TryGetJoinedSnapshot(eventId, snapshot);
    if (!joined) {
        if (!usePayloadTime) return;
        // Drops whatever the failed lookup may have written. If the payload sources give no answer
        // either, this empty snapshot has no time left and the timer ends as finished.
        snapshot = UserEventCycleSnapshot{};
    }

    std::optional<double> payloadRemain;
    if (usePayloadTime) {
        payloadRemain = CountdownSources::PayloadRemainSeconds(eventId, payloadType, CountdownSources::AllRows, this);
        if (payloadRemain) {
            baseRemainSec = *payloadRemain;
            baseRealtime = platform::Time::realtimeSinceStartupAsDouble();
            hasSnapshot = true;
        }
    }
    StopClockAlign();

    if (payloadRemain) {
        // Tested before the time, so an event completed by reward shows the finished text even
        // with hours left.
        if (CountdownSources::IsFinishedByReward(eventId)) {
            finished = true;
            RunFinishSteps();
            return;
        }
        finished = baseRemainSec <= 0;
        if (finished) {
            RunFinishSteps();
            return;
        }
        remainSec = CeilSeconds(baseRemainSec);
        hasSnapshot = true;
        WriteRemainText();
        StartClockAlignment();
        return;
    }

    const double remaining = SnapshotRemainSeconds(snapshot);
    if (CountdownSources::IsFinishedByReward(eventId)) {
        finished = true;
        RunFinishSteps();
        return;
    }
    finished = remaining <= 0;
    if (finished) {
        RunFinishSteps();
        return;
    }
    // Time is left again, so the next arrival at zero may send the notice once more.
    tokenGraceDisplayFinishedNotified = false;
    baseRemainSec = remaining;
    baseRealtime = platform::Time::realtimeSinceStartupAsDouble();
    remainSec = CeilSeconds(baseRemainSec);
    hasSnapshot = true;
    WriteRemainText();
    StartClockAlignment();
}

double TimerEvent::SnapshotRemainSeconds(const UserEventCycleSnapshot& snapshot) const {
    if (!TokenPreStartAccess(eventId)) return snapshot.remainingTime.TotalSeconds();
    // Pre-start access: the widget counts down to the window's start, not its end.
    const platform::DateTime now = platform::DateTime::Now();
    // With a start at 10:00, 09:30 gives 1800 s. From 10:00 on the result is 0 although the window
    // has just opened, which is the state TrySendTokenGraceNotice looks for.
    if (now < snapshot.cycleStartLocal) return (snapshot.cycleStartLocal - now).TotalSeconds();
    return 0;
}

void TimerEvent::RunFinishSteps() {
    hasSnapshot = true;
    if (finished) WriteText(FinishedText());
    RaiseFinished();
    SetClockFinished(false);
    TrySendTokenGraceNotice();
}

void TimerEvent::TrySendTokenGraceNotice() {
    if (tokenGraceDisplayFinishedNotified || !TokenPreStartAccess(eventId)) return;
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager) return;
    UserEventCycleSnapshot snapshot;
    if (!manager->TryGetJoinedSnapshot(eventId, snapshot)) return;
    const platform::DateTime now = platform::DateTime::Now();
    // Sends only inside the window: the start counts as inside and the end as outside.
    if (now < snapshot.cycleStartLocal || !(now < snapshot.cycleEndLocal) || snapshot.isFinishedByTime) return;
    // Set before sending, so a handler that refreshes this timer cannot cause a second notice.
    tokenGraceDisplayFinishedNotified = true;
    platform::Bus::Send(TokenCollectionGraceDisplayFinishedEvent{eventId});
}

std::string TimerEvent::FinishedText() const {
    if (eventId == EventIds::StarterPackIap || eventId == EventIds::PiggyBank) return FinishedTermText(LastChanceTerm);
    return FinishedTermText(FinishedTerm);
}

std::string TimerEvent::TimeText(int32_t seconds) const {
    // 125 s gives "00:02:05" and 3599 s gives "00:59:59"; from 3600 s on the base format applies.
    if (keepHoursUnderOneHour && seconds < 3600) {
        char text[32];
        std::snprintf(text, sizeof text, "00:%02d:%02d", seconds / 60, seconds % 60);
        return text;
    }
    return CountdownClock::TimeText(seconds);
}
