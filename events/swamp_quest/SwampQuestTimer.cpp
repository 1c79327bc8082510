/*
 * Answers how long a countdown has left and redraws its widget when the end moves.
 * TryGetRemainingSeconds asks the source registered under the event id, while Resync finds the
 * event through SwampQuestRegistry and reads GetEnd; in both a pinned override wins. Both also
 * write recordedEnd, which is how Resync tells a changed end from one already shown.
 */
#include "events/swamp_quest/SwampQuestTimer.h"

#include <algorithm>
#include <set>
#include <string>

#include "events/TimerEvent.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/TimeSpan.h"

void SwampQuestTimer::Register(const std::string& eventId, const ISwampQuestTimeSource* source) {
    if (source) {
        sources_[eventId] = source;
    } else {
        sources_.erase(eventId);
    }
}

bool SwampQuestTimer::TryGetRemainingSeconds(const platform::Component* widget, const std::string& eventId,
                                             double& seconds) {
    // Zeroed first, so a false return leaves 0 and not the caller's old value.
    seconds = 0;
    if (!widget) return false;
    const auto found = sources_.find(eventId);
    if (found == sources_.end() || !found->second) return false;
    SwampQuestTimer* companion = widget->GetComponent<SwampQuestTimer>();
    // Without a companion the target is 0, the run itself. A pinned end still needs a registered
    // source, whose clock it is measured against.
    std::optional<platform::DateTime> end =
        companion && companion->overrideEnd ? companion->overrideEnd : found->second->EndFor(companion ? companion->target : 0);
    // Recorded even when there is none, so a later Resync compares with what was really answered.
    if (companion) companion->recordedEnd = end;
    if (!end) return false;
    seconds = (*end - found->second->Now()).TotalSeconds();
    return true;
}

std::optional<platform::DateTime> SwampQuestTimer::GetEnd(SwampQuestEvent* swampEvent, Target target) {
    if (!swampEvent) return std::nullopt;
    switch (target) {
        case Target::Run: {
            // A won run counts to its end; a lost one has nothing left to count to.
            const auto state = swampEvent->State();
            if (!state) return std::nullopt;
            if (state->IsRunning()) return swampEvent->MilestoneDeadline();
            if (state->Result() == SwampQuestResult::Win) return swampEvent->RunEnd();
            return std::nullopt;
        }
        case Target::StartWindowEnd: {
            const std::optional<platform::DateTime> start = swampEvent->Rules().GetCurrentWindowStart(swampEvent->Now());
            if (!start) return std::nullopt;
            // A configured duration of 0 or less counts as one day.
            const int32_t days = std::max(1, swampEvent->Rules().Config().realDurationDays);
            return *start + platform::TimeSpan::FromDays(days);
        }
        case Target::NextStart:
            return swampEvent->NextStartTime();
        // Unlike Run, a run in progress counts to the end of the whole run here, not to its next
        // milestone deadline.
        case Target::RunEnd: {
            const auto state = swampEvent->State();
            if (!state) return std::nullopt;
            if (state->IsRunning() || state->Result() == SwampQuestResult::Win) return swampEvent->RunEnd();
            return std::nullopt;
        }
    }
    // Asked at every tick: a template's bad target is reported once per value, not once a second.
    static std::set<int32_t> reported;
    if (reported.insert(static_cast<int32_t>(target)).second)
        platform::Debug::LogError("[SwampQuest] countdown target " + std::to_string(static_cast<int32_t>(target)) +
                                  " is unknown; the countdown has no end");
    return std::nullopt;
}

void SwampQuestTimer::Resync() {
    TimerEvent* widget = Timer();
    if (!widget) return;
    const std::optional<platform::DateTime> end =
        overrideEnd ? overrideEnd : GetEnd(SwampQuestRegistry::Get(widget->eventId), static_cast<Target>(target));
    // The same end (both none, or one instant): the widget already counts to it.
    if (end == recordedEnd) return;
    // Stored before the redraw, so a Resync reached from within the refresh finds equal ends and
    // returns.
    recordedEnd = end;
    widget->ForceRefreshImmediate();
    // The refresh may have finished the countdown and hidden the widget.
    if (widget->isActiveAndEnabled()) widget->PlayAgainCoUITick();
}

void SwampQuestTimer::SetOverrideEnd(std::optional<platform::DateTime> end) {
    overrideEnd = end;
    Resync();
}

TimerEvent* SwampQuestTimer::Timer() {
    // The flag, not a null test, remembers the lookup: an absent widget is not searched for again,
    // and one added later is not found.
    if (!_timerLooked) {
        _timerLooked = true;
        _timer = GetComponent<TimerEvent>();
    }
    return _timer.Get();
}
