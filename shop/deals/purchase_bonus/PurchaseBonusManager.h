#pragma once
// The purchase-bonus offer's scene manager, as the home screen asks it: settling an offer that
// expired while it was on screen, when the player moves to another tab. The offer itself (its
// payload, window and popup) comes with the special purchase deals; until then no offer can be
// pending and the settlement has nothing to do. Absent from scenes that do not carry the offer.
#include "framework/bases/Singleton.h"

class PurchaseBonusManager : public Quickfen::Singleton<PurchaseBonusManager> {
  public:
    // Settles a pending expired offer now: nothing is pending before the offer exists.
    virtual void FinalizePendingExpiredOfferNow() {}
};
