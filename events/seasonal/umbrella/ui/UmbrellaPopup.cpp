// The umbrella screen's flows: opening (the help after a second on the first open), focusing a
// stage, the refresh, a mission's claim (icon flight, box fill, and on the current stage's last
// claim "Done" and the stage change), the looping stage change over stages claimed ahead, a box's
// opening and the final reward. The rules are the service's; the template is in
// UmbrellaPopupTemplates.cpp.
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/TimerEvent.h"
#include "events/seasonal/umbrella/UmbrellaCardHooks.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

constexpr FeatureType kFeature = FeatureType::party_duties;
constexpr const char* kRewardReason = "reward";

FeatureData* PartyDutiesFeature() { return Metricove::Data().GetFeatureData(kFeature); }

// Plays on track 0, so the new animation replaces whatever the graphic was playing. A graphic not
// yet set up is initialised first, as it has no animation state to play on before that.
void PlayFinal(platform::SkeletonGraphic* graphic, const char* name, bool loop) {
    if (!graphic) return;
    if (!graphic->IsValid()) graphic->Initialize(false);
    if (platform::AnimationState* state = graphic->animationState()) state->SetAnimation(0, name, loop);
}

// A record without the list has opened no box yet; the list is only created when the first box is
// opened.
bool HasOpenedBox(const UmbrellaPayload& payload, int32_t stageIndex) {
    const auto& opened = payload.claimedStageRewards;
    return opened && std::find(opened->begin(), opened->end(), stageIndex) != opened->end();
}

// Gives a copy, empty when the preview holds no list. Present takes an empty list as nothing to
// show and goes straight on.
std::vector<Reward> RewardsOf(const RewardPreview& preview) {
    return preview.rewards ? *preview.rewards : std::vector<Reward>{};
}

// How many times the shared reward presentation has been filled (0 before it exists), so a
// caller learns whether its push opened one.
int PresentationInits() {
    FrameManager* manager = FrameManager::Instance();
    PurchaseSuccessPopup* popup = manager ? manager->CheckShowingFrame<PurchaseSuccessPopup>() : nullptr;
    return popup ? popup->InitCount() : 0;
}

// Owns a continuation given to the shared reward presentation, which may let go of it unrun (a
// second push wipes its hide callback). The last copy's end then runs it a frame later, so that
// the blocker does not stay; never while the engine goes away.
struct ContinuationGuard {
    // Null once it has run, which is how the destructor knows that nothing is left to do.
    std::function<void()> action;
    explicit ContinuationGuard(std::function<void()> a) : action(std::move(a)) {}
    ~ContinuationGuard() {
        if (!action || !platform::Engine::Current() || platform::Application::isQuitting()) return;
        platform::Tweens::DelayedCall(0.f, std::move(action));
    }
    // A second guard with the same action would run it twice, so the guard can only be shared, not
    // copied.
    ContinuationGuard(const ContinuationGuard&) = delete;
    ContinuationGuard& operator=(const ContinuationGuard&) = delete;
};

// Copies of the returned function share one guard, so the action runs at most once however many
// copies are called. It is taken out before it runs, so a call made from inside the action finds
// nothing either. Present relies on this when it calls next() itself after having handed a copy to
// the presentation.
std::function<void()> RunOnce(std::function<void()> action) {
    return [guard = std::make_shared<ContinuationGuard>(std::move(action))] {
        if (auto run = std::exchange(guard->action, nullptr)) run();
    };
}

}  // namespace

// ---- the event's answers ----

