// The anniversary board popup: show and hide, taps, the hit, gift and stage flows, stage reward
// opening, the pickaxe labels and the effects. The template is in AnniversaryPopupTemplates.cpp.
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"
#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"
#include "events/seasonal/anniversary/ui/AnniversaryTimerEvent.h"
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"
#include "framework/kit/KitPool.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/bus/Event.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::Vector2;
using platform::Vector3;

void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Null both for a missing text and for one whose transform is not a RectTransform, so callers need
// to test only the result.
platform::RectTransform* RectOf(platform::Text* text) {
    return text ? dynamic_cast<platform::RectTransform*>(&text->transform()) : nullptr;
}

// Stage ids count from 0: with a maximum of 5 stages, id 4 is the last. Without a config the
// answer is false, and the flows take their ordinary branch.
bool IsLastStage(int32_t stageId) {
    const AnniversaryConfig* config = AnniversaryService::Config();
    return config && stageId >= config->GetMaxStage() - 1;
}

// A width on screen: the rectangle's width times its horizontal scale (0 without a rectangle).
float ShownWidth(const platform::RectTransform* rect) {
    // The absolute value keeps a mirrored rectangle's width positive: 400 wide at a scale of -0.5
    // gives 200.
    return rect ? rect->rect().width * std::abs(rect->localScale().x) : 0.f;
}

// The width a board slides across: its parent's, else its canvas's, else the screen's.
float ParentWidth(const platform::RectTransform* rect) {
    if (!rect) return static_cast<float>(platform::Screen::width());
    // A parent with no width yet is passed over, since a slide measured from 0 would be too short
    // to leave the screen.
    if (const auto* parent = dynamic_cast<const platform::RectTransform*>(rect->parent()))
        if (parent->rect().width > 0.f) return parent->rect().width;
    if (const platform::Canvas* canvas = rect->gameObject().GetComponentInParent<platform::Canvas>(true)) {
        const platform::Canvas* root = canvas->rootCanvas();
        if (const platform::RectTransform* area = root ? root->rectTransform() : nullptr)
            if (area->rect().width > 0.f) return area->rect().width;
    }
    return static_cast<float>(platform::Screen::width());
}

}  // namespace

// ---------------------------------------------------------------- creation

void AnniversaryPopup::Awake() {
    if (KitButton* close = btnClose.Get()) {
        // The callbacks set up here hold a reference and look the popup up when they run, so a
        // call that comes after its destruction does nothing.
        platform::Ref<AnniversaryPopup> self(this);
        close->OnClicked.Add([self] {
            if (AnniversaryPopup* popup = self.Get()) popup->Hide();
        });
    }
    // Registered before an effect is first spawned; RecycleEffect later asks the pool by name
    // whether it may hand an object back.
    for (const auto& prefab : {breakParticlePrefab, giftBoardCompleteVfxPrefab, giftHeaderRevealVfxPrefab})
        if (platform::GameObject* effect = prefab.Get()) KitPool::RegisterPool(effect, 1);
    platform::Ref<AnniversaryPopup> self(this);
    // The tutorial gets functions instead of values, so it reads the popup's state at the moment
    // it asks. A block's transform, for example, changes when another stage's board is generated.
    if (AnniversaryTutorialFlow* tutorial = tutorialFlow.Get()) {
        auto block = [self](bool blocked) {
            if (AnniversaryPopup* popup = self.Get()) popup->SetInteractionBlocked(blocked);
        };
        auto completing = [self] {
            const AnniversaryPopup* popup = self.Get();
            return popup && popup->isCompletingStage;
        };
        auto finalShown = [self] {
            const AnniversaryPopup* popup = self.Get();
            return popup && popup->finalCompletionView && popup->finalCompletionView->IsShown();
        };
        auto blockAt = [self](int32_t blockId) -> platform::Transform* {
            const AnniversaryPopup* popup = self.Get();
            return popup ? popup->BlockTransform(blockId) : nullptr;
        };
        tutorial->Init(block, completing, finalShown, blockAt);
    }
    if (AnniversaryFinalCompletionView* view = finalCompletionView.Get())
        view->Init([self] {
            if (AnniversaryPopup* popup = self.Get()) popup->Hide();
        });
    // The countdown's end turns the timer into the finished mark while the popup shows.
    if (AnniversaryTimerEvent* countdown = timer.Get())
        countdown->onFinishedTime = [self] {
            if (AnniversaryPopup* popup = self.Get()) popup->RefreshTimerState();
        };
    if (AnniversaryRewardController* track = anniversaryRewardController.Get())
        track->onOpenReward = [self](int32_t stageId) {
            if (AnniversaryPopup* popup = self.Get()) popup->OnOpenStageReward(stageId);
        };
}

void AnniversaryPopup::OnDisable() {
    // Deactivated without a hide (the scene goes): nothing may stay half-animated for the next show.
    UndoGiftAnimation();
    RecycleLiveEffects();
    ClearBusyFlags();
}

void AnniversaryPopup::OnDestroy() {
    if (subscribed_) AnniversaryEvents::RemoveChangePickaxes(platform::Delegate<>(this, &AnniversaryPopup::RefreshTokens));
    subscribed_ = false;
}

// ---------------------------------------------------------------- show and hide

void AnniversaryPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    RecycleLiveEffects();
    AnniversaryAnalytics::Track("popup_open");
    AnniversaryService::TrackFeatureOpenMetricove();
    // Starts from a clear state, whatever flow was running when the popup was last deactivated.
    SetInteractionBlocked(false);
    // The flag keeps the subscription single if the popup is shown again without a Hide in
    // between.
    if (!subscribed_) {
        AnniversaryEvents::AddChangePickaxes(platform::Delegate<>(this, &AnniversaryPopup::RefreshTokens));
        subscribed_ = true;
    }
    // Comes before both branches: it brings the board container back at full scale, and the
    // finished branch below then hides it again through Show.
    if (AnniversaryFinalCompletionView* view = finalCompletionView.Get()) view->ResetView();
    RefreshTimerState();

    // With every stage done there is no board to build: the boards are hidden and the completion
    // view appears without its animation. The tutorial and the stage flow are skipped by the
    // return.
    if (AnniversaryService::HasCompletedAllStages()) {
        RefreshTokens();
        RefreshTrack(true);
        HideAllBoards();
        if (AnniversaryFinalCompletionView* view = finalCompletionView.Get()) view->Show(false);
        return;
    }
    // The service's board has to be initialized before BuildBoard generates the views.
    AnniversaryService::EnsureBoardInitialized();
    BuildBoard();
    RefreshTokens();
    RefreshTrack(true);
    if (AnniversaryTutorialFlow* tutorial = tutorialFlow.Get()) tutorial->ShowFirstTutorialIfNeeded();
    // Hidden after a stage's last gift and before the stage advanced: finished now; its analytics
    // went out the first time.
    if (AnniversaryService::IsCurrentStageCompleted()) StartCoroutine(StageCompletionFlow(false));
}

// Can cut into a running flow at any wait. The routines are stopped first so that none resumes
// while their leftovers are undone: the moved gift, the busy flags, the blockers, the label tweens
// and the live effects. A stage whose gifts were all found but which had not advanced is picked up
// by the next OnShow.
void AnniversaryPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    AnniversaryAnalytics::Track("popup_close");
    AnniversaryService::TrackFeatureCloseMetricove(FeatureAction::close);
    StopAllCoroutines();
    UndoGiftAnimation();
    ClearBusyFlags();
    SetInteractionBlocked(false);
    ResetTokenLabels();
    RecycleLiveEffects();
    if (AnniversaryTutorialFlow* tutorial = tutorialFlow.Get()) tutorial->HideHandTutorial();
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    if (subscribed_) AnniversaryEvents::RemoveChangePickaxes(platform::Delegate<>(this, &AnniversaryPopup::RefreshTokens));
    subscribed_ = false;
}

void AnniversaryPopup::BuildBoard() {
    AnniversaryBoardView* board = boardView.Get();
    if (!board) return;
    platform::Ref<AnniversaryPopup> self(this);
    // Passes -1 where BoardTransition passes the outgoing stage, because here no old board has to
    // slide away.
    board->Generate(
        [self](int32_t blockId) {
            if (AnniversaryPopup* popup = self.Get()) popup->OnBlockHit(blockId);
        },
        true, -1);
}

void AnniversaryPopup::RefreshTrack(bool sync) {
    if (AnniversaryRewardController* track = anniversaryRewardController.Get()) track->Refresh(sync);
}

void AnniversaryPopup::HideAllBoards() {
    if (AnniversaryBoardView* board = boardView.Get()) board->HideAllInstant();
}

// ---------------------------------------------------------------- labels and blockers

void AnniversaryPopup::SetInteractionBlocked(bool blocked) {
    // The completion view's blocker and the popup's own panel are switched together; either may be
    // missing.
    if (AnniversaryFinalCompletionView* view = finalCompletionView.Get())
        SetActive(view->InteractionBlocker(), blocked);
    SetActive(interactionBlockerPanel.Get(), blocked);
}

// One active blocker is enough. They can differ, because the completion view takes its own blocker
// down when it shows, while the popup's panel stays up until the flow ends. It reads activeSelf,
// so an inactive parent does not change the answer.
bool AnniversaryPopup::IsInteractionBlocked() const {
    const AnniversaryFinalCompletionView* view = finalCompletionView.Get();
    const platform::GameObject* finalBlocker = view ? view->InteractionBlocker() : nullptr;
    return (finalBlocker && finalBlocker->activeSelf()) ||
           (interactionBlockerPanel && interactionBlockerPanel->activeSelf());
}

void AnniversaryPopup::RefreshTokens() {
    const std::string text = std::to_string(AnniversaryService::GetTokenBalance());
    for (const auto& label : txtTokens)
        if (platform::Text* shown = label.Get()) shown->SetText(text);
}

void AnniversaryPopup::RefreshTimerState() {
    const auto payload = AnniversaryService::FindPayload();
    // The finished mark comes 3 seconds before the event's end: with an end time of 1000 the timer
    // still shows at 996 and is replaced at 997. Without a payload the event counts as finished.
    const bool running = payload && AnniversaryTimeProvider::NowUnix() < payload->endEventUnixTime - 3;
    SetActive(timerObject.Get(), running);
    SetActive(finishedObject.Get(), !running);
}

