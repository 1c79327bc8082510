#pragma once
// The new-day test the offers' login checks share: they judge the day on the device's own clock
// and zone (not trusted time), as their payload times are device times.
#include <cstdint>
#include <string>

namespace OfferLoginDay {

// The local calendar date of the stored last login differs from today's and the moment lies
// before now. A time outside the calendar (a corrupted payload) is no new day: a warning tagged
// with the caller's name is logged and false answered, so the payload is left as it is.
bool IsEarlierDay(int64_t lastLoginUnixTime, const std::string& tag);

// Device now in unix seconds, as the offers store their times.
int64_t NowUnixSeconds();

}  // namespace OfferLoginDay
