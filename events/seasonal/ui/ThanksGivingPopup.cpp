// The Thanksgiving screen's flows: opening and refresh, browsing stages, a mission's claim (token
// flight, dish fill, stage completion and its presentation), the final reward and the recovery
// of a stage left complete but unfinished. The template is in ThanksGivingPopupTemplates.cpp.
#include "events/seasonal/ui/ThanksGivingPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "events/TimerEvent.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "events/seasonal/ui/ThanksGivingWidgets.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/CustomItemInfo.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using Service = ThanksGivingService;
using Tracking = ThanksGivingTrackingService;

// Starts an animation on track 0, where it replaces the one playing. The skeleton may not have
// been set up yet, so it is initialised on demand; without a graphic or a state the call does
// nothing.
void PlayFinal(platform::SkeletonGraphic* graphic, const char* name, bool loop) {
    if (!graphic) return;
    if (!graphic->IsValid()) graphic->Initialize(false);
    if (platform::AnimationState* state = graphic->animationState()) state->SetAnimation(0, name, loop);
}

void SetParticles(const platform::Ref<platform::ParticleSystem>& a, const platform::Ref<platform::ParticleSystem>& b) {
    for (platform::ParticleSystem* particle : {a.Get(), b.Get()})
        if (particle) {
            particle->gameObject().SetActive(true);
            particle->Play();
        }
}

// How many times the shared reward presentation has been filled (0 before it exists), so a
// caller learns whether its push opened one.
int PresentationInits() {
    FrameManager* manager = FrameManager::Instance();
    PurchaseSuccessPopup* popup = manager ? manager->CheckShowingFrame<PurchaseSuccessPopup>() : nullptr;
    return popup ? popup->InitCount() : 0;
}

// Both, the first first; either alone when the other is empty.
std::function<void()> Then(std::function<void()> first, std::function<void()> second) {
    if (!first) return second;
    if (!second) return first;
    return [first = std::move(first), second = std::move(second)] {
        first();
        second();
    };
}

// Owns a continuation given to the shared reward presentation, which may let go of it unrun
// (closed where no coins fly, outside home, its next showing, a second push that wipes its hide
// callback). The last copy's end then runs it, a frame later, so that it does not run inside the
// presentation's own reset of the callback; never while the engine goes away.
struct ContinuationGuard {
    // Empty once it has run, which is how the destructor knows there is nothing left to do.
    std::function<void()> action;
    explicit ContinuationGuard(std::function<void()> a) : action(std::move(a)) {}
    ~ContinuationGuard() {
        if (!action || !platform::Engine::Current() || platform::Application::isQuitting()) return;
        // The action moves into the delayed call because the guard itself is gone by the time it
        // runs.
        platform::Tweens::DelayedCall(0.f, std::move(action));
    }
    // A copied guard would hold the same action a second time, and both destructors would then run
    // it.
    ContinuationGuard(const ContinuationGuard&) = delete;
    ContinuationGuard& operator=(const ContinuationGuard&) = delete;
};

// The continuation, run once: at its first call or, when dropped uncalled, as above.
std::function<void()> RunOnce(std::function<void()> action) {
    // std::function needs a copyable callable and the guard is not one, so the copies share a
    // single guard through the pointer. The destructor therefore waits for the last copy, wherever
    // the presentation keeps it.
    return [guard = std::make_shared<ContinuationGuard>(std::move(action))] {
        // The action is taken out before it runs: a second call, even one made from inside the
        // action, finds nothing, and the guard's end does not schedule it again.
        if (auto run = std::exchange(guard->action, nullptr)) run();
    };
}

}  // namespace

// ---- statics ----

bool ThanksGivingPopup::HasCardPackReward(const std::vector<Reward>& rewards) {
    return std::any_of(rewards.begin(), rewards.end(),
                       [](const Reward& reward) { return Service::IsCardPackReward(&reward); });
}

// An unset probe counts as no album event, so StageRewardRoutine then continues from the hide
// callback.
bool ThanksGivingPopup::IsCardAlbumInEvent() { return cardAlbumInEventProbe && cardAlbumInEventProbe(); }