void AnniversaryPopup::PlayTokenBump() {
    for (const auto& label : txtTokens) {
        platform::RectTransform* rect = RectOf(label.Get());
        // Labels that are not visible in the hierarchy are skipped; RefreshTokens still gives them
        // the right number.
        if (!rect || !rect->gameObject().activeInHierarchy()) continue;
        // Quick taps restart the bump: the old tween is killed and the scale put back to 1, so the
        // new one does not begin from a half-enlarged label.
        platform::DOKill(rect);
        rect->SetLocalScale({1.f, 1.f, 1.f});
        platform::Tweens::Sequence(rect)
            .Append(platform::DOScale(rect, TokenScaleUp, TokenScaleUpDuration))
            .Append(platform::DOScale(rect, 1.f, TokenScaleBackDuration));
    }
}

// Two steps for a label: it grows while taking the warning colour, then shrinks back while its
// normal colour returns and it shakes. Scale, position and colour tweens of an earlier flash are
// killed first, so repeated taps do not pile up.
void AnniversaryPopup::PlayNoPickaxeFlash() {
    // Growing the list keeps the colours already cached and adds empty entries for labels that
    // have none yet.
    txtTokenDefaultColors.resize(txtTokens.size());
    for (size_t i = 0; i < txtTokens.size(); ++i) {
        platform::Text* text = txtTokens[i].Get();
        platform::RectTransform* rect = RectOf(text);
        if (!rect || !rect->gameObject().activeInHierarchy()) continue;
        // Cached before the first flash only: a flash cut short must not leave red as the colour.
        if (!txtTokenDefaultColors[i]) txtTokenDefaultColors[i] = text->color();
        const platform::Color normal = *txtTokenDefaultColors[i];
        platform::DOKill(rect);
        platform::DOKill(text);
        rect->SetAnchoredPosition({0.f, 0.f});
        rect->SetLocalScale({1.f, 1.f, 1.f});
        platform::Ref<platform::RectTransform> held(rect);
        // Runs on completion and on a kill alike, because a shake cut short would leave the label
        // off its place.
        auto home = [held] {
            if (platform::RectTransform* r = held.Get()) r->SetAnchoredPosition({0.f, 0.f});
        };
        // Append starts a new step and Join runs beside the one last appended, so the shake begins
        // with the shrink and not with the growth.
        platform::Tweens::Sequence(rect)
            .Append(platform::DOColor(text, insufficientTokenColor, TokenScaleUpDuration))
            .Join(platform::DOScale(rect, TokenScaleUp, TokenScaleUpDuration))
            .Append(platform::DOScale(rect, 1.f, TokenScaleBackDuration))
            .Join(platform::DOColor(text, normal, TokenScaleBackDuration))
            .Join(platform::DOShakeAnchorPos(rect, TokenFailShakeDuration, TokenFailShakeStrength,
                                             TokenFailShakeVibrato, 90.f, false, true))
            .OnComplete(home)
            .OnKill(home);
    }
}

// Brings the labels to rest when the popup hides, also in the middle of a bump or flash. A label
// that has never flashed has no cached colour and keeps the one it has, as a bump does not touch
// the colour.
void AnniversaryPopup::ResetTokenLabels() {
    for (size_t i = 0; i < txtTokens.size(); ++i) {
        platform::Text* text = txtTokens[i].Get();
        platform::RectTransform* rect = RectOf(text);
        if (!rect) continue;
        platform::DOKill(rect);
        platform::DOKill(text);
        rect->SetLocalScale({1.f, 1.f, 1.f});
        rect->SetAnchoredPosition({0.f, 0.f});
        if (i < txtTokenDefaultColors.size() && txtTokenDefaultColors[i]) text->SetColor(*txtTokenDefaultColors[i]);
    }
}

// ---------------------------------------------------------------- taps

void AnniversaryPopup::OnBlockHit(int32_t blockId) {
    // Taps are dropped while a hit is resolved, a gift flies or a stage completes. Opening a stage
    // reward also sets isCompletingStage, so it refuses taps as well.
    if (isCompletingStage || isAnimatingGift || isResolvingBlockHit) return;
    AnniversaryService::TrackFeatureProceedMetricove();
    // The balance is checked before the hit and again after a failed one. With 2 pickaxes a tap on
    // a broken block ends silently; with 0 the hit is not attempted and the tooltip and the flash
    // appear.
    if (AnniversaryService::GetTokenBalance() >= 1) {
        const HitBlockResult result = AnniversaryService::HitBlock(blockId);
        if (result.Success) {
            PlaySound(EnumAudio::anni_block_hit);
            AnniversaryService::TrackFeatureProceedMetricove();
            if (AnniversaryTutorialFlow* tutorial = tutorialFlow.Get()) tutorial->ConsumeHandTutorial();
            // The labels take the new balance before the bump, so the number that grows is the one
            // left after the hit.
            RefreshTokens();
            PlayTokenBump();
            StartCoroutine(HitResolution(result));
            return;
        }
        // A block already broken: nothing to say while pickaxes remain.
        if (AnniversaryService::GetTokenBalance() >= 1) return;
    }
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(NoPickaxeTerm), NoPickaxeTooltipSeconds);
    PlayNoPickaxeFlash();
}

