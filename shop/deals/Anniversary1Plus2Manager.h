#pragma once
// The anniversary one-plus-two offer's scene manager, as the home screen asks it: settling an offer
// that expired while the player was away from the Home tab, on arriving back at Home. The offer
// itself comes with the special purchase deals; until then nothing can be pending. Absent from
// scenes that do not carry the offer.
#include "framework/bases/Singleton.h"

class Anniversary1Plus2Manager : public Quickfen::Singleton<Anniversary1Plus2Manager> {
  public:
    // Settles a pending expired offer: nothing is pending before the offer exists.
    virtual void FinalizePendingExpiredOfferOnHomeContextExit() {}
};
