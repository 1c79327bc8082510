/*
 * Keeps the record of one feature's popup: how often it was opened, its first action, stages, and
 * the dates from which durations are computed. IncreaseOpenIndex starts a new open and
 * SetEndOpenPopup closes it; GetDuration reads the span between them. Dates not known yet hold a
 * marker value, which the getters check before subtracting.
 */
#include "analytics/FeatureData.h"

#include <cmath>
#include <limits>

#include "platform/time/TimeSpan.h"

using platform::DateTime;

namespace {

// MinValue stands for "no date", so the fields can be plain dates.
DateTime DateOrUnset(const std::optional<DateTime>& date) {
    return date.value_or(DateTime::MinValue());
}

// Whole hours of a span, rounded up, the hours taken in single precision first.
int32_t CeilHours(platform::TimeSpan span) {
    // One hour and one minute gives 2. Single precision absorbs tiny excesses: an hour plus ten
    // microseconds becomes exactly 1 and stays 1.
    return static_cast<int32_t>(std::ceil(static_cast<float>(span.TotalHours())));
}

}  // namespace

// Stage, lastStage and step arrive in that order and share one type, so swapped arguments still
// compile.
FeatureData::FeatureData(::FeatureType featureType, OpenTypeEnum openType, FeatureAction firstAction,
                         bool isPushFirstShow, bool isPushFeatureShow, int32_t openIndex, int32_t showIndex,
                         int32_t inspect, std::optional<DateTime> startOpenPopup, std::optional<DateTime> endOpenPopup,
                         std::optional<DateTime> timeFirstOpenPopup, FeaturePlacement currentPlacement,
                         int32_t participationIndex, int32_t stage, int32_t lastStage, int32_t step,
                         std::optional<DateTime> timeLastFeatureStep)
    : FeatureType(featureType),
      OpenType(openType),
      FirstAction(firstAction),
      IsPushFirstShow(isPushFirstShow),
      IsPushFeatureShow(isPushFeatureShow),
      OpenIndex(openIndex),
      ShowIndex(showIndex),
      Inspect(inspect),
      StartOpenPopup(DateOrUnset(startOpenPopup)),
      EndOpenPopup(DateOrUnset(endOpenPopup)),
      TimeFirstOpenPopup(DateOrUnset(timeFirstOpenPopup)),
      TimeLastFeatureStep(DateOrUnset(timeLastFeatureStep)),
      CurrentPlacement(currentPlacement),
      ParticipationIndex(participationIndex),
      Stage(stage),
      Step(step),
      LastStage(lastStage) {}

void FeatureData::SetFirstAction(FeatureAction action) {
    // The first action of an open wins; later calls are ignored until IncreaseOpenIndex releases
    // the lock.
    if (firstActionLocked_) return;
    FirstAction = action;
    firstActionLocked_ = true;
}

void FeatureData::IncreaseOpenIndex() {
    ++OpenIndex;
    Inspect = 0;
    // FirstAction itself keeps the previous open's value until SetFirstAction is called again.
    firstActionLocked_ = false;
    SetStartOpenPopup();
}

void FeatureData::SetStartOpenPopup() {
    // One reading of the clock serves both fields, so on the very first open they are equal.
    const DateTime now = DateTime::Now();
    StartOpenPopup = now;
    if (IsUnset(TimeFirstOpenPopup)) TimeFirstOpenPopup = now;
}

void FeatureData::SetEndOpenPopup() {
    EndOpenPopup = DateTime::Now();
}

void FeatureData::SetTimeFirstOpenPopupIfNeeded(std::optional<DateTime> time) {
    if (IsUnset(TimeFirstOpenPopup)) TimeFirstOpenPopup = time.value_or(DateTime::Now());
}

bool FeatureData::SetLastStage() {
    // LastStage only rises. Stage 3 over LastStage 2 answers true once, then false; falling back
    // to stage 1 leaves LastStage at 3.
    if (LastStage >= Stage) return false;
    LastStage = Stage;
    return true;
}

void FeatureData::SetLastFeatureStepTime(std::optional<DateTime> time) {
    TimeLastFeatureStep = time.value_or(DateTime::Now());
}

int32_t FeatureData::GetTimeTakenToReward() const {
    if (IsUnset(TimeFirstOpenPopup)) return 0;
    return CeilHours(DateTime::Now() - TimeFirstOpenPopup);
}

int32_t FeatureData::GetTimeTakenToFeatureStep(std::optional<DateTime> time) const {
    const DateTime at = time.value_or(DateTime::Now());
    // A time at or before the last step, for instance after the clock was set back, gives 0 rather
    // than a negative count.
    if (IsUnset(TimeLastFeatureStep) || at <= TimeLastFeatureStep) return 0;
    return CeilHours(at - TimeLastFeatureStep);
}

int32_t FeatureData::GetDuration() const {
    // During a new open EndOpenPopup still holds the previous close, which lies before the new
    // start, so the duration is 0 until SetEndOpenPopup runs.
    if (IsUnset(StartOpenPopup) || EndOpenPopup <= StartOpenPopup) return 0;
    // An open left standing for weeks (the app kept in the background) would not fit an int:
    // it reads as the longest duration rather than a wrapped, negative one.
    const double milliseconds = (EndOpenPopup - StartOpenPopup).TotalMilliseconds();
    // The limit is 2,147,483,647 ms, about 24.8 days. It is checked before the cast, because
    // converting an out-of-range double to int is undefined.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    return milliseconds >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(milliseconds);
}

std::vector<FeatureData> FeatureData::DefaultsForEveryType() {
    std::vector<FeatureData> list;
    list.reserve(FeatureTypeCount);
    // Entry i describes the type with value i, which relies on the enum's values running from 0
    // without gaps.
    for (int32_t i = 0; i < FeatureTypeCount; ++i) list.emplace_back(static_cast<::FeatureType>(i));
    return list;
}