void AnniversaryPopup::OnOpenStageReward(int32_t stageId) {
    // Also keeps a second tap on a reward from starting another claim while the first is being
    // presented.
    if (isCompletingStage) return;
    StartCoroutine(OpenStageReward(stageId));
}

// ---------------------------------------------------------------- hit, gift and stage flows

namespace {
// Sets a busy flag of the popup for a routine's life and clears it when the routine ends, also
// when it is stopped early; through a reference that reads as empty once the popup is gone.
struct FlagGuard {
    platform::Ref<AnniversaryPopup> owner;
    // A pointer to member, so one guard type serves the different busy flags.
    bool AnniversaryPopup::*flag;
    FlagGuard(AnniversaryPopup* popup, bool AnniversaryPopup::*f) : owner(popup), flag(f) { popup->*flag = true; }
    ~FlagGuard() {
        if (AnniversaryPopup* popup = owner.Get()) popup->*flag = false;
    }
    // A copy would clear the flag at its own end, while the routine that set it was still running.
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
};
}  // namespace

// A plain block is done without a wait. When the hit completes a gift or the stage, the guard
// lives through the whole of GiftHandling, so further taps are refused until those animations end.
platform::Routine AnniversaryPopup::HitResolution(HitBlockResult result) {
    FlagGuard resolving(this, &AnniversaryPopup::isResolvingBlockHit);
    SpawnEffect(breakParticlePrefab.Get(), BlockTransform(result.BlockId), breakParticleLifetime, false);
    BreakOnBoard(result.BlockId);
    if (result.TrinketCompleted || result.StageCompleted) co_await GiftHandling(result);
}

// One hit can complete both a gift and the stage. The gift's animation then plays to its end
// before the stage flow starts.
platform::Routine AnniversaryPopup::GiftHandling(HitBlockResult result) {
    if (result.TrinketCompleted) {
        PlaySound(EnumAudio::anni_full_item_found);
        {
            // The guard sits in its own block, so the gift flag is down again before the stage
            // flow begins.
            FlagGuard animating(this, &AnniversaryPopup::isAnimatingGift);
            SetInteractionBlocked(true);
            co_await GiftAnimation(result.CompletedTrinketId, result.CompletedTrinketType);
        }
        // When the stage is complete too, the blocker stays up and StageCompletionFlow takes it
        // down at its end, which leaves no gap for taps between the two.
        if (!result.StageCompleted) SetInteractionBlocked(false);
    }
    if (result.StageCompleted) co_await StageCompletionFlow(true);
}

// Breaks the blocks that are left, refreshes the reward track, advances the record and then plays
// either the ending or the slide to the next board. OnShow passes false when it resumes a stage,
// which leaves out the stage analytics and the sound.
platform::Routine AnniversaryPopup::StageCompletionFlow(bool withStageAnalytics) {
    if (isCompletingStage) co_return;
    FlagGuard completing(this, &AnniversaryPopup::isCompletingStage);
    SetInteractionBlocked(true);

    if (AnniversaryBoardView* board = boardView.Get()) {
        board->AutoBreakRemainingBlocks([this](int32_t blockId) {
            SpawnEffect(breakParticlePrefab.Get(), BlockTransform(blockId), breakParticleLifetime, false);
        });
    } else {
        // No board to draw it on: the record still breaks what is left, so the stage can advance.
        for (int32_t blockId : AnniversaryService::AutoBreakRemainingBlocksForCompletedStage())
            SpawnEffect(breakParticlePrefab.Get(), BlockTransform(blockId), breakParticleLifetime, false);
    }

    // Read before the advance, which moves CurrentStage on: when stage 2 is finished, stageId
    // stays 2 while the record goes to 3.
    const int32_t stageId = AnniversaryService::GetProgressData().CurrentStage;
    if (withStageAnalytics) {
        AnniversaryAnalytics::TrackStageComplete(stageId);
        AnniversaryService::TrackFeatureStageMetricove(stageId);
        PlaySound(EnumAudio::anni_stage_complete);
    }
    // Refreshed before the advance, so the finished stage's cell offers its reward at once.
    RefreshTrack(true);
    // The record advances before the animations, so a popup closed during the slide builds the new
    // stage's board at its next showing.
    AnniversaryService::AdvanceToNextStage();

    if (IsLastStage(stageId)) {
        AnniversaryService::ResetPickaxes();
        RefreshTokens();
        RefreshTrack(true);
        if (AnniversaryFinalCompletionView* view = finalCompletionView.Get())
            co_await view->ShowAfterBoardScaleOut();
        // Comes after the shrink, so that the board can still be seen inside its container while
        // that scales down. Without a completion view the boards are hidden at once.
        HideAllBoards();
    } else {
        RefreshTokens();
        // Stays empty when there is no reward track, and the wait after the board's transition is
        // then skipped.
        std::optional<platform::Sequence> trackTween;
        if (AnniversaryRewardController* track = anniversaryRewardController.Get()) {
            // Refreshed without sync because the tween that follows carries the track to the new
            // stage; the refresh with sync comes once the movement is over.
            track->Refresh(false);
            trackTween = track->TweenToCurrentStage();
        }
        co_await BoardTransition();
        // The track moves while the boards slide. This waits just for what is left of its tween,
        // and not at all if that has completed or been killed.
        if (trackTween && trackTween->IsActive() && !trackTween->IsComplete()) {
            platform::WaitUntil done = trackTween->WaitForCompletion();
            co_await done;
        }
        RefreshTrack(true);
    }
    // Both branches end here. If the routine is stopped earlier by Hide, Hide lowers the blockers
    // itself.
    SetInteractionBlocked(false);
}

