#pragma once
// Thanksgiving on the home screen: its button with its claim dot in the right column (after the
// Halloween offer's), its join and its own cycle processing on a home entry, the button's refresh
// of the show and its tap.
#include "home/screen/HomeEntries.h"

// The entry's calls to the Thanksgiving services.
class ThanksGivingHomeOps : public HomeEntrySeam<ThanksGivingHomeOps> {
  public:
    virtual bool IsThanksGivingEnable();
    virtual void ThanksGivingTrySyncEndWithRemote();
    virtual void ThanksGivingProcessCycleOnHomeEnter();
    virtual void ThanksGivingCheckAndLatchCardAlbumSeason();
    virtual void ThanksGivingRefreshTimeState();
    virtual bool ThanksGivingIsBlockedByTimeCheat();
    virtual bool ThanksGivingCheckAnyMissionClaimableInCurrentStage();
    virtual bool ThanksGivingIsAllStageCompleted();
    virtual bool ThanksGivingClaimedFinalReward();
};

void RegisterThanksGivingHomeEntries();
void UnregisterThanksGivingHomeEntries();

// The button shows from level 19 while the event is on and its joined cycle is active; its dot
// while a mission of the stage is claimable or the final reward waits.
void CheckShowThanksGivingButton(HomeFrame& frame);
// The tap: the clock warning while a clock cheat blocks the event, else its popup.
void OnClickThanksGiving(HomeFrame& frame);