bool UmbrellaPopupSource::IsActive() const { return isActive ? isActive() : UmbrellaService::IsActive(); }
// As with the other answers, a function set on the source wins and the service is the fallback.
// StageClaimRoutine changes the returned record in place and then calls SavePayload, so a
// replacement must hand out the same object that its savePayload stores.
std::shared_ptr<UmbrellaPayload> UmbrellaPopupSource::GetPayload() const {
    return getPayload ? getPayload() : UmbrellaService::GetPayLoad();
}
void UmbrellaPopupSource::InitPayload() const { initPayload ? initPayload() : UmbrellaService::InitPayload(); }
void UmbrellaPopupSource::SavePayload() const { savePayload ? savePayload() : UmbrellaService::SavePayload(); }
UmbrellaConfigSO* UmbrellaPopupSource::Config() const { return config ? config() : UmbrellaConfigSO::Instance(); }
// The popup reads 1 or more as a finished stage: UpdateState, AfterClaimFill and the stage change
// all compare against 1.
float UmbrellaPopupSource::StageFill(int32_t stageIndex) const {
    return stageFill ? stageFill(stageIndex) : UmbrellaService::GetStageProgressFillAmount(stageIndex);
}
void UmbrellaPopupSource::FinishStage() const { finishStage ? finishStage() : UmbrellaService::FinishStage(); }
void UmbrellaPopupSource::ClaimFinalReward() const {
    claimFinalReward ? claimFinalReward() : UmbrellaService::ClaimFinalReward();
}
bool UmbrellaPopupSource::IsTimeInvalid() const {
    return isTimeInvalid ? isTimeInvalid() : UmbrellaTimeProvider::IsTimeInvalid();
}

// ---- help overlay ----

void UmbrellaTutOverlay::Awake() { hookClose_.Bind(closeBtn.Get(), this, &UmbrellaTutOverlay::Close); }
void UmbrellaTutOverlay::OnDestroy() { hookClose_.Unbind(); }
void UmbrellaTutOverlay::Close() { gameObject().SetActive(false); }

// ---- lifecycle ----

void UmbrellaPopup::Awake() {
    FrameBase::Awake();
    hookClose_.Bind(closeButton.Get(), this, &UmbrellaPopup::OnCloseClicked);
    hookTutorial_.Bind(tutorialButton.Get(), this, &UmbrellaPopup::ShowTut);
    hookFinalReward_.Bind(finalRewardButton.Get(), this, &UmbrellaPopup::OnClickFinalReward);
    // The handlers below hold this reference instead of a bare pointer and do nothing when the
    // popup is gone.
    platform::Ref<UmbrellaPopup> self(this);
    for (size_t i = 0; i < stageButtons.size(); ++i) {
        KitButton* button = stageButtons[i].Get();
        if (!button) continue;
        const auto stage = static_cast<int32_t>(i);
        // The buttons are the popup's children: they go with it, so the handlers need no removal.
        button->OnClicked.Add(platform::Delegate<>([self, stage] {
            if (UmbrellaPopup* popup = self.Get()) popup->OnStageButton(stage);
        }));
        if (platform::Text* caption = button->gameObject().GetComponentInChildren<platform::Text>()) {
            auto localized = TMPLocalizeUtils::BindParamTerm(caption, StageButtonTerm);
            // Captions count from one: the button at index 0 shows 1, while its handler still
            // passes stage 0.
            TMPLocalizeUtils::SetParamOrValue(localized.get(), caption, std::to_string(i + 1));
            stageButtonTexts_.push_back(std::move(localized));
        }
    }
}

void UmbrellaPopup::Start() { Init(); }

// Hooks up the rows and boxes once, whoever calls first; the flag keeps a repeated call from
// adding the rows' claim handlers again, which would run one claim twice.
void UmbrellaPopup::Init() {
    if (initialised_) return;
    initialised_ = true;
    for (const auto& ref : missions)
        if (UmbrellaMissionUI* row = ref.Get())
            row->OnClaimSuccess.Add(platform::Delegate<int32_t, int32_t>(this, &UmbrellaPopup::OnClaimMission));
    for (size_t i = 0; i < stageRewards.size(); ++i) {
        UmbrellaStageRewardUI* box = stageRewards[i].Get();
        if (!box) continue;
        const platform::Delegate<int32_t> handler(this, &UmbrellaPopup::HandleStageClaimClicked);
        // Removed before it is added, so the box ends up with a single handler and one tap opens
        // it once.
        box->OnClaimClicked.Remove(handler);
        box->OnClaimClicked.Add(handler);
        box->SetFillAmount(source.StageFill(static_cast<int32_t>(i)), false);
    }
    UpdateState();
}

