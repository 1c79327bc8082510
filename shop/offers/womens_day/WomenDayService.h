#pragma once
// The women's-day gift (event "blooming_iap_gift"): a ladder of levels. On each level the paid
// pack may be bought twice, and every purchase earns one free pack, claimed separately. Once the
// paid pack was bought twice and both free packs claimed, the ladder moves to the next level;
// after the last level both sides are -1 and the offer is done. The session lasts 72 hours, and
// does not end while free packs are unclaimed (the follow-up step claims them).
//
// Static service over the payload kept by the event store; device-clock unix seconds, never
// trusted time. Main thread only.
#include <cstdint>
#include <memory>

#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/womens_day/WomenDayPayload.h"

class WomenDayService {
  public:
    static constexpr int32_t EVENT_DURATION_HOURS = 72;
    static constexpr int32_t OFFER_DURATION_HOURS = 72;
    // Purchases (and free packs) per ladder level.
    static constexpr int32_t PacksPerLevel = 2;

    // Allows one showing of the offer per app launch: set at every login, cleared by the offer's
    // home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // The stored "blooming_iap_gift" payload, or none; never creates one.
    static std::shared_ptr<WomenDayPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<WomenDayPayload> payload);

    // Opens a session (the cycle framework's init callback): 72 hours, both sides at the
    // segment's starting level.
    static void InitPayload();
    // PayerMinnow 1, PayerDolphin 2, PayerWhale 4 with lifetime revenue above 70 else 3, others 0.
    static int32_t GetPackId(UserSegmentType currentSegment);

    // ---- session gates (the timed-offer shape) ----
    static void CheckEndSession();
    static bool CanInteractButton();
    static bool CanShow();
    static bool IsValidLoginTime();
    static void OnFirstOpenPopup();

    // ---- the ladder (each does nothing without a payload) ----
    // After a purchase: one more purchase of the level (at most 2) and one more free pack pending.
    static void BuyPack();
    // A free pack claimed: one fewer pending, one more claimed on the level (at most 2).
    static void RewardFree();
    // Moves the free side on when both of its packs were claimed, then the paid side; saves.
    static void UpdateFreePack();
    // Moves the paid side on when bought twice, but never while a free pack is pending.
    static void UpdatePackId();
    // No payload, or both sides done.
    static bool IsBuyFinalPack();
};
