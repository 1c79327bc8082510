/*
 * Puts the women's-day offer on the home screen as one HomeEntry, whose callbacks build the
 * button, join the event, start and end the session and refresh the button. Joining, starting,
 * ending and refreshing ask WomenDayHomeOps::Current(), whose default methods forward to
 * WomenDayService, so a replaced seam changes what they see. One function sets the button's
 * visibility for the show, for a reopened screen and for the hub event.
 */
#include "shop/offers/womens_day/WomenDayHomeEntries.h"

#include <map>
#include <utility>

#include "events/EventService.h"
#include "framework/events/GameConst.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "shop/offers/womens_day/WomenDayService.h"

bool WomenDayHomeOps::IsWomenDayIapEnabled() {
    return EventService::IsWomenDayIapEnabled();
}
void WomenDayHomeOps::WomenDayInitPayload() {
    WomenDayService::InitPayload();
}
void WomenDayHomeOps::WomenDayCheckEndSession() {
    WomenDayService::CheckEndSession();
}
bool WomenDayHomeOps::WomenDayHasPayload() {
    return WomenDayService::FindPayload() != nullptr;
}
// Without a payload both halves of the test fail, since IsBuyFinalPack answers true when there is
// no session.
bool WomenDayHomeOps::WomenDayCanShow() {
    return WomenDayService::CanShow() && !WomenDayService::IsBuyFinalPack();
}
bool WomenDayHomeOps::WomenDayCanInteractButton() {
    return WomenDayService::CanInteractButton();
}
bool WomenDayHomeOps::WomenDayIsValidLoginTime() {
    return WomenDayService::IsValidLoginTime();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "women_day_iap";
// In the left column after the Valentine offer's button; joined after the rotating packs; its
// session starts after Valentine's and ends after it; refreshed after Valentine's button in the
// show and after the Umbrella's when the home screen is opened again.
constexpr int32_t BuildOrder = 34;
constexpr int32_t JoinOrder = 1600;
constexpr int32_t ProcessOrder = 1510;
constexpr int32_t EndSessionOrder = 200;
constexpr int32_t RefreshOrder = 2400;
constexpr int32_t ReopenOrder = 300;
constexpr const char* ButtonName = "BtnWomenDayIap";

platform::GameObject* Find(HomeFrame& frame) {
    return heldObjects.In(frame, ButtonName, {"LeftButtons", ButtonName});
}

void BuildButton(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", ButtonName, "Blooming");
    // The listener holds a Ref and not the frame itself, so a tap that comes after the home screen
    // is gone does nothing.
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickWomenDay(*home);
    });
}

void Join(HomeFrame& frame) {
    if (WomenDayHomeOps::Current().IsWomenDayIapEnabled()) frame.EnsureJoinEvent(EventIds::WomenDayIap, 20);
}

// The initialiser runs inside the cycle processing, through the seam in force then.
void Process(HomeFrame&) {
    // When no session may be opened the cycle processing is not reached, so InitPayload cannot run
    // from here.
    if (!HomeEntries::CanOpenSession(EventIds::WomenDayIap,
                                     WomenDayHomeOps::Current().IsWomenDayIapEnabled()))
        return;
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        EventIds::WomenDayIap, [] { WomenDayHomeOps::Current().WomenDayInitPayload(); }, false);
}

void EndSession(HomeFrame&) {
    WomenDayHomeOps::Current().WomenDayCheckEndSession();
}

// Asks the service directly and not the seam; a session that was never created counts the same as
// one that ended.
bool PayloadAbsentOrEnded() {
    const auto payload = WomenDayService::FindPayload();
    return !payload || payload->endedSession;
}

}  // namespace

void CheckShowButtonWomenDayIap(HomeFrame& frame) {
    const bool show = WomenDayHomeOps::Current().WomenDayCanShow();
    // A screen on which the button is not found is left as it is.
    if (platform::GameObject* button = Find(frame)) button->SetActive(show);
}

void OnClickWomenDay(HomeFrame&) {
    WomenDayHomeOps& ops = WomenDayHomeOps::Current();
    HomeEntries::TimedOfferTap({[&ops] { return ops.WomenDayHasPayload(); },
                                [&ops] { return ops.WomenDayCanInteractButton(); },
                                [&ops] { return ops.WomenDayIsValidLoginTime(); }, "WomenDayPopup"});
}

void RegisterWomenDayHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.endSession = {EndSessionOrder, &EndSession};
    entry.refresh = {RefreshOrder, &CheckShowButtonWomenDayIap, "CheckShowButtonWomenDayIap"};
    entry.reopen = {ReopenOrder, &CheckShowButtonWomenDayIap};
    // The popup raises this change when it is closed and when a level's last free pack has been
    // claimed, so the button goes away as soon as the ladder is finished.
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnChangeWomenDay, &CheckShowButtonWomenDayIap);
    entry.sessionEventId = EventIds::WomenDayIap;
    entry.payloadAbsentOrEnded = &PayloadAbsentOrEnded;
    // The entry is moved away here, so its fields have to be filled in before this call.
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterWomenDayHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
