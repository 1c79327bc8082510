#pragma once
// The time rules of the no-ads VIP pass, free of any state: every answer comes from its
// arguments. Times are unix seconds; a day is a UTC day (a new one starts at 00:00 UTC whatever
// the device's time zone), so the daily gift cannot be farmed by changing the zone.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class NoAdsVipPassRules {
  public:
    static constexpr int64_t DaySeconds = 86400;
    static constexpr int32_t NoPack = -1;

    // The parts of a duration (seconds dropped).
    struct Parts {
        int64_t days = 0;
        int64_t hours = 0;
        int64_t minutes = 0;
        bool operator==(const Parts&) const = default;
    };
    // The text of one part: the localized term with its parameter set to the value.
    using UnitText = std::function<std::string(std::string_view term, int64_t value)>;

    static int64_t Day(int64_t now) { return now / DaySeconds; }
    static bool IsActive(int32_t pack, int64_t expiry, int64_t now) { return pack != NoPack && now < expiry; }
    static int64_t Remaining(int64_t expiry, int64_t now);
    // days < 1 leaves the expiry as it is; else max(expiry, now) + days whole days. Throws
    // platform::OverflowException when that lies past the largest signed 64-bit value.
    static int64_t Extend(int64_t expiry, int64_t now, int32_t days);
    static bool CanClaimToday(bool trusted, int32_t pack, int64_t expiry, int32_t giftsRemaining,
                              int64_t lastClaimDay, int64_t now);
    static bool HasPendingExpiry(bool trusted, int32_t pack, int64_t expiry, int64_t now) {
        return pack != NoPack && trusted && now >= expiry;
    }
    static bool CanShowExpiredPopup(bool trusted, int32_t pack, int64_t expiry, int64_t now, bool canSell) {
        return HasPendingExpiry(trusted, pack, expiry, now) && canSell;
    }
    static bool SkipsHomeAfterWin(int32_t level, int32_t backHomeLevel) { return level - 1 < backHomeLevel; }
    // The pack index is not consulted: while any pass runs, no pack is for sale.
    static bool CanSell(bool featureEligible, int32_t activePack, int32_t /*pack*/) {
        return featureEligible && activePack == NoPack;
    }
    static Parts Split(int64_t seconds);
    // Days (when any), hours (when days or hours are any: "2 days 0 hours 5 minutes" keeps its
    // zero hours), then always minutes, joined by one space.
    static std::string FormatRemaining(int64_t seconds, const UnitText& unit);
};