void UmbrellaPopup::OnDisable() {
    // A hidden popup's routines are stopped and never reach their ends: the blocker and the
    // change's mark would outlive them, leaving the reused popup deaf at its next showing.
    _isTransitioning = false;
    // The handles are only dropped, not stopped; clearing them lets the next showing start both
    // routines afresh.
    _helpRoutine = {};
    finalRoutine_ = {};
    SetBlocker(false);
    FrameBase::OnDisable();
}

// Undoes Awake and Init. The delegates are built anew here, so removal works by matching object
// and method, and both must stay the same as in Init.
void UmbrellaPopup::OnDestroy() {
    Subscribe(false);
    for (const auto& ref : missions)
        if (UmbrellaMissionUI* row = ref.Get())
            row->OnClaimSuccess.Remove(platform::Delegate<int32_t, int32_t>(this, &UmbrellaPopup::OnClaimMission));
    for (const auto& ref : stageRewards)
        if (UmbrellaStageRewardUI* box = ref.Get())
            box->OnClaimClicked.Remove(platform::Delegate<int32_t>(this, &UmbrellaPopup::HandleStageClaimClicked));
    hookClose_.Unbind();
    hookTutorial_.Unbind();
    hookFinalReward_.Unbind();
    stageButtonTexts_.clear();
    FrameBase::OnDestroy();
}

void UmbrellaPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    closing_ = false;
    // Forgets a stage change that was refused at the last showing, so that this one may try it
    // again.
    stalledStage_ = -1;
    // Comes before the date stamp and the payload, so an event that has ended neither counts as
    // shown today nor gets a new session record.
    if (!source.IsActive()) {
        Hide(nullptr, true);
        return;
    }
    GameData* data = GameData::Instance();
    // The daily reminder's stamp; it goes out with the record's next save.
    if (data) data->SetLastShowUmbrellaDate(platform::DateTime::Now());
    const std::shared_ptr<UmbrellaPayload> payload = EnsurePopupPayload();
    if (FeatureData* feature = PartyDutiesFeature()) feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(kFeature);
    // After the last stage the current stage equals the stage count, and FocusStage brings it back
    // into range: with four stages, 4 becomes 3.
    if (payload) FocusStage(payload->currentStage, false);
    // The boxes forget the last opening's states first: the refresh then records this opening's,
    // so a box that a claim makes ready plays its full ready animation, sound and effect.
    for (const auto& ref : stageRewards)
        if (UmbrellaStageRewardUI* box = ref.Get()) box->OnOpenPopup();
    UpdateState();
    // Undoes the fade that Hide started. The fade is killed first, as one still running would go
    // on writing its own colour over the white.
    if (platform::SkeletonGraphic* graphic = eventFinalRewardSkeletonGraphic.Get()) {
        platform::DOKill(graphic);
        graphic->SetColor(platform::Color::white());
    }
    if (data && !data->IsShowedUmbrellaTutorial() && !_helpRoutine.IsRunning())
        _helpRoutine = StartCoroutine(HelpRoutine());
    // Comes last, after the full refresh; Hide takes the two subscriptions off again.
    Subscribe(true);
}

void UmbrellaPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // A popup closed within the help's delay stops the routine before it marks the tutorial as
    // seen, so the help comes again at the next opening.
    if (_helpRoutine) StopCoroutine(_helpRoutine);
    _helpRoutine = {};
    if (platform::SkeletonGraphic* graphic = eventFinalRewardSkeletonGraphic.Get()) {
        platform::Ref<platform::SkeletonGraphic> ref(graphic);
        platform::DOKill(graphic);
        // The fade can outlast the graphic, so both functions check the reference at each step.
        // Setting the graphic as target is what lets the DOKill calls here and in OnShow find this
        // tween.
        platform::Tweens::To([ref] { return ref ? ref->color() : platform::Color::clear(); },
                             [ref](platform::Color color) {
                                 if (ref) ref->SetColor(color);
                             },
                             platform::Color::clear(), CloseFadeSeconds)
            .SetTarget(graphic);
    }
    for (const auto& ref : stageRewards)
        if (UmbrellaStageRewardUI* box = ref.Get()) box->OnClosePopup();
    Subscribe(false);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void UmbrellaPopup::Subscribe(bool on) {
    // Repeated calls with the same value do nothing, so OnDestroy may unsubscribe again after Hide
    // without harm.
    if (on == subscribed_) return;
    subscribed_ = on;
    const platform::Delegate<int32_t> missionUpdate(this, &UmbrellaPopup::HandleMissionUpdate);
    const platform::Delegate<> stageComplete(this, &UmbrellaPopup::HandleStageComplete);
    if (on) {
        UmbrellaEvents::OnMissionUpdate.Add(missionUpdate);
        UmbrellaEvents::OnStageComplete.Add(stageComplete);
    } else {
        UmbrellaEvents::OnMissionUpdate.Remove(missionUpdate);
        UmbrellaEvents::OnStageComplete.Remove(stageComplete);
    }
}

