/*
 * Puts the Christmas offers on the home screen through four home entries, one per session; the
 * bonus entry also carries the buttons, taps, joins, session starts and button refreshes for the
 * rest. The hooks find the screen's objects by path, ask the current ChristmasHomeOps for switches
 * and rules, then show or hide buttons. The end checks raise a payload's stored login to now,
 * decide whether its session is over, save it and drop the event's stored index. A tap checks its
 * offer again before it sets the purchase placement and pushes the popup.
 */
#include "shop/offers/christmas/ChristmasHomeEntries.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/TimerEvent.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"
#include "shop/offers/christmas/ChristmasIapEndlessStage.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

bool ChristmasHomeOps::IsChristmasIapEndless() {
    return ChristmasIapService::IsEndlessSwitchOn();
}
bool ChristmasHomeOps::IsChristmasIapWishList() {
    return ChristmasIapService::IsWishlistSwitchOn();
}
bool ChristmasHomeOps::IsChristmasIapBonus() {
    return ChristmasIapService::IsBonusSwitchOn();
}
bool ChristmasHomeOps::IsChristmasMinigame() {
    return ChristmasIapService::IsMinigameSwitchOn();
}
std::function<void()> ChristmasHomeOps::ChristmasShowWishlistPopup() {
    return ChristmasIapService::ShowChrismasIapWishlistPopup();
}
void ChristmasHomeOps::ChristmasIapBonusInitPayload() {
    ChristmasIapService::InitIapBonusPayload();
}
void ChristmasHomeOps::ChristmasIapWishListInitPayload() {
    ChristmasIapService::InitIapWishListPayload();
}
void ChristmasHomeOps::ChristmasIapEndlessInitPayload() {
    ChristmasIapService::InitIapEndlessPayload();
}
void ChristmasHomeOps::ChristmasMinigameInitPayload() {
    ChristmasIapService::InitMinigamePayload();
}
bool ChristmasHomeOps::ChristmasCanOpenIapBonus() {
    return ChristmasIapService::CanOpenChristmasIapBonus();
}
bool ChristmasHomeOps::ChristmasIapBonusIsValidLoginTime() {
    const auto payload = ChristmasIapService::FindIapBonusPayload();
    // A missing payload fails the clock test too, so callers need no separate null check.
    return payload && payload->IsValidLoginTime(TimedOffer::NowUnix());
}
bool ChristmasHomeOps::ChristmasCanShowWishlist() {
    return ChristmasIapService::CanShowChristmasIapWishlist();
}
bool ChristmasHomeOps::ChristmasWishlistCanClaimReward() {
    const auto payload = ChristmasIapService::FindIapWishListPayload();
    return payload && payload->canClaimReward;
}
bool ChristmasHomeOps::ChristmasWishlistIsValidLoginTime() {
    // The wishlist accepts a login equal to now, as the bonus does.
    const auto payload = ChristmasIapService::FindIapWishListPayload();
    // Only a stored login later than now fails: login 1000 against now 990 means the device clock
    // has gone back since that login was kept.
    return payload && payload->lastLoginUnixTime <= TimedOffer::NowUnix();
}
bool ChristmasHomeOps::ChristmasEndlessHasPayload() {
    return ChristmasIapService::FindIapEndlessPayload() != nullptr;
}
int32_t ChristmasHomeOps::ChristmasEndlessCurrentStage() {
    const auto payload = ChristmasIapService::FindIapEndlessPayload();
    // Without a payload the stage reads 0, the same as a ladder not yet climbed, so callers that
    // care ask ChristmasEndlessHasPayload as well.
    return payload ? payload->currentStage : 0;
}
int32_t ChristmasHomeOps::ChristmasEndlessStageCount() {
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    // Zero without a configuration makes the test "current stage < stage count" fail from stage 0
    // on, which keeps the button hidden.
    return config ? config->GetMaxStage() : 0;
}
// Stage and count come from this object's own virtual calls, so overriding either also steers this
// answer. At stage 5 of 5 it returns false without a lookup; at stage 4 of 5 it looks at the
// stage's item type.
bool ChristmasHomeOps::ChristmasEndlessNextStageIsFree() {
    // Asked only while a stage is left, so the lookup never runs off the list.
    if (ChristmasEndlessCurrentStage() >= ChristmasEndlessStageCount()) return false;
    const ChristmasIapEndlessStage* stage = ChristmasIapService::GetCurrentIapEndlessStage(0);
    return stage && stage->itemType == ChristmasItemType::Free;
}
bool ChristmasHomeOps::ChristmasEndlessIsValidLoginTime() {
    const auto payload = ChristmasIapService::FindIapEndlessPayload();
    return payload && payload->IsValidLoginTime(TimedOffer::NowUnix());
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

using Ops = ChristmasHomeOps;

// The bonus offer's entry carries the buttons and the whole sequence; the other three sessions'
// entries answer for their payloads (the mini-game's also for its end check in the show).
constexpr const char* EntryId = "christmas_iap_bonus";
constexpr const char* WishlistEntryId = "christmas_iap_wishlist";
constexpr const char* EndlessEntryId = "christmas_iap_endless";
constexpr const char* MinigameEntryId = "christmas_minigame";
// In the left column after the guaranteed card packs' buttons, before the Dazzling Drop's; the
// buttons are bound with the screen's set-up; joined after the Dazzling Drop, before the piggy
// bank; the sessions start after the seasonal offers', before the piggy bank's; the buttons
// refresh after the Halloween progress, before the season pass; the show's end checks follow the
// win streak's progression, the offers' before the mini-game's.
constexpr int32_t BuildOrder = 45;
constexpr int32_t AwakeOrder = 60;
constexpr int32_t JoinOrder = 1100;
constexpr int32_t ProcessOrder = 1590;
constexpr int32_t RefreshOrder = 1500;
constexpr int32_t ShowEndOrder = 100;
constexpr int32_t MinigameShowEndOrder = 200;
constexpr int32_t ChristmasEndlessLevel = 20;
constexpr float TooltipSeconds = 3.f;

// BuildButtons must give its objects the same names as these path parts: the later lookups for
// showing, hiding and binding go through these strings, and a mismatch would quietly find nothing.
constexpr const char* BonusPath = "LeftButtons/BtnChristmasIapBonus";
constexpr const char* BonusTimerPath = "LeftButtons/BtnChristmasIapBonus/Timer";
constexpr const char* WishlistPath = "LeftButtons/BtnChristmasIapWishlist";
constexpr const char* WishlistDotPath = "LeftButtons/BtnChristmasIapWishlist/ChristmasIapWishlistNotiIcon";
constexpr const char* EndlessPath = "LeftButtons/BtnChristmasIapEndless";
constexpr const char* EndlessDotPath = "LeftButtons/BtnChristmasIapEndless/ChristmasIapEndlessNotiIcon";

// The bonus end check raises its countdown again, and that countdown may end it: one at a time.
bool checkingBonus = false;

// Level 1 stands in while there is no player record, which keeps the level 20 endless button
// hidden until the record exists.
int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

// May return null when the frame has no such object; the helpers below test for that, so a refresh
// on a frame without these buttons does nothing.
platform::GameObject* Find(HomeFrame& frame, const char* path) {
    return heldObjects.In(frame, path, {path});
}

platform::Button* FindButton(HomeFrame& frame, const char* path) {
    platform::GameObject* object = Find(frame, path);
    return object ? object->GetComponent<platform::Button>() : nullptr;
}

void SetShown(HomeFrame& frame, const char* path, bool shown) {
    if (platform::GameObject* object = Find(frame, path)) object->SetActive(shown);
}

void ShowTooltip(const std::string& text) {
    KitTooltipManager::Show(text, TooltipSeconds);
}

// Each tap handler calls this just before it pushes its popup. A tap that is refused returns
// earlier and leaves the previous placement untouched.
void SetPlacementHomeIconPack() {
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
}

// The popup is found by its template name, so the caller registers the template first. Without a
// frame manager the tap opens nothing.
void PushPopup(const std::string& name) {
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<FrameBase>(name);
}

// Creates the three buttons, with a countdown under the bonus and a notification dot under the
// other two. Click handlers are not attached here; BindTaps finds the finished buttons by path and
// does that.
void BuildButtons(HomeEntryBuild& build) {
    // Hidden until their rules show them.
    platform::Button* bonus = build.button(build.leftColumn, "LeftButtons", "BtnChristmasIapBonus", "Xmas");
    {
        platform::GameObject* timerObject =
            UiTemplate::Child(bonus->gameObject(), "Timer", {0, -44}, {130, 40});
        auto* timer = timerObject->AddComponent<TimerEvent>();
        timer->eventId = "christmas_iap_bonus";
        timer->usePayloadTime = true;
        timer->canResetCallback = false;
        timer->enableClockAnim = false;
        platform::Text* time = UiTemplate::TextChild(*timerObject, "TxtTime", {0, 0}, {130, 40}, "");
        // The label must not catch touches itself, as it lies over the button's area.
        time->SetRaycastTarget(false);
        timer->txt = time;
        // The finish callback can outlive the screen, so it holds a Ref and not the frame's
        // address: once the frame is gone, Get() gives null and the callback does nothing.
        platform::Ref<HomeFrame> self(&build.frame);
        // When the package's countdown runs out, the bonus end check runs straight away and either
        // moves to another package or closes the event, without waiting for the next show.
        timer->onFinishedTime.Add(platform::Delegate<>([self] {
            if (HomeFrame* frame = self.Get()) CheckChristmasIapBonusEndSession(*frame);
        }));
    }
    platform::Button* wishlist =
        build.button(build.leftColumn, "LeftButtons", "BtnChristmasIapWishlist", "Wishlist");
    build.dot(*wishlist, WishlistPath, "ChristmasIapWishlistNotiIcon");
    platform::Button* endless =
        build.button(build.leftColumn, "LeftButtons", "BtnChristmasIapEndless", "Presents");
    build.dot(*endless, EndlessPath, "ChristmasIapEndlessNotiIcon");
}

// Listeners are added and never removed here, so this belongs to the awake step and not to a
// refresh that runs many times on the same frame.
void BindTaps(HomeFrame& frame) {
    platform::Ref<HomeFrame> self(&frame);
    if (platform::Button* bonus = FindButton(frame, BonusPath)) {
        // The bonus handler needs the frame because a refused tap refreshes the buttons; the other
        // two handlers work without one and so capture nothing.
        bonus->onClick.AddListener([self] {
            if (HomeFrame* home = self.Get()) OnClickChristmasIapBonus(*home);
        });
    }
    if (platform::Button* wishlist = FindButton(frame, WishlistPath))
        wishlist->onClick.AddListener([] { OnClickChristmasIapWishlist(); });
    if (platform::Button* endless = FindButton(frame, EndlessPath))
        endless->onClick.AddListener([] { OnClickChristmasIapEndless(); });
}

// Each event has its own switch, so an offer that is switched off is not joined while the others
// still are.
void Join(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    if (ops.IsChristmasIapEndless()) frame.EnsureJoinEvent(EventIds::ChristmasIapEndless, 20);
    if (ops.IsChristmasIapBonus()) frame.EnsureJoinEvent(EventIds::ChristmasIapBonus, 20);
    if (ops.IsChristmasIapWishList()) frame.EnsureJoinEvent(EventIds::ChristmasIapWishList, 20);
    if (ops.IsChristmasMinigame()) frame.EnsureJoinEvent(EventIds::ChristmasMinigame, 20);
}

// Every initialiser below runs inside ProcessCycleOnHomeEnter, through the seam in force then.
void Start(const std::string& eventId, void (Ops::*init)()) {
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        eventId, [init] { (Ops::Current().*init)(); }, false);
}

