#include "events/seasonal/WelcomeBackService.h"

#include "framework/time/TrustTimeProvider.h"
#include "platform/time/DateTimeOffset.h"

int64_t WelcomeBackService::Now() {
    // The game's current time: the server's once trusted, until then the forward-only local
    // clock, so a clock set back cannot replay a day. Exists() first: reading the time must never
    // create the provider (and its requests) as a side effect, nor bring one back while the run is
    // shutting down; without one only the device clock is left.
    if (TrustTimeProvider::Exists()) {
        if (TrustTimeProvider* provider = TrustTimeProvider::Instance()) return provider->Now().ToUnixTimeSeconds();
    }
    return platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
}