// Only presents; granting is the caller's business and has to come first. On null the presentation
// has taken neither callback, so a caller that waits for one must go on by itself, as
// TryPresentFinalReward does.
PurchaseSuccessPopup* ThanksGivingRewardPopup::Show(const std::vector<Reward>& rewards,
                                                    std::function<void(FrameBase*)> actionHide, bool overrideCoin,
                                                    std::function<void()> actionOnFinishSplash,
                                                    const std::string& placementClaimCardPack) {
    FrameManager* manager = FrameManager::Instance();
    PurchaseSuccessPopup* popup = manager ? manager->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError("ThanksGivingRewardPopup - no reward presentation to show");
        return nullptr;
    }
    popup->Init(rewards, BigRewardType::ThanksGiving, std::move(actionHide), overrideCoin,
                std::move(actionOnFinishSplash), placementClaimCardPack, false, false);
    // The avatars and frames among the rewards, as their pictures.
    std::vector<CustomItemInfo> items;
    for (const Reward& reward : rewards) {
        const std::optional<std::string> sprite = RewardUtils::GetProfileRewardSprite(&reward);
        if (!sprite) continue;
        items.emplace_back(*sprite, "", RewardUtils::GetProfileRewardIconSize(&reward));
    }
    // Rewards without a profile picture were skipped above, so a list of, say, coins alone adds no
    // row.
    if (!items.empty()) popup->AddCustomItemList(items, CustomItemRow::Middle);
    return popup;
}

// ---- lifecycle ----

void ThanksGivingPopup::Awake() {
    hookClose_.Bind(closeButton.Get(), this, &ThanksGivingPopup::OnClickClose);
    hookTutorial_.Bind(tutorialButton.Get(), this, &ThanksGivingPopup::OnClickTutorial);
    hookTutorialClose_.Bind(tutorialCloseButton.Get(), this, &ThanksGivingPopup::OnClickTutorialClose);
    hookFinalReward_.Bind(finalRewardButton.Get(), this, &ThanksGivingPopup::OnClickFinalReward);
    platform::Ref<ThanksGivingPopup> self(this);
    for (size_t i = 0; i < stageButtons.size(); ++i) {
        KitButton* button = stageButtons[i].Get();
        if (!button) continue;
        const auto stage = static_cast<int32_t>(i);
        // The buttons are the popup's children: they go with it, so the handlers need no removal.
        button->OnClicked.Add(platform::Delegate<>([self, stage] {
            // The popup is looked up through the Ref at click time, so a handler that outlives it
            // does nothing.
            if (ThanksGivingPopup* popup = self.Get()) popup->OnClickStage(stage);
        }));
        if (platform::Text* caption = button->gameObject().GetComponentInChildren<platform::Text>()) {
            auto localized = TMPLocalizeUtils::BindParamTerm(caption, StageButtonTerm);
            // Stages count from 0 in the code and from 1 on the buttons: the button for stage 0
            // reads 1.
            TMPLocalizeUtils::SetParamOrValue(localized.get(), caption, std::to_string(i + 1));
            stageButtonTexts_.push_back(std::move(localized));
        }
    }
}

void ThanksGivingPopup::Start() {
    InitStages();
    UpdateState();
}

void ThanksGivingPopup::OnDisable() {
    // A hidden popup's routines are stopped and never reach their ends: the blocker and the
    // final flow's mark would outlive them, leaving the reused popup deaf at its next showing.
    _isFinalRewardFlowRunning = false;
    SetBlocker(false);
}

void ThanksGivingPopup::OnDestroy() {
    hookClose_.Unbind();
    hookTutorial_.Unbind();
    hookTutorialClose_.Unbind();
    hookFinalReward_.Unbind();
    stageButtonTexts_.clear();
}

void ThanksGivingPopup::InitStages() {
    // Both Start and OnShow come through here. Without the flag the claim handler would be added
    // twice, and one claim would start two token flights and two stage flows.
    if (stagesInitialised_) return;
    stagesInitialised_ = true;
    const ThanksGivingConfig* config = Service::Config();
    for (size_t i = 0; i < missionStages.size(); ++i) {
        ThanksGivingStageUI* stageUi = missionStages[i].Get();
        const auto index = static_cast<int32_t>(i);
        const std::optional<ThanksGivingStage> stage = config ? config->GetStage(index) : std::nullopt;
        // The popup may have more slots than the configuration has stages; a slot without a stage
        // gets neither content nor a claim handler.
        if (!stageUi || !stage) continue;
        stageUi->Init(*stage);
        platform::Ref<ThanksGivingPopup> self(this);
        stageUi->OnClaimMission.Add(platform::Delegate<ThanksGivingMissionUI*>([self, index](ThanksGivingMissionUI* card) {
            if (ThanksGivingPopup* popup = self.Get()) popup->OnClaimMission(index, card);
        }));
    }
    for (size_t i = 0; i < stageMeals.size(); ++i)
        if (ThanksGivingStageMealUI* meal = stageMeals[i].Get())
            meal->SetFill(Service::GetStageProgressFillAmount(static_cast<int32_t>(i)), false);
}

void ThanksGivingPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    bool hold = false;
    // Reopening during a close's fade cancels the pending base hide, which would otherwise hide
    // the popup just shown.
    TakeCloseFade(hold);
    FrameBase::OnShow(std::move(onCompleted), instant);
    closing_ = false;
    // Lets the final reward be presented in this showing if an earlier one did not get that far.
    _hasShownFinalRewardPopup = false;
    // Card packs from a final reward claimed earlier may still be pending, so each opening tries
    // them again.
    if (Service::ClaimedFinalReward()) Service::TryGrantPendingCardPackRewards();
    RuzIRE::AddTrackingEventFirebase(OpenEvent);
    Tracking::TrackFeatureOpen();
    Tracking::SyncStageProgress();
    GameData* data = GameData::Instance();
    // The daily reminder's stamp; it goes out with the record's next save.
    if (data) data->SetLastShowThanksGivingDate(platform::DateTime::Now());
    InitStages();
    FocusStage(Service::GetPayLoad()->currentStage, false);
    UpdateState();
    SetDishesOpaque();
    if (data && !data->IsShowedThanksGivingTutorial()) {
        // Marked as shown before the panel opens, so it opens by itself only once even if the
        // popup goes away with the panel still up.
        data->SetIsShowedThanksGivingTutorial(true);
        if (platform::GameObject* panel = tutorial.Get()) panel->SetActive(true);
    }
    if (Service::HasStuckCompletedStage()) StartCoroutine(StuckStageRecoveryRoutine());
}

// Cancels a close in its fade and hands its completion to the caller, or null when none was
// fading. holdCallback is narrowed to what both closes asked for: true here and false in the
// fading close gives false. With no fade it stays as passed.
std::function<void()> ThanksGivingPopup::TakeCloseFade(bool& holdCallback) {
    if (closeAfterFade_) closeAfterFade_.Kill();
    closeAfterFade_.Reset();
    if (!closeFading_) return nullptr;
    closeFading_ = false;
    holdCallback = holdCallback && closeHoldCallback_;
    return std::exchange(closeDone_, nullptr);
}

// A close takes one of three ways: an instant or inactive one goes to the base hide at once, one
// made during a fade joins it, and otherwise the dishes fade first and the base hide follows after
// CloseFadeSeconds. closeFading_, closeDone_ and closeHoldCallback_ describe the fade in progress
// and have to change together.
void ThanksGivingPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (instant || !gameObject().activeInHierarchy()) {
        // A close still fading is overtaken: its base hide must not come a second time, and its
        // caller still hears the end.
        std::function<void()> fading = TakeCloseFade(holdCallback);
        FrameBase::Hide(Then(std::move(fading), std::move(onCompleted)), instant, holdCallback);
        return;
    }
    if (closeFading_) {
        // Already fading: this caller waits for the same end rather than restarting it.
        closeDone_ = Then(std::move(closeDone_), std::move(onCompleted));
        closeHoldCallback_ = closeHoldCallback_ && holdCallback;
        return;
    }
    if (platform::SkeletonGraphic* graphic = eventFinalRewardSkeletonGraphic.Get()) {
        platform::Ref<platform::SkeletonGraphic> ref(graphic);
        // The tween reads and writes through a Ref, so a graphic destroyed in mid-fade is
        // tolerated. SetTarget is what lets DOKill in SetDishesOpaque find and stop this tween.
        platform::Tweens::ToAlpha([ref] { return ref ? ref->color() : platform::Color::clear(); },
                                  [ref](platform::Color color) {
                                      if (ref) ref->SetColor(color);
                                  },
                                  0.f, CloseFadeSeconds)
            .SetTarget(graphic);
    }
    // The same duration as the delay before the base hide, so the dishes have finished fading when
    // it begins.
    for (const auto& ref : stageMeals)
        if (ThanksGivingStageMealUI* meal = ref.Get()) meal->FadeOut(CloseFadeSeconds);
    platform::Ref<ThanksGivingPopup> self(this);
    closeFading_ = true;
    closeHoldCallback_ = holdCallback;
    closeDone_ = std::move(onCompleted);
    closeAfterFade_ = platform::Tweens::DelayedCall(
        CloseFadeSeconds,
        [self] {
            ThanksGivingPopup* popup = self.Get();
            // Whoever overtakes the fade clears closeFading_, so a call that still arrives ends
            // here instead of hiding twice.
            if (!popup || !popup->closeFading_) return;
            popup->closeFading_ = false;
            // The base version is named explicitly, because a plain Hide would come back to this
            // override and begin another fade. The completion is taken out of the member first, so
            // a show or hide made from within it finds no leftover.
            popup->FrameBase::Hide(std::exchange(popup->closeDone_, nullptr), false, popup->closeHoldCallback_);
        },
        false);
}