// Slides the outgoing board and header off to the right while the new ones come in from the left.
// Runs after the record has advanced, so the old stage is the current one minus 1.
platform::Routine AnniversaryPopup::BoardTransition() {
    co_await platform::WaitForSeconds{stageCompleteDelay};
    const int32_t newStage = AnniversaryService::GetProgressData().CurrentStage;
    const int32_t oldStage = newStage - 1;
    // Kept as references, since any of these objects may be destroyed during the slide's wait.
    platform::Ref<platform::RectTransform> oldBoard(StageBoardRect(oldStage));
    platform::Ref<platform::RectTransform> oldHeader(StageHeaderRect(oldStage));
    // The resting places are read before the slide moves anything; they serve as the base of the
    // slide and are restored at the end.
    const Vector2 oldBoardHome = oldBoard ? oldBoard->anchoredPosition() : Vector2{0.f, 0.f};
    const Vector2 oldHeaderHome = oldHeader ? oldHeader->anchoredPosition() : Vector2{0.f, 0.f};

    if (AnniversaryBoardView* board = boardView.Get()) {
        platform::Ref<AnniversaryPopup> self(this);
        board->Generate(
            [self](int32_t blockId) {
                if (AnniversaryPopup* popup = self.Get()) popup->OnBlockHit(blockId);
            },
            true, oldStage);
    }
    // Makes the layout current now, so that the widths and positions read below are those of the
    // freshly generated board.
    platform::Canvas::ForceUpdateCanvases();
    PlaySound(EnumAudio::anni_change_stage);

    platform::Ref<platform::RectTransform> newBoard(StageBoardRect(newStage));
    platform::Ref<platform::RectTransform> newHeader(StageHeaderRect(newStage));
    // The old and the new board share one distance and so keep their spacing as they move; the
    // headers get their own distance because their widths may differ.
    const float boardDistance = SlideDistance(oldBoard.Get(), newBoard.Get());
    const float headerDistance = SlideDistance(oldHeader.Get(), newHeader.Get());

    platform::Sequence slide = platform::Tweens::Sequence();
    // The first move is appended and the others join it, so they run at the same time. It also
    // tells whether there is a slide to wait for.
    bool any = false;
    auto add = [&](platform::RectTransform* rect, Vector2 to) {
        if (!rect) return;
        platform::Tweener move = platform::DOAnchorPos(rect, to, stageSlideDuration);
        move.SetEase(stageSlideEase);
        if (any) slide.Join(move);
        else slide.Append(move);
        any = true;
    };
    if (platform::RectTransform* rect = newBoard.Get()) {
        const Vector2 home = rect->anchoredPosition();
        // With a home x of 0 and a distance of 1500, the new board starts at -1500 and moves to 0,
        // while an old board at 0 moves to 1500.
        rect->SetAnchoredPosition(home - Vector2{boardDistance, 0.f});
        add(rect, home);
    }
    if (platform::RectTransform* rect = newHeader.Get()) {
        const Vector2 home = rect->anchoredPosition();
        rect->SetAnchoredPosition(home - Vector2{headerDistance, 0.f});
        add(rect, home);
    }
    add(oldBoard.Get(), oldBoardHome + Vector2{boardDistance, 0.f});
    add(oldHeader.Get(), oldHeaderHome + Vector2{headerDistance, 0.f});
    if (any) {
        platform::WaitUntil done = slide.WaitForCompletion();
        co_await done;
    } else {
        // No move was added, so the empty sequence is dropped instead of being waited for.
        slide.Kill();
    }

    // The old pieces return home and are hidden without a wait in between, so the return is not
    // seen and a later use finds them in place.
    if (platform::RectTransform* rect = oldBoard.Get()) rect->SetAnchoredPosition(oldBoardHome);
    if (platform::RectTransform* rect = oldHeader.Get()) rect->SetAnchoredPosition(oldHeaderHome);
    if (AnniversaryBoardView* board = boardView.Get()) {
        board->HideStageBoardInstant(oldStage);
        if (AnniversaryHeader* header = board->Header()) header->HideStageHeaderInstant(oldStage);
    }
}

// Adds the parent's width, the wider of the two rectangles and the padding, with
// stageHeaderSlideOffsetX as the least result. For a parent of 1000 and widths of 800 and 900 that
// is 1900 plus the padding. A missing rectangle counts as width 0.
float AnniversaryPopup::SlideDistance(platform::RectTransform* oldRect, platform::RectTransform* newRect) const {
    const float parent = ParentWidth(oldRect ? oldRect : newRect);
    const float wider = std::max(ShownWidth(oldRect), ShownWidth(newRect));
    return std::max(stageHeaderSlideOffsetX, parent + wider + boardSlideOffscreenPaddingX);
}

