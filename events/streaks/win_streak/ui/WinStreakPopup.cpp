// The shell of the win-streak board: the opening sequence, the tutorial, scrolling, the buttons
// with the input lock, and the claim completion.
#include "events/streaks/win_streak/ui/WinStreakPopup.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/WinStreakStartStepSO.h"
#include "events/streaks/win_streak/ui/WinStreakFish.h"
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "events/streaks/win_streak/ui/WinStreakTutorialPopup.h"
#include "framework/util/DevLogExtensions.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/LevelHome.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

constexpr float kCloseButtonPopDuration = 0.3f;
constexpr float kTutorialPrizeScale = 1.1f;
const platform::Vector3 kTutorialTooltipOffset{0.f, 40.f, 0.f};

FeatureData* WinStreakFeature() { return Metricove::Data().GetFeatureData(FeatureType::win_streak); }

// Pushes the tutorial of the current theme; none without a popup manager or template.
WinStreakTutorialPopup* PushTutorial() {
    FrameManager* frames = FrameManager::Instance();
    return frames ? frames->Push<WinStreakTutorialPopup>(WinStreakPopupNames::CurrentTutorial()) : nullptr;
}

}  // namespace

// ---- lifecycle ----

void WinStreakPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &WinStreakPopup::OnClickClose);
    hookPlay_.Bind(btnStartPlay.Get(), this, &WinStreakPopup::OnClickStartPlay);
    hookInfo_.Bind(btnInfo.Get(), this, &WinStreakPopup::OnClickInfo);
    if (platform::Graphic* shadow = shadowObject.Get()) {
        shadowInitialScale_ = shadow->transform().localScale();
        shadowInitialAlpha_ = shadow->color().a;
    }
    // The target heights are measured here, where the targets stand in Awake. Targets that move
    // within the indicator's mainTransform space later need another Setup call.
    if (WinStreakIndicator* indicator = progressionIndicator.Get()) indicator->Setup(targets);
}

// Close reports whether Info was tapped, so the mark must cover the current showing only and not
// an earlier one of the same instance.
void WinStreakPopup::OnEnable() { _clickedInfo = false; }

void WinStreakPopup::OnDestroy() {
    hookClose_.Unbind();
    hookPlay_.Unbind();
    hookInfo_.Unbind();
    // Killing the scroll also runs its OnKill handler, which gives the scroll view its inertia
    // back if it still exists.
    _scrollTween.Kill();
    if (KitButton* close = btnClose.Get()) platform::Tweens::Kill(&close->transform());
}

// ---- opening ----

void WinStreakPopup::OnShow(std::function<void()> /*onCompleted*/, bool /*instant*/) {
    // The order matters: the old routine is stopped, the board is laid out for the active
    // strategy, the base show is started, and only then are the stars wired and the bars preset.
    // The progression starts last, once both the show animation and the preset are done.
    WinStreakManager* wsm = Manager();
    // A show over a showing board starts its opening afresh: the last routine and its lock end.
    if (progression_.IsRunning()) StopCoroutine(progression_);
    // The stopped routine may have held the input lock. It is undone by hand here because
    // SetProgressionInputLock(false) would also play the close button's pop.
    _isProgressionAnimating = false;
    if (platform::GameObject* block = blocker.Get()) block->SetActive(false);
    ++openingCount_;
    openedFrom_ = wsm ? wsm->PrevStreakLevel() : 0;
    openedTo_ = wsm ? wsm->StreakLevel() : 0;
    // Set after the old routine is stopped, because the end of that routine clears this same flag.
    openingRunning_ = true;
    if (wsm) WinStreakService::SynchronizeCardAlbumRewardMode(wsm->CurrentStrategy());
    ConfigureActiveMilestoneVisuals();
    if (KitButton* close = btnClose.Get()) {
        // A pop tween still running from the last unlock would overwrite the full scale set next.
        platform::Tweens::Kill(&close->transform());
        close->transform().SetLocalScale({1, 1, 1});
        close->gameObject().SetActive(true);
    }
    // The completion waits for the preset below even when the template has no show animation
    // (the base then completes at once): the progression's scroll course starts from the preset.
    struct Opening {
        bool presetDone = false;
        bool completedEarly = false;
    };
    // Shared with the callback below, which may run long after OnShow has returned, so it cannot
    // live on the stack.
    auto opening = std::make_shared<Opening>();
    platform::Ref<WinStreakPopup> self(this);
    FrameBase::OnShow(
        [self, opening] {
            WinStreakPopup* popup = self.Get();
            if (!popup) return;
            // True only when the base show completes inside the call itself. The callback then
            // just leaves a note, and the last line of OnShow runs the completion instead, so one
            // show takes one of the two paths.
            if (!opening->presetDone) {
                opening->completedEarly = true;
                return;
            }
            popup->OnShowCompleted();
        },
        false);
    InitStars();
    PresetOpening();
    if (FeatureData* feature = WinStreakFeature()) feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(FeatureType::win_streak);
    opening->presetDone = true;
    if (opening->completedEarly) OnShowCompleted();
}

