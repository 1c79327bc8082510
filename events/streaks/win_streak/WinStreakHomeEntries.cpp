#include "events/streaks/win_streak/WinStreakHomeEntries.h"

#include <utility>

#include "events/EventService.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"

// Switched on for this player: the event is on and joined (the join comes first in the home
// entry; before it there is no cycle of the player's to process).
bool WinStreakHomeOps::IsWinStreakEnabled() {
    return EventService::IsWinStreakEnabled() && EventService::HasJoined(EventIds::WinStreak);
}
void WinStreakHomeOps::WinStreakEnsureJoinEvent() {
    WinStreakService::EnsureJoinEvent();
}
void WinStreakHomeOps::WinStreakStoreOldPayloadIfNotInCycleWindow() {
    WinStreakService::StoreOldPayloadIfNotInCycleWindow();
}
void WinStreakHomeOps::WinStreakInitPayload() {
    WinStreakService::InitPayload();
}
void WinStreakHomeOps::WinStreakTouchLastValidLoginTime() {
    WinStreakService::TouchLastValidLoginTime();
}
bool WinStreakHomeOps::WinStreakIsHalloweenTheme() {
    return WinStreakManager::Exists() && WinStreakManager::Instance()->IsHalloweenTheme();
}

WinStreakHomeButtons* WinStreakHomeButtons::Of(HomeFrame& frame) {
    return frame.gameObject().GetComponent<WinStreakHomeButtons>();
}

namespace {

constexpr const char* EntryId = "win_streak";
// Its buttons close the right column; set up before the screen's guaranteed packs subscribe; joined
// after the starter pack, before the purchase bonus; processed after the season pass, before the
// purchase bonus (500); refreshed after the hard-level kits, before the spring day (2700); first
// after the pre-popup phase, before the summer offers.
constexpr int32_t BuildOrder = 100;
constexpr int32_t AwakeOrder = 10;
constexpr int32_t JoinOrder = 1800;
constexpr int32_t ProcessOrder = 400;
constexpr int32_t RefreshOrder = 2600;
constexpr int32_t PrePopupOrder = 100;
constexpr int32_t ProgressOrder = 100;

void BuildButtons(HomeEntryBuild& build) {
    if (!build.rightColumn) return;
    auto* buttons = build.frame.gameObject().AddComponent<WinStreakHomeButtons>();
    for (auto [field, name] : {std::pair{&WinStreakHomeButtons::normal, "WinStreakHomeBtnNormal"},
                               std::pair{&WinStreakHomeButtons::halloween, "WinStreakHomeBtnHalloween"}})
        buttons->*field =
            AddWinStreakHomeBtn(build.button(*build.rightColumn, "RightButtons", name, "Streak")->gameObject());
}

void InitButtons(HomeFrame& frame) {
    WinStreakHomeButtons* buttons = WinStreakHomeButtons::Of(frame);
    if (!buttons) return;
    for (WinStreakHomeBtn* button : {buttons->normal.Get(), buttons->halloween.Get()}) {
        if (button) button->Init();
    }
}

void Join(HomeFrame&) {
    WinStreakHomeOps::Current().WinStreakEnsureJoinEvent();
}

void Process(HomeFrame&) {
    WinStreakHomeOps& ops = WinStreakHomeOps::Current();
    if (!ops.IsWinStreakEnabled()) return;
    ops.WinStreakStoreOldPayloadIfNotInCycleWindow();
    // The initialiser runs inside the processing, through the seam in force then.
    HomeLiveOps::Current().ProcessCycleOnHomeEnter(
        EventIds::WinStreak, [] { WinStreakHomeOps::Current().WinStreakInitPayload(); }, false);
    ops.WinStreakTouchLastValidLoginTime();
}

// It may hold the gate under "win_streak" while it animates.
void UpdateProgression(HomeFrame& frame) {
    if (WinStreakHomeBtn* winStreak = ActiveWinStreakHomeBtn(frame)) winStreak->UpdateProgression(true);
}

}  // namespace

WinStreakHomeBtn* ActiveWinStreakHomeBtn(HomeFrame& frame) {
    WinStreakHomeButtons* buttons = WinStreakHomeButtons::Of(frame);
    if (!buttons) return nullptr;
    return WinStreakHomeOps::Current().WinStreakIsHalloweenTheme() ? buttons->halloween.Get()
                                                                   : buttons->normal.Get();
}

WinStreakHomeBtn* InactiveWinStreakHomeBtn(HomeFrame& frame) {
    WinStreakHomeButtons* buttons = WinStreakHomeButtons::Of(frame);
    if (!buttons) return nullptr;
    return WinStreakHomeOps::Current().WinStreakIsHalloweenTheme() ? buttons->normal.Get()
                                                                   : buttons->halloween.Get();
}

void CheckShowButtonWinStreak(HomeFrame& frame) {
    if (WinStreakHomeBtn* inactive = InactiveWinStreakHomeBtn(frame)) inactive->gameObject().SetActive(false);
    if (WinStreakHomeBtn* active = ActiveWinStreakHomeBtn(frame)) active->CheckShowButton();
}

void RegisterWinStreakHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButtons};
    entry.awake = {AwakeOrder, &InitButtons};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.refresh = {RefreshOrder, &CheckShowButtonWinStreak, "CheckShowButtonWinStreak"};
    entry.prePopupRefresh = {PrePopupOrder, &CheckShowButtonWinStreak, "CheckShowButtonWinStreak"};
    entry.showProgress = {ProgressOrder, &UpdateProgression, "WinStreakHomeBtn.UpdateProgression"};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterWinStreakHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
