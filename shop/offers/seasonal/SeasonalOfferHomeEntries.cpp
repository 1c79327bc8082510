/*
 * Puts four seasonal offers on the home screen from one table. Each Offer row holds the names,
 * order numbers and calls of one offer, and EntryOf turns a row into a HomeEntry whose callbacks
 * join the event, start and end its session, show its button and open its popup. Most calls go
 * through SeasonalOfferHomeOps::Current(), looked up when the callback runs, so the rows name
 * methods and not an object. Valentine alone also has a step that moves to another pack when the
 * screen is opened again.
 */
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"

#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "framework/util/CoroutineUtils.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapPopup.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "ui_kit/frames/FrameManager.h"

// This and the methods that follow pass straight on to the event and offer services and add no
// rule of their own. They give the table one set of calls with equal signatures, which can be
// stored as member pointers.
bool SeasonalOfferHomeOps::IsValentineIapEnabled() {
    return EventService::IsValentineIapEnabled();
}
bool SeasonalOfferHomeOps::IsSpringDayIapEnabled() {
    return EventService::IsSpringDayIapEnabled();
}
bool SeasonalOfferHomeOps::IsSummerOffer1() {
    return EventService::IsSummerOffer1();
}
bool SeasonalOfferHomeOps::IsSummerOffer2() {
    return EventService::IsSummerOffer2();
}
void SeasonalOfferHomeOps::ValentineInitPayload() {
    ValentineIapService::InitPayload();
}
void SeasonalOfferHomeOps::SpringDayInitPayload() {
    SpringDayIapService::InitPayload();
}
void SeasonalOfferHomeOps::SummerOffer1InitPayload() {
    SummerOffer1Service::InitPayload();
}
void SeasonalOfferHomeOps::SummerOffer2InitPayload() {
    SummerOffer2Service::InitPayload();
}
void SeasonalOfferHomeOps::ValentineCheckEndSession() {
    ValentineIapService::CheckEndSession();
}
void SeasonalOfferHomeOps::SpringDayCheckEndSession() {
    SpringDayIapService::CheckEndSession();
}
void SeasonalOfferHomeOps::SummerOffer1CheckEndSession() {
    SummerOffer1Service::CheckEndSession();
}
void SeasonalOfferHomeOps::SummerOffer2CheckEndSession() {
    SummerOffer2Service::CheckEndSession();
}
// Tells only whether a payload exists; one whose session has ended still counts here.
// AbsentOrEnded is the test that treats the two alike.
bool SeasonalOfferHomeOps::ValentineHasPayload() {
    return ValentineIapService::FindPayload() != nullptr;
}
bool SeasonalOfferHomeOps::ValentineCanShow() {
    return ValentineIapService::CanShow();
}
bool SeasonalOfferHomeOps::ValentineCanInteractButton() {
    return ValentineIapService::CanInteractButton();
}
bool SeasonalOfferHomeOps::ValentineIsValidLoginTime() {
    return ValentineIapService::IsValidLoginTime();
}
bool SeasonalOfferHomeOps::SpringDayHasPayload() {
    return SpringDayIapService::FindPayload() != nullptr;
}
bool SeasonalOfferHomeOps::SpringDayCanShow() {
    return SpringDayIapService::CanShow();
}
bool SeasonalOfferHomeOps::SpringDayCanInteractButton() {
    return SpringDayIapService::CanInteractButton();
}
bool SeasonalOfferHomeOps::SpringDayIsValidLoginTime() {
    return SpringDayIapService::IsValidLoginTime();
}
bool SeasonalOfferHomeOps::SummerOffer1HasPayload() {
    return SummerOffer1Service::FindPayload() != nullptr;
}
bool SeasonalOfferHomeOps::SummerOffer1CanShow() {
    return SummerOffer1Service::CanShow();
}
bool SeasonalOfferHomeOps::SummerOffer1CanInteractButton() {
    return SummerOffer1Service::CanInteractButton();
}
bool SeasonalOfferHomeOps::SummerOffer1IsValidLoginTime() {
    return SummerOffer1Service::IsValidLoginTime();
}
bool SeasonalOfferHomeOps::SummerOffer2HasPayload() {
    return SummerOffer2Service::FindPayload() != nullptr;
}
bool SeasonalOfferHomeOps::SummerOffer2CanShow() {
    return SummerOffer2Service::CanShow();
}
bool SeasonalOfferHomeOps::SummerOffer2CanInteractButton() {
    return SummerOffer2Service::CanInteractButton();
}
bool SeasonalOfferHomeOps::SummerOffer2IsValidLoginTime() {
    return SummerOffer2Service::IsValidLoginTime();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

using Ops = SeasonalOfferHomeOps;

// A template because each service has its own payload type; all it needs is an endedSession
// member. The null test comes first, so a missing payload is not read.
template <class Payload>
bool AbsentOrEnded(const std::shared_ptr<Payload>& payload) {
    return !payload || payload->endedSession;
}

// One seasonal offer's places and calls. Every offer joins from level 20.
//   build: in the left column after the one-or-all button, summer offers first, then Valentine,
//     (women's day,) spring day;
//   join: Valentine after the super out-of-coin offers, spring day after the card treasures, the
//     summer offers after one-or-all;
//   process: after the guaranteed card packs, before Christmas, Valentine first (women's day
//     second);
//   end of session: Valentine first, spring day after women's day, the summer offers after
//     one-or-all;
//   show: Valentine and spring day among the table's refreshes, the summer offers after the
//     pre-popup hooks and the win streak;
//   reopen: Valentine before the Umbrella, spring day after women's day, the summer offers after
//     one-or-all.
struct Offer {
    // Key of the registration and of its removal, so it must differ between offers.
    const char* entryId;
    // Identifies the event when joining, when opening a session and when the cycle is processed.
    const char* eventId;
    // Both the name the button is built with and the name Find looks for; the two must stay equal
    // or the button is not shown or hidden.
    const char* buttonName;
    const char* label;
    const char* popup;
    const char* refreshName;
    // Lower numbers come first: in the left column the summer offers have 31 and 32, Valentine 33
    // and spring day 35. Each number counts only within its own phase, so a build order says
    // nothing about a join order.
    int32_t buildOrder, joinOrder, processOrder, endSessionOrder, refreshOrder, reopenOrder;
    // Pointers to methods of the ops object, called as (Ops::Current().*offer.isEnabled)(). They
    // hold no object, so a row stays valid when the current ops change.
    bool (Ops::*isEnabled)();
    void (Ops::*initPayload)();
    void (Ops::*checkEndSession)();
    bool (Ops::*hasPayload)();
    bool (Ops::*canShow)();
    bool (Ops::*canInteractButton)();
    bool (Ops::*isValidLoginTime)();
    // A plain function that asks the offer's service directly, not through the current ops. The
    // lambdas given for it therefore cannot capture anything.
    bool (*payloadAbsentOrEnded)();
};

// Values follow the field order of Offer. The six numbers are build 33, join 1400, process 1500,
// end of session 100, refresh 2300 and reopen 100; since they share one type, two swapped numbers
// would still compile.
const Offer kValentine{"valentine_iap",
                       EventIds::ValentineIap,
                       "BtnValentineIap",
                       "Valentine",
                       "ValentineIapPopup",
                       "CheckShowButtonValentineIap",
                       33,
                       1400,
                       1500,
                       100,
                       2300,
                       100,
                       &Ops::IsValentineIapEnabled,
                       &Ops::ValentineInitPayload,
                       &Ops::ValentineCheckEndSession,
                       &Ops::ValentineHasPayload,
                       &Ops::ValentineCanShow,
                       &Ops::ValentineCanInteractButton,
                       &Ops::ValentineIsValidLoginTime,
                       [] { return AbsentOrEnded(ValentineIapService::FindPayload()); }};
// Number 35 leaves 34 free in the left column, and process order 1520 leaves room after
// Valentine's 1500, where the women's day offer has its place.
const Offer kSpringDay{"spring_day_iap",
                       EventIds::SpringDay,
                       "BtnSpringDayIap",
                       "Spring",
                       "SpringDayIapPopup",
                       "CheckShowButtonSpringDayIap",
                       35,
                       2200,
                       1520,
                       300,
                       2700,
                       400,
                       &Ops::IsSpringDayIapEnabled,
                       &Ops::SpringDayInitPayload,
                       &Ops::SpringDayCheckEndSession,
                       &Ops::SpringDayHasPayload,
                       &Ops::SpringDayCanShow,
                       &Ops::SpringDayCanInteractButton,
                       &Ops::SpringDayIsValidLoginTime,
                       [] { return AbsentOrEnded(SpringDayIapService::FindPayload()); }};
// Goes before the second summer offer in each phase, for example 1530 against 1540 when processing
// and 4100 against 4200 when refreshing.
const Offer kSummerOffer1{"summer_offer1",
                          EventIds::SummerOffer1,
                          "BtnSummerOffer1",
                          "Summer",
                          "SummerOffer1Popup",
                          "CheckShowButtonSummerOffer1",
                          31,
                          2500,
                          1530,
                          1000,
                          4100,
                          700,
                          &Ops::IsSummerOffer1,
                          &Ops::SummerOffer1InitPayload,
                          &Ops::SummerOffer1CheckEndSession,
                          &Ops::SummerOffer1HasPayload,
                          &Ops::SummerOffer1CanShow,
                          &Ops::SummerOffer1CanInteractButton,
                          &Ops::SummerOffer1IsValidLoginTime,
                          [] { return AbsentOrEnded(SummerOffer1Service::FindPayload()); }};
// Carries the same label as the first summer offer. The button name, event id and entry id keep
// the two apart.
const Offer kSummerOffer2{"summer_offer2",
                          EventIds::SummerOffer2,
                          "BtnSummerOffer2",
                          "Summer",
                          "SummerOffer2Popup",
                          "CheckShowButtonSummerOffer2",
                          32,
                          2600,
                          1540,
                          1100,
                          4200,
                          800,
                          &Ops::IsSummerOffer2,
                          &Ops::SummerOffer2InitPayload,
                          &Ops::SummerOffer2CheckEndSession,
                          &Ops::SummerOffer2HasPayload,
                          &Ops::SummerOffer2CanShow,
                          &Ops::SummerOffer2CanInteractButton,
                          &Ops::SummerOffer2IsValidLoginTime,
                          [] { return AbsentOrEnded(SummerOffer2Service::FindPayload()); }};

// Registration order: the order of their buttons in the left column.
const Offer* const kOffers[] = {&kSummerOffer1, &kSummerOffer2, &kValentine, &kSpringDay};

// The offer's address tells the held objects apart, which works because the rows are static and
// each has its own address. The result is null when the button is not on the screen.
platform::GameObject* Find(HomeFrame& frame, const Offer& offer) {
    return heldObjects.In(frame, &offer, {"LeftButtons", offer.buttonName});
}

void CheckShow(HomeFrame& frame, const Offer& offer) {
    // Sets the button both ways: an offer that may no longer show has its button hidden by the
    // same call.
    const bool show = (Ops::Current().*offer.canShow)();
    if (platform::GameObject* button = Find(frame, offer)) button->SetActive(show);
}

void Tap(const Offer& offer) {
    // The ops are looked up once per tap, so the three questions below are put to the same object.
    Ops& ops = Ops::Current();
    // The questions are handed over as callbacks and not as ready answers, so each is worked out
    // when the tap handling asks it.
    HomeEntries::TimedOfferTap({[&ops, &offer] { return (ops.*offer.hasPayload)(); },
                                [&ops, &offer] { return (ops.*offer.canInteractButton)(); },
                                [&ops, &offer] { return (ops.*offer.isValidLoginTime)(); }, offer.popup});
}

// The callbacks keep a reference to the offer and outlive this call, so the argument must be one
// of the static rows. A temporary Offer would leave them dangling.
HomeEntry EntryOf(const Offer& offer) {
    HomeEntry entry;
    entry.buildLeft = {offer.buildOrder, [&offer](HomeEntryBuild& build) {
                           platform::Button* button =
                               build.button(build.leftColumn, "LeftButtons", offer.buttonName, offer.label);
                           button->onClick.AddListener([&offer] { Tap(offer); });
                       }};
    entry.join = {offer.joinOrder, [&offer](HomeFrame& frame) {
                      // Whether the event is enabled is asked when the screen joins events, not at
                      // registration, so a later change of the setting is respected.
                      if ((Ops::Current().*offer.isEnabled)()) frame.EnsureJoinEvent(offer.eventId, 20);
                  }};
    // The initialiser runs inside the cycle processing, through the seam in force then.
    entry.process = {offer.processOrder, [&offer](HomeFrame&) {
                         // When no session can be opened the cycle is not processed, and so no
                         // payload is created from here.
                         if (!HomeEntries::CanOpenSession(offer.eventId, (Ops::Current().*offer.isEnabled)()))
                             return;
                         HomeLiveOps::Current().ProcessCycleOnHomeEnter(
                             offer.eventId, [&offer] { (Ops::Current().*offer.initPayload)(); }, false);
                     }};
    // Runs without testing whether the event is enabled, so a session can still be closed after
    // its event was switched off.
    entry.endSession = {offer.endSessionOrder,
                        [&offer](HomeFrame&) { (Ops::Current().*offer.checkEndSession)(); }};
    // Refresh and reopen run the same check at different moments and with separate orders; only
    // the refresh also carries a name.
    entry.refresh = {offer.refreshOrder, [&offer](HomeFrame& frame) { CheckShow(frame, offer); },
                     offer.refreshName};
    entry.reopen = {offer.reopenOrder, [&offer](HomeFrame& frame) { CheckShow(frame, offer); }};
    entry.sessionEventId = offer.eventId;
    entry.payloadAbsentOrEnded = offer.payloadAbsentOrEnded;
    return entry;
}

}  // namespace

