#pragma once
// The Valentine offer. Only the login check the start-up runs is here; the offer comes with the offer events.
class HomeFrame;

class ValentineIapService {
  public:
    // Allows one reminder showing of the offer per app launch: set at every login, cleared by
    // the offer's home-flow step when it opens the popup.
    static inline bool NewSessionOpenPopup = false;

    // The login check at start-up and after a cloud reload: sets the launch flag.
    static void TriggerLoginGame() { NewSessionOpenPopup = true; }

    // Switched off in this version: no session ever opens, so none ends.
    static void CheckEndSession() {}

    // Finishes the offer's purchase (its state and screens). The offer's payload and screens come
    // with the offer: until then it only logs the purchase and changes nothing; the purchase
    // manager has granted the pack already. homeScreen may be null.
    static void OnPurchaseComplete(HomeFrame* homeScreen);
};
