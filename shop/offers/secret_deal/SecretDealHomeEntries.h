#pragma once
// The secret deal on the home screen: its button in the left column (after the starter pack's),
// the end of its session on a home entry, the button's refresh (on the show and when the home
// screen is opened again from the menu bar) and its tap.
#include "home/screen/HomeEntries.h"

// The entry's calls to the deal's service.
class SecretDealHomeOps : public HomeEntrySeam<SecretDealHomeOps> {
  public:
    virtual void SecretDealCheckEndSession();
    virtual bool SecretDealHasPayload();
    virtual bool SecretDealCanShow();
    virtual bool SecretDealCanInteractButton();
    virtual bool SecretDealIsValidLoginTime();
};

void RegisterSecretDealHomeEntries();
void UnregisterSecretDealHomeEntries();

// The button shows by CanShow.
void CheckShowButtonSecretDeal(HomeFrame& frame);
// The tap: nothing without a payload, "not active" without CanInteractButton, the clock warning
// on a clock set back, else the deal's popup.
void OnClickSecretDeal(HomeFrame& frame);
