// The timed offers' shared time rules on a payload of the shape they all share, and the remaining
// time text of their end checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "shop/offers/TimedOfferSupport.h"

namespace {

// The helpers accept this local struct, so they depend on the field names and not on a particular
// payload class. Renaming a field here or in a payload breaks the match.
struct Times {
    int64_t endEventUnixTime = 0;
    int64_t lastLoginUnixTime = 0;
    int64_t expiredOfferUnixTime = 0;
    bool endedSession = false;
};

constexpr int64_t End = 1'800'000'000;

TEST(TimedOfferSupport, TheSessionEndsByTheStoredLoginThreeSecondsEarlyAndByTheClockAtTheEnd) {
    // The margin applies to the stored login only: End - 3 already ends the session by time, while
    // the clock has to reach End itself. A clock equal to the stored login is valid; one below it,
    // End - 100 against End - 3, is not.
    const struct {
        const char* name;
        int64_t lastLogin, now;
        bool byTime, realtime, validClock;
    } rows[] = {
        {"four seconds before the end", End - 4, End - 4, false, false, true},
        {"inside the margin", End - 3, End - 3, true, false, true},
        {"at the end", End, End, true, true, true},
        {"clock set back below the stored login", End - 3, End - 100, true, false, false},
        {"stored login early, clock past the end", End - 100, End, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Times p{End, row.lastLogin, 0};
        EXPECT_EQ(TimedOffer::EndSessionByTime(p), row.byTime);
        EXPECT_EQ(TimedOffer::IsRealtimeEndSession(p, row.now), row.realtime);
        EXPECT_EQ(TimedOffer::IsValidLoginTime(p, row.now), row.validClock);
    }
}

TEST(TimedOfferSupport, ThePackageWindowHasNoMargin) {
    // The third value is the package's own expiry, set equal to the event's end. One second before
    // it, inside the session's three-second margin, the package is still open.
    Times p{End, End - 1, End};
    EXPECT_FALSE(TimedOffer::IsSessionExpiredOffer(p));
    EXPECT_FALSE(TimedOffer::IsRealtimeExpiredOffer(p, End - 1));
    p.lastLoginUnixTime = End;
    EXPECT_TRUE(TimedOffer::IsSessionExpiredOffer(p));
    EXPECT_TRUE(TimedOffer::IsRealtimeExpiredOffer(p, End));
}

TEST(TimedOfferSupport, TheStoredLoginIsOnlyEverRaised) {
    Times p{End, End - 10, 0};
    EXPECT_FALSE(TimedOffer::RaiseLastLogin(p, End - 20)) << "a clock set back lowers nothing";
    EXPECT_EQ(p.lastLoginUnixTime, End - 10);
    // An equal time counts as no raise, so the result is true only when the stored value really
    // changed.
    EXPECT_FALSE(TimedOffer::RaiseLastLogin(p, End - 10));
    EXPECT_TRUE(TimedOffer::RaiseLastLogin(p, End - 5));
    EXPECT_EQ(p.lastLoginUnixTime, End - 5);

    // The gate answers with the login as it was before its own raise.
    EXPECT_EQ(TimedOffer::RememberAndRaiseCachedLogin(p, End), End - 5);
    EXPECT_EQ(p.lastLoginUnixTime, End);
    // With nothing to raise, the returned login and the stored one are the same, End.
    EXPECT_EQ(TimedOffer::RememberAndRaiseCachedLogin(p, End - 50), End);
    EXPECT_EQ(p.lastLoginUnixTime, End) << "a clock set back is not written over the stored login";
}

TEST(TimedOfferSupport, RemainingTimeIsWrittenAsDaysHoursMinutesSeconds) {
    // Days appear with a dot only from 86400 seconds on, and the sign stands before the whole
    // text. For example 2 * 86400 + 3661 is two days, one hour, one minute and one second. The
    // smallest int64_t has no positive counterpart in 64 signed bits, so its row fails if the
    // value is simply negated.
    const struct {
        int64_t seconds;
        const char* text;
    } rows[] = {
        {0, "00:00:00"},
        {3, "00:00:03"},
        {3 * 3600 + 25 * 60 + 7, "03:25:07"},
        {86400, "1.00:00:00"},
        {2 * 86400 + 3661, "2.01:01:01"},
        {-60, "-00:01:00"},
        {-(86400 + 1), "-1.00:00:01"},
        {std::numeric_limits<int64_t>::min(), "-106751991167300.15:30:08"},
    };
    for (const auto& row : rows) EXPECT_EQ(TimedOffer::FormatRemaining(row.seconds), row.text) << row.seconds;
}

}  // namespace