// ---- browsing and refresh ----

void ThanksGivingPopup::FocusStage(int32_t stageIndex, bool showAnim) {
    const auto count = static_cast<int32_t>(missionStages.size());
    // Clamps to the existing slots: with four of them, 4 becomes 3 and -1 becomes 0. With no slots
    // the result is 0, which is no valid index, hence the check against count before OpenAnim.
    const int32_t index = std::max(0, std::min(stageIndex, count - 1));
    _currentStageIndex = index;
    for (int32_t i = 0; i < count; ++i)
        if (ThanksGivingStageUI* stage = missionStages[static_cast<size_t>(i)].Get())
            stage->gameObject().SetActive(i == index);
    if (showAnim && index < count)
        if (ThanksGivingStageUI* stage = missionStages[static_cast<size_t>(index)].Get()) stage->OpenAnim();
    for (size_t i = 0; i < stageButtonSelectedOverlays.size(); ++i)
        if (platform::GameObject* overlay = stageButtonSelectedOverlays[i].Get())
            overlay->SetActive(static_cast<int32_t>(i) == index);
}

// Redraws everything from the saved record, so call it after the record has changed. It also
// brings the view back to the current stage, whatever the player was browsing, and may start the
// final reward flow.
void ThanksGivingPopup::UpdateState() {
    const int32_t stage = Service::GetPayLoad()->currentStage;
    FocusStage(stage, true);
    for (size_t i = 0; i < stageMeals.size(); ++i) {
        ThanksGivingStageMealUI* meal = stageMeals[i].Get();
        if (!meal) continue;
        const auto index = static_cast<int32_t>(i);
        meal->SetFill(Service::GetStageProgressFillAmount(index), false);
        // With current stage 2, dishes 0 and 1 look cooked while 2 and later ones idle.
        meal->PlayAnimation(index < stage ? ThanksGivingStageMealUI::CookedAnimation
                                          : ThanksGivingStageMealUI::IdleAnimation,
                            true);
    }
    for (const auto& ref : missionStages)
        if (ThanksGivingStageUI* stageUi = ref.Get()) stageUi->UpdateState();
    platform::SkeletonGraphic* finalDish = eventFinalRewardSkeletonGraphic.Get();
    const bool allDone = Service::IsAllStageCompleted();
    // The dish's idle looks while stages remain; once they are all done the final flow (or the
    // served dish) owns it, also in an edition of fewer than four stages.
    if (!allDone && stage == 1) {
        PlayFinal(finalDish, FinalIdleStage2, true);
    } else if (!allDone && (stage == 2 || stage == 3)) {
        PlayFinal(finalDish, FinalIdleStage3, true);
        if (stage == 3) SetParticles(eventFinalRewardParticle, eventFinalRewardParticle2);
    }
    if (allDone) {
        if (Service::ClaimedFinalReward()) {
            for (const auto& ref : stageMeals)
                if (ThanksGivingStageMealUI* meal = ref.Get()) meal->ShowProgress(false);
            PlayFinal(finalDish, FinalFinish, true);
        } else {
            // Safe to reach on each refresh: while the flow's mark is set, the call returns at
            // once.
            StartFinalRewardFlow();
        }
    }
    if (TimerEvent* timer = timerEvent.Get()) timer->ForceRefreshImmediate();
}

