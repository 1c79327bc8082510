/*
 * Turns clock readings into seconds counted from 1970 and back, and formats second counts as text.
 * The operations that need the current time get it through Now, so they share one clock source.
 * The formatters read no clock; they split their argument with the component helpers.
 */
#include "framework/util/KitTime.h"

#include "platform/text/Format.h"
#include "platform/time/TimeSpan.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

const DateTime& Epoch() {
    static const DateTime epoch(1970, 1, 1);
    return epoch;
}

// Components of a duration given in whole seconds, as a duration's components read: truncated
// toward zero, with the duration's sign. Integer arithmetic, so no range of seconds overflows.
int64_t HoursComponent(int64_t s) { return s / 3600 % 24; }
// For example, -125 s gives -2 here and -5 from SecondsComponent.
int64_t MinutesComponent(int64_t s) { return s / 60 % 60; }
int64_t SecondsComponent(int64_t s) { return s % 60; }

}  // namespace

DateTime KitTime::RealNow() {
    return DateTime::Now();
}

DateTime KitTime::Now() {
    return RealNow();
}

int64_t KitTime::GetUnixTime(DateTime dateTime) {
    // The division drops the fraction toward zero, so half a second before 1970 gives 0, not -1.
    const int64_t seconds = (dateTime.Ticks() - Epoch().Ticks()) / TimeSpan::TicksPerSecond;
    return static_cast<int32_t>(seconds);
}

int64_t KitTime::NowUnixTime() {
    return GetUnixTime(Now());
}

DateTime KitTime::GetDateTime(int64_t seconds) {
    return Epoch().AddSeconds(static_cast<double>(seconds));
}

bool KitTime::IsNewDay(int64_t seconds) {
    const DateTime t = GetDateTime(seconds);
    const DateTime n = Now().AddSeconds(1);
    // The dates also differ for a future day, so t < n is needed to rule that out. Because of the
    // added second, a clock at 23:59:59 already counts as the next day.
    return t.Date() != n.Date() && t < n;
}

int32_t KitTime::GetSecondsUntilNextDay() {
    const DateTime now = Now();
    const TimeSpan left = now.Date().AddDays(1) - now;
    // Exactly at midnight this is 86400; within the last second of the day it is 0.
    return static_cast<int32_t>(left.Ticks() / TimeSpan::TicksPerSecond);
}

std::string KitTime::FormatSecondAsTime_HHMMSS(int64_t seconds) {
    return platform::Format("{0:D2}:{1:D2}:{2:D2}", HoursComponent(seconds), MinutesComponent(seconds),
                            SecondsComponent(seconds));
}

std::string KitTime::FormatSecondAsTime_MMSS(int32_t seconds) {
    return FormatSecondAsTime_MMSS(static_cast<int64_t>(seconds));
}

std::string KitTime::FormatSecondAsTime_MMSS(int64_t seconds) {
    return platform::Format("{0:D2}:{1:D2}", MinutesComponent(seconds), SecondsComponent(seconds));
}

std::string KitTime::FormatSecondAsTime_HHMM(int64_t seconds) {
    return platform::Format("{0:d}H {1:d2}M ", seconds / 3600, MinutesComponent(seconds));
}
