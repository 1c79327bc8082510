#pragma once
// The purchase bonus on the home screen: its icon in the left column, its join and its cycle start
// on a home entry.
#include "home/screen/HomeEntries.h"

// The entry's calls to the purchase bonus's services.
class PurchaseBonusHomeOps : public HomeEntrySeam<PurchaseBonusHomeOps> {
  public:
    virtual bool IsPurchaseBonusEnabled();
    virtual void PurchaseBonusEnsureJoinEvent();
    virtual void PurchaseBonusInitPayload();
};

void RegisterPurchaseBonusHomeEntries();
void UnregisterPurchaseBonusHomeEntries();