// Undoes the fade made by Hide, since the same popup object is shown again. The running tween is
// killed before the colour is set, or its next step would make the dish transparent again.
void ThanksGivingPopup::SetDishesOpaque() {
    if (platform::SkeletonGraphic* graphic = eventFinalRewardSkeletonGraphic.Get()) {
        platform::DOKill(graphic);
        graphic->SetColor(platform::Color::white());
    }
    for (const auto& ref : stageMeals)
        if (ThanksGivingStageMealUI* meal = ref.Get()) meal->SetOpaque();
}

// Null both for an index out of range and for an empty slot, so callers need a single check.
ThanksGivingStageMealUI* ThanksGivingPopup::Meal(int32_t stageIndex) const {
    if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= stageMeals.size()) return nullptr;
    return stageMeals[static_cast<size_t>(stageIndex)].Get();
}

void ThanksGivingPopup::SetBlocker(bool shown) {
    if (platform::GameObject* object = blocker.Get()) object->SetActive(shown);
}

bool ThanksGivingPopup::IsBlocked() const {
    const platform::GameObject* object = blocker.Get();
    return object && object->activeSelf();
}

// ---- buttons ----

void ThanksGivingPopup::OnClickClose() {
    // The popup stays on screen while it fades, so a second click is possible; it must not track
    // another close. OnShow clears the flag.
    if (closing_) return;
    closing_ = true;
    Tracking::TrackFeatureClose();
    Hide();
}

// Browsing only changes which stage is in view, not the stage stored in the record; the next
// UpdateState returns to that one.
void ThanksGivingPopup::OnClickStage(int32_t stageIndex) {
    Tracking::TrackProceed();
    FocusStage(stageIndex, true);
}

void ThanksGivingPopup::OnClickTutorial() {
    RuzIRE::AddTrackingEventFirebase(InfoEvent);
    Tracking::TrackInspect();
    if (platform::GameObject* panel = tutorial.Get()) panel->SetActive(true);
}

void ThanksGivingPopup::OnClickTutorialClose() {
    if (platform::GameObject* panel = tutorial.Get()) panel->SetActive(false);
}

// The dish answers in three ways: a preview tooltip while stages remain, the reward itself when
// all are done and it is unclaimed, and a short tooltip once it is claimed. The click goes
// straight to the presentation, without the unlock animation of FinalRewardRoutine.
void ThanksGivingPopup::OnClickFinalReward() {
    Tracking::TrackProceed();
    platform::GameObject* pivot = finalRewardButton ? &finalRewardButton->gameObject() : &gameObject();
    if (!Service::IsAllStageCompleted()) {
        Tracking::TrackAction(Tracking::PopupAction::GrandPrizeLocked);
        const ThanksGivingConfig* config = Service::Config();
        std::vector<Reward> rewards;
        if (config) {
            const RewardPreview preview = config->GetFinalReward(Service::FindPayLoad().get());
            if (preview.rewards) rewards = *preview.rewards;
        }
        if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
            tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(CompleteStageTerm), rewards, pivot, true, true);
        return;
    }
    Tracking::TrackAction(Tracking::PopupAction::GrandPrizeClaimable);
    if (!Service::ClaimedFinalReward()) {
        // A running flow already holds the blocker and will present the reward by itself.
        if (_isFinalRewardFlowRunning) return;
        _isFinalRewardFlowRunning = true;
        SetBlocker(true);
        // The mark and the blocker are set before this call because it counts on owning them and
        // releases them on each way out.
        TryPresentFinalReward();
        return;
    }
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
        tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(ClaimedDishTerm), pivot);
}

// ---- claim ----