// Used both by the process step and at the end of the mini-game's end check, so a session closed
// there can be followed by a new one in the same pass.
void ProcessEventChristmasMinigame(HomeFrame& frame) {
    // A new board only once the last one's pickaxes are spent.
    if (HomeEntries::CanOpenSession(EventIds::ChristmasMinigame, Ops::Current().IsChristmasMinigame()) &&
        HomeLiveOps::Current().ChristmasMinigameHasNoPickaxeLeft())
        Start(EventIds::ChristmasMinigame, &Ops::ChristmasMinigameInitPayload);
    // Runs whether or not a session was started, so the button also follows a start that was
    // refused.
    frame.CheckShowButtonWinterTrinkets();
}

// The offers' sessions, then the mini-game's.
void Process(HomeFrame& frame) {
    // The offers are tested one by one, and a refusal for one does not keep the next from
    // starting.
    Ops& ops = Ops::Current();
    if (HomeEntries::CanOpenSession(EventIds::ChristmasIapBonus, ops.IsChristmasIapBonus()))
        Start(EventIds::ChristmasIapBonus, &Ops::ChristmasIapBonusInitPayload);
    if (HomeEntries::CanOpenSession(EventIds::ChristmasIapWishList, Ops::Current().IsChristmasIapWishList()))
        Start(EventIds::ChristmasIapWishList, &Ops::ChristmasIapWishListInitPayload);
    if (HomeEntries::CanOpenSession(EventIds::ChristmasIapEndless, Ops::Current().IsChristmasIapEndless()))
        Start(EventIds::ChristmasIapEndless, &Ops::ChristmasIapEndlessInitPayload);
    ProcessEventChristmasMinigame(frame);
}

