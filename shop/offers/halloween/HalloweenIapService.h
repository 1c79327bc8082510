#pragma once
// The Halloween treats offer. Least form: the payload access the purchase road needs and the home screen's
// calls; starting a cycle (which stores the payload), the offer popup and its step come with the offer.
#include <cstdint>
#include <memory>

#include "shop/offers/halloween/HalloweenIapPayload.h"

class HalloweenIapService {
  public:
    // The stored "halloween_iap" payload, or none; never creates one.
    static std::shared_ptr<HalloweenIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<HalloweenIapPayload> payload);

    // Set while the offer is blocked for a clock cheat (the offer's clock check comes with the
    // offer; nothing raises it before).
    static inline bool _isTimeSkipper = false;

    // The home flow's daily showing: true when the popup was never stamped, or its stamp's local
    // date lies before today's local date (both by the trusted clock). False without a payload.
    static bool IsNewDayForDailyPopup(const HalloweenIapPayload* payload);
    // Stamps the trusted now as the day's showing and saves the payload (nothing without one).
    static void MarkDailyPopupShown(std::shared_ptr<HalloweenIapPayload> payload);
    // The trusted clock's now: the trust-time provider's when one runs, else the device clock.
    static int64_t TrustedNowUnixSeconds();

    // The home screen's calls. Least form: the offer's cycle (which stores the payload), its
    // clock-cheat check and unlock come with the offer: no cycle starts, no cheat is reported
    // (there is no payload to compare with), the offer is not unlocked and no session ends.
    static void TryInitCycleOnHomeEnter() {}
    static bool RefreshTimeCheatState(HalloweenIapPayload* /*payload*/) { return false; }
    static bool IsUnlockIAP() { return false; }
    static void CheckEndSession() {}
};
