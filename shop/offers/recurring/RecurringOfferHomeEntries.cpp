/*
 * Puts the recurring offers on the home screen as three entries in a shared table, each a set of
 * numbered hooks for the table's phases. Building makes a button, processing starts a session when
 * its gates pass, and refreshing shows or hides the button by the offer's state. The hooks reach
 * the offer services through the current ops object, whose default methods simply forward. The
 * exceptions are the two payload checks, which ask the services directly. Buttons are found again
 * by name, so building and refreshing depend on the same name constants.
 */
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"

#include <map>
#include <string>
#include <utility>

#include "events/EventService.h"
#include "framework/events/GameConst.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "shop/offers/recurring/ButtonOneOrAll.h"
#include "shop/offers/recurring/LaborDayIapService.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/Recurring1Plus1Visual.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "ui_kit/kit/UiTemplate.h"

bool RecurringOfferHomeOps::IsRecurring1Plus1Enabled() {
    return EventService::IsRecurring1Plus1Enabled();
}
bool RecurringOfferHomeOps::IsRecurringOneOrAllEnabled() {
    return EventService::IsRecurringOneOrAllEnabled();
}
bool RecurringOfferHomeOps::IsLaborDayIapEnabled() {
    return EventService::IsLaborDayIapEnabled();
}
bool RecurringOfferHomeOps::Recurring1Plus1CanInitPayload() {
    return Recurring1Plus1Service::CanInitPayload();
}
bool RecurringOfferHomeOps::Recurring1Plus1IsTrigger() {
    return Recurring1Plus1Service::IsTriggerRecurring1Plus1();
}
void RecurringOfferHomeOps::Recurring1Plus1InitPayload() {
    Recurring1Plus1Service::InitRecurring1Plus1Payload();
}
bool RecurringOfferHomeOps::LaborDayIsTrigger() {
    return LaborDayIapService::IsTriggerLaborDay();
}
bool RecurringOfferHomeOps::RecurringOneOrAllCanInitPayload() {
    return RecurringOneOrAllService::CanInitPayload();
}
void RecurringOfferHomeOps::RecurringOneOrAllInitPayload() {
    RecurringOneOrAllService::InitPayload();
}
void RecurringOfferHomeOps::Recurring1Plus1CheckEndSession() {
    Recurring1Plus1Service::CheckEndSession();
}
void RecurringOfferHomeOps::RecurringOneOrAllCheckEndSession() {
    RecurringOneOrAllService::CheckEndSession();
}
bool RecurringOfferHomeOps::Recurring1Plus1HasPayload() {
    return Recurring1Plus1Service::HasPayload();
}
bool RecurringOfferHomeOps::Recurring1Plus1CanShow() {
    return Recurring1Plus1Service::CanShow();
}
bool RecurringOfferHomeOps::Recurring1Plus1CanInteractButton() {
    return Recurring1Plus1Service::CanInteractButton();
}
bool RecurringOfferHomeOps::Recurring1Plus1IsValidLoginTime() {
    return Recurring1Plus1Service::IsValidLoginTime();
}
bool RecurringOfferHomeOps::RecurringOneOrAllHasPayload() {
    return RecurringOneOrAllService::HasPayload();
}
bool RecurringOfferHomeOps::RecurringOneOrAllCanShow() {
    return RecurringOneOrAllService::CanShow();
}
bool RecurringOfferHomeOps::RecurringOneOrAllCanInteractButton() {
    return RecurringOneOrAllService::CanInteractButton();
}
bool RecurringOfferHomeOps::RecurringOneOrAllIsValidLoginTime() {
    return RecurringOneOrAllService::IsValidLoginTime();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

using Ops = RecurringOfferHomeOps;

// Registering and unregistering use the same ids, so a changed id has to serve both.
constexpr const char* OnePlusOneEntryId = "recurring_1plus1";
constexpr const char* OneOrAllEntryId = "recurring_1_or_all";
constexpr const char* LaborDayEntryId = "labor_day_iap";
// In the left column after the secret deal's button, before the summer offers'; the one-plus-one's
// hidden on awake after the starter pack's; joined after spring day (the labour day last of the
// joins); their sessions start after the Dazzling Drop's, before the rotating packs'; they end after
// the starter pack's; refreshed last of the table, and after spring day's when the home screen is
// opened again.
constexpr int32_t OnePlusOneBuildOrder = 25;
constexpr int32_t OneOrAllBuildOrder = 26;
constexpr int32_t OnePlusOneAwakeOrder = 45;
constexpr int32_t OnePlusOneJoinOrder = 2300;
constexpr int32_t OneOrAllJoinOrder = 2400;
constexpr int32_t LaborDayJoinOrder = 2700;
constexpr int32_t OnePlusOneProcessOrder = 1100;
constexpr int32_t OneOrAllProcessOrder = 1200;
constexpr int32_t OnePlusOneEndSessionOrder = 800;
constexpr int32_t OneOrAllEndSessionOrder = 900;
constexpr int32_t OnePlusOneRefreshOrder = 2900;
constexpr int32_t OneOrAllRefreshOrder = 3000;
constexpr int32_t OnePlusOneReopenOrder = 500;
constexpr int32_t OneOrAllReopenOrder = 600;
// The name given to the built object and the one searched for later are this constant, so the two
// cannot drift apart.
constexpr const char* OnePlusOneButton = "BtnRecurring1Plus1";
constexpr const char* OneOrAllButton = "BtnRecurringOneOrAll";

// The result can be null, and each caller tests it before use.
platform::GameObject* Find(HomeFrame& frame, const char* name) {
    return heldObjects.In(frame, name, {"LeftButtons", name});
}

void BuildOnePlusOne(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", OnePlusOneButton, "1+1");
    // The skins ride on a child of their own: the visual hides itself without an offer to draw,
    // which must not take the button with it.
    UiTemplate::Child(button->gameObject(), "Skin")->AddComponent<Recurring1Plus1Visual>();
    // The listener outlives this call while the build object need not, so it holds a reference to
    // the frame and resolves it at the tap; with the frame gone, the tap does nothing.
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickRecurring1Plus1(*home);
    });
}