AnniversaryPopup::ActiveGift::ActiveGift() = default;

// Plays in two halves: the picture pops and vanishes on the board, then its slot in the header
// pops in. What has been changed is kept in activeGift_ and not in locals, so UndoGiftAnimation
// can put it back when the routine is stopped at one of its waits.
platform::Routine AnniversaryPopup::GiftAnimation(int32_t giftId, AnniversaryItemType itemType) {
    platform::Transform* gift = GiftOnBoard(giftId);
    platform::Transform* slot = GiftSlotInHeader(giftId);
    // With nothing to move or nowhere to show it, the gift is still marked collected, here with
    // the board's own animation.
    if (!gift || !slot) {
        MarkGiftCollected(giftId, itemType, true);
        co_return;
    }
    // Records the picture's place before it moves to another parent: the parent, the local
    // transform and the order among its siblings.
    ActiveGift& active = activeGift_.emplace();
    active.gift = gift;
    active.giftBaseScale = gift->localScale();
    active.giftParent = gift->parent();
    active.giftLocalPosition = gift->localPosition();
    active.giftLocalRotation = gift->localRotation();
    active.giftSiblingIndex = gift->GetSiblingIndex();
    // Passing true keeps the world position, so the picture does not jump when it changes parent.
    if (platform::Transform* layer = giftCollectLayer.Get()) gift->SetParent(layer, true);
    platform::DOKill(gift);

    const Vector3 base = active.giftBaseScale;
    platform::Sequence onBoard = platform::Tweens::Sequence(gift);
    // Steps with a duration of 0 are left out. The scales are multiples of the recorded one: a
    // base of 0.5 and a pop scale of 1.2 would give 0.6.
    if (giftBoardCompletePopDuration > 0.f)
        onBoard.Append(platform::DOScale(gift, base * giftBoardCompletePopScale, giftBoardCompletePopDuration)
                           .SetEase(giftBoardCompletePopEase));
    if (giftBoardHoldDuration > 0.f) onBoard.AppendInterval(giftBoardHoldDuration);
    if (giftBoardVanishDuration > 0.f)
        onBoard.Append(platform::DOScale(gift, base * giftBoardVanishScale, giftBoardVanishDuration)
                           .SetEase(giftBoardVanishEase));
    {
        platform::WaitUntil done = onBoard.WaitForCompletion();
        co_await done;
    }

    // The picture is read again through its reference, because it may have been destroyed during
    // the wait; SpawnEffect does nothing for null.
    SpawnEffect(giftBoardCompleteVfxPrefab.Get(), activeGift_ ? activeGift_->gift.Get() : nullptr,
                giftCollectVfxLifetime, true);
    if (giftHeaderRevealDelay > 0.f) co_await platform::WaitForSeconds{giftHeaderRevealDelay};

    // The picture goes back where it was (it is hidden next); the header slot takes over.
    UndoGiftAnimation();
    // Looked up again, since the header may have changed during the waits above.
    platform::Transform* target = GiftSlotInHeader(giftId);
    if (!target) {
        MarkGiftCollected(giftId, itemType, true);
        co_return;
    }
    // A fresh record with just the slot in it, so an undo from here on leaves the picture alone.
    ActiveGift& header = activeGift_.emplace();
    const Vector3 current = target->localScale();
    header.slot = target;
    // A slot collapsed to almost nothing would keep every multiple of its scale at almost nothing
    // too, so 1 is used as its base. A slot at 0.8 keeps 0.8.
    header.slotBaseScale = glm::length(current) < 1e-4f ? Vector3{1.f, 1.f, 1.f} : current;
    header.slotRemembered = true;
    const Vector3 slotBase = header.slotBaseScale;
    platform::DOKill(target);
    // Marked without the board's animation, because the pop is played here; it precedes the start
    // scale, which is set on the next line.
    MarkGiftCollected(giftId, itemType, false);
    target->SetLocalScale(slotBase * giftHeaderPopStartScale);
    SpawnEffect(giftHeaderRevealVfxPrefab.Get(), target, giftCollectVfxLifetime, true);
    PlaySound(EnumAudio::anni_item_hit_header);
    platform::Sequence inHeader = platform::Tweens::Sequence(target);
    inHeader.Append(platform::DOScale(target, slotBase * giftHeaderPopOvershootScale, giftHeaderPopDuration)
                        .SetEase(giftHeaderPopEase));
    if (giftHeaderSettleBackDuration > 0.f) {
        inHeader.Append(
            platform::DOScale(target, slotBase, giftHeaderSettleBackDuration).SetEase(giftHeaderSettleBackEase));
    } else {
        // Without a settling step the slot would stay at the overshoot scale, so a callback sets
        // the base scale once the pop ends.
        platform::Ref<platform::Transform> held(target);
        inHeader.AppendCallback([held, slotBase] {
            if (platform::Transform* t = held.Get()) t->SetLocalScale(slotBase);
        });
    }
    {
        platform::WaitUntil done = inHeader.WaitForCompletion();
        co_await done;
    }
    // The slot has reached its base scale, so the record is dropped with nothing to undo.
    activeGift_.reset();
}

