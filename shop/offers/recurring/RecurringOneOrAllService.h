#pragma once
// The weekly one-or-all offer. Only the login check the start-up runs and the home screen's calls (least
// forms) are here; the offer comes with the offer events.
#include <string>

class HomeFrame;

class RecurringOneOrAllService {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // What the home screen asks. Least form: the offer's weekly alternation with the one-plus-one
    // offer, its payload and popup come with the offer events; until then no session opens, no
    // payload exists, the button is not shown, a tap finds nothing and nothing ends.
    static bool CanInitPayload() { return false; }
    static void InitPayload() {}
    static bool HasPayload() { return false; }
    static bool IsPayloadAbsentOrEnded() { return true; }
    static bool CanShow() { return false; }
    static bool CanInteractButton() { return false; }
    // No payload, no login to compare with: the clock is refused.
    static bool IsValidLoginTime() { return false; }
    static void CheckEndSession() {}

    // Finishes the offer's purchase of that product (state and screens). The offer's payload and
    // popup come with the offer: until then it only logs the purchase and changes nothing; the
    // purchase manager has granted the pack already. homeScreen may be null.
    static void PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId);
};