// Hands each active star its links back to the board: the fish's reward animation, the input lock,
// scrolling and the claim. The callbacks hold a Ref instead of a raw pointer, so a star that
// outlives the board gets an empty result or no effect.
void WinStreakPopup::InitStars() {
    const int count = ActiveStarCount();
    platform::Ref<WinStreakPopup> self(this);
    for (int i = 0; i < count; ++i) {
        WinStreakStar* star = milestoneStars[i].Get();
        if (!star) continue;
        try {
            star->Init(
                [self] {
                    WinStreakPopup* popup = self.Get();
                    if (WinStreakFish* f = popup ? popup->fish.Get() : nullptr) f->RunDoReward();
                },
                [self](bool locked) {
                    if (WinStreakPopup* popup = self.Get()) popup->SetProgressionInputLock(locked);
                },
                [self](int index, float duration) {
                    WinStreakPopup* popup = self.Get();
                    return popup ? popup->ScrollTo(index, duration) : platform::Tween{};
                },
                [self](WinStreakStar* claimed) {
                    if (!claimed) return;
                    // The star plays its own claimed sequence and calls back for the routine that
                    // makes the claim, so the star decides when in its animation the reward is
                    // granted.
                    claimed->RunClaimedSequence([self](WinStreakStar* s) {
                        WinStreakPopup* popup = self.Get();
                        return popup ? popup->OnClaimed(s) : platform::Routine{};
                    });
                });
        } catch (const std::exception& e) {
            // A star that throws is logged and the loop goes on, so the remaining stars still get
            // their callbacks.
            DevLogExtensions::LogError(this, platform::Format("Exception initializing progression star on {0}: {1}",
                                                              star->gameObject().name(), e.what()));
        }
    }
}

// Draws the board as it stood at the previous streak, so the progression has a starting picture to
// animate from. A returning player starts scrolled to that earlier progress; on the first opening
// the view starts at the final prize, where the tutorial tour begins.
void WinStreakPopup::PresetOpening() {
    WinStreakManager* wsm = Manager();
    if (!wsm || progressionBars.empty()) return;
    const int amc = ActiveMilestoneCount();
    // Keeps the stored index within the active strategy: with 5 active milestones, 7 becomes 5 and
    // -1 becomes 0.
    const int prevIndex = std::clamp(wsm->GetPreviousMilestoneIndex(), 0, amc);
    const float g0 = PreviousGlobalProgress();
    UpdateProgressionIndicator(0.f, g0, wsm->PrevStreakLevel(), wsm->StreakLevel());
    ResetAndPresetBars(prevIndex, wsm->PrevStreakLevel(), wsm->PreviousProgression());
    SetupCheckPoints();
    if (!ViewportRect() || !targetPoint) return;
    const GameData* data = GameData::Instance();
    if (data && data->HasStartWinStreak()) {
        ScrollToInstant(GetVirtualIndicatorWorldPositionFromGlobal(g0));
        return;
    }
    const int atc = ActiveTargetCount();
    if (atc <= 0) return;
    // The last active target, not the last of the template: with 6 active targets this is
    // targets[5], however many more the template has.
    if (platform::Transform* prize = targets[atc - 1].Get()) ScrollToInstant(prize->position());
}

