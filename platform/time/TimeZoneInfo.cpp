#include "platform/time/TimeZoneInfo.h"

#include <time.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/engine/Exceptions.h"

namespace platform {

namespace {

constexpr int64_t kMaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

int64_t Clamp(int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// Bumped whenever the C library may read its zone rules again (tzset), so that the answers kept
// per thread below are never read across a change of TZ.
std::atomic<uint64_t> g_rulesGeneration{1};

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string OffsetId(TimeSpan offset) {
    if (offset.Ticks() == 0) return "UTC";
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    char sign = minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "UTC%c%02d:%02d", sign, static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return buffer;
}

class FixedTimeZone final : public TimeZoneInfo {
  public:
    FixedTimeZone(TimeSpan offset, std::string id) : offset_(offset), id_(std::move(id)) {}
    std::string Id() const override { return id_; }
    TimeSpan BaseUtcOffset() const override { return offset_; }
    TimeSpan GetUtcOffsetFromUtc(int64_t) const override { return offset_; }
    TimeSpan GetUtcOffsetFromLocal(int64_t) const override { return offset_; }

  private:
    TimeSpan offset_;
    std::string id_;
};

// Reads the C library's zone rules. Offsets are kept in whole minutes, as every offset the
// game writes ("zzz", "o") and DateTimeOffset have minute precision. Historic local-mean-time
// offsets with seconds (+07:06:30) are cut to the minute the way the managed runtime does it:
// the difference from the standard offset is truncated toward zero, so +07:06:30 against
// +07:00 is +07:06, never rounded up to +07:07.
class SystemTimeZone final : public TimeZoneInfo {
  public:
    std::string Id() const override {
        const char* tz = getenv("TZ");
        if (tz && *tz) return *tz == ':' ? tz + 1 : tz;
        return "Local";
    }

    TimeSpan BaseUtcOffset() const override { return TimeSpan(BaseSeconds() * TimeSpan::TicksPerSecond); }

    TimeSpan GetUtcOffsetFromUtc(int64_t utcTicks) const override {
        return TimeSpan(OffsetSeconds(ToUnixSeconds(utcTicks), nullptr) * TimeSpan::TicksPerSecond);
    }

    TimeSpan GetUtcOffsetFromLocal(int64_t localTicks) const override {
        int64_t local = ToUnixSeconds(localTicks);
        // Any offset is under a day, so the instant lies within a day of the reading and the
        // offsets a day before and after are the candidates around one transition.
        bool beforeDst = false, afterDst = false;
        int64_t before = OffsetSeconds(local - 86400, &beforeDst);
        int64_t after = OffsetSeconds(local + 86400, &afterDst);
        auto fits = [&](int64_t offset) { return OffsetSeconds(local - offset, nullptr) == offset; };
        int64_t chosen;
        if (before == after) {
            chosen = fits(before) ? before : OffsetSeconds(local - before, nullptr);
        } else {
            bool beforeFits = fits(before);
            bool afterFits = fits(after);
            if (beforeFits != afterFits) {
                chosen = beforeFits ? before : after;
            } else if (beforeDst != afterDst) {
                // Repeated or skipped reading: the standard offset.
                chosen = beforeDst ? after : before;
            } else {
                chosen = before < after ? before : after;
            }
        }
        return TimeSpan(chosen * TimeSpan::TicksPerSecond);
    }

  private:
    static int64_t ToUnixSeconds(int64_t ticks) {
        return FloorDiv(ticks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    }

    static int64_t TruncateToMinute(int64_t seconds) { return seconds / 60 * 60; }  // toward zero

    // The offset the C library gives, with any seconds.
    static int64_t RawOffsetSeconds(int64_t unixSeconds, bool* dst) {
        // The clock is read many times a second (timers, dated offers) and a local conversion
        // asks for a handful of nearby seconds; each answer of the C library is a function of the
        // second and the rules alone, so the last few are kept per thread, for the rules they
        // were read under.
        struct Answer {
            int64_t seconds = 0;
            uint64_t generation = 0;  // 0: empty
            int64_t offset = 0;
            bool dst = false;
        };
        constexpr size_t kKept = 8;
        thread_local Answer kept[kKept];
        thread_local size_t next = 0;
        const uint64_t generation = g_rulesGeneration.load(std::memory_order_acquire);
        for (const Answer& answer : kept) {
            if (answer.generation == generation && answer.seconds == unixSeconds) {
                if (dst) *dst = answer.dst;
                return answer.offset;
            }
        }
        Answer answer{unixSeconds, generation, 0, false};
        time_t t = static_cast<time_t>(unixSeconds);
        tm parts{};
        if (localtime_r(&t, &parts) != nullptr) {
            answer.dst = parts.tm_isdst > 0;
            answer.offset = parts.tm_gmtoff;
        }
        kept[next] = answer;
        next = (next + 1) % kKept;
        if (dst) *dst = answer.dst;
        return answer.offset;
    }

    // The standard offset now, in whole minutes.
    static int64_t BaseSeconds() {
        int64_t nowSeconds = static_cast<int64_t>(time(nullptr));
        // The standard offset is the one of the two half-years that is not daylight time.
        bool dst = false;
        int64_t offset = RawOffsetSeconds(nowSeconds, &dst);
        if (dst) {
            bool otherDst = false;
            int64_t other = RawOffsetSeconds(nowSeconds + 183 * 86400, &otherDst);
            if (!otherDst) offset = other;
        }
        return TruncateToMinute(offset);
    }

    static int64_t OffsetSeconds(int64_t unixSeconds, bool* dst) {
        int64_t offset = RawOffsetSeconds(unixSeconds, dst);
        if (offset % 60 == 0) return offset;
        // Only historic offsets have seconds, so the extra look-up of the base stays rare.
        int64_t base = BaseSeconds();
        return base + TruncateToMinute(offset - base);
    }
};

struct LocalZoneState {
    std::mutex mutex;
    std::shared_ptr<const TimeZoneInfo> system;
    std::shared_ptr<const TimeZoneInfo> local;
};

LocalZoneState& ZoneState() {
    static LocalZoneState state;
    return state;
}

std::shared_ptr<const TimeZoneInfo> SystemLocked(LocalZoneState& state) {
    if (!state.system) {
        tzset();
        g_rulesGeneration.fetch_add(1, std::memory_order_acq_rel);
        state.system = std::make_shared<SystemTimeZone>();
    }
    return state.system;
}

}  // namespace

TimeSpan TimeZoneInfo::GetUtcOffset(DateTime value) const {
    if (value.Kind() == DateTimeKind::Utc) return GetUtcOffsetFromUtc(value.Ticks());
    return GetUtcOffsetFromLocal(value.Ticks());
}

DateTime TimeZoneInfo::ConvertTimeFromUtc(DateTime utc) const {
    int64_t ticks = Clamp(utc.Ticks() + GetUtcOffsetFromUtc(utc.Ticks()).Ticks());
    DateTimeKind kind = this == Local().get() ? DateTimeKind::Local : DateTimeKind::Unspecified;
    return DateTime(ticks, kind);
}

DateTime TimeZoneInfo::ConvertTimeToUtc(DateTime local) const {
    if (local.Kind() == DateTimeKind::Utc) return local;
    return DateTime(Clamp(local.Ticks() - GetUtcOffsetFromLocal(local.Ticks()).Ticks()), DateTimeKind::Utc);
}

std::shared_ptr<const TimeZoneInfo> TimeZoneInfo::Local() {
    LocalZoneState& state = ZoneState();
    std::lock_guard lock(state.mutex);
    if (state.local) return state.local;
    return SystemLocked(state);
}

std::shared_ptr<const TimeZoneInfo> TimeZoneInfo::Utc() {
    static const std::shared_ptr<const TimeZoneInfo> utc = std::make_shared<FixedTimeZone>(TimeSpan(), "UTC");
    return utc;
}

void TimeZoneInfo::SetLocal(std::shared_ptr<const TimeZoneInfo> zone) {
    LocalZoneState& state = ZoneState();
    std::lock_guard lock(state.mutex);
    state.local = std::move(zone);
}

std::shared_ptr<const TimeZoneInfo> TimeZoneInfo::CreateFixed(TimeSpan offset, std::string id) {
    if (offset.Ticks() % TimeSpan::TicksPerMinute != 0) {
        throw ArgumentOutOfRangeException(
            "The time zone offset must be a whole number of minutes. (Parameter 'offset')");
    }
    if (offset.Ticks() > kMaxOffsetTicks || offset.Ticks() < -kMaxOffsetTicks) {
        throw ArgumentOutOfRangeException(
            "Offset must be within plus or minus 14 hours. (Parameter 'offset')");
    }
    if (id.empty()) id = OffsetId(offset);
    return std::make_shared<FixedTimeZone>(offset, std::move(id));
}

std::shared_ptr<const TimeZoneInfo> TimeZoneInfo::System() {
    LocalZoneState& state = ZoneState();
    std::lock_guard lock(state.mutex);
    return SystemLocked(state);
}

void TimeZoneInfo::ClearCachedData() {
    LocalZoneState& state = ZoneState();
    std::lock_guard lock(state.mutex);
    tzset();
    g_rulesGeneration.fetch_add(1, std::memory_order_acq_rel);
}

ScopedLocalTimeZone::ScopedLocalTimeZone(std::shared_ptr<const TimeZoneInfo> zone) {
    LocalZoneState& state = ZoneState();
    std::lock_guard lock(state.mutex);
    previous_ = state.local;
    state.local = std::move(zone);
}

ScopedLocalTimeZone::ScopedLocalTimeZone(TimeSpan fixedOffset)
    : ScopedLocalTimeZone(TimeZoneInfo::CreateFixed(fixedOffset)) {}

ScopedLocalTimeZone::~ScopedLocalTimeZone() {
    TimeZoneInfo::SetLocal(std::move(previous_));
}

}  // namespace platform
