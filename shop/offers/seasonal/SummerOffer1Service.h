#pragma once
// The first summer offer. Only the payload access and the login check the start-up runs are here; the offer's
// session start (which stores the payload), its popup and its screens come with the offer events.
#include <memory>

#include "shop/offers/seasonal/SummerOffer1Payload.h"

class HomeFrame;

class SummerOffer1Service {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // The stored "summer_offer1" payload, or none; never creates one.
    static std::shared_ptr<SummerOffer1Payload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SummerOffer1Payload> payload);

    // Finishes the offer's purchase (its state and screens). The offer's purchase state and screens come
    // with the offer: until then it only logs the purchase and changes nothing; the purchase
    // manager has granted the pack already. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
