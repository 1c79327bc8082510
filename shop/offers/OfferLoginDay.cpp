/*
 * Judges a stored unix time by its local calendar date against the device clock, and supplies the
 * current time in the same unit for storing.
 */
#include "shop/offers/OfferLoginDay.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

namespace OfferLoginDay {

bool IsEarlierDay(int64_t lastLoginUnixTime, const std::string& tag) {
    try {
        const platform::DateTime last = platform::DateTime::FromUnixTimeSeconds(lastLoginUnixTime).ToLocalTime();
        const platform::DateTime now = platform::DateTime::Now();
        // Both tests count: 23:59 against 00:01 is a new day after two minutes, while a last login
        // on the 5th with the clock at the 3rd is not.
        return last.Date() != now.Date() && last < now;
    } catch (const std::exception& error) {
        platform::Debug::LogWarning("[" + tag + "] Unreadable last login time " + std::to_string(lastLoginUnixTime) +
                                    ": " + error.what());
        return false;
    }
}

int64_t NowUnixSeconds() { return platform::DateTimeOffset::Now().ToUnixTimeSeconds(); }

}  // namespace OfferLoginDay