platform::Routine UmbrellaPopup::HelpRoutine() {
    co_await platform::WaitForSeconds{HelpDelaySeconds};
    // Marked only once the delay has passed, just before the panel opens, so the flag stands for a
    // help that was really reached.
    if (GameData* data = GameData::Instance()) data->SetIsShowedUmbrellaTutorial(true);
    _helpRoutine = {};
    ShowTut();
}

// Starts a session record when an active event has none. The payload is read again afterwards
// because InitPayload can refuse, as in a locked year, so callers must still expect null.
std::shared_ptr<UmbrellaPayload> UmbrellaPopup::EnsurePopupPayload() {
    std::shared_ptr<UmbrellaPayload> payload = source.GetPayload();
    if (!payload && source.IsActive()) {
        source.InitPayload();
        payload = source.GetPayload();
    }
    return payload;
}

// The current stage is the index of the stage being filled, so it reaches the count only after the
// last one: with four stages, 3 is still running and 4 is finished. Without a record or a
// configuration the answer is false.
bool UmbrellaPopup::AllStagesFinished(const UmbrellaPayload* payload) const {
    const UmbrellaConfigSO* config = source.Config();
    return payload && config && payload->currentStage >= config->StageCount();
}

// Null for an index without a box, as when the configuration has more stages than the template;
// callers must check.
UmbrellaStageRewardUI* UmbrellaPopup::Box(int32_t stageIndex) const {
    if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= stageRewards.size()) return nullptr;
    return stageRewards[static_cast<size_t>(stageIndex)].Get();
}

void UmbrellaPopup::SetBlocker(bool shown) {
    if (platform::GameObject* object = blocker.Get()) object->SetActive(shown);
}

bool UmbrellaPopup::IsBlocked() const {
    const platform::GameObject* object = blocker.Get();
    return object && object->activeSelf();
}

void UmbrellaPopup::ProceedAnalytics() {
    // The action is set before the push, so it is already in the feature's data when the event
    // goes out.
    if (FeatureData* feature = PartyDutiesFeature()) feature->SetFirstAction(FeatureAction::proceed);
    Metricove::PushFeatureFirstShow(kFeature);
}

// ---- focus and refresh ----

void UmbrellaPopup::OnStageButton(int32_t stageIndex) {
    ProceedAnalytics();
    FocusStage(stageIndex, true);
}

void UmbrellaPopup::FocusStage(int32_t stageIndex, bool showAnim) {
    const UmbrellaConfigSO* config = source.Config();
    if (!config || config->StageCount() == 0 || !EnsurePopupPayload()) return;
    // Needs the check for zero stages above: with none, the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    const int32_t index = std::clamp(stageIndex, 0, config->StageCount() - 1);
    _currentFocusStageIndex = index;
    const UmbrellaStageConfig& stage = *config->GetStage(index);
    for (size_t m = 0; m < missions.size(); ++m) {
        UmbrellaMissionUI* row = missions[m].Get();
        if (!row) continue;
        // A row's position in the array is its mission id, so reordering the rows in the template
        // would change which mission each one shows.
        const auto id = static_cast<int32_t>(m);
        const UmbrellaMissionDefinition* definition = config->GetMissionDefinition(id);
        const UmbrellaMissionTarget* target = stage.GetTarget(id);
        // A row without both keeps what it showed.
        if (!definition || !target) continue;
        row->Init(index, id, definition, target);
        // Rows enter one after the other: the first at once, the third after two steps.
        if (showAnim) row->PlayShowAnim(static_cast<float>(m) * RowEntranceStepSeconds);
    }
    for (size_t i = 0; i < stageButtonSelectedOverlays.size(); ++i)
        if (platform::GameObject* overlay = stageButtonSelectedOverlays[i].Get())
            overlay->SetActive(static_cast<int32_t>(i) == index);
}