// Raises a stored login to now (never lowers it); true when it moved.
template <class Payload>
bool RaiseLoginToNow(Payload& payload, int64_t now) {
    // Equal counts as unmoved, which spares the caller a save. Stored 1000 with now 1060 becomes
    // 1060 and returns true; stored 1060 with now 1000 stays 1060 and returns false. Keeping the
    // later value is what lets the wishlist's clock test notice a clock that was set back.
    if (payload.lastLoginUnixTime >= now) return false;
    payload.lastLoginUnixTime = now;
    return true;
}

// Both flags are needed: a payload can be initialised without having started, and one that has
// ended must not go through its ending again.
template <class Payload>
bool IsRunning(const Payload& payload) {
    return payload.startedSession && !payload.endedSession;
}

// A payload that does not exist counts the same as a finished session.
template <class Payload>
bool AbsentOrEnded(const std::shared_ptr<Payload>& payload) {
    return !payload || payload->endedSession;
}

// Reads the button's own active flag and not the show rules, so the button has to be set first. A
// hidden or missing button always turns its dot off.
void RefreshChristmasEndlessButton(HomeFrame& frame) {
    const platform::GameObject* button = Find(frame, EndlessPath);
    const bool shown = button && button->activeSelf();
    SetShown(frame, EndlessDotPath, shown && Ops::Current().ChristmasEndlessNextStageIsFree());
}