void WinStreakPopup::OnShowCompleted() {
    GameData* data = GameData::Instance();
    if (data && !data->HasStartWinStreak()) {
        WinStreakTutorialPopup* tutorial = PushTutorial();
        // Set as soon as the tutorial is pushed, not when it closes, so later openings go straight
        // to the plain progression.
        data->SetHasStartWinStreak(true);
        if (tutorial) {
            platform::Ref<WinStreakPopup> self(this);
            tutorial->onHidden = [self](FrameBase*) {
                WinStreakPopup* popup = self.Get();
                // The board may have been hidden or destroyed behind the tutorial; no routine is
                // started then.
                if (popup && popup->gameObject().activeInHierarchy())
                    popup->progression_ = popup->StartCoroutine(popup->RunOpening(true));
            };
            return;
        }
        // No tutorial to wait for: the tour of the board still runs, so the flag is not a lie.
        platform::Debug::LogWarning("[WinStreakPopup] no tutorial popup to show; running the board's tour at once");
        progression_ = StartCoroutine(RunOpening(true));
        return;
    }
    progression_ = StartCoroutine(RunOpening(false));
}

platform::Routine WinStreakPopup::RunOpening(bool showTut) {
    // Cleared however the routine ends (finished, or stopped with the popup).
    struct Done {
        // A Ref and not a plain pointer, because the routine's frame may be destroyed after the
        // popup itself.
        platform::Ref<WinStreakPopup> popup;
        ~Done() {
            if (WinStreakPopup* p = popup.Get()) p->openingRunning_ = false;
        }
    } done{platform::Ref<WinStreakPopup>(this)};
    co_await UpdateMilestonesProgression(showTut);
}

// ---- tutorial ----

platform::Routine WinStreakPopup::RunTutorialFlow() {
    // Runs under the input lock from the prize pulse to the end of the scroll. The popup can go
    // away during each wait, so self is checked after every co_await before a member is touched.
    platform::Ref<WinStreakPopup> self(this);
    SetProgressionInputLock(true);
    platform::Ref<WinStreakStar> prizeStar(ActiveBigPriceStar());
    platform::Sequence tour = platform::Tweens::Sequence();
    tour.SetTarget(this);
    tour.AppendCallback([prizeStar] {
        if (WinStreakStar* star = prizeStar.Get()) star->ShowChestTooltip(true, kTutorialTooltipOffset);
    });
    if (platform::GameObject* prize = bigPriceObj.Get()) {
        platform::Transform* t = &prize->transform();
        // With tutorialInitialDelay at 1, the prize takes 0.5 s to grow to 1.1 and 0.5 s to shrink
        // back. Adding the tooltip time of 0.6, the tooltip hides after 1.6 s. Without a prize
        // object an interval of the same length keeps that timing.
        tour.Append(platform::DOScale(t, kTutorialPrizeScale, tutorialInitialDelay / 2).SetEase(platform::Ease::OutCubic));
        tour.Append(platform::DOScale(t, 1.f, tutorialInitialDelay / 2).SetEase(platform::Ease::InCubic));
    } else {
        tour.AppendInterval(tutorialInitialDelay);
    }
    tour.AppendInterval(tutorialTooltipShowTime);
    tour.AppendCallback([prizeStar] {
        if (WinStreakStar* star = prizeStar.Get()) star->HideChestTooltip();
    });
    co_await tour.WaitForCompletion();
    if (!self) co_return;
    platform::Tween down = ScrollTo(0, tutorialScrollDuration);
    // ScrollTo answers an empty tween when the board cannot scroll; the wait is then skipped and
    // the lock is released at once.
    if (down.IsActive()) co_await down.WaitForCompletion();
    if (!self) co_return;
    SetProgressionInputLock(false);
}

