#include "events/seasonal/UmbrellaHomeEntries.h"

#include <string>
#include <utility>

#include "events/TimerEvent.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/umbrella/UmbrellaHooks.h"
#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/ui/UmbrellaButton.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/kit/UiTemplate.h"

bool UmbrellaHomeOps::UmbrellaIsEnable() {
    return UmbrellaService::IsEnable();
}
void UmbrellaHomeOps::UmbrellaInitPayload() {
    UmbrellaService::InitPayload();
}
bool UmbrellaHomeOps::UmbrellaIsActive() {
    return UmbrellaService::IsActive();
}
bool UmbrellaHomeOps::UmbrellaHasPayload() {
    return UmbrellaService::HasPayload();
}
void UmbrellaHomeOps::UmbrellaEnsureMissionTracker() {
    UmbrellaMissionTracker::Instance();  // made on first use
}
void UmbrellaHomeOps::UmbrellaCheckEndSession() {
    UmbrellaService::CheckEndSession();
}
bool UmbrellaHomeOps::UmbrellaCanShowHomeIcon() {
    return UmbrellaService::CanShowHomeIcon();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "party_duties";
// In the right column after Thanksgiving; joined after Thanksgiving, before the anniversary;
// processed after Thanksgiving (700); its session ends after the summer offers', before the
// anniversary's; refreshed after Thanksgiving's button (800), before the rotating packs' (1000);
// when the home screen is opened again, right after the Valentine offer (100).
constexpr int32_t BuildOrder = 20;
constexpr int32_t JoinOrder = 800;
constexpr int32_t ProcessOrder = 800;
constexpr int32_t EndSessionOrder = 1200;
constexpr int32_t RefreshOrder = 900;
constexpr int32_t ReopenOrder = 200;
constexpr const char* ButtonName = "BtnUmbrella";
constexpr const char* DotName = "UmbrellaNotiIcon";
// The finished look: every stage, box and the final reward taken.
constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";

// The button with its badge, its countdown below it and the finished look in the countdown's place;
// the component draws them and makes sure the gameplay hooks run once the event is live.
void BuildButton(HomeEntryBuild& build) {
    if (!build.rightColumn) return;
    platform::Button* button = build.button(*build.rightColumn, "RightButtons", ButtonName, "Party");
    platform::GameObject& object = button->gameObject();
    platform::GameObject* dot = build.dot(*button, std::string("RightButtons/") + ButtonName, DotName);
    platform::GameObject* timerObject = UiTemplate::Child(object, "Timer", {0, -44}, {130, 40});
    auto* timer = timerObject->AddComponent<TimerEvent>();
    timer->eventId = EventIds::Umbrella;
    timer->enableClockAnim = false;
    platform::Text* time = UiTemplate::TextChild(*timerObject, "TxtTime", {0, 0}, {130, 40}, "");
    time->SetRaycastTarget(false);
    timer->txt = time;
    platform::GameObject* finished = UiTemplate::Child(object, "Finished", {0, -44}, {130, 40});
    platform::Text* done = UiTemplate::TextChild(*finished, "TxtFinished", {0, 0}, {130, 40},
                                                 TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
    done->SetRaycastTarget(false);
    finished->SetActive(false);
    auto* umbrella = object.AddComponent<UmbrellaButton>();
    umbrella->umbrellaNotiIcon = dot;
    umbrella->timerEvent = timerObject;
    umbrella->finishedObject = finished;
    umbrella->hooksTemplate = UmbrellaGameplayHooks::TemplateName;
}

void Join(HomeFrame& frame) {
    if (UmbrellaHomeOps::Current().UmbrellaIsEnable()) frame.EnsureJoinEvent(EventIds::Umbrella, 30);
}

// A session opens only when no payload exists at all, with now (the event's own clock) inside its
// cycle's window, both ends included.
void Process(HomeFrame&) {
    UmbrellaHomeOps& ops = UmbrellaHomeOps::Current();
    HomeLiveOps& events = HomeLiveOps::Current();
    if (ops.UmbrellaIsEnable() && !ops.UmbrellaHasPayload()) {
        UserEventCycleSnapshot snapshot;
        if (events.GetSnapshot(EventIds::Umbrella, snapshot)) {
            const platform::DateTime now = events.NowForEvent(EventIds::Umbrella);
            if (now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal) {
                platform::Debug::Log("party_duties: call init_session");
                events.ProcessCycleOnHomeEnter(
                    EventIds::Umbrella, [] { UmbrellaHomeOps::Current().UmbrellaInitPayload(); }, false);
            }
        }
    }
    if (ops.UmbrellaIsEnable() && ops.UmbrellaIsActive()) ops.UmbrellaEnsureMissionTracker();
}

void EndSession(HomeFrame&) {
    UmbrellaHomeOps::Current().UmbrellaCheckEndSession();
}

}  // namespace

void CheckShowUmbrellaButton(HomeFrame& frame) {
    platform::GameObject* button = heldObjects.In(frame, ButtonName, {"RightButtons", ButtonName});
    if (!button) return;
    button->SetActive(UmbrellaHomeOps::Current().UmbrellaCanShowHomeIcon());
}

void RegisterUmbrellaHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.endSession = {EndSessionOrder, &EndSession};
    entry.refresh = {RefreshOrder, &CheckShowUmbrellaButton, "CheckShowUmbrellaButton"};
    entry.reopen = {ReopenOrder, &CheckShowUmbrellaButton};
    entry.sessionEventId = EventIds::Umbrella;
    entry.payloadAbsentOrEnded = [] { return !UmbrellaService::HasPayload(); };
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterUmbrellaHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