// Used both as the normal step between the two halves and as the clean-up when the popup hides or
// is disabled. Without a record it does nothing, so it may be called repeatedly.
void AnniversaryPopup::UndoGiftAnimation() {
    if (!activeGift_) return;
    // The record is taken out and cleared before the objects are touched, so it cannot be applied
    // twice.
    ActiveGift active = std::move(*activeGift_);
    activeGift_.reset();
    if (platform::Transform* gift = active.gift.Get()) {
        platform::DOKill(gift);
        gift->SetLocalScale(active.giftBaseScale);
        if (platform::Transform* parent = active.giftParent.Get()) {
            // The local values are set after the parent because they are relative to it, and the
            // sibling index counts among that parent's children. If the parent is gone, the
            // picture just gets its scale back.
            gift->SetParent(parent, false);
            gift->SetLocalPosition(active.giftLocalPosition);
            gift->SetLocalRotation(active.giftLocalRotation);
            gift->SetSiblingIndex(active.giftSiblingIndex);
        }
    }
    // The slot's scale is restored only in the second half; during the first there is no slot in
    // the record.
    if (platform::Transform* slot = active.slot.Get(); slot && active.slotRemembered) {
        platform::DOKill(slot);
        slot->SetLocalScale(active.slotBaseScale);
    }
}

void AnniversaryPopup::MarkGiftCollected(int32_t giftId, AnniversaryItemType itemType, bool anim) {
    if (AnniversaryBoardView* board = boardView.Get()) board->MarkGiftCollected(giftId, itemType, anim);
}

void AnniversaryPopup::BreakOnBoard(int32_t blockId) {
    AnniversaryBoardView* board = boardView.Get();
    if (AnniversaryStageBoardView* stage = board ? board->CurrentStageBoard() : nullptr) stage->SetBlockBroken(blockId);
}

// The guards lower their own flags when a routine is stopped, but OpenStageReward sets
// isCompletingStage by hand and relies on this when it is cut short.
void AnniversaryPopup::ClearBusyFlags() {
    isCompletingStage = false;
    isAnimatingGift = false;
    isResolvingBlockHit = false;
}

// ---------------------------------------------------------------- stage rewards

platform::Routine AnniversaryPopup::OpenStageReward(int32_t stageId) {
    // Claims the stage's reward, shows it and waits until its popup is gone. After the last stage
    // the completion view then takes the board's place.
    if (isCompletingStage) co_return;
    const int32_t current = AnniversaryService::GetProgressData().CurrentStage;
    // A reward opens for a passed stage, or for the current one once its gifts are found. With
    // current stage 3, ids 0 to 2 pass, 3 passes only when completed and 4 is refused.
    if (!(stageId < current || (stageId == current && AnniversaryService::IsCurrentStageCompleted()))) co_return;

    // Set without a guard because it is cleared before the completion view is shown at the end;
    // Hide and OnDisable clear it if the routine does not get that far.
    isCompletingStage = true;
    SetInteractionBlocked(true);
    AnniversaryService::TrackFeatureProceedMetricove();
    // Held while the presentation shows, released also when the popup hides in the middle.
    struct CoinBarHold {
        CoinBarHold() { TempData::IsPauseUpdateCoinBar = true; }
        ~CoinBarHold() { TempData::IsPauseUpdateCoinBar = false; }
    };
    // Optional, so the hold can be let go as soon as the presentation ends instead of at the
    // routine's end.
    std::optional<CoinBarHold> coinBar(std::in_place);

    const std::optional<std::vector<Reward>> rewards = AnniversaryService::ClaimStageReward(stageId);
    const bool lastStage = IsLastStage(stageId);
    // The balance and the track are refreshed right after the claim, before the presentation
    // starts.
    RefreshTokens();
    RefreshTrack(true);
    if (rewards && !rewards->empty()) {
        co_await platform::WaitForNextFrame{};
        // The placement's number counts from 1, so stage id 0 is reported with the suffix 1.
        RewardUtils::ShowRewardSuccessfulPopup(*rewards, BigRewardType::Anniversary, nullptr, false, nullptr,
                                               AnniversaryService::StageRewardPlacementPrefix +
                                                   std::to_string(stageId + 1));
        // If no success popup has appeared there is nothing to wait for, and the flow goes
        // straight on.
        if (platform::FindObjectOfType<PurchaseSuccessPopup>()) {
            platform::WaitWhile shown{[] { return platform::FindObjectOfType<PurchaseSuccessPopup>() != nullptr; }};
            co_await shown;
        }
        // The coin bar is released before the labels are refreshed, once the player has left the
        // presentation.
        coinBar.reset();
        RefreshTokens();
    } else {
        coinBar.reset();
    }

    // Here the view is shown without its animation: it either has played when the stage was
    // completed or is not needed after the reward popup.
    if (lastStage) {
        AnniversaryAnalytics::Track("complete_all_stages");
        isCompletingStage = false;
        SetInteractionBlocked(false);
        HideAllBoards();
        if (AnniversaryFinalCompletionView* view = finalCompletionView.Get()) view->Show(false);
    } else {
        isCompletingStage = false;
        SetInteractionBlocked(false);
    }
}

// ---------------------------------------------------------------- effects

