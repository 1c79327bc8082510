// The grace periods: hours after the player's first start during which banners, interstitials or
// rewarded ads stay away, measured by trusted time.
#include <algorithm>
#include <exception>
#include <string>

#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/Configs.h"

namespace {

// Whether the given number of hours has passed since the player's first start, by trusted time.
bool GracePeriodOver(int32_t hours) {
    // Looked for, never made: asking whether an ad may show must not start the trusted clock (and
    // its requests). Without it, or before the server answered, the period counts as over: an
    // untrusted clock is no ground to hold ads back.
    TrustTimeProvider* clock =
        TrustTimeProvider::Exists() ? TrustTimeProvider::Instance() : platform::FindObjectOfType<TrustTimeProvider>();
    if (!clock || !clock->IsTrusted()) return true;
    const PlayerFacts::Record* data = PlayerFacts::LiveRecord();
    if (!data) return true;
    // The first start is kept in the device's local time; both clocks are read in it. A start that
    // lies ahead of either clock (or was never recorded: the maximum date) cannot be measured from,
    // nor can one that does not read as a date.
    platform::DateTime started;
    try {
        started = data->TimeUserStartGame();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[Configs] the first start time cannot be read: ") + e.what());
        return true;
    }
    if (started.Kind() == platform::DateTimeKind::Utc) started = started.ToLocalTime();
    const platform::DateTime trustedNow = clock->Now().LocalDateTime();
    if (started > trustedNow || started > platform::DateTime::Now()) return true;
    return trustedNow - started >= platform::TimeSpan::FromHours(std::max(0, hours));
}

}  // namespace

bool Configs::CanShowBannerPeriod() {
    return GracePeriodOver(PERIOD_TIME_SHOW_BANNER_ADS());
}

bool Configs::CanShowInterPeriod() {
    return GracePeriodOver(PERIOD_TIME_SHOW_INTER_ADS());
}

bool Configs::CanShowRewardPeriod() {
    return GracePeriodOver(PERIOD_TIME_SHOW_REWARD_ADS());
}
