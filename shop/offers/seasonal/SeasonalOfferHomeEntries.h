#pragma once
// The seasonal offers on the home screen (Valentine, spring day, the two summer offers): each its
// button in the left column, its join and its session start on a home entry, the end of its
// session, the button's refreshes and its tap. Valentine also steps its pack down when the home
// screen is opened again.
#include "home/screen/HomeEntries.h"

// The entries' calls to the offers' services.
class SeasonalOfferHomeOps : public HomeEntrySeam<SeasonalOfferHomeOps> {
  public:
    virtual bool IsValentineIapEnabled();
    virtual bool IsSpringDayIapEnabled();
    virtual bool IsSummerOffer1();
    virtual bool IsSummerOffer2();
    virtual void ValentineInitPayload();
    virtual void SpringDayInitPayload();
    virtual void SummerOffer1InitPayload();
    virtual void SummerOffer2InitPayload();
    virtual void ValentineCheckEndSession();
    virtual void SpringDayCheckEndSession();
    virtual void SummerOffer1CheckEndSession();
    virtual void SummerOffer2CheckEndSession();
    virtual bool ValentineHasPayload();
    virtual bool ValentineCanShow();
    virtual bool ValentineCanInteractButton();
    virtual bool ValentineIsValidLoginTime();
    virtual bool SpringDayHasPayload();
    virtual bool SpringDayCanShow();
    virtual bool SpringDayCanInteractButton();
    virtual bool SpringDayIsValidLoginTime();
    virtual bool SummerOffer1HasPayload();
    virtual bool SummerOffer1CanShow();
    virtual bool SummerOffer1CanInteractButton();
    virtual bool SummerOffer1IsValidLoginTime();
    virtual bool SummerOffer2HasPayload();
    virtual bool SummerOffer2CanShow();
    virtual bool SummerOffer2CanInteractButton();
    virtual bool SummerOffer2IsValidLoginTime();
};

void RegisterSeasonalOfferHomeEntries();
void UnregisterSeasonalOfferHomeEntries();

// Each button shows by its offer's CanShow.
void CheckShowButtonValentineIap(HomeFrame& frame);
void CheckShowButtonSpringDayIap(HomeFrame& frame);
void CheckShowButtonSummerOffer1(HomeFrame& frame);
void CheckShowButtonSummerOffer2(HomeFrame& frame);
// Valentine's countdown: the offer has none on the screen yet; the switched-off events' buttons are
// hidden, as every countdown refresh of theirs does.
void RefreshValentineTimerEvent(HomeFrame& frame);
// A pack that may step down is marked; the marked step runs (once), shows the button again and
// opens the offer's popup shortly after.
void CheckDegradeValentinePack();
void DegradeValentinePack(HomeFrame& frame);
