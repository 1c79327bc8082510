#pragma once
// The recurring offers on the home screen: the one-plus-one offer (its button with its skin, hidden
// until the first show decides it) and the one-or-all offer, each with its join and its session
// start on a home entry, the end of its session, the button's refreshes and its tap; and the labour
// day's join (its session is the one-plus-one's, started under the labour day's id).
#include "home/screen/HomeEntries.h"

// The entries' calls to the offers' services.
class RecurringOfferHomeOps : public HomeEntrySeam<RecurringOfferHomeOps> {
  public:
    virtual bool IsRecurring1Plus1Enabled();
    virtual bool IsRecurringOneOrAllEnabled();
    virtual bool IsLaborDayIapEnabled();
    virtual bool Recurring1Plus1CanInitPayload();
    virtual bool Recurring1Plus1IsTrigger();
    virtual void Recurring1Plus1InitPayload();
    virtual bool LaborDayIsTrigger();
    virtual bool RecurringOneOrAllCanInitPayload();
    virtual void RecurringOneOrAllInitPayload();
    virtual void Recurring1Plus1CheckEndSession();
    virtual void RecurringOneOrAllCheckEndSession();
    virtual bool Recurring1Plus1HasPayload();
    virtual bool Recurring1Plus1CanShow();
    virtual bool Recurring1Plus1CanInteractButton();
    virtual bool Recurring1Plus1IsValidLoginTime();
    virtual bool RecurringOneOrAllHasPayload();
    virtual bool RecurringOneOrAllCanShow();
    virtual bool RecurringOneOrAllCanInteractButton();
    virtual bool RecurringOneOrAllIsValidLoginTime();
};

void RegisterRecurringOfferHomeEntries();
void UnregisterRecurringOfferHomeEntries();

// The one-plus-one button shows by CanShow, its skin redrawn when shown; the one-or-all button the
// same with its icon.
void CheckShowButtonRecurring1Plus1Iap(HomeFrame& frame);
void CheckShowButtonRecurringOneOrAll(HomeFrame& frame);
// The taps: nothing without a payload, "not active" when the button may not be used, the clock
// warning on a clock set back, else the offer's popup.
void OnClickRecurring1Plus1(HomeFrame& frame);
void OnClickOneOrAll(HomeFrame& frame);
// An expired one-plus-one offer: its session is ended, then every event joined and processed again.
void CheckRecurring1Plus1ExpiredOffer(HomeFrame& frame);
