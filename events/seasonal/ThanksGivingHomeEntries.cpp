/*
 * Puts the event on the home screen through one HomeEntry whose callbacks build the button, join
 * the event, run its cycle and refresh what is shown. Questions about the event's state go through
 * ThanksGivingHomeOps::Current(), whose methods here simply forward to the static service classes.
 * BuildButton creates the button and its dot, and the refresh finds them again by name, so the
 * name constants tie the two together. A tap either ends in the clock tooltip or pushes the popup.
 */
#include "events/seasonal/ThanksGivingHomeEntries.h"

#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/TimerEvent.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ui/ThanksGivingButton.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

bool ThanksGivingHomeOps::IsThanksGivingEnable() {
    return EventService::IsThanksGivingEnable();
}
void ThanksGivingHomeOps::ThanksGivingTrySyncEndWithRemote() {
    ThanksGivingCycleWindowSync::TrySyncEndWithRemote();
}
void ThanksGivingHomeOps::ThanksGivingProcessCycleOnHomeEnter() {
    ThanksGivingService::ProcessCycleOnHomeEnter();
}
void ThanksGivingHomeOps::ThanksGivingCheckAndLatchCardAlbumSeason() {
    ThanksGivingService::CheckAndLatchCardAlbumSeason();
}
void ThanksGivingHomeOps::ThanksGivingRefreshTimeState() {
    ThanksGivingTimeProvider::RefreshTimeState();
}
bool ThanksGivingHomeOps::ThanksGivingIsBlockedByTimeCheat() {
    return ThanksGivingService::IsBlockedByTimeCheat();
}
bool ThanksGivingHomeOps::ThanksGivingCheckAnyMissionClaimableInCurrentStage() {
    return ThanksGivingService::CheckAnyMissionClaimableInCurrentStage();
}
bool ThanksGivingHomeOps::ThanksGivingIsAllStageCompleted() {
    return ThanksGivingService::IsAllStageCompleted();
}
bool ThanksGivingHomeOps::ThanksGivingClaimedFinalReward() {
    return ThanksGivingService::ClaimedFinalReward();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

// Registering and unregistering must use the same id, so both take it from here.
constexpr const char* EntryId = "thanks_giving";
// First of the features' buttons in the right column; joined after Black Friday, before Umbrella;
// processed after the card-treasure offer (600), before Umbrella; refreshed after the chain
// offer's button (700), before Umbrella's.
constexpr int32_t BuildOrder = 10;
constexpr int32_t JoinOrder = 700;
constexpr int32_t ProcessOrder = 700;
constexpr int32_t RefreshOrder = 800;
constexpr int32_t UnlockLevel = 19;
constexpr float TooltipSeconds = 3.f;
constexpr const char* ButtonName = "BtnThanksGiving";
constexpr const char* DotName = "ThanksGivingNotiIcon";

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    // Without game data the level counts as 1, which is below UnlockLevel and keeps the button
    // hidden.
    return data ? data->Level() : 1;
}

void SetShown(platform::GameObject* object, bool shown) {
    // A null object is skipped, so a refresh also works when the button or dot was not found, as
    // when BuildButton had no right column.
    if (object) object->SetActive(shown);
}

void BuildButton(HomeEntryBuild& build) {
    if (!build.rightColumn) return;
    platform::Button* button = build.button(*build.rightColumn, "RightButtons", ButtonName, "Thanks");
    platform::GameObject* dot = build.dot(*button, std::string("RightButtons/") + ButtonName, DotName);
    // The badge follows every change of the event while the button shows, between the screen's
    // refreshes; the countdown below the button.
    auto* badge = button->gameObject().AddComponent<ThanksGivingButton>();
    // The badge gets the same dot object that CheckShowThanksGivingButton switches, so both must
    // agree on when it shows.
    badge->thanksGivingNotiIcon = dot;
    platform::GameObject* timerObject = UiTemplate::Child(button->gameObject(), "Timer", {0, -44}, {130, 40});
    auto* timer = timerObject->AddComponent<TimerEvent>();
    timer->eventId = EventIds::ThanksGiving;
    timer->enableClockAnim = false;
    platform::Text* time = UiTemplate::TextChild(*timerObject, "TxtTime", {0, 0}, {130, 40}, "");
    // The countdown is display only; as a raycast target it could catch taps itself.
    time->SetRaycastTarget(false);
    timer->txt = time;
    badge->timerEvent = timer;
    // The listener may outlive the screen, so it holds a Ref and does nothing once Get() returns
    // null.
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickThanksGiving(*home);
    });
}

void Join(HomeFrame& frame) {
    // The 19 equals UnlockLevel, which the refresh tests; change both together.
    if (ThanksGivingHomeOps::Current().IsThanksGivingEnable())
        frame.EnsureJoinEvent(EventIds::ThanksGiving, 19);
}

// It runs its own cycle.
void Process(HomeFrame&) {
    ThanksGivingHomeOps& ops = ThanksGivingHomeOps::Current();
    if (!ops.IsThanksGivingEnable()) return;
    // The order counts: the end is synced before the cycle is processed, and the latch comes last
    // so that it works on the state the cycle processing left.
    ops.ThanksGivingTrySyncEndWithRemote();
    ops.ThanksGivingProcessCycleOnHomeEnter();
    ops.ThanksGivingCheckAndLatchCardAlbumSeason();
}

}  // namespace

void CheckShowThanksGivingButton(HomeFrame& frame) {
    ThanksGivingHomeOps& ops = ThanksGivingHomeOps::Current();
    // Refreshed first, so the checks below run after the time state is updated.
    ops.ThanksGivingRefreshTimeState();
    UserEventCycleSnapshot snapshot;
    // The snapshot is filled by TryGetJoinedSnapshot, so isActiveNow is read only after that call
    // succeeds. At level 18 the first test already fails and nothing further is asked.
    const bool show = PlayerLevel() >= UnlockLevel && ops.IsThanksGivingEnable() &&
                      HomeLiveOps::Current().TryGetJoinedSnapshot("thanks_giving", snapshot) &&
                      snapshot.isActiveNow;
    SetShown(heldObjects.In(frame, ButtonName, {"RightButtons", ButtonName}), show);
    // The dot sits under the button, so it needs no update while the button is hidden.
    if (!show) return;
    // With all stages completed, the dot stays on until the final reward is claimed.
    const bool dot = ops.ThanksGivingCheckAnyMissionClaimableInCurrentStage() ||
                     (ops.ThanksGivingIsAllStageCompleted() && !ops.ThanksGivingClaimedFinalReward());
    SetShown(heldObjects.In(frame, DotName, {"RightButtons", ButtonName, DotName}), dot);
}

void OnClickThanksGiving(HomeFrame&) {
    // Set before the clock check, so a tap that ends in the tooltip is marked as a click too.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::thanksgiving))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    if (ThanksGivingHomeOps::Current().ThanksGivingIsBlockedByTimeCheat()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(HomeFrame::MismatchTimeTerm),
                                TooltipSeconds);
        return;
    }
    if (FrameManager* manager = FrameManager::Instance())
        manager->Push<FrameBase>("ThanksGivingPopupOptimize");
}

void RegisterThanksGivingHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.refresh = {RefreshOrder, &CheckShowThanksGivingButton, "CheckShowThanksGivingButton"};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterThanksGivingHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
