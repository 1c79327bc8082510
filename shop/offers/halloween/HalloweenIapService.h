#pragma once
// The Halloween treats offer. Least form: the payload access the purchase road needs and the home screen's
// calls; starting a cycle (which stores the payload), the offer popup and its step come with the offer.
#include <memory>

#include "shop/offers/halloween/HalloweenIapPayload.h"

class HalloweenIapService {
  public:
    // The stored "halloween_iap" payload, or none; never creates one.
    static std::shared_ptr<HalloweenIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<HalloweenIapPayload> payload);

    // The home screen's calls. Least form: the offer's cycle (which stores the payload), its
    // clock-cheat check and unlock come with the offer: no cycle starts, no cheat is reported
    // (there is no payload to compare with), the offer is not unlocked and no session ends.
    static void TryInitCycleOnHomeEnter() {}
    static bool RefreshTimeCheatState(HalloweenIapPayload* /*payload*/) { return false; }
    static bool IsUnlockIAP() { return false; }
    static void CheckEndSession() {}
};