void UmbrellaPopup::UpdateState() {
    const std::shared_ptr<UmbrellaPayload> payload = EnsurePopupPayload();
    if (!payload) return;
    const UmbrellaConfigSO* config = source.Config();
    const int32_t count = config ? config->StageCount() : 0;
    const int32_t current = payload->currentStage;
    // A full current stage hands over to the stage change, which calls this method again when it
    // ends, so the rest of the refresh is only put off. The stalled stage is left out, because
    // otherwise a refused change would end here, start again and never let the screen go.
    if (!_isTransitioning && current >= 0 && current < count && current != stalledStage_ &&
        source.StageFill(current) >= 1.f && gameObject().activeInHierarchy()) {
        StartAutoTransition();
        return;
    }
    const int32_t last = count - 1;
    if (_currentFocusStageIndex > current && _currentFocusStageIndex > last) {
        FocusStage(std::min(current, last), false);
    } else {
        // After the last of four stages both the focus and the current stage are 4; the branch
        // above needs the focus beyond the current stage, so this one runs and FocusStage shows
        // stage 3.
        FocusStage(_currentFocusStageIndex, true);
    }
    const bool allDone = AllStagesFinished(payload.get());
    const bool finalTaken = payload->claimedFinalReward;
    for (size_t i = 0; i < stageRewards.size(); ++i) {
        UmbrellaStageRewardUI* box = stageRewards[i].Get();
        if (!box) continue;
        const auto index = static_cast<int32_t>(i);
        // Set without animation: a refresh shows the present state, and only a claim plays the
        // fill.
        box->SetFillAmount(source.StageFill(index), false);
        box->SetAnimation(HasOpenedBox(*payload, index) ? BoxOpened : BoxIdle, true);
        if (allDone && finalTaken) box->DisableTheProgressBar();
    }
    for (const auto& ref : finalRewardReadyFXs)
        if (platform::GameObject* fx = ref.Get()) fx->SetActive(allDone && !finalTaken);
    if (allDone && !finalTaken) {
        // Refreshes can come in quick succession, so a running unlock is left to finish instead of
        // being started over.
        if (!finalRoutine_.IsRunning() && gameObject().activeInHierarchy())
            finalRoutine_ = StartCoroutine(FinalRewardRoutine());
    } else if (allDone) {
        PlayFinal(eventFinalRewardSkeletonGraphic.Get(), FinalFinish, true);
    }
    if (TimerEvent* timer = timerEvent.Get()) timer->ForceRefreshImmediate();
}

// The unlock plays once and the ready loop replaces it after the wait. The wait is a fixed time,
// not the animation's end, so FinalUnlockSeconds has to match the length of the animation.
platform::Routine UmbrellaPopup::FinalRewardRoutine() {
    PlayFinal(eventFinalRewardSkeletonGraphic.Get(), FinalUnlock, false);
    co_await platform::WaitForSeconds{FinalUnlockSeconds};
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::umbrella_reward_ready);
    if (platform::ParticleSystem* particle = eventFinalRewardParticle.Get()) {
        particle->gameObject().SetActive(true);
        particle->Play();
    }
    PlayFinal(eventFinalRewardSkeletonGraphic.Get(), FinalReady, true);
}

// Without a box the callback runs at once, so a caller waiting for it goes on either way.
void UmbrellaPopup::UpdateStageProgressUI(int32_t stageIndex, bool animated, std::function<void()> onComplete) {
    if (UmbrellaStageRewardUI* box = Box(stageIndex)) {
        box->SetFillAmount(source.StageFill(stageIndex), animated, std::move(onComplete));
        return;
    }
    if (onComplete) onComplete();
}