void ThanksGivingPopup::OnClaimMission(int32_t stageIndex, ThanksGivingMissionUI* card) {
    // The claim is already recorded when this runs; what follows is its presentation, handed on by
    // callbacks: token flight, dish fill, then either the stage flow or the end of the blocker.
    // Each step looks the popup up again, as it may be gone by then.
    Tracking::TrackProceed();
    if (!card) return;
    // Copied now, so the later steps work with this claim's result whatever the card holds by
    // then.
    const ThanksGivingService::StageCompletion completion = card->LastCompletion();
    SetBlocker(true);
    ThanksGivingStageMealUI* meal = Meal(stageIndex);
    platform::Ref<ThanksGivingPopup> self(this);
    // The dish's fill, once the token has landed; then the stage's flow when this claim finished
    // this very stage.
    auto landed = [self, stageIndex, completion] {
        ThanksGivingPopup* popup = self.Get();
        if (!popup) return;
        ThanksGivingStageMealUI* dish = popup->Meal(stageIndex);
        auto filled = [self, stageIndex, completion] {
            ThanksGivingPopup* shown = self.Get();
            if (!shown) return;
            // Both parts have to hold: a claim in stage 1 that completed stage 1 goes on to its
            // reward, while one that completed nothing only returns the dish to idle and frees the
            // board.
            if (completion.completed && completion.stageIndex == stageIndex) {
                shown->PlayStageCompletedFlow(completion);
                return;
            }
            if (ThanksGivingStageMealUI* d = shown->Meal(stageIndex))
                d->PlayAnimation(ThanksGivingStageMealUI::IdleAnimation, true);
            shown->SetBlocker(false);
        };
        // Without a dish there is no fill to wait for, and the blocker would stay up if the last
        // step were not run here.
        if (!dish) {
            filled();
            return;
        }
        dish->PlayGetToken();
        dish->SetFill(Service::GetStageProgressFillAmount(stageIndex), true, filled);
    };
    card->FinishAnim(meal ? &meal->transform() : nullptr, landed);
}

// Shared by a claim and by the recovery of a stuck stage. The blocker set here stays up through
// the reward presentation until FinishStageFlow takes it down.
void ThanksGivingPopup::PlayStageCompletedFlow(ThanksGivingService::StageCompletion completion) {
    SetBlocker(true);
    if (ThanksGivingStageMealUI* meal = Meal(completion.stageIndex)) meal->PlayDone();
    StartCoroutine(StageRewardRoutine(std::move(completion)));
}

// The completion is taken by value so that it lives in the routine's own frame across the wait.
platform::Routine ThanksGivingPopup::StageRewardRoutine(ThanksGivingService::StageCompletion completion) {
    const std::vector<Reward> rewards = completion.rewards;
    // Holds only for the last stage: with four stages, index 3. In that case the continuation goes
    // into the second callback and the hide callback stays empty; otherwise it is the reverse.
    // Exactly one of them carries it, and RunOnce covers the case where that one is dropped.
    const bool waitCardPackOpen = completion.stageIndex == Service::StageCount() - 1 &&
                                  HasCardPackReward(rewards) && IsCardAlbumInEvent();
    co_await platform::WaitForSeconds{StageRewardDelaySeconds};
    platform::Ref<ThanksGivingPopup> self(this);
    const int32_t stageIndex = completion.stageIndex;
    lastPresented_ = completion;
    // Once, also when the presentation drops its callback unrun: the blocker must not stay.
    std::function<void()> next = RunOnce([self, stageIndex] {
        if (ThanksGivingPopup* popup = self.Get()) popup->FinishStageFlow(stageIndex);
    });
    // Taken before the push to compare afterwards: 2 before and 3 after means a presentation was
    // filled, 2 and 2 means none was.
    const int before = PresentationInits();
    RewardUtils::ShowRewardSuccessfulPopup(
        rewards, BigRewardType::ThanksGiving,
        waitCardPackOpen ? std::function<void(FrameBase*)>() : [next](FrameBase*) { next(); }, false,
        waitCardPackOpen ? next : std::function<void()>(), completion.placement);
    // Without a presentation nothing would ever run the continuation: go on at once.
    if (PresentationInits() == before) {
        platform::Debug::LogError("ThanksGivingPopup - no reward presentation for stage " +
                                  std::to_string(stageIndex));
        // This uses up the shared action, so the copies released later do not run it again.
        next();
    }
}

void ThanksGivingPopup::FinishStageFlow(int32_t stageIndex) {
    ++completedFlows_;
    // After the last stage this refresh starts the final reward flow, which the check below
    // depends on.
    UpdateState();
    if (ThanksGivingStageMealUI* meal = Meal(stageIndex))
        meal->PlayAnimation(ThanksGivingStageMealUI::CookedAnimation, true);
    // A final flow started by the refresh now owns the blocker; lifting it here would let clicks
    // through during the unlock animation.
    if (!_isFinalRewardFlowRunning) SetBlocker(false);
}

