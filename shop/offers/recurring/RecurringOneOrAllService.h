#pragma once
// The weekly one-or-all offer. Only the login check the start-up runs is here; the offer comes with the offer
// events.
#include <string>

class HomeFrame;

class RecurringOneOrAllService {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // Finishes the offer's purchase of that product (state and screens). The offer's payload and
    // popup come with the offer: until then it only logs the purchase and changes nothing; the
    // purchase manager has granted the pack already. homeScreen may be null.
    static void PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId);
};
