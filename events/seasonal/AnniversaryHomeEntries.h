#pragma once
// The anniversary event (birthday box) on the home screen: its button at the end of the right
// column, its join and its session start on a home entry, the end of its session, the button's
// refresh (on the show and when the home screen is opened again from the menu bar), its pickaxe
// collection among the show's collection animations, and the answer for its session payload.
#include "home/screen/HomeEntries.h"

struct UserEventCycleSnapshot;

// The entry's calls to the anniversary service.
class AnniversaryHomeOps : public HomeEntrySeam<AnniversaryHomeOps> {
  public:
    virtual bool AnniversaryIsEnabled();
    virtual void AnniversaryInitPayload(const UserEventCycleSnapshot& snapshot);
    virtual void AnniversaryCheckEndSession();
    virtual bool AnniversaryCanShowHomeIcon();
};

void RegisterAnniversaryHomeEntries();
void UnregisterAnniversaryHomeEntries();

// The button shows by the service's CanShowHomeIcon.
void CheckShowButtonAnniversary(HomeFrame& frame);
// The pickaxes collected in the last level fly to the shown button; whether an animation started.
bool HandleGiveAnniversaryCollectionReward(HomeFrame& frame);
