#pragma once
// The second summer offer. Only the payload access, the login check the start-up runs and the home screen's
// calls are here; the offer's session start (which stores the payload), its popup and its screens come with
// the offer events.
#include <memory>

#include "shop/offers/seasonal/SummerOffer2Payload.h"

class HomeFrame;

class SummerOffer2Service {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: a stored payload last seen on an
    // earlier local day has its last login raised to now and is saved; then the launch flag is set.
    static void TriggerLoginGame();

    // The stored "summer_offer2" payload, or none; never creates one.
    static std::shared_ptr<SummerOffer2Payload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<SummerOffer2Payload> payload);

    // The home screen's calls. Least form: the offer's session rules (opening a session for the
    // cycle, its liveness and end) come with the offer events; until then no session opens, the
    // button is not shown, a tap is refused as "not active" and nothing ends. IsValidLoginTime is
    // real: the device time is not earlier than the payload's last login (false without one).
    static void InitPayload() {}
    static bool CanShow() { return false; }
    static bool CanInteractButton() { return false; }
    static bool IsValidLoginTime();
    static void CheckEndSession() {}

    // Finishes the offer's purchase (its state and screens). The offer's purchase state and screens come
    // with the offer: until then it only logs the purchase and changes nothing; the purchase
    // manager has granted the pack already. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
