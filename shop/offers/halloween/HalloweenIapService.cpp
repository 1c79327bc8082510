#include "shop/offers/halloween/HalloweenIapService.h"

#include <exception>
#include <string>
#include <utility>

#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

int64_t HalloweenIapService::TrustedNowUnixSeconds() {
    // Looked for, never made: the provider is the boot's to start.
    TrustTimeProvider* provider = TrustTimeProvider::Exists() ? TrustTimeProvider::Instance()
                                                              : platform::FindObjectOfType<TrustTimeProvider>();
    if (provider) return provider->Now().ToUnixTimeSeconds();
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

bool HalloweenIapService::IsNewDayForDailyPopup(const HalloweenIapPayload* payload) {
    if (!payload) return false;
    if (payload->dailyPopupUnixTime <= 0) return true;
    try {
        const platform::DateTime shown =
            platform::DateTime::FromUnixTimeSeconds(payload->dailyPopupUnixTime).ToLocalTime().Date();
        const platform::DateTime today =
            platform::DateTime::FromUnixTimeSeconds(TrustedNowUnixSeconds()).ToLocalTime().Date();
        return shown < today;
    } catch (const std::exception& e) {
        // A stamp no calendar holds: counted as a new day, so the showing stamps it afresh.
        platform::Debug::LogError(std::string("[HalloweenIapService] unreadable daily stamp ") +
                                  std::to_string(payload->dailyPopupUnixTime) + ": " + e.what());
        return true;
    }
}

void HalloweenIapService::MarkDailyPopupShown(std::shared_ptr<HalloweenIapPayload> payload) {
    if (!payload) return;
    payload->dailyPopupUnixTime = TrustedNowUnixSeconds();
    SavePayload(std::move(payload));
}
