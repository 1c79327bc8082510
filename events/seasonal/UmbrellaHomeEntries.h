#pragma once
// The Umbrella event (party duties) on the home screen: its button in the right column (after
// Thanksgiving's), its join and its session start on a home entry, the end of its session, the
// button's refresh (on the show and when the home screen is opened again from the menu bar), and
// the answer for its session payload.
#include "home/screen/HomeEntries.h"

// The entry's calls to the Umbrella service.
class UmbrellaHomeOps : public HomeEntrySeam<UmbrellaHomeOps> {
  public:
    virtual bool UmbrellaIsEnable();
    virtual void UmbrellaInitPayload();
    virtual bool UmbrellaIsActive();
    virtual bool UmbrellaHasPayload();
    // UmbrellaMissionTracker.Instance: makes sure the persistent tracker exists.
    virtual void UmbrellaEnsureMissionTracker();
    virtual void UmbrellaCheckEndSession();
    virtual bool UmbrellaCanShowHomeIcon();
};

void RegisterUmbrellaHomeEntries();
void UnregisterUmbrellaHomeEntries();

// The button shows by the service's CanShowHomeIcon.
void CheckShowUmbrellaButton(HomeFrame& frame);
