#pragma once
// The women's-day offer. Only the login check the start-up runs, the payload lookup and the pack
// purchase the purchase road calls are here; starting a cycle (which stores the payload), the
// popup and its screens come with the offer events.
#include <memory>

#include "shop/offers/womens_day/WomenDayPayload.h"
class WomenDayService {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // Switched off in this version: no session ever opens, so none ends.
    static void CheckEndSession() {}

    // The stored "blooming_iap_gift" payload, or none; never creates one.
    static std::shared_ptr<WomenDayPayload> FindPayload();
    // Marks the cycle's pack as bought. The offer's purchase state comes with the offer: until
    // then it only logs; the purchase manager has granted the pack already.
    static void BuyPack();
};