void IdlePopup(HomeFrame&) {
    // New wishlist stamps to play (none without a wishlist on the device).
    if (std::function<void()> wishlist = Ops::Current().ChristmasShowWishlistPopup()) wishlist();
}

}  // namespace

// Sets visibility only; moving to another package and restarting the countdown belong to
// CheckChristmasIapBonusEndSession.
void CheckShowButtonChristmas(HomeFrame& frame) {
    SetShown(frame, BonusPath, Ops::Current().ChristmasCanOpenIapBonus());
    CheckShowButtonChristmasIapWishlist(frame);
    CheckShowChristmasEndlessButton(frame);
}

void CheckShowButtonChristmasIapWishlist(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    const bool show = ops.ChristmasCanShowWishlist();
    SetShown(frame, WishlistPath, show);
    // The chest is asked about only while the button shows, so a claimable reward cannot light a
    // dot under a hidden button.
    SetShown(frame, WishlistDotPath, show && ops.ChristmasWishlistCanClaimReward());
}

void CheckShowChristmasEndlessButton(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    UserEventCycleSnapshot snapshot;
    // The order of these tests matters: TryGetJoinedSnapshot fills the snapshot, so isActiveNow
    // means something only after it has returned true. The last test wants a stage still to play:
    // stage 4 of 5 shows the button, stage 5 of 5 hides it.
    const bool show = PlayerLevel() >= ChristmasEndlessLevel &&
                      HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::ChristmasIapEndless, snapshot) &&
                      snapshot.isActiveNow && ops.ChristmasEndlessHasPayload() &&
                      ops.ChristmasEndlessCurrentStage() < ops.ChristmasEndlessStageCount();
    SetShown(frame, EndlessPath, show);
    if (show)
        RefreshChristmasEndlessButton(frame);
    else
        SetShown(frame, EndlessDotPath, false);
}

