#include "events/seasonal/ThanksGivingStepSO.h"

#include <memory>
#include <optional>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "events/seasonal/ui/ThanksGivingPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

const std::string& Id() {
    static const std::string id = ThanksGivingService::EventId;
    return id;
}

// The joined cycle of the event, when it is running now.
bool JoinedAndActiveNow(UserEventCycleSnapshot& snapshot) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->TryGetJoinedSnapshot(Id(), snapshot) && snapshot.isActiveNow;
}

// The local calendar day of a time (a UTC time is read in the device's zone).
platform::DateTime LocalDate(platform::DateTime time) {
    if (time == platform::DateTime::MinValue()) return time;
    if (time.Kind() == platform::DateTimeKind::Utc) time = time.ToLocalTime();
    return time.Date();
}

// What a presentation has come to: its finish ran, or it will never run (the presentation let go
// of it unrun: not shown, closed where nothing flies, replaced or destroyed).
struct Presentation {
    bool finished = false;
    bool abandoned = false;
};

struct FinishGuard {
    std::shared_ptr<Presentation> state;
    explicit FinishGuard(std::shared_ptr<Presentation> s) : state(std::move(s)) {}
    ~FinishGuard() {
        if (!state->finished) state->abandoned = true;
    }
    FinishGuard(const FinishGuard&) = delete;
    FinishGuard& operator=(const FinishGuard&) = delete;
};

// Holds the flow at the step of type Step until released; a routine stopped on the way releases it
// too, so the flow never waits for a step that is gone.
template <class Step>
struct FlowHold {
    bool held = false;
    const char* reason = "";
    explicit FlowHold(const char* resumeReason) : reason(resumeReason) {
        if (!HomeFlowManager::HasInstance()) return;
        HomeFlowManager::Instance()->PauseFlow<Step>("");
        held = true;
    }
    void Release() {
        if (!held) return;
        held = false;
        if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<Step>(reason);
    }
    ~FlowHold() { Release(); }
};

// Presents rewards the step has already granted and waits until their icons have landed; then the
// card packs an earlier version left owed are granted and the flow goes on.
template <class Step>
platform::Routine PresentGranted(std::vector<Reward> rewards, std::string placement, const char* resumeReason) {
    FlowHold<Step> hold(resumeReason);
    auto state = std::make_shared<Presentation>();
    std::function<void()> onFinished = [state, guard = std::make_shared<FinishGuard>(state)] {
        state->finished = true;
    };
    PurchaseSuccessPopup* popup = ThanksGivingRewardPresentation::Show(rewards, std::move(onFinished), placement);
    if (!popup && !state->finished)
        platform::Debug::LogWarning(std::string(Step::StepName) +
                                    " - OnExecute: the reward presentation could not be opened");
    platform::WaitUntil landed{[state] { return state->finished || state->abandoned; }};
    co_await landed;
    ThanksGivingService::TryGrantPendingCardPackRewards();
    hold.Release();
}

}  // namespace

PurchaseSuccessPopup* ThanksGivingRewardPresentation::Show(const std::vector<Reward>& rewards,
                                                          std::function<void()> onFinished,
                                                          const std::string& placement) {
    if (present) return present(rewards, std::move(onFinished), placement);
    return ThanksGivingRewardPopup::Show(rewards, nullptr, /*overrideCoin=*/true, std::move(onFinished), placement);
}

// ---- the event's screen ----

bool ThanksGivingStepSO::OnCanExecute() {
    if (!EventService::IsThanksGivingEnable()) {
        platform::Debug::Log("ThanksGivingStepSO - OnCanExecute: feature not enabled");
        return false;
    }
    UserEventCycleSnapshot snapshot;
    if (!JoinedAndActiveNow(snapshot)) return false;
    if (ThanksGivingService::IsBlockedByTimeCheat()) {
        platform::Debug::Log("ThanksGivingStepSO - OnCanExecute: blocked by time cheat");
        return false;
    }
    // The final-reward step takes over.
    if (ThanksGivingService::HasPendingFinalRewardPopup()) return false;
    if (ThanksGivingService::IsEventCompleted()) {
        platform::Debug::Log("ThanksGivingStepSO - OnCanExecute: event completed");
        return false;
    }
    GameData* data = GameData::Instance();
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (cycles->HasJustStartedFlag(Id()) && !(data && data->IsShowedThanksGivingTutorial())) {
        platform::Debug::Log("ThanksGivingStepSO - OnCanExecute: first time show");
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    // The screen stamps the day each time it opens, so a home visit after midnight shows it again.
    const platform::DateTime lastShown = data ? data->LastShowThanksGivingDate() : platform::DateTime::MinValue();
    if (!snapshot.isFinishedByTime && LocalDate(ThanksGivingTimeProvider::Now()) > LocalDate(lastShown)) {
        platform::Debug::Log("ThanksGivingStepSO - OnCanExecute: daily reminder show");
        return SetResultOk(static_cast<int32_t>(Reason::DailyReminder));
    }
    return false;
}

platform::Routine ThanksGivingStepSO::OnExecute() {
    const int32_t reason = GetReason();
    if (reason == static_cast<int32_t>(Reason::FirstTime)) {
        if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->ConsumeJustStartedFlag(Id());
    } else if (reason != static_cast<int32_t>(Reason::DailyReminder)) {
        co_return;
    }
    if (Metricove::Exists())
        if (FeatureData* feature = Metricove::Data().GetFeatureData(ThanksGivingTrackingService::Feature))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // Without the screen's template nothing is pushed and the wait ends at once.
    co_await frames->PushAndWait<FrameBase>(PopupName);
}

// ---- the final reward ----

bool ThanksGivingFinalRewardStepSO::OnCanExecute() {
    if (!EventService::IsThanksGivingEnable()) return false;
    UserEventCycleSnapshot snapshot;
    if (!JoinedAndActiveNow(snapshot) || ThanksGivingService::IsBlockedByTimeCheat()) return false;
    if (!ThanksGivingService::HasPendingFinalRewardPopup()) return false;
    platform::Debug::Log("ThanksGivingFinalRewardStepSO - OnCanExecute: pending final reward");
    return SetResultOk(0);
}

platform::Routine ThanksGivingFinalRewardStepSO::OnExecute() {
    std::optional<std::vector<Reward>> rewards;
    if (!ThanksGivingService::TryGrantFinalReward(rewards) || !rewards || rewards->empty()) co_return;
    co_await PresentGranted<ThanksGivingFinalRewardStepSO>(std::move(*rewards),
                                                           ThanksGivingService::GetFinalRewardPlacement(),
                                                           ResumeReason);
}

// ---- the end of an edition ----

bool ThanksGivingEndStepSO::OnCanExecute() {
    // Settled when the app enters home, not on the way back from a level.
    if (HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsGameToHome()) return false;
    if (!ThanksGivingService::ShouldShowEndEventCompensation()) return false;
    platform::Debug::Log("ThanksGivingEndStepSO - OnCanExecute: has unclaimed rewards to compensate");
    return SetResultOk(0);
}

platform::Routine ThanksGivingEndStepSO::OnExecute() {
    // An empty settlement is still recorded by the service; there is nothing to present.
    std::optional<std::vector<Reward>> rewards;
    if (!ThanksGivingService::TryGrantEndEventCompensationAndFinalize(rewards) || !rewards || rewards->empty())
        co_return;
    co_await PresentGranted<ThanksGivingEndStepSO>(std::move(*rewards),
                                                   ThanksGivingTrackingService::EndCompensationPlacement,
                                                   ResumeReason);
}
