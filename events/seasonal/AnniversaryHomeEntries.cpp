#include "events/seasonal/AnniversaryHomeEntries.h"

#include <memory>
#include <string>
#include <utility>

#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryButton.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/kit/UiTemplate.h"

bool AnniversaryHomeOps::AnniversaryIsEnabled() {
    return AnniversaryService::IsEnabled();
}
void AnniversaryHomeOps::AnniversaryInitPayload(const UserEventCycleSnapshot& snapshot) {
    AnniversaryService::InitPayload(snapshot);
}
void AnniversaryHomeOps::AnniversaryCheckEndSession() {
    AnniversaryService::CheckEndSession();
}
bool AnniversaryHomeOps::AnniversaryCanShowHomeIcon() {
    return AnniversaryService::CanShowHomeIcon();
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "birthday_box";
// Last of the right column (after the win streak's buttons); joined after Umbrella, before the
// Dazzling Drop; processed after Umbrella (800); its session ends after Umbrella's; refreshed
// after the Dazzling Drop's button (2000), before the super out-of-coins offers' (2200); when the
// home screen is opened again, after the guaranteed packs (1100), before the secret deal (1300).
constexpr int32_t BuildOrder = 200;
constexpr int32_t JoinOrder = 900;
constexpr int32_t ProcessOrder = 900;
constexpr int32_t EndSessionOrder = 1300;
constexpr int32_t RefreshOrder = 2100;
constexpr int32_t ReopenOrder = 1200;
constexpr const char* ButtonName = "BtnAnniversary";
constexpr const char* ButtonPath = "RightButtons/BtnAnniversary";
constexpr const char* DotName = "AnniversaryNotiIcon";
// The length of the pickaxe collect animation, which the home flow waits for.
constexpr float CollectSeconds = 1.f;
constexpr const char* CollectState = "Btn_Trinkets_Getcoin";

platform::GameObject* FindButton(HomeFrame& frame) {
    return heldObjects.In(frame, ButtonPath, {ButtonPath});
}

// The button's collect animation: one pulse of the pickaxe count.
std::shared_ptr<const platform::RuntimeAnimatorController> CollectAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "AnniversaryButton";
        d.layers = {D::Layer({D::State::WithLength("Idle", 1.f), D::State::WithLength(CollectState, CollectSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// A button in the events' column with its dot, the pickaxe count it animates and the animator
// that plays it; the component on it plays its taps and its pickaxe collection. Hidden until its
// event shows it.
void BuildButton(HomeEntryBuild& build) {
    if (!build.rightColumn) return;
    platform::Button* made = build.button(*build.rightColumn, "RightButtons", ButtonName, "Gifts");
    platform::GameObject& object = made->gameObject();
    platform::GameObject* dot = build.dot(*made, ButtonPath, DotName);
    platform::Text* count = UiTemplate::TextChild(object, "TxtPickaxes", {0, 90}, {160, 60}, "");
    count->SetRaycastTarget(false);
    auto* animator = object.AddComponent<platform::Animator>();
    auto* anniversary = object.AddComponent<AnniversaryButton>();
    animator->SetRuntimeAnimatorController(CollectAnimation());
    anniversary->collectAnimationState = CollectState;
    anniversary->notiIcon = dot;
    anniversary->txtPickaxes = count;
    anniversary->animator = animator;
}

void Join(HomeFrame& frame) {
    if (AnniversaryHomeOps::Current().AnniversaryIsEnabled())
        frame.EnsureJoinEvent(EventIds::Anniversary, 20);
}

// A session opens, initialised with its snapshot, only with the switch on, no live payload, a
// snapshot of its cycle and now (the event's own clock) inside that cycle's window.
void Process(HomeFrame&) {
    HomeLiveOps& events = HomeLiveOps::Current();
    if (!AnniversaryHomeOps::Current().AnniversaryIsEnabled()) return;
    if (!events.IsPayloadAbsentOrEnded(EventIds::Anniversary)) return;
    UserEventCycleSnapshot snapshot;
    if (!events.GetSnapshot(EventIds::Anniversary, snapshot)) return;
    const platform::DateTime now = events.NowForEvent(EventIds::Anniversary);
    if (now < snapshot.cycleStartLocal || now > snapshot.cycleEndLocal) return;
    platform::Debug::Log("birthday_box: call init_session");
    events.ProcessCycleOnHomeEnter(
        EventIds::Anniversary, [snapshot] { AnniversaryHomeOps::Current().AnniversaryInitPayload(snapshot); },
        false);
}

void EndSession(HomeFrame&) {
    AnniversaryHomeOps::Current().AnniversaryCheckEndSession();
}

}  // namespace

void CheckShowButtonAnniversary(HomeFrame& frame) {
    if (platform::GameObject* button = FindButton(frame))
        button->SetActive(AnniversaryHomeOps::Current().AnniversaryCanShowHomeIcon());
}

bool HandleGiveAnniversaryCollectionReward(HomeFrame& frame) {
    if (TempData::IsTimeSkipper) TempData::PreAnniversaryPickaxesCollected = 0;
    const int32_t amount = TempData::PreAnniversaryPickaxesCollected;
    platform::Debug::Log(platform::Format("birthday_box: give collect ={0}", amount));
    if (amount <= 0) return false;
    platform::GameObject* button = FindButton(frame);
    AnniversaryButton* anniversary = button && button->activeInHierarchy()
                                         ? button->GetComponentInChildren<AnniversaryButton>(true)
                                         : nullptr;
    if (!anniversary) {
        TempData::PreAnniversaryPickaxesCollected = 0;
        return false;
    }
    frame.BeginLiveOpsCollectionProgress();
    platform::Ref<HomeFrame> self(&frame);
    if (anniversary->TryPlayCollectAnimation([self] {
            if (HomeFrame* home = self.Get()) home->MarkDoneLiveOpsCollectionProgress();
        }))
        return true;
    frame.MarkDoneLiveOpsCollectionProgress();
    return false;
}

void RegisterAnniversaryHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.endSession = {EndSessionOrder, &EndSession};
    entry.refresh = {RefreshOrder, &CheckShowButtonAnniversary, "CheckShowButtonAnniversary"};
    entry.reopen = {ReopenOrder, &CheckShowButtonAnniversary};
    entry.collectionReward = &HandleGiveAnniversaryCollectionReward;
    entry.sessionEventId = EventIds::Anniversary;
    entry.payloadAbsentOrEnded = [] {
        return !AnniversaryService::HasPayload() || AnniversaryService::IsSessionEnded();
    };
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterAnniversaryHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