void CheckChristmasEndSession(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    const int64_t now = TimedOffer::NowUnix();

    // A payload that was never initialised is passed over entirely: its login is not raised and
    // its session cannot end here.
    if (auto endless = ChristmasIapService::FindIapEndlessPayload(); endless && endless->isInitialized) {
        // The login is raised and saved even when the offer is switched off or not running; the
        // switch guards only the ending below.
        if (RaiseLoginToNow(*endless, now)) ChristmasIapService::SaveIapEndlessPayload(endless);
        if (ops.IsChristmasIapEndless() && IsRunning(*endless) && endless->EndSessionByTime()) {
            // The payload is marked and saved but not reset, so the endless entry's
            // payloadAbsentOrEnded answers true from the flag it keeps.
            endless->endedSession = true;
            ChristmasIapService::SaveIapEndlessPayload(endless);
            platform::Debug::Log("christmas_iap: endless: the event ended");
            EventIndexStorage::Remove(EventIds::ChristmasIapEndless);
        }
    }

    if (auto wishlist = ChristmasIapService::FindIapWishListPayload(); wishlist && wishlist->isInitialized) {
        if (RaiseLoginToNow(*wishlist, now)) ChristmasIapService::SavePayload(wishlist);
        // The wishlist closes EndMarginSeconds ahead of its end time: with an end at 10000 and a
        // margin of, say, 60, it closes once the login reaches 9940. The login is compared and not
        // now, so setting the clock back after a later login does not keep the session open.
        if (ops.IsChristmasIapWishList() && IsRunning(*wishlist) &&
            wishlist->lastLoginUnixTime >= wishlist->endEventUnixTime - TimedOffer::EndMarginSeconds) {
            // The player record keeps the card first, so an unclaimed chest outlives the payload.
            ChristmasIapService::GetInitChristmasIapWishlistPayload();
            wishlist->endedSession = true;
            ChristmasIapService::SavePayload(wishlist);
            EventIndexStorage::Remove(EventIds::ChristmasIapWishList);
            // Unlike the endless offer's payload, this one is reset as well, so it comes after the
            // card has been kept and the ended state saved.
            EventService::ResetPayload(EventIds::ChristmasIapWishList);
            platform::Debug::Log("christmas_iap: wishlist: the event ended");
        }
    }

    // The bonus check and the button refresh come last, so the buttons already reflect any session
    // that ended in this pass.
    CheckChristmasIapBonusEndSession(frame);
    CheckShowButtonChristmas(frame);
}