// ---- claim ----

platform::Routine WinStreakPopup::OnClaimed(WinStreakStar* star) {
    // The claim itself runs in one go without suspending; it is a routine because the star's
    // sequence expects one. A refused claim is logged and the routine still ends normally.
    if (!star) co_return;
    // The claim validates the login time itself, then records, grants and shows the rewards.
    if (!WinStreakService::ClaimReward(star->RealIndex()))
        platform::Debug::LogWarning(platform::Format("[WinStreakPopup] milestone {0} was not claimed", star->RealIndex()));
    co_return;
}

// ---- buttons and the input lock ----

void WinStreakPopup::OnClickClose() {
    if (_isProgressionAnimating) return;
    Hide();
    ResumeFlowOnStartStep();
    if (FeatureData* feature = WinStreakFeature()) {
        feature->SetFirstAction(FeatureAction::close);
        // Settled before the close event is pushed. The reset matters as much as the set: without
        // it, a mark from an earlier showing would remain.
        if (_clickedInfo) {
            feature->SetInspect();
        } else {
            feature->ResetInspect();
        }
    }
    Metricove::PushFeatureClose(FeatureType::win_streak);
}

void WinStreakPopup::OnClickStartPlay() {
    // Locked first: a tap during an animation shows nothing, not even the clock tooltip.
    if (_isProgressionAnimating) return;
    if (!WinStreakService::ValidateInteractionTime()) return;
    // Looked up on the first tap and again whenever the kept reference has become empty, so a
    // destroyed home screen is not used.
    if (!_levelHome) _levelHome = platform::FindObjectOfType<LevelHome>(true);
    LevelHome* home = _levelHome.Get();
    ButtonPlayHome* play = home ? home->buttonPlayHome.Get() : nullptr;
    if (!play) {
        platform::Debug::LogError("[WinStreakPopup] OnClickStartPlay: LevelHome not found, cannot start level.");
        return;
    }
    play->OnBtnPlayClick(PlayType::home);
}

void WinStreakPopup::OnClickInfo() {
    if (_isProgressionAnimating) return;
    _clickedInfo = true;
    PushTutorial();
}

// Switches three things together: the flag the button handlers test, the blocker object and the
// close button. Locks are not counted, so the first unlock frees the board however many times it
// was locked.
void WinStreakPopup::SetProgressionInputLock(bool locked) {
    _isProgressionAnimating = locked;
    if (platform::GameObject* block = blocker.Get()) block->SetActive(locked);
    KitButton* close = btnClose.Get();
    if (!close) return;
    platform::Transform* t = &close->transform();
    // Must come before the scale is set: a pop left over from a recent unlock would go on scaling
    // the button.
    platform::Tweens::Kill(t);
    if (locked) {
        t->SetLocalScale({0, 0, 0});
        close->gameObject().SetActive(false);
        return;
    }
    close->gameObject().SetActive(true);
    // The pop starts from zero each time, so an unlock without a lock before it also replays the
    // animation.
    t->SetLocalScale({0, 0, 0});
    platform::DOScale(t, 1.f, kCloseButtonPopDuration).SetEase(platform::Ease::OutBack);
}

// Static, so it can be called before any board exists.
void WinStreakPopup::PauseFlowOnStartStep() {
    if (HomeFlowManager* flow = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance() : nullptr)
        flow->PauseFlow<WinStreakStartStepSO>("");
}

void WinStreakPopup::ResumeFlowOnStartStep() {
    if (HomeFlowManager* flow = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance() : nullptr)
        flow->ResumeFlow<WinStreakStartStepSO>("");
}

