/*
 * Keeps the home button in step with the event. Enabling it subscribes to the cycle's bus
 * messages, draws once, makes sure the hook host exists and starts the timed refresh; the refresh,
 * the bus messages and the event's own signals then all end in UpdateState, the first two through
 * UpdateActiveState, which can also switch the button off. Rules and record are read through
 * UmbrellaServiceOps at each redraw, so the button holds no copy of them. The hook host sits in a
 * file-level reference shared by every instance of the button.
 */
#include "events/seasonal/umbrella/ui/UmbrellaButton.h"

#include <algorithm>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventBusMessages.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaHooks.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

constexpr const char* MismatchTimeTerm = "EVENT_MISMATCH_DATE_TIME";
constexpr float TooltipSeconds = 3.f;

// The hook host, spawned once for the run.
platform::Ref<platform::GameObject> hooksInstance;

// An unassigned or destroyed object is skipped, so a template may leave out the badge, the timer
// or the finished look.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

using MissionHandler = void (UmbrellaButton::*)(int32_t);
using PlainHandler = void (UmbrellaButton::*)();
// HandleUpdate is overloaded, so its address needs a stated type. The same two constants serve Add
// and Remove, which keeps the removed handler equal to the added one.
constexpr MissionHandler OnMission = &UmbrellaButton::HandleUpdate;
constexpr PlainHandler OnChange = &UmbrellaButton::HandleUpdate;

}  // namespace

// Stands between the bus and the button, so the button's header needs only forward declarations of
// the messages. The bus is given its raw pointer: it must be unsubscribed before the button, which
// owns it, is destroyed.
struct UmbrellaButton::BusListener : platform::IListener<EventExpiredEvent>,
                                     platform::IListener<CycleWindowUpdatedEvent> {
    explicit BusListener(UmbrellaButton* button) : owner(button) {}
    void React(const EventExpiredEvent& message) override { owner->React(message); }
    void React(const CycleWindowUpdatedEvent& message) override { owner->React(message); }
    UmbrellaButton* owner;
};

UmbrellaButton::UmbrellaButton() : bus_(std::make_unique<BusListener>(this)) {}
UmbrellaButton::~UmbrellaButton() = default;

void UmbrellaButton::Awake() {
    button_ = GetComponent<platform::Button>();
    if (platform::Button* own = button_.Get()) own->onClick.AddListener(this, &UmbrellaButton::OnClick);
    UmbrellaEvents::OnMissionUpdate.Add(this, OnMission);
    UmbrellaEvents::OnStageComplete.Add(this, OnChange);
    UmbrellaEvents::OnClaimReward.Add(this, OnChange);
    listening_ = true;
}

// Unsubscribe is called here as well as in OnDisable; its flag turns the second call into nothing.
void UmbrellaButton::OnDestroy() {
    if (platform::Button* own = button_.Get()) own->onClick.RemoveListener(this, &UmbrellaButton::OnClick);
    if (listening_) {
        UmbrellaEvents::OnMissionUpdate.Remove(this, OnMission);
        UmbrellaEvents::OnStageComplete.Remove(this, OnChange);
        UmbrellaEvents::OnClaimReward.Remove(this, OnChange);
    }
    listening_ = false;
    Unsubscribe();
}

void UmbrellaButton::OnEnable() {
    Subscribe();
    // An inactive event stops here, with the button hidden and neither the hook host nor the
    // refresh started.
    if (!UpdateActiveState()) return;
    EnsureGameplayHooks();
    // Checked so that a second enabling never leaves two loops redrawing side by side.
    if (!refreshRoutine_.IsRunning()) refreshRoutine_ = StartCoroutine(RefreshRoutine());
}

void UmbrellaButton::OnDisable() {
    Unsubscribe();
    if (refreshRoutine_.IsRunning()) StopCoroutine(refreshRoutine_);
    refreshRoutine_ = {};
}

void UmbrellaButton::Subscribe() {
    if (subscribed_) return;
    platform::Bus::Subscribe<EventExpiredEvent>(bus_.get());
    platform::Bus::Subscribe<CycleWindowUpdatedEvent>(bus_.get());
    subscribed_ = true;
}

void UmbrellaButton::Unsubscribe() {
    if (!subscribed_) return;
    platform::Bus::Unsubscribe<EventExpiredEvent>(bus_.get());
    platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(bus_.get());
    subscribed_ = false;
}