void BuildOneOrAll(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", OneOrAllButton, "1 or all");
    // CheckShowButtonRecurringOneOrAll finds the button by this component, not by the object
    // alone; without it the button would be neither shown nor hidden there.
    button->gameObject().AddComponent<ButtonOneOrAll>()->button = button;
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickOneOrAll(*home);
    });
}

// Hidden until the first show decides it.
void HideOnePlusOne(HomeFrame& frame) {
    if (platform::GameObject* button = Find(frame, OnePlusOneButton)) button->SetActive(false);
}

// The initialisers run inside the cycle processing, through the seam in force then.
void ProcessOnePlusOne(HomeFrame&) {
    Ops& ops = Ops::Current();
    // Both variants save into one payload, so the check for an absent or ended one goes by the
    // one-plus-one's id even when the labour day is about to start. A session still open stops
    // either variant here.
    if (!ops.IsRecurring1Plus1Enabled() || !ops.Recurring1Plus1CanInitPayload() ||
        !HomeLiveOps::Current().IsPayloadAbsentOrEnded(EventIds::Recurring1Plus1))
        return;
    // The labour-day variant shares the one-plus-one's payload initialiser.
    const char* eventId = nullptr;
    // The labour day is asked first: when both triggers hold, the session starts under its id, and
    // the one-plus-one's trigger is not asked at all. With neither, the id stays null and nothing
    // starts.
    if (ops.LaborDayIsTrigger()) {
        eventId = EventIds::LaborDayIap;
    } else if (ops.Recurring1Plus1IsTrigger()) {
        eventId = EventIds::Recurring1Plus1;
    }
    if (!eventId) return;
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        eventId, [] { Ops::Current().Recurring1Plus1InitPayload(); }, false);
}

void ProcessOneOrAll(HomeFrame&) {
    Ops& ops = Ops::Current();
    // All three gates must pass, and they are tried in this order: the event switch, the service's
    // own check, then whether the entry table lets this event open a session. The first refusal
    // ends the step.
    if (!ops.IsRecurringOneOrAllEnabled() || !ops.RecurringOneOrAllCanInitPayload() ||
        !HomeEntries::CanOpenSession(EventIds::RecurringOneOrAll, true))
        return;
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        EventIds::RecurringOneOrAll, [] { Ops::Current().RecurringOneOrAllInitPayload(); }, false);
}

}  // namespace

void CheckShowButtonRecurring1Plus1Iap(HomeFrame& frame) {
    // Asked before the button is looked up, so the service is consulted even on a frame that lacks
    // the button.
    const bool show = Ops::Current().Recurring1Plus1CanShow();
    platform::GameObject* button = Find(frame, OnePlusOneButton);
    if (!button) return;
    button->SetActive(show);
    if (!show) return;
    // The skin is redrawn only once the button is active, and only when the offer shows:
    // UpdateVisual would switch its own object off without a payload.
    if (platform::Transform* skin = button->transform().Find("Skin"))
        if (auto* visual = skin->gameObject().GetComponent<Recurring1Plus1Visual>()) visual->UpdateVisual();
}

void CheckShowButtonRecurringOneOrAll(HomeFrame& frame) {
    platform::GameObject* button = Find(frame, OneOrAllButton);
    ButtonOneOrAll* oneOrAll = button ? button->GetComponent<ButtonOneOrAll>() : nullptr;
    // A missing button and a button without its component are treated alike: the function ends
    // before CanShow is asked.
    if (!oneOrAll) return;
    const bool show = Ops::Current().RecurringOneOrAllCanShow();
    oneOrAll->gameObject().SetActive(show);
    if (show) oneOrAll->UpdateIcon();
}

void OnClickRecurring1Plus1(HomeFrame&) {
    Ops& ops = Ops::Current();
    // The three conditions go in as functions rather than values, so the shared tap routine can
    // ask each in its turn; they act on the ops object current at the tap.
    HomeEntries::TimedOfferTap({[&ops] { return ops.Recurring1Plus1HasPayload(); },
                                [&ops] { return ops.Recurring1Plus1CanInteractButton(); },
                                [&ops] { return ops.Recurring1Plus1IsValidLoginTime(); },
                                "Recurring1Plus1Popup"});
}

