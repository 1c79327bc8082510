#pragma once
// The starter pack on the home screen: its button in the left column (hidden until the first show
// decides it), its join on a home entry, the end of its session, the button's refresh and its tap;
// and the special deal's reset, which only a starter pack that lets the special deal show allows.
#include "home/screen/HomeEntries.h"

// The entries' calls to the starter pack's service.
class StarterPackHomeOps : public HomeEntrySeam<StarterPackHomeOps> {
  public:
    virtual bool IsStarterPackIapEnabled();
    // The service's own join (it checks its level and window itself).
    virtual void StarterPackEnsureJoinEvent();
    virtual void StarterPackCheckEndSession(bool initSpecialDeal);
    virtual bool StarterPackCanShowSpecialDeal();
    virtual bool StarterPackHasPayload();
    virtual bool StarterPackCanShow();
    virtual bool StarterPackIsValidLoginTime();
};

void RegisterStarterPackHomeEntries();
void UnregisterStarterPackHomeEntries();

void CheckShowButtonStarterPackIap(HomeFrame& frame);
// A special deal the player let pass (its last chance taken) starts a new cycle at a lower price
// when the starter pack lets the special deal show and the player's segment may be offered it.
void CheckResetSpecialDeal(HomeFrame& frame);