// The mission id serves as the row's index; an id without a row is ignored.
void UmbrellaPopup::HandleMissionUpdate(int32_t missionId) {
    if (missionId < 0 || static_cast<size_t>(missionId) >= missions.size()) return;
    if (UmbrellaMissionUI* row = missions[static_cast<size_t>(missionId)].Get()) row->Refresh();
}

void UmbrellaPopup::HandleStageComplete() {
    // The stage change finishes stages itself and refreshes once at its end; a refresh in the
    // middle would redraw a half-finished change.
    if (!_isTransitioning) UpdateState();
}

// ---- buttons ----

void UmbrellaPopup::ShowTut() {
    ProceedAnalytics();
    if (FeatureData* feature = PartyDutiesFeature()) feature->SetInspect();
    if (platform::GameObject* panel = tutorial.Get()) panel->SetActive(true);
}

void UmbrellaPopup::OnCloseClicked() {
    // A second tap while the popup is hiding would report the close twice; OnShow clears the mark.
    if (closing_) return;
    closing_ = true;
    if (FeatureData* feature = PartyDutiesFeature()) feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(kFeature);
    Metricove::PushFeatureClose(kFeature);
    Hide();
}

// ---- a mission's claim and the stage change ----

void UmbrellaPopup::OnClaimMission(int32_t stageIndex, int32_t missionIndex) {
    ProceedAnalytics();
    // Raised for the whole claim, from the icon's flight to the end of the fill. Each way out must
    // lower it again: the early returns here, AfterClaimFill, or the stage change that
    // AfterClaimFill starts.
    SetBlocker(true);
    UmbrellaStageRewardUI* box = Box(stageIndex);
    if (!box) {
        SetBlocker(false);
        return;
    }
    UmbrellaMissionUI* row = missionIndex >= 0 && static_cast<size_t>(missionIndex) < missions.size()
                                 ? missions[static_cast<size_t>(missionIndex)].Get()
                                 : nullptr;
    platform::Ref<UmbrellaPopup> self(this);
    // Runs when the icon arrives, so the popup and the box are looked up afresh rather than kept
    // from the time of the tap.
    auto landed = [self, stageIndex] {
        UmbrellaPopup* popup = self.Get();
        if (!popup) return;
        UmbrellaStageRewardUI* target = popup->Box(stageIndex);
        if (!target) {
            popup->SetBlocker(false);
            return;
        }
        target->PlayGetTokenParticle();
        target->SetFillAmount(source.StageFill(stageIndex), true, [self, stageIndex] {
            if (UmbrellaPopup* shown = self.Get()) shown->AfterClaimFill(stageIndex);
        });
    };
    // A mission without a row has no icon to send; landing at once still fills the box and lowers
    // the blocker.
    if (row) {
        row->FinishAnim(&box->transform(), landed);
    } else {
        landed();
    }
}

// Decides what follows a filled box. A stage that is full and current moves on through the stage
// change; one filled ahead of its turn only goes back to idle and waits until the change reaches
// it.
void UmbrellaPopup::AfterClaimFill(int32_t stageIndex) {
    const float fill = source.StageFill(stageIndex);
    const UmbrellaConfigSO* config = source.Config();
    if (fill >= 1.f) {
        FeatureData* feature = PartyDutiesFeature();
        // Stages are reported counting from one: index 2 goes out as 3.
        if (feature) feature->SetStage(stageIndex + 1);
        Metricove::PushFeatureStage(kFeature);
        bool everyStage = config && config->StageCount() > 0;
        // Looks at all stages, not just this one, since they can be filled out of order. When all
        // are full, a second stage event follows the first.
        for (int32_t s = 0; everyStage && s < config->StageCount(); ++s) everyStage = source.StageFill(s) >= 1.f;
        if (everyStage) {
            if (feature) feature->SetStage(5);
            Metricove::PushFeatureStage(kFeature);
        }
    }
    const std::shared_ptr<UmbrellaPayload> payload = source.GetPayload();
    const bool isCurrent = payload && stageIndex == payload->currentStage;
    UmbrellaStageRewardUI* box = Box(stageIndex);
    // The blocker stays up on this path; AutoTransitionRoutine lowers it at its end.
    if (fill >= 1.f && isCurrent && !_isTransitioning) {
        if (box) box->SetAnimation(BoxDone, false);
        StartAutoTransition();
        return;
    }
    if (box) box->SetAnimation(BoxIdle, true);
    // A full current stage gets here only while a change is already running, and that change still
    // needs the blocker.
    if (fill < 1.f || !isCurrent) SetBlocker(false);
}