void OnClickOneOrAll(HomeFrame&) {
    Ops& ops = Ops::Current();
    HomeEntries::TimedOfferTap({[&ops] { return ops.RecurringOneOrAllHasPayload(); },
                                [&ops] { return ops.RecurringOneOrAllCanInteractButton(); },
                                [&ops] { return ops.RecurringOneOrAllIsValidLoginTime(); },
                                "RecurringOneOrAllPopup"});
}

void CheckRecurring1Plus1ExpiredOffer(HomeFrame& frame) {
    // The order matters: ProcessOnePlusOne gives up while the old payload is neither absent nor
    // ended, so processing before this call could leave the next cycle unstarted.
    Ops::Current().Recurring1Plus1CheckEndSession();
    frame.EnsureJoinAllEvent();
    frame.ProcessEventsOnHomeEnter();
}

void RegisterRecurringOfferHomeEntries() {
    HomeEntry onePlusOne;
    onePlusOne.buildLeft = {OnePlusOneBuildOrder, &BuildOnePlusOne};
    onePlusOne.awake = {OnePlusOneAwakeOrder, &HideOnePlusOne};
    // The switch is read each time the join hook runs, not when the entry is registered, so a
    // later change of the switch still counts.
    onePlusOne.join = {OnePlusOneJoinOrder, [](HomeFrame& frame) {
                           if (Ops::Current().IsRecurring1Plus1Enabled())
                               frame.EnsureJoinEvent(EventIds::Recurring1Plus1, 20);
                       }};
    onePlusOne.process = {OnePlusOneProcessOrder, &ProcessOnePlusOne};
    onePlusOne.endSession = {OnePlusOneEndSessionOrder,
                             [](HomeFrame&) { Ops::Current().Recurring1Plus1CheckEndSession(); }};
    onePlusOne.refresh = {OnePlusOneRefreshOrder, &CheckShowButtonRecurring1Plus1Iap,
                          "CheckShowButtonRecurring1Plus1Iap"};
    onePlusOne.reopen = {OnePlusOneReopenOrder, &CheckShowButtonRecurring1Plus1Iap};
    // Besides the table's refresh and the reopen, this offer's button also follows its hub event.
    // The entry must be complete before it is moved into Register below.
    HomeEntries::RefreshOnHubEvent(onePlusOne, GameConst::OnChangeRecurring1Plus1,
                                   &CheckShowButtonRecurring1Plus1Iap);
    onePlusOne.sessionEventId = EventIds::Recurring1Plus1;
    onePlusOne.payloadAbsentOrEnded = [] { return Recurring1Plus1Service::IsPayloadAbsentOrEnded(); };
    HomeEntries::Register(OnePlusOneEntryId, std::move(onePlusOne));

    // This entry has no awake hook and no hub event; its button's visibility is set by the refresh
    // and reopen hooks.
    HomeEntry oneOrAll;
    oneOrAll.buildLeft = {OneOrAllBuildOrder, &BuildOneOrAll};
    oneOrAll.join = {OneOrAllJoinOrder, [](HomeFrame& frame) {
                         if (Ops::Current().IsRecurringOneOrAllEnabled())
                             frame.EnsureJoinEvent(EventIds::RecurringOneOrAll, 20);
                     }};
    oneOrAll.process = {OneOrAllProcessOrder, &ProcessOneOrAll};
    oneOrAll.endSession = {OneOrAllEndSessionOrder,
                           [](HomeFrame&) { Ops::Current().RecurringOneOrAllCheckEndSession(); }};
    oneOrAll.refresh = {OneOrAllRefreshOrder, &CheckShowButtonRecurringOneOrAll,
                        "CheckShowButtonRecurringOneOrAll"};
    oneOrAll.reopen = {OneOrAllReopenOrder, &CheckShowButtonRecurringOneOrAll};
    oneOrAll.sessionEventId = EventIds::RecurringOneOrAll;
    oneOrAll.payloadAbsentOrEnded = [] { return RecurringOneOrAllService::IsPayloadAbsentOrEnded(); };
    HomeEntries::Register(OneOrAllEntryId, std::move(oneOrAll));

    // Only a join: ProcessOnePlusOne starts the labour day's session, and the one-plus-one entry's
    // hooks show and end it.
    HomeEntry laborDay;
    laborDay.join = {LaborDayJoinOrder, [](HomeFrame& frame) {
                         if (Ops::Current().IsLaborDayIapEnabled())
                             frame.EnsureJoinEvent(EventIds::LaborDayIap, 20);
                     }};
    HomeEntries::Register(LaborDayEntryId, std::move(laborDay));
}

void UnregisterRecurringOfferHomeEntries() {
    HomeEntries::Unregister(LaborDayEntryId);
    HomeEntries::Unregister(OneOrAllEntryId);
    HomeEntries::Unregister(OnePlusOneEntryId);
}
