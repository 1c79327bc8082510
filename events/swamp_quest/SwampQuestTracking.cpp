/*
 * Pairs each popup show and each main screen open with its close and sends the reports through
 * Emit, which contains failures. The start popup only stores its values when shown and reports
 * once, on closing. The main screen reports its opening at once, gathers taps in _actionSequence
 * and sends them with the close. Calls that arrive without a matching show or open are dropped by
 * the _startShowing and _mainOpened flags.
 */
#include "events/swamp_quest/SwampQuestTracking.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "platform/engine/Debug.h"

namespace {

constexpr int64_t kSecondsPerHour = 3600;

// Only the upper bound is checked, since both callers pass hours of a positive span.
int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// The feature's analytics record; null without the analytics layer.
FeatureData* Record() {
    return Metricove::Exists() ? Metricove::Data().GetFeatureData(SwampQuestTracking::Feature) : nullptr;
}

void Warn(const std::string& message) {
    platform::Debug::LogWarning(std::string(SwampQuestTracking::LogPrefix) + " " + message);
}

}  // namespace

std::string SwampQuestTracking::Placement(int32_t stage) {
    return std::string(PlacementPrefix) + std::to_string(std::max(1, stage));
}

int32_t SwampQuestTracking::ParticipationIndex(const SwampQuestState* state) {
    // A missing state, or an index below 1, reports as the first participation.
    return state ? std::max(1, state->participationIndex) : 1;
}

int32_t SwampQuestTracking::HoursBetween(int64_t fromUnix, int64_t toUnix) {
    if (fromUnix < 1 || fromUnix >= toUnix) return 0;
    const int64_t span = toUnix - fromUnix;  // from >= 1: cannot overflow
    // A started hour counts in full: 3600 seconds give 1, 3601 give 2.
    return ClampToInt(span / kSecondsPerHour + (span % kSecondsPerHour != 0 ? 1 : 0));
}

// Rounds where HoursBetween goes up: 5399 seconds give 1 hour, 5400 give 2, and anything under
// 1800 gives 0.
int32_t SwampQuestTracking::FeatureShowTimeHours(int64_t firstShowUnix, int64_t nowUnix) {
    if (firstShowUnix < 1 || firstShowUnix >= nowUnix) return 0;
    const int64_t span = nowUnix - firstShowUnix;
    // The span is positive, so half away from zero is half up.
    return ClampToInt(span / kSecondsPerHour + (span % kSecondsPerHour >= kSecondsPerHour / 2 ? 1 : 0));
}

// Fifty one-digit actions take 99 characters; the next would make 101, so it is dropped and the
// earlier ones are kept whole.
std::string SwampQuestTracking::AppendAction(const std::string& sequence, MainAction action) {
    std::string next = std::to_string(static_cast<int32_t>(action));
    if (!sequence.empty()) next = sequence + "," + next;
    // Digits, signs and commas only: the length in bytes is the length in UTF-16 units.
    return next.size() > MaxActionSequenceLength ? sequence : next;
}

// Runs send before returning, so callers may capture locals by reference. Without a record send is
// not called at all, and eventName serves only the log.
void SwampQuestTracking::Emit(const char* eventName, const std::function<void()>& send) {
    // Analytics never stops the game: whatever goes wrong in a report is logged and dropped.
    try {
        if (!Record()) return;
        send();
    } catch (const std::exception& e) {
        Warn(std::string(eventName) + " failed: " + e.what());
    } catch (...) {
        Warn(std::string(eventName) + " failed: unknown error");
    }
}

// Leaves close as the first action, so a visit in which the player does nothing else is reported
// as closed.
FeatureData* SwampQuestTracking::Prepare(bool byClick) {
    FeatureData* record = Record();
    if (!record) return nullptr;
    record->SetOpenType(byClick ? FeatureData::OpenTypeEnum::Click : FeatureData::OpenTypeEnum::Auto);
    record->SetPlacement(FeaturePlacement::home_screen);
    record->ResetFirstActionLock();
    // Set directly: the lock stays free for the first real action of this show or open.
    record->FirstAction = FeatureAction::close;
    return record;
}