// ---- scrolling ----

platform::RectTransform* WinStreakPopup::ContentRect() const {
    const platform::ScrollRect* scroll = scroller.Get();
    return scroll ? scroll->content() : nullptr;
}

// The content's direct parent serves as the viewport. Scroll distances are measured in its space
// because the content's anchored position moves in the same units.
platform::RectTransform* WinStreakPopup::ViewportRect() const {
    platform::RectTransform* content = ContentRect();
    return content ? content->parentRectTransform() : nullptr;
}

platform::Tween WinStreakPopup::ScrollContentBy(float deltaY, float duration, platform::Ease ease) {
    platform::ScrollRect* scroll = scroller.Get();
    platform::RectTransform* content = ContentRect();
    if (!scroll || !content) return {};
    // Killed before inertia is read: the old scroll's OnKill puts the original setting back.
    // Reading first would record the temporary "off" and restore that at the end.
    _scrollTween.Kill();
    const bool inertia = scroll->inertia();
    scroll->SetInertia(false);
    scroll->StopMovement();
    platform::Ref<platform::ScrollRect> scrollRef(scroll);
    // The end point is fixed when the tween is made: from y -300 with a delta of 120 it ends at
    // -180, whatever moves meanwhile.
    platform::Tweener tween = platform::DOAnchorPosY(content, content->anchoredPosition().y + deltaY, duration);
    tween.SetEase(ease);
    // Restored however the tween ends: a scroll killed by the next one must not leave inertia off.
    tween.OnKill([scrollRef, inertia] {
        if (platform::ScrollRect* s = scrollRef.Get()) {
            s->SetInertia(inertia);
            s->StopMovement();
        }
    });
    _scrollTween = tween;
    return _scrollTween;
}

platform::Tween WinStreakPopup::ScrollTo(int index, float durationOverride, std::optional<platform::Ease> easeOverride) {
    if (targets.empty()) return {};
    if (index < 0 || index >= ActiveTargetCount()) return {};
    platform::Transform* target = targets[index].Get();
    platform::RectTransform* viewport = ViewportRect();
    if (!target || !targetPoint || !scroller || !viewport) return {};
    // The target's position is read now, so a target that moves during the tween is not followed.
    const float delta = DeltaToTargetPoint(*viewport, target->position());
    return ScrollContentBy(delta, durationOverride > 0.f ? durationOverride : scrollDuration,
                           easeOverride.value_or(scrollEase));
}

platform::Tween WinStreakPopup::ScrollTo(platform::Vector3 worldPoint, float durationOverride) {
    platform::RectTransform* viewport = ViewportRect();
    if (!targetPoint || !scroller || !viewport) return {};
    const float delta = DeltaToTargetPoint(*viewport, worldPoint);
    return ScrollContentBy(delta, durationOverride > 0.f ? durationOverride : scrollDuration, scrollEase);
}

// The same move as the tweened scroll, finished within the call, so inertia can be restored right
// here. The running scroll is killed first; otherwise it would pull the content back to its own
// path on the next frame.
void WinStreakPopup::ScrollToInstant(platform::Vector3 worldPoint) {
    platform::ScrollRect* scroll = scroller.Get();
    platform::RectTransform* content = ContentRect();
    platform::RectTransform* viewport = ViewportRect();
    if (!targetPoint || !scroll || !content || !viewport) return;
    _scrollTween.Kill();
    const bool inertia = scroll->inertia();
    scroll->SetInertia(false);
    scroll->StopMovement();
    const float delta = DeltaToTargetPoint(*viewport, worldPoint);
    content->SetAnchoredPosition(content->anchoredPosition() + platform::Vector2{0.f, delta});
    scroll->SetInertia(inertia);
    scroll->StopMovement();
}

