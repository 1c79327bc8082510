/*
 * Keeps the server's time as an offset from the device's UTC clock, so it goes on advancing
 * between two server answers.
 */
#include "shop/deals/NightmareIapService.h"

#include "platform/time/DateTime.h"

int64_t NightmareIapService::NowUnix() {
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    return serverOffsetSeconds_ ? device + *serverOffsetSeconds_ : device;
}

void NightmareIapService::SetServerNowUnix(int64_t serverUnix) {
    serverOffsetSeconds_ = serverUnix - platform::DateTime::UtcNow().ToUnixTimeSeconds();
}