// ---- final reward ----

void ThanksGivingPopup::StartFinalRewardFlow() {
    if (_isFinalRewardFlowRunning) return;
    _isFinalRewardFlowRunning = true;
    SetBlocker(true);
    if (!gameObject().activeInHierarchy()) {
        // A refresh of a popup not showing (its first start) cannot run a routine.
        ReleaseFinalRewardFlow();
        return;
    }
    StartCoroutine(FinalRewardRoutine());
}

// The reward is granted only after the unlock animation. If the popup is hidden during the wait,
// the routine stops before the grant, the reward stays unclaimed and the next showing starts the
// flow afresh.
platform::Routine ThanksGivingPopup::FinalRewardRoutine() {
    platform::SkeletonGraphic* finalDish = eventFinalRewardSkeletonGraphic.Get();
    PlayFinal(finalDish, FinalUnlock, false);
    for (const auto& ref : stageMeals)
        if (ThanksGivingStageMealUI* meal = ref.Get()) meal->ShowProgress(false);
    co_await platform::WaitForSeconds{FinalUnlockSeconds};
    SetParticles(eventFinalRewardParticle, eventFinalRewardParticle2);
    // Fetched again instead of reusing finalDish, because the graphic may have been destroyed
    // during the wait.
    PlayFinal(eventFinalRewardSkeletonGraphic.Get(), FinalFinish, true);
    TryPresentFinalReward();
}

// Expects the flow's mark and the blocker to be set. Each way out releases them: at once when
// there is nothing to present, otherwise through the release continuation.
void ThanksGivingPopup::TryPresentFinalReward() {
    // At most one presentation per showing; OnShow resets the flag.
    if (_hasShownFinalRewardPopup) {
        ReleaseFinalRewardFlow();
        return;
    }
    std::optional<std::vector<Reward>> rewards;
    // A refused grant, a missing list and an empty list all end alike, with nothing pushed and the
    // popup free again.
    if (!Service::TryGrantFinalReward(rewards) || !rewards || rewards->empty()) {
        ReleaseFinalRewardFlow();
        return;
    }
    _hasShownFinalRewardPopup = true;
    platform::Ref<ThanksGivingPopup> self(this);
    // Once, also when the presentation loses its hide callback (a second push while it shows):
    // the flow's mark and the blocker must not stay.
    std::function<void()> release = RunOnce([self] {
        ThanksGivingPopup* popup = self.Get();
        // The refresh comes while the flow's mark is still set, so it cannot start the final flow
        // a second time; releasing first would open that way.
        if (popup) popup->UpdateState();
        if (popup) popup->ReleaseFinalRewardFlow();
        // Outside the popup checks on purpose of order: it needs only the service, so it runs even
        // when the popup is gone, and it comes after the final presentation has ended.
        Service::TryGrantPendingCardPackRewards();
    });
    PurchaseSuccessPopup* shown = ThanksGivingRewardPopup::Show(
        *rewards, [release](FrameBase*) { release(); }, false, nullptr, Service::GetFinalRewardPlacement());
    // Granted but nothing to present it in: the popup goes on as after the presentation.
    if (!shown) release();
}

void ThanksGivingPopup::ReleaseFinalRewardFlow() {
    _isFinalRewardFlowRunning = false;
    SetBlocker(false);
}

// ---- stuck stage ----

platform::Routine ThanksGivingPopup::StuckStageRecoveryRoutine() {
    // Input is blocked during the delay too, so no claim or stage change can slip in before the
    // completion is tried.
    SetBlocker(true);
    co_await platform::WaitForSeconds{StuckRecoveryDelaySeconds};
    ThanksGivingService::StageCompletion completion;
    if (Service::TryCompleteCurrentStage(completion) && completion.completed) {
        platform::Debug::Log("ThanksGivingPopup - recover stuck stage " + std::to_string(completion.stageIndex));
        // The stage flow takes over the blocker, so this path leaves without lifting it; only a
        // failed completion reaches the line that does.
        PlayStageCompletedFlow(std::move(completion));
        co_return;
    }
    SetBlocker(false);
}
