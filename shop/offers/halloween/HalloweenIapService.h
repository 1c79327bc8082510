#pragma once
// The Halloween treats offer. Least form: the payload access the purchase road needs; starting a
// cycle (which stores the payload), the offer popup and its step come with the offer.
#include <memory>

#include "shop/offers/halloween/HalloweenIapPayload.h"

class HalloweenIapService {
  public:
    // The stored "halloween_iap" payload, or none; never creates one.
    static std::shared_ptr<HalloweenIapPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<HalloweenIapPayload> payload);
};