void SwampQuestTracking::TrackStartPopupShown(SwampQuestEvent* swampEvent, bool byClick) {
    _startByClick = byClick;
    // Set before the null check, so a popup shown without an event still reports its close, with 0
    // hours.
    _startShowing = true;
    _startShowHours = 0;
    if (!swampEvent) return;
    try {
        int64_t firstShowUnix = 0;
        int64_t nowUnix = 0;
        // Called outside Emit, so the event records the show even when there is no analytics
        // layer. A throw leaves the hours at the 0 set above, not at an earlier popup's value.
        swampEvent->RecordFeatureShow(firstShowUnix, nowUnix);
        _startShowHours = FeatureShowTimeHours(firstShowUnix, nowUnix);
    } catch (const std::exception& e) {
        Warn(std::string("feature_show time failed: ") + e.what());
    } catch (...) {
        Warn("feature_show time failed: unknown error");
    }
}

void SwampQuestTracking::TrackStartPopupClosed(bool proceeded) {
    if (!_startShowing) return;
    // Lowered before sending: a second close reports nothing, and a failed report is not repeated.
    _startShowing = false;
    Emit("feature_show", [proceeded] {
        FeatureData* record = Prepare(_startByClick);
        if (!record) return;
        record->SetFirstAction(proceeded ? FeatureAction::proceed : FeatureAction::close);
        record->IncreaseShowIndex();
        FeatureShowOverride values;
        values.TimeOverride = _startShowHours;
        Metricove::PushFeatureShow(Feature, values);
    });
}

void SwampQuestTracking::TrackMainOpened(bool byClick) {
    Emit("feature_open", [byClick] {
        FeatureData* record = Prepare(byClick);
        if (!record) return;
        record->IncreaseOpenIndex();
        // Raised only once a record exists, so without one the later actions and the close are
        // skipped too. Being ahead of the push, it holds even if the push throws, and the close is
        // still reported.
        _mainOpened = true;
        _actionSequence.clear();
        Metricove::PushFeatureOpen(Feature);
    });
}

void SwampQuestTracking::TrackMainAction(MainAction action) {
    if (!_mainOpened) return;
    // The tap joins the sequence first, then counts as an inspection, so callers need not report
    // both.
    _actionSequence = AppendAction(_actionSequence, action);
    TrackMainInspect();
}

void SwampQuestTracking::TrackMainInspect() {
    if (!_mainOpened) return;
    // Nothing is sent: the marks travel with the close.
    Emit("inspect", [] {
        if (FeatureData* record = Record()) {
            record->SetInspect();
            record->SetFirstAction(FeatureAction::proceed);
        }
    });
}

void SwampQuestTracking::TrackMainClosed() {
    if (!_mainOpened) return;
    // The flag and the sequence are both reset before the report, so a failure in it cannot leak
    // this visit's taps into the next.
    _mainOpened = false;
    std::string sequence = std::move(_actionSequence);
    // A moved-from string has no specified content, so it is emptied explicitly.
    _actionSequence.clear();
    Emit("feature_close", [&sequence] { Metricove::PushFeatureClose(Feature, sequence); });
}

void SwampQuestTracking::TrackStep(const SwampQuestState* state, int64_t previousMilestoneUtc,
                                   int64_t nowUnix) {
    if (!state) return;
    const std::string stage = std::to_string(std::max(1, state->stage));
    const int32_t step = state->milestoneIndex;
    const int32_t timeTaken = HoursBetween(previousMilestoneUtc, nowUnix);
    const int32_t participation = ParticipationIndex(state);
    Emit("feature_step", [&] {
        // The step carries its participation on the shared record, whereas TrackStage passes it as
        // an override.
        if (FeatureData* record = Record()) record->ParticipationIndex = participation;
        FeatureStepOverride values;
        values.TimeTakenOverride = timeTaken;
        Metricove::PushFeatureStep(Feature, stage, step, values);
    });
}

void SwampQuestTracking::TrackStage(const SwampQuestState* state, int64_t nowUnix) {
    if (!state) return;
    const std::string stage = std::to_string(std::max(1, state->stage));
    FeatureStageOverride values;
    // Measured from the start of the run, not from the previous milestone as in TrackStep; an
    // unset start gives 0.
    values.TimeTakenOverride = HoursBetween(state->runStartUtc, nowUnix);
    values.ParticipationIndexOverride = ParticipationIndex(state);
    Emit("feature_stage", [&] { Metricove::PushFeatureStage(Feature, stage, values); });
}

// Clears only the state kept here; the analytics record keeps its indexes and marks.
void SwampQuestTracking::ResetForTests() {
    _mainOpened = false;
    _startShowing = false;
    _startByClick = false;
    _startShowHours = 0;
    _actionSequence.clear();
}