// While the package's window is open, only the remaining time is logged. Once it has expired, the
// event ends if its own time is up; otherwise a new package is set, and the event closes if that
// package is not valid. One call takes at most one such step, and a later check takes the next.
void CheckChristmasIapBonusEndSession(HomeFrame& frame) {
    if (checkingBonus) return;
    checkingBonus = true;
    Ops& ops = Ops::Current();
    auto bonus = ChristmasIapService::FindIapBonusPayload();
    if (bonus && bonus->isInitialized) {
        // The login is raised before the expiry tests, and the remaining time logged below is
        // measured from it.
        if (RaiseLoginToNow(*bonus, TimedOffer::NowUnix())) ChristmasIapService::SaveIapBonusPayload(bonus);
        if (ops.IsChristmasIapBonus() && IsRunning(*bonus)) {
            if (!bonus->IsExpiredOffer()) {
                // With the package expiring at 5000 and the login at 4400, this logs 600 seconds.
                platform::Debug::Log("christmas_iap: bonus: remain time of the package " +
                                     std::to_string(bonus->expiredOfferUnixTime - bonus->lastLoginUnixTime));
            } else if (bonus->EndSessionByTime()) {
                // The flag is set first, so CloseIapBonusEvent receives a payload that is already
                // marked as ended.
                bonus->endedSession = true;
                ChristmasIapService::CloseIapBonusEvent(bonus);
                EventIndexStorage::Remove(EventIds::ChristmasIapBonus);
                platform::Debug::Log("christmas_iap: bonus: the event ended");
            } else {
                ChristmasIapService::SetNewIapBonusPackage(bonus);
                // This closes the event ahead of its own end time, since the branch is reached
                // only while EndSessionByTime is still false.
                if (!bonus->IsPackageValidate()) {
                    platform::Debug::Log("christmas_iap: bonus: close the event (package non available)");
                    ChristmasIapService::CloseIapBonusEvent(bonus);
                }
            }
        }
    }
    // The button follows at once: it shows while the (new) package window is open, its countdown
    // restarted on that window.
    if (platform::GameObject* button = Find(frame, BonusPath))
        button->SetActive(ops.ChristmasCanOpenIapBonus());
    // The timer sits under the button, so it counts as active only when the button is shown. That
    // is why the button is set first, and why a hidden offer gets no countdown restart.
    platform::GameObject* timerObject = Find(frame, BonusTimerPath);
    if (TimerEvent* timer = timerObject ? timerObject->GetComponent<TimerEvent>() : nullptr;
        timer && timer->isActiveAndEnabled()) {
        timer->ForceRefreshImmediate();
        timer->PlayAgainCoUITick();
    }
    // Cleared only after the timer calls, because a countdown that finishes during them calls this
    // function again and must meet the guard. Each path past the guard has to reach this line: an
    // early return added above would leave the flag set and stop all later bonus checks.
    checkingBonus = false;
}

void CheckChristmasMinigameEndSession(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    if (auto game = EventService::FindPayload<WinterTrinketsPayload>(EventIds::ChristmasMinigame);
        game && game->isInitialized) {
        if (RaiseLoginToNow(*game, TimedOffer::NowUnix())) ChristmasIapService::SavePayload(game);
        // Time alone does not end the mini-game: while pickaxes are left, the session stays open
        // past its end so the player can still spend them.
        if (ops.IsChristmasMinigame() && IsRunning(*game) &&
            HomeLiveOps::Current().ChristmasMinigameHasNoPickaxeLeft() && game->EndSessionByTime()) {
            game->endedSession = true;
            ChristmasIapService::SavePayload(game);
            EventIndexStorage::Remove(EventIds::ChristmasMinigame);
            platform::Debug::Log("christmas_minigame: the event ended");
        }
    }
    // Runs even when there was no payload or nothing ended, so a first session can also start from
    // here.
    ProcessEventChristmasMinigame(frame);
}

void OnClickChristmasIapBonus(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    // The clock test is read first, as for the timed offers (the gate may move the login).
    const bool validClock = ops.ChristmasIapBonusIsValidLoginTime();
    // An inactive offer is reported ahead of a wrong clock. The buttons are refreshed too, because
    // the one just tapped should no longer be on the screen.
    if (!ops.ChristmasCanOpenIapBonus()) {
        ShowTooltip(HomeFrame::NotActiveText);
        CheckShowButtonChristmas(frame);
        return;
    }
    if (!validClock) {
        HomeEntries::ShowClockWarning();
        return;
    }
    // The popup hands this placement to its buy buttons when it shows: set before the push.
    ChristmasIapBonusPopup::IapBonusPlacement = IAPPlacement::home_icon_pack;
    SetPlacementHomeIconPack();
    ChristmasIapBonusPopup::RegisterTemplate();
    PushPopup(ChristmasIapBonusPopup::TemplateName);
}

void OnClickChristmasIapWishlist() {
    Ops& ops = Ops::Current();
    // As with the bonus, the offer's own rule is answered before the clock. With no frame at hand,
    // a refused tap shows the tooltip but leaves the button for the next refresh.
    if (!ops.ChristmasCanShowWishlist()) {
        ShowTooltip(HomeFrame::NotActiveText);
        return;
    }
    if (!ops.ChristmasWishlistIsValidLoginTime()) {
        HomeEntries::ShowClockWarning();
        return;
    }
    SetPlacementHomeIconPack();
    ChristmasIapWishlistPopup::RegisterTemplate();
    PushPopup(ChristmasIapWishlistPopup::TemplateName);
}