void UmbrellaPopup::StartAutoTransition() {
    if (_isTransitioning) return;
    // A claim's animation that ends after the popup has hidden: the next showing's refresh
    // starts the change instead.
    if (!gameObject().activeInHierarchy()) {
        // The claim raised the blocker and no routine will follow to lower it.
        SetBlocker(false);
        return;
    }
    StartCoroutine(AutoTransitionRoutine());
}

// Finishes the current stage, then goes on as long as the next one is already full. With four
// stages, the current one 0, and 0 and 1 full, the first round finishes 0 and finds 1 full, the
// second finishes 1 and finds 2 unfilled, and the loop ends with stage 2 current.
platform::Routine UmbrellaPopup::AutoTransitionRoutine() {
    if (_isTransitioning) co_return;
    // Set before the first wait, so a refresh or a claim that comes during the delay cannot start
    // a second change.
    _isTransitioning = true;
    SetBlocker(true);
    for (;;) {
        co_await platform::WaitForSeconds{delayTransitionStage};
        // Record and configuration are read again in each round because they may have changed
        // during the wait.
        std::shared_ptr<UmbrellaPayload> payload = source.GetPayload();
        const UmbrellaConfigSO* config = source.Config();
        if (!payload || !config || payload->currentStage >= config->StageCount()) break;
        const int32_t finished = payload->currentStage;
        source.FinishStage();
        payload = source.GetPayload();
        // Refused (the clock turned back): waiting again would only repeat the refusal with the
        // screen blocked.
        if (!payload || payload->currentStage == finished) {
            stalledStage_ = finished;
            break;
        }
        ++finishedStages_;
        lastFinishedStage_ = finished;
        // The focus follows the progress, so the closing refresh shows the new stage's missions.
        // After the last stage this is one past the end, which FocusStage clamps.
        _currentFocusStageIndex = payload->currentStage;
        const int32_t next = payload->currentStage;
        if (next >= config->StageCount() || source.StageFill(next) < 1.f) break;
    }
    // Cleared before the refresh, which would otherwise take the change as still running.
    _isTransitioning = false;
    SetBlocker(false);
    UpdateState();
}

// ---- boxes and the final reward ----

void UmbrellaPopup::HandleStageClaimClicked(int32_t stageIndex) {
    ProceedAnalytics();
    // A clock turned back opens nothing, as it claims nothing.
    if (source.IsTimeInvalid()) return;
    // Raised before the routine starts and held until the presentation is over, so no other box or
    // mission can be tapped meanwhile.
    SetBlocker(true);
    if (!gameObject().activeInHierarchy()) {
        SetBlocker(false);
        return;
    }
    StartCoroutine(StageClaimRoutine(stageIndex));
}