// The rows are private to this file, so these four functions are how other code refreshes a single
// offer's button.
void CheckShowButtonValentineIap(HomeFrame& frame) {
    CheckShow(frame, kValentine);
}
void CheckShowButtonSpringDayIap(HomeFrame& frame) {
    CheckShow(frame, kSpringDay);
}
void CheckShowButtonSummerOffer1(HomeFrame& frame) {
    CheckShow(frame, kSummerOffer1);
}
void CheckShowButtonSummerOffer2(HomeFrame& frame) {
    CheckShow(frame, kSummerOffer2);
}

// Only hides: it goes through the buttons the frame lists as switched off and skips those that no
// longer exist.
void RefreshValentineTimerEvent(HomeFrame& frame) {
    for (const auto& button : frame.switchedOffEventButtons)
        if (platform::GameObject* object = button.Get()) object->SetActive(false);
}

// Only raises the flag and leaves the pack alone; DegradeValentinePack makes the change. The flag
// stays up until that function takes it down.
void CheckDegradeValentinePack() {
    if (ValentineIapService::CanSwitchPack(false, true))
        ValentineIapService::CanUpdateNewPackInHomeFrame = true;
}

void DegradeValentinePack(HomeFrame& frame) {
    if (!ValentineIapService::CanUpdateNewPackInHomeFrame) return;
    // Lowered before the switch is tried, so one request leads to one attempt, even when there is
    // no next pack to show.
    ValentineIapService::CanUpdateNewPackInHomeFrame = false;
    if (!ValentineIapService::ShowNextPack(false, true)) return;
    // The button is decided anew after the switch, because the answer may depend on the pack now
    // live.
    CheckShowButtonValentineIap(frame);
    RefreshValentineTimerEvent(frame);
    // The popup opens 0.2 seconds after the buttons have changed. The callback captures nothing,
    // so it does not use the frame itself.
    CoroutineUtils::WaitInvoke(&frame, 0.2f, [] {
        // Set inside the delayed call, right before the push, so that a placement written during
        // the wait does not end up on this popup.
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
        if (FrameManager* frames = FrameManager::Instance()) frames->Push<ValentineIapPopup>();
    });
}

void RegisterSeasonalOfferHomeEntries() {
    for (const Offer* offer : kOffers) {
        HomeEntry entry = EntryOf(*offer);
        // Compares addresses, which identifies the row itself. Only the reopen action is replaced;
        // its order number from the table stays.
        if (offer == &kValentine) {
            // Opened again: the pack may step down before the button is decided.
            entry.reopen.run = [](HomeFrame& frame) {
                // The order matters: the first call raises the flag and the second acts on it. The
                // button check after them is still needed, because DegradeValentinePack returns
                // early, without touching the button, when the pack does not change.
                CheckDegradeValentinePack();
                DegradeValentinePack(frame);
                CheckShowButtonValentineIap(frame);
            };
        }
        HomeEntries::Register(offer->entryId, std::move(entry));
    }
}

void UnregisterSeasonalOfferHomeEntries() {
    // Goes through the same table as the registration, so an offer added to kOffers is removed
    // here as well.
    for (const Offer* offer : kOffers) HomeEntries::Unregister(offer->entryId);
}
