#pragma once
// A signed duration in 100 ns ticks, with the managed runtime's component, total,
// overflow and text rules ("c" text by default, "g"/"G" and custom formats).
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Component constructors; a total beyond the 64-bit tick range throws
    // ArgumentOutOfRangeException. Components may be negative or exceed their usual range.
    TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    // Rounded to the nearest millisecond (halves away from zero). NaN throws
    // ArgumentException; a result beyond the range throws OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Components truncate toward zero and carry the sign of the whole duration.
    constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const {
        return static_cast<int32_t>((ticks_ / TicksPerMillisecond) % 1000);
    }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    // Clamped to the whole milliseconds the tick range holds (+/-922337203685477), as the
    // managed runtime does, so MaxValue gives a total that converts back without overflow.
    double TotalMilliseconds() const {
        constexpr double kMax = static_cast<double>(INT64_MAX / TicksPerMillisecond);
        constexpr double kMin = static_cast<double>(INT64_MIN / TicksPerMillisecond);
        double total = static_cast<double>(ticks_) / TicksPerMillisecond;
        return total > kMax ? kMax : total < kMin ? kMin : total;
    }

    // Checked arithmetic: overflow throws OverflowException.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;  // absolute value
    // Scaling rounds to the nearest tick; NaN throws ArgumentException, a zero
    // divisor or a result beyond the range throws OverflowException.
    TimeSpan Multiply(double factor) const;
    TimeSpan Divide(double divisor) const;
    double Divide(TimeSpan divisor) const { return static_cast<double>(ticks_) / divisor.ticks_; }

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator*(double factor) const { return Multiply(factor); }
    TimeSpan operator/(double divisor) const { return Divide(divisor); }
    double operator/(TimeSpan divisor) const { return Divide(divisor); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr int CompareTo(TimeSpan other) const {
        return ticks_ < other.ticks_ ? -1 : ticks_ > other.ticks_;
    }

    // "c" (also "t", "T" and the empty format): [-][d.]hh:mm:ss[.fffffff].
    // "g": [-][d:]h:mm:ss[.FFFFFFF]. "G": [-]d:hh:mm:ss.fffffff.
    // Custom formats: d..dddddddd, h/hh, m/mm, s/ss, f..fffffff, F..FFFFFFF, quoted
    // literals and backslash escapes; other characters are rejected with FormatException.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // Accepts [ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] | d:hh:mm[:ss[.fffffff]] }[ws]; three
    // numbers are hh:mm:ss when they fit, else d:hh:mm ("24:00:00" is 24 days). A bad shape
    // throws FormatException, a component out of range OverflowException.
    static TimeSpan Parse(std::string_view text);
    static bool TryParse(std::string_view text, TimeSpan& result);
    // Exact parse against one format ("c", "t", "T", "g", "G" or custom); FormatException when
    // it does not match or the format is malformed, OverflowException when it matches with a
    // component out of range ("24:00" against hh\:mm). A fraction of more than seven digits is
    // a FormatException for "c", "t" and "T", an OverflowException for "g" and "G".
    static TimeSpan ParseExact(std::string_view text, std::string_view format);
    static bool TryParseExact(std::string_view text, std::string_view format, TimeSpan& result);

  private:
    int64_t ticks_ = 0;
};

}  // namespace platform

template <>
struct std::hash<platform::TimeSpan> {
    size_t operator()(const platform::TimeSpan& value) const noexcept {
        return std::hash<int64_t>()(value.Ticks());
    }
};