platform::Routine UmbrellaPopup::StageClaimRoutine(int32_t stageIndex) {
    const std::string placement = UmbrellaService::StagePlacement(stageIndex);
    const std::shared_ptr<UmbrellaPayload> payload = source.GetPayload();
    const UmbrellaConfigSO* config = source.Config();
    const UmbrellaStageConfig* stage = config ? config->GetStage(stageIndex) : nullptr;
    // Already opened (or nothing to open): nothing is granted, so nothing is presented either.
    if (!payload || !stage || HasOpenedBox(*payload, stageIndex)) {
        UpdateState();
        SetBlocker(false);
        co_return;
    }
    // Copied because the list is still needed after the routine has waited a frame.
    const std::vector<Reward> rewards = RewardsOf(stage->reward);
    if (!payload->claimedStageRewards) payload->claimedStageRewards.emplace();
    // The box is recorded and saved before anything is granted. A second run for the same stage
    // then stops at the check above, so one box cannot pay twice.
    payload->claimedStageRewards->push_back(stageIndex);
    source.SavePayload();
    if (UmbrellaStageRewardUI* box = Box(stageIndex)) box->RefreshRewardSprite();
    RewardUtils::GrantRewards(rewards, kRewardReason, placement, true, false, true);
    co_await platform::WaitForNextFrame{};
    platform::Ref<UmbrellaPopup> self(this);
    // The blocker went up in HandleStageClaimClicked, so this continuation is the one that lowers
    // it, hence true.
    Present(HandOut{stageIndex, rewards, placement}, [self] {
        if (UmbrellaPopup* popup = self.Get()) popup->AfterPresentation(true);
    });
}

// Answers a tap in three ways: with stages left, a tooltip shows what the reward holds; when it is
// already taken or the clock is turned back, nothing happens; otherwise it is claimed, granted and
// presented.
void UmbrellaPopup::OnClickFinalReward() {
    ProceedAnalytics();
    const std::shared_ptr<UmbrellaPayload> payload = source.GetPayload();
    if (!payload) return;
    const UmbrellaConfigSO* config = source.Config();
    if (!config) return;
    if (payload->currentStage < config->StageCount()) {
        if (!config->finalReward.rewards) return;
        // The tooltip points at the button, or at the popup itself when the button is not
        // assigned.
        platform::GameObject* pivot = finalRewardButton ? &finalRewardButton->gameObject() : &gameObject();
        if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
            tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(CompleteStageTerm), *config->finalReward.rewards,
                                pivot, true, true);
        return;
    }
    if (payload->claimedFinalReward || source.IsTimeInvalid()) return;
    source.ClaimFinalReward();
    // Granted only once the record holds the claim: a refused claim must not pay twice.
    const std::shared_ptr<UmbrellaPayload> claimed = source.GetPayload();
    if (!claimed || !claimed->claimedFinalReward) return;
    const std::vector<Reward> rewards = RewardsOf(config->finalReward);
    RewardUtils::GrantRewards(rewards, kRewardReason, finalStage, true, false, true);
    platform::Ref<UmbrellaPopup> self(this);
    // The final reward belongs to no stage, so -1 stands in the stage's place. This path never
    // raised the blocker, so the continuation leaves it alone.
    Present(HandOut{-1, rewards, finalStage}, [self] {
        if (UmbrellaPopup* popup = self.Get()) popup->AfterPresentation(false);
    });
}

// Shows the rewards and makes sure the continuation runs exactly once on each path: at once for an
// empty list, when the presentation hides, or at once when none opened.
void UmbrellaPopup::Present(HandOut handOut, std::function<void()> cont) {
    ++handOuts_;
    lastHandOut_ = handOut;
    std::function<void()> next = RunOnce(std::move(cont));
    if (handOut.rewards.empty()) {
        next();
        return;
    }
    // Compared with the count after the push: 2 before and 3 after means a presentation was
    // filled, 2 and 2 means none was. Being filled counts, not merely being on screen, because an
    // older presentation may still be showing.
    const int before = PresentationInits();
    RewardUtils::ShowRewardSuccessfulPopup(handOut.rewards, BigRewardType::Umbrella,
                                           [next](FrameBase*) { next(); }, false, nullptr, handOut.placement);
    // Without a presentation nothing would ever run the continuation: go on at once.
    if (PresentationInits() == before) {
        platform::Debug::LogError("UmbrellaPopup - no reward presentation for " + handOut.placement);
        next();
    }
}

void UmbrellaPopup::AfterPresentation(bool releaseBlocker) {
    // A waiting card pack is dealt with first, and only then is the screen redrawn with the opened
    // box or the taken final reward.
    if (UmbrellaCardHooks::HasPackWaiting()) UmbrellaCardHooks::CheckClaimReward();
    UpdateState();
    if (releaseBlocker) SetBlocker(false);
}
