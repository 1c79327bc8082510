#pragma once
// The secret deal. Only the login check the start-up runs is here; the deal comes with the offer events.
class HomeFrame;

class SecretDealService {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload. The payload's new-day touch comes
    // with the event framework, which stores the offer's payload; the launch flag is set now.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // Finishes the offer's purchase (its state and screens). The offer's payload and screens come
    // with the offer: until then it only logs the purchase and changes nothing; the purchase
    // manager has granted the pack already. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