void OnClickChristmasIapEndless() {
    Ops& ops = Ops::Current();
    // Without a payload the tap is ignored, with no tooltip. Level, cycle and stages left are not
    // asked again here; they were settled when the button was last shown.
    if (!ops.ChristmasEndlessHasPayload()) return;
    if (!ops.ChristmasEndlessIsValidLoginTime()) {
        HomeEntries::ShowClockWarning();
        return;
    }
    SetPlacementHomeIconPack();
    ChristmasIapEndlessPopup::RegisterTemplate();
    PushPopup(ChristmasIapEndlessPopup::TemplateName);
}

// Each entry is moved into the registry, so it has to be filled in completely before its Register
// call.
void RegisterChristmasHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButtons};
    entry.awake = {AwakeOrder, &BindTaps};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.refresh = {RefreshOrder, &CheckShowButtonChristmas, "CheckShowButtonChristmas"};
    entry.showEndSession = {ShowEndOrder, &CheckChristmasEndSession, "CheckChristmasEndSession"};
    // A purchase refreshes all three buttons, since the full check is bound to it; the wishlist
    // and endless events below refresh only their own button and dot.
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnPurchasedIapBonus, &CheckShowButtonChristmas);
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnCheckShowButtonWishlist,
                                   &CheckShowButtonChristmasIapWishlist);
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnCloseChristmasEndlessPopup,
                                   &CheckShowChristmasEndlessButton);
    entry.idlePopup = &IdlePopup;
    entry.sessionEventId = EventIds::ChristmasIapBonus;
    // The payload is looked up each time the question is asked, so a payload started or replaced
    // after registration is seen.
    entry.payloadAbsentOrEnded = [] { return AbsentOrEnded(ChristmasIapService::FindIapBonusPayload()); };
    HomeEntries::Register(EntryId, std::move(entry));

    // This entry and the endless one have no hooks of their own, only a session to answer for;
    // their buttons, taps and end checks run from the bonus entry.
    HomeEntry wishlist;
    wishlist.sessionEventId = EventIds::ChristmasIapWishList;
    wishlist.payloadAbsentOrEnded = [] {
        return AbsentOrEnded(ChristmasIapService::FindIapWishListPayload());
    };
    HomeEntries::Register(WishlistEntryId, std::move(wishlist));

    HomeEntry endless;
    endless.sessionEventId = EventIds::ChristmasIapEndless;
    endless.payloadAbsentOrEnded = [] { return AbsentOrEnded(ChristmasIapService::FindIapEndlessPayload()); };
    HomeEntries::Register(EndlessEntryId, std::move(endless));

    HomeEntry minigame;
    // The mini-game's end check has its own entry and order, while its join and its start on home
    // enter stay with the bonus entry's hooks.
    minigame.showEndSession = {MinigameShowEndOrder, &CheckChristmasMinigameEndSession,
                               "CheckChristmasMinigameEndSession"};
    minigame.sessionEventId = EventIds::ChristmasMinigame;
    minigame.payloadAbsentOrEnded = [] {
        // This lookup gives a plain pointer and not a shared one, so the absent-or-ended test is
        // written out here instead of using AbsentOrEnded.
        const WinterTrinketsPayload* payload = ChristmasIapService::FindMinigamePayload();
        return !payload || payload->endedSession;
    };
    HomeEntries::Register(MinigameEntryId, std::move(minigame));
}

// Takes the entries out in the reverse of the order they were registered, by the same four ids; an
// entry added above needs its line here as well.
void UnregisterChristmasHomeEntries() {
    HomeEntries::Unregister(MinigameEntryId);
    HomeEntries::Unregister(EndlessEntryId);
    HomeEntries::Unregister(WishlistEntryId);
    HomeEntries::Unregister(EntryId);
}
