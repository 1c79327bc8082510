#pragma once
// The women's day offer on the home screen: its button in the left column, its join and its
// session start on a home entry, the end of its session, the button's refreshes (the show, the
// home screen opened again, the offer's own change on the hub) and its tap.
#include "home/screen/HomeEntries.h"

// The entry's calls to the offer's service.
class WomenDayHomeOps : public HomeEntrySeam<WomenDayHomeOps> {
  public:
    virtual bool IsWomenDayIapEnabled();
    virtual void WomenDayInitPayload();
    virtual void WomenDayCheckEndSession();
    virtual bool WomenDayHasPayload();
    // CanShow and not the final pack bought (the icon's rule).
    virtual bool WomenDayCanShow();
    virtual bool WomenDayCanInteractButton();
    virtual bool WomenDayIsValidLoginTime();
};

void RegisterWomenDayHomeEntries();
void UnregisterWomenDayHomeEntries();

void CheckShowButtonWomenDayIap(HomeFrame& frame);
// The tap: nothing without a payload, "not active" when the button may not be used, the clock
// warning on a clock set back, else the offer's popup.
void OnClickWomenDay(HomeFrame& frame);