// Waits before its first check because OnEnable has just drawn. Once the event is inactive the
// loop ends for good; only the next OnEnable starts another.
platform::Routine UmbrellaButton::RefreshRoutine() {
    // Real time: a paused or slowed game still sees the event end and the badge change.
    const platform::WaitForSecondsRealtime interval{RefreshIntervalSeconds};
    for (;;) {
        co_await interval;
        if (!UpdateActiveState()) co_return;
    }
}

void UmbrellaButton::React(const EventExpiredEvent& message) {
    if (message.eventId == EventIds::Umbrella) UpdateActiveState();
}

void UmbrellaButton::React(const CycleWindowUpdatedEvent& message) {
    if (message.eventId == EventIds::Umbrella) UpdateActiveState();
}

void UmbrellaButton::HandleUpdate() { UpdateState(); }
void UmbrellaButton::HandleUpdate(int32_t) { UpdateState(); }

// While the clock is refused only the badge is touched: the timer and the finished look stay as
// the last full redraw left them.
bool UmbrellaButton::UpdateActiveState() {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    if (!ops.IsActive()) {
        gameObject().SetActive(false);
        return false;
    }
    if (ops.IsTimeInvalid())
        SetShown(umbrellaNotiIcon, false);
    else
        UpdateState();
    return true;
}

void UmbrellaButton::UpdateState() {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    const auto payload = ops.GetPayLoad();
    const UmbrellaConfigSO* config = ops.Config();
    const bool allStagesDone = payload && ops.IsAllStageCompleted();
    // The finished look needs the final reward taken and every stage's box opened. With three
    // stages and boxes 0 and 2 recorded, the search fails at stage 1, the loop stops and the timer
    // stays. A record without a box list counts as no box opened.
    bool allClaimed = payload && config && allStagesDone && payload->claimedFinalReward;
    if (allClaimed) {
        const std::vector<int32_t>* boxes = payload->claimedStageRewards ? &*payload->claimedStageRewards : nullptr;
        for (int32_t stage = 0; stage < config->StageCount() && allClaimed; ++stage)
            allClaimed = boxes && std::find(boxes->begin(), boxes->end(), stage) != boxes->end();
    }
    // Reading the payload here is safe from null because allStagesDone is already false without
    // one.
    const bool badge = ops.CheckAnyMissionClaimableInCurrentStage() || ops.CheckAnyStageRewardClaimable() ||
                       (allStagesDone && !payload->claimedFinalReward);
    SetShown(umbrellaNotiIcon, badge);
    SetShown(timerEvent, !allClaimed);
    SetShown(finishedObject, allClaimed);
}

// The last refresh may be up to a second old, so the tap asks again. The clock comes first: a
// turned-back clock must give the tooltip, not a vanished button.
void UmbrellaButton::OnClick() {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    if (ops.IsTimeInvalid()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTimeTerm), TooltipSeconds);
        return;
    }
    if (!ops.IsActive()) {
        gameObject().SetActive(false);
        return;
    }
    // Set before the push, because the popup reports its opening to analytics while it is being
    // shown.
    if (Metricove::Exists())
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::party_duties))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    if (FrameManager* frames = FrameManager::Instance()) frames->Push<UmbrellaPopup>();
}

// Looks in three places: the reference from an earlier call, then the scene by name, then the
// template. The new host is given the very name that Find looks for, and it survives scene loads,
// so a button in a later scene takes it over instead of spawning a second one.
void UmbrellaButton::EnsureGameplayHooks() {
    if (hooksInstance) return;
    if (platform::GameObject* found = platform::GameObject::Find(UmbrellaGameplayHooks::ObjectName)) {
        hooksInstance = found;
        return;
    }
    if (hooksTemplate.empty() || !platform::Templates::Has(hooksTemplate)) return;
    platform::GameObject* host = platform::Instantiate(hooksTemplate);
    if (!host) return;
    host->SetName(UmbrellaGameplayHooks::ObjectName);
    platform::Object::DontDestroyOnLoad(host);
    platform::Debug::Log(std::string("UmbrellaButton: spawned the gameplay hooks host ") +
                         UmbrellaGameplayHooks::ObjectName);
    hooksInstance = host;
}

platform::GameObject* UmbrellaButton::HooksInstance() { return hooksInstance.Get(); }

void UmbrellaButton::ResetHooksInstanceForTests() { hooksInstance.Reset(); }