platform::Transform* AnniversaryPopup::EffectLayer() const {
    // Prefers the authored layer, then the board, then the popup itself, so there is a parent in
    // each case.
    if (platform::Transform* layer = breakParticleLayer.Get()) return layer;
    if (const AnniversaryBoardView* board = boardView.Get()) return &board->transform();
    // Never left under the pool's holder while it plays.
    return &transform();
}

// Takes a copy from the pool, places it over the given object and starts its lifetime. The gift
// flag chooses which list of live effects holds it. A missing prefab or place makes the call do
// nothing, so callers pass on their look-ups unchecked.
void AnniversaryPopup::SpawnEffect(platform::GameObject* prefab, platform::Transform* at, float lifetime, bool gift) {
    if (!prefab || !at) return;
    platform::GameObject* effect = KitPool::Instantiate(prefab);
    if (!effect) return;
    if (platform::Transform* layer = EffectLayer()) effect->transform().SetParent(layer, true);
    // The world position is set after the change of parent, so the effect lies over its target
    // whatever layer it ended up in.
    effect->transform().SetPosition(at->position());
    effect->transform().SetRotation(at->rotation());
    effect->SetActive(true);
    for (platform::ParticleSystem* particles : effect->GetComponentsInChildren<platform::ParticleSystem>(true)) {
        // A reused copy may still hold particles from its last run, so they are cleared before it
        // plays.
        particles->Clear();
        particles->Play();
    }
    (gift ? liveGiftEffects_ : liveBreakEffects_).emplace_back(effect);
    // Runs as a routine of the popup, so Hide stops it with the others and then recycles the
    // effect through RecycleLiveEffects.
    StartCoroutine(EffectLifetime(platform::Ref<platform::GameObject>(effect), lifetime));
}

platform::Routine AnniversaryPopup::EffectLifetime(platform::Ref<platform::GameObject> effect, float lifetime) {
    co_await platform::WaitForSeconds{lifetime};
    // The effect may have been destroyed during its lifetime; the reference is then empty and
    // there is nothing to give back.
    platform::GameObject* live = effect.Get();
    if (!live) co_return;
    for (platform::ParticleSystem* particles : live->GetComponentsInChildren<platform::ParticleSystem>(true))
        particles->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    RecycleEffect(live);
}

// Takes the effect out of both lists before it goes back, so a later RecycleLiveEffects does not
// return a copy that may be in use again. Empty references are dropped along the way.
void AnniversaryPopup::RecycleEffect(platform::GameObject* effect) {
    auto forget = [effect](std::vector<platform::Ref<platform::GameObject>>& list) {
        std::erase_if(list, [effect](const platform::Ref<platform::GameObject>& held) {
            return !held || held.Get() == effect;
        });
    };
    forget(liveBreakEffects_);
    forget(liveGiftEffects_);
    if (!effect) return;
    // A copy the pool made goes back to it; anything else is left where it is.
    if (KitPool::HasPool(effect->name())) KitPool::Destroy(effect);
}

void AnniversaryPopup::RecycleLiveEffects() {
    // Works on a copy, because RecycleEffect erases from both lists and would invalidate the
    // iterators of a loop running over them.
    std::vector<platform::Ref<platform::GameObject>> live;
    live.insert(live.end(), liveBreakEffects_.begin(), liveBreakEffects_.end());
    live.insert(live.end(), liveGiftEffects_.begin(), liveGiftEffects_.end());
    for (const auto& held : live)
        if (platform::GameObject* effect = held.Get()) {
            for (platform::ParticleSystem* particles : effect->GetComponentsInChildren<platform::ParticleSystem>(true))
                particles->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
            RecycleEffect(effect);
        }
    // Clears what the loop passed over, such as references to effects already destroyed.
    liveBreakEffects_.clear();
    liveGiftEffects_.clear();
}

// ---------------------------------------------------------------- the board's pieces

platform::Transform* AnniversaryPopup::BlockTransform(int32_t blockId) const {
    // Like the other look-ups below, gives null when the board view is missing; the effects, the
    // gift flow and the slide each handle that.
    const AnniversaryBoardView* board = boardView.Get();
    return board ? board->GetBlockTransform(blockId) : nullptr;
}

platform::Transform* AnniversaryPopup::GiftOnBoard(int32_t giftId) const {
    const AnniversaryBoardView* board = boardView.Get();
    return board ? board->GetGiftTransform(giftId) : nullptr;
}

platform::Transform* AnniversaryPopup::GiftSlotInHeader(int32_t giftId) const {
    const AnniversaryBoardView* board = boardView.Get();
    return board ? board->GetGiftTargetTransform(giftId) : nullptr;
}

platform::RectTransform* AnniversaryPopup::StageBoardRect(int32_t stageId) const {
    const AnniversaryBoardView* board = boardView.Get();
    const AnniversaryStageBoardView* stage = board ? board->GetStageBoard(stageId) : nullptr;
    // Also null when the stage board has a plain transform; BoardTransition then leaves it out of
    // the slide.
    return stage ? dynamic_cast<platform::RectTransform*>(&stage->transform()) : nullptr;
}

platform::RectTransform* AnniversaryPopup::StageHeaderRect(int32_t stageId) const {
    const AnniversaryBoardView* board = boardView.Get();
    return board ? board->GetStageHeaderRectTransform(stageId) : nullptr;
}