// Picks the point to follow: the fish anchor in the middle of the track, drawn gradually towards
// the first or last active target near the ends, so the view settles there without a jump.
platform::Vector3 WinStreakPopup::GetFishPreferPosition() const {
    platform::RectTransform* content = ContentRect();
    if (!content) return {0, 0, 0};
    const int atc = ActiveTargetCount();
    platform::Transform* lo = atc > 0 ? targets[0].Get() : nullptr;
    platform::Transform* hi = atc > 0 ? targets[atc - 1].Get() : nullptr;
    platform::Transform* anchor = fishPreferAnchor.Get();
    if (!anchor || !lo || !hi) {
        // The target point's own position gives a delta of zero in UpdateScrollFollowFish, so the
        // content stays where it is.
        return targetPoint ? content->InverseTransformPoint(targetPoint->position()) : platform::Vector3{0, 0, 0};
    }
    const platform::Vector3 a = content->InverseTransformPoint(anchor->position());
    const platform::Vector3 low = content->InverseTransformPoint(lo->position());
    const platform::Vector3 high = content->InverseTransformPoint(hi->position());
    // An anchor at or beyond an end target is replaced by that target, which stops the view from
    // following the fish off the track.
    if (low.y >= a.y) return low;
    if (high.y <= a.y) return high;
    const float toLow = a.y - low.y;
    const float toHigh = high.y - a.y;
    const platform::Vector3 end = toLow <= toHigh ? low : high;
    const float d = std::min(toLow, toHigh);
    // Replaces a range of zero or less, which would break the division below.
    const float range = fishPreferLerpRange > 0.f ? fishPreferLerpRange : 1.f;
    // The weight is 1 at an end and 0 from one range away. With targets at 0 and 3000, range 1000
    // and the anchor at 250, d is 250 and w is 0.75, so the result is 62.5. At 1500 the anchor is
    // used unchanged.
    const float w = 1.f - std::clamp(d / range, 0.f, 1.f);
    return a + (end - a) * w;
}

void WinStreakPopup::UpdateScrollFollowFish() {
    platform::ScrollRect* scroll = scroller.Get();
    platform::RectTransform* content = ContentRect();
    platform::RectTransform* viewport = ViewportRect();
    if (!targetPoint || !scroll || !content || !viewport) return;
    // The preferred point is in content space and moves with the content, so it is turned into a
    // world point before the distance is measured.
    PlaceContentAt(*scroll, *content, *viewport, content->TransformPoint(GetFishPreferPosition()));
}

// Scrolls by progress instead of by the fish: the followed point is where the indicator would
// stand at this progress.
void WinStreakPopup::UpdateScrollFromGlobalProgress(float globalProgress) {
    platform::ScrollRect* scroll = scroller.Get();
    platform::RectTransform* content = ContentRect();
    platform::RectTransform* viewport = ViewportRect();
    if (!targetPoint || !scroll || !content || !viewport) return;
    PlaceContentAt(*scroll, *content, *viewport, GetVirtualIndicatorWorldPositionFromGlobal(globalProgress));
}

float WinStreakPopup::DeltaToTargetPoint(const platform::RectTransform& viewport, platform::Vector3 worldPoint) const {
    // Positive moves the content up, negative down: with the target point at 100 and the world
    // point at 350, the content moves by -250. Callers check targetPoint first, since it is
    // dereferenced here.
    return viewport.InverseTransformPoint(targetPoint->position()).y - viewport.InverseTransformPoint(worldPoint).y;
}

void WinStreakPopup::PlaceContentAt(platform::ScrollRect& scroll, platform::RectTransform& content,
                                    const platform::RectTransform& viewport, platform::Vector3 worldPoint) {
    // Follow keeps inertia off: the next frame places the content again.
    scroll.SetInertia(false);
    // Drops leftover scroll velocity, which would otherwise shift the content away from the
    // position set next.
    scroll.StopMovement();
    content.SetAnchoredPosition(content.anchoredPosition() + platform::Vector2{0.f, DeltaToTargetPoint(viewport, worldPoint)});
}
