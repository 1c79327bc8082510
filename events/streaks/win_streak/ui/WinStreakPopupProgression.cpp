// The board's progression: at every opening it places the streak the board showed last on the
// track, then animates to the current streak. A rise fills the bars in order, pops each star the
// fish passes and turns every milestone whose bar fills claimable; a fall drops the fish back and
// lands it on the checkpoint it falls to. Either way the payload's previous streak is set to the
// current one at the end, so the next opening starts where this one stopped.
//
// Global progress g places a streak on the board: its whole part is the number of milestones
// reached (the target index the fish stands at), its fraction the way along the next bar.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"
#include "events/streaks/win_streak/ui/WinStreakFish.h"
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "framework/util/AlphaExtension.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/audio/SoundHandle.h"

namespace {

// A full bar reads 1 within this share (fills are eased floats).
constexpr float kFullTolerance = 1e-6f;

// For fills up to 1 the tolerance is an absolute 1e-6: 0.9999995 counts as full, 0.9999 does not.
bool IsFull(float fill) { return std::fabs(fill - 1.f) <= kFullTolerance * std::max(std::fabs(fill), 1.f); }

// A curve's value when it has keys, clamped to [0, 1]; the input itself otherwise.
float ShapeOr(const platform::AnimationCurve& curve, float f) {
    return curve.length() > 0 ? std::clamp(curve.Evaluate(f), 0.f, 1.f) : f;
}

// Momentum left from a drag would go on moving the content and compete with the position the
// animation writes.
void HoldScroll(platform::ScrollRect* scroll) {
    if (!scroll) return;
    scroll->SetInertia(false);
    scroll->StopMovement();
}

// The looping sound of a course, started paused (it plays once the fish sets off).
SoundHandle StartPausedLoop(EnumAudio audio) {
    // Without a sound manager the handle is empty, and the courses use it in the same way as a
    // real one.
    SettingManager* sound = SettingManager::Find();
    if (!sound) return {};
    SoundHandle loop = sound->PlaySoundLoop(audio, 1.f);
    loop.Pause();
    return loop;
}

// What a course leaves behind if it is torn down before its end (the board hidden or destroyed
// mid-animation): the loop is stopped, and the tween, whose steps read the course's state, is
// killed. At the normal end the course releases both itself.
struct CourseGuard {
    SoundHandle loop;
    platform::Tween tween;
    // Runs at the normal end of a course as well as when its routine is destroyed while waiting.
    // Until the course stores its tween here there is no active one to kill, so a teardown during
    // the fish's opening move only stops the sound.
    ~CourseGuard() {
        if (tween.IsActive()) tween.Kill();
        loop.Dispose();
    }
};

}  // namespace

// ---------------------------------------------------------------- numbers

int WinStreakPopup::Nearest(float x) { return static_cast<int>(platform::Round(x, platform::MidpointRounding::ToEven)); }

// Half the distance, rounded to the nearest whole with ties to even, then held between 1 and
// maxLoop. Moving 1 milestone gives 0.5, rounds to 0 and becomes 1; 3 gives 1.5 and so 2; 5 gives
// 2.5 and also 2. The outer max keeps the factor at 1 or more even if maxLoop is 0.
int WinStreakPopup::LoopFactor(float milestonesMoved) const {
    return std::max(1, std::min(Nearest(std::fabs(milestonesMoved) / 2.f), maxLoop));
}

// The time grows in whole base times instead of in proportion to the distance: a rise of 3
// milestones lasts two base times, if maxLoop allows it.
float WinStreakPopup::RiseDuration(float milestonesMoved) const {
    return goUpBaseTime * static_cast<float>(LoopFactor(milestonesMoved));
}

// The distance arrives negative, or 0 for a drop in place; LoopFactor takes its absolute value, so
// even a drop in place lasts one base time plus the addition.
float WinStreakPopup::FallDuration(float milestonesMoved) const {
    return goDownBaseTime * static_cast<float>(LoopFactor(milestonesMoved)) + goDownAdditionTime;
}

namespace {

// Milestones reached plus the fraction along the next bar; a streak exactly on milestone k - 1
// stands at the start of bar k, not at the end of a full bar k - 1.
float GlobalProgressOf(const WinStreakManager& manager, int amc, int streak, int milestoneIndex, float fraction) {
    // Take thresholds 3, 6 and 10. A streak of 8 with index 2 and fraction 0.5 gives 2.5. A streak
    // of 6, also index 2, equals the threshold of milestone 1, so its fraction is dropped and it
    // gives 2.0; a reported fraction of 1 would otherwise have put it at 3.0.
    const int k = std::clamp(milestoneIndex, 0, std::max(amc, 0));
    float p = fraction;
    if (k >= 1) {
        const WinStreakStrategySO* strategy = manager.CurrentStrategy();
        if (strategy && streak == strategy->GetBaseMilestone(k - 1).streakRequired) p = 0.f;
    }
    // With k at the last milestone, a fraction left over takes the result past the milestone
    // count, so the code that picks bars or targets from it clamps again.
    return static_cast<float>(k) + std::clamp(p, 0.f, 1.f);
}

}  // namespace

// Must be read before SyncStreakLevel, after which the previous streak equals the current one and
// there is no distance left to animate.
float WinStreakPopup::PreviousGlobalProgress() const {
    WinStreakManager* m = Manager();
    if (!m) return 0.f;
    return GlobalProgressOf(*m, ActiveMilestoneCount(), m->PrevStreakLevel(), m->GetPreviousMilestoneIndex(),
                            m->PreviousProgression());
}

float WinStreakPopup::CurrentGlobalProgress() const {
    WinStreakManager* m = Manager();
    if (!m) return 0.f;
    return GlobalProgressOf(*m, ActiveMilestoneCount(), m->StreakLevel(), m->GetCurrentMilestoneIndex(),
                            m->CurrentProgression());
}

// ---------------------------------------------------------------- bars and unlocking

void WinStreakPopup::ApplyGlobalProgressVisual(float globalProgress) {
    const int amc = ActiveMilestoneCount();
    if (amc <= 0 || !ContentRect()) return;
    _globalProgress = std::max(0.f, globalProgress);
    // At 2.4 on a track of five, bars 0 and 1 are full, bar 2 is at 0.4 and the rest are empty. At
    // 5 all five are full and no bar is left to fill in part.
    const float p = std::clamp(globalProgress, 0.f, static_cast<float>(amc));
    const int n = static_cast<int>(std::floor(p));
    const int bars = std::min(amc, static_cast<int>(progressionBars.size()));
    for (int i = 0; i < bars; ++i) {
        platform::Image* bar = progressionBars[static_cast<size_t>(i)].Get();
        if (!bar) continue;
        bar->SetFillAmount(i < n ? 1.f : (i == n && n < amc ? p - static_cast<float>(n) : 0.f));
    }
}

// Puts the bars where the previous streak left them, before anything moves. Bars below the index
// are full; the bar at the index gets the partial fill.
void WinStreakPopup::ResetAndPresetBars(int prevIndex, int prevStreak, float prevProgress) {
    const int amc = ActiveMilestoneCount();
    if (amc <= 0) return;
    const int n = std::clamp(prevIndex, 0, amc);
    const int bars = std::min(amc, static_cast<int>(progressionBars.size()));
    for (int i = 0; i < bars; ++i)
        if (platform::Image* bar = progressionBars[static_cast<size_t>(i)].Get()) bar->SetFillAmount(i < n ? 1.f : 0.f);
    if (n == amc) return;

    const int k = std::clamp(prevIndex, 0, amc - 1);
    platform::Image* bar = k < bars ? progressionBars[static_cast<size_t>(k)].Get() : nullptr;
    WinStreakManager* m = Manager();
    const WinStreakStrategySO* strategy = m ? m->CurrentStrategy() : nullptr;
    if (bar) {
        // The first bar has no threshold before it, so its fraction is used directly. Later bars
        // follow the same rule as GlobalProgressOf: a streak exactly on the preceding threshold
        // shows an empty bar.
        if (k == 0) {
            bar->SetFillAmount(prevProgress);
        } else if (strategy && prevStreak < strategy->MaxStreak()) {
            bar->SetFillAmount(prevStreak == strategy->GetBaseMilestone(k - 1).streakRequired ? 0.f : prevProgress);
        }
    }
    // Milestones the previous streak reached but that were never marked turn claimable now.
    bool unlocked = false;
    // The flag is dropped, so these unlocks don't lead to the fish's reward move; only the stars
    // and the sound respond.
    CheckAndUnlockClaimableMilestones(unlocked, false);
}

// Works from the bars as drawn: a milestone becomes claimable when its bar reads full, so the
// fills must be set before each call. The flag is only ever raised here, never cleared, which lets
// a caller gather the result over many steps.
void WinStreakPopup::CheckAndUnlockClaimableMilestones(bool& flag, bool instant) {
    WinStreakManager* m = Manager();
    if (!m) return;
    const int amc = ActiveMilestoneCount();
    for (int i = 0; i < amc; ++i) {
        const size_t bi = static_cast<size_t>(i);
        platform::Image* bar = bi < progressionBars.size() ? progressionBars[bi].Get() : nullptr;
        // Star 0 is the start, so the star that bar i leads to is i + 1. If either is missing, the
        // milestone is passed over and not marked.
        WinStreakStar* star = bi + 1 < milestoneStars.size() ? milestoneStars[bi + 1].Get() : nullptr;
        if (!bar || !star) continue;
        // The fill first: it costs nothing, and most bars of a step are not full, while the two
        // ledger queries read the payload.
        if (!IsFull(bar->fillAmount())) continue;
        // Keeps the reveal and its sound from repeating: this runs at every animation step, and a
        // bar stays full after its milestone is marked.
        if (m->IsMileStoneAvailable(i, nullptr) || m->IsMilestoneClaimed(i, nullptr)) continue;
        m->MarkMilestoneClaimable(i);
        // The mark passes the login-time guard and may be refused (or the milestone has nothing
        // to give): then the star stays as it is and the next opening tries again, rather than
        // showing a claim the ledger does not hold and replaying its reveal every step.
        if (!m->IsMileStoneAvailable(i, nullptr)) continue;
        if (instant) {
            star->SetClaimable();
        } else {
            star->RunShowClaimable();
        }
        if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::ws_milestone_reach);
        flag = true;
    }
}

// ---------------------------------------------------------------- checkpoints

void WinStreakPopup::SetupCheckPoints() {
    // -1 stands for no open checkpoint, which is also the answer while there is no payload to
    // read.
    _currentCheckPointIndex = WinStreakService::FindPayLoad() ? WinStreakService::GetOpenCheckpointMilestoneId() : -1;
    for (const platform::Ref<WinStreakCheckPoints>& ref : checkPoints)
        if (WinStreakCheckPoints* checkpoint = ref.Get()) checkpoint->Init(checkpoint->MilestoneId() == _currentCheckPointIndex);
}

// Switches the open checkpoint in three places that must agree: the field, the stored id and the
// markers. Passing -1 closes it. The early return makes repeated calls with the same id free of
// writes.
void WinStreakPopup::OpenCheckpoint(int id) {
    if (id == _currentCheckPointIndex) return;
    _currentCheckPointIndex = id;
    WinStreakService::SetOpenCheckpointMilestoneId(id);
    for (const platform::Ref<WinStreakCheckPoints>& ref : checkPoints)
        if (WinStreakCheckPoints* checkpoint = ref.Get()) checkpoint->SetCurrent(checkpoint->MilestoneId() == id);
}

// The comparison is strict: a fish standing at exactly 3.0 keeps checkpoint 3 open, and the first
// step beyond it, such as 3.01, closes it. Closing sets the index to -1, so later steps of the
// same rise return at once.
void WinStreakPopup::CheckCloseCheckpointOnForwardCross(float globalProgress) {
    if (_currentCheckPointIndex < 0 || globalProgress <= static_cast<float>(_currentCheckPointIndex)) return;
    OpenCheckpoint(-1);
    if (WinStreakFish* f = fish.Get()) f->SnapToState(FishState::Up);
}

// True only when the nearest shown target has a marker on the board and the strategy also names it
// a checkpoint. The position is clamped first, so a value past the end asks about the last shown
// target.
bool WinStreakPopup::IsCheckPoint(float t) const {
    const int targets = ActiveTargetCount();
    if (checkPoints.empty() || targets <= 0) return false;
    const int index = Nearest(std::clamp(t, 0.f, static_cast<float>(targets - 1)));
    for (const platform::Ref<WinStreakCheckPoints>& ref : checkPoints) {
        const WinStreakCheckPoints* checkpoint = ref.Get();
        if (checkpoint && checkpoint->MilestoneId() == index && IsStrategyCheckpoint(index)) return true;
    }
    return false;
}

// Blends the fish's extra height in on the way to a checkpoint and out again after it. With a
// checkpoint only at target 3, an offset of 40 and no curve keys, 2.75 gives 30, 3.0 gives the
// full 40 and 3.25 gives 30 again.
float WinStreakPopup::GetCheckPointFishOffset(float globalProgress) const {
    const int targets = ActiveTargetCount();
    if (targets <= 0) return 0.f;
    const float t = std::clamp(globalProgress, 0.f, static_cast<float>(targets - 1));
    const float k = std::floor(t);
    const float c = std::ceil(t);
    const float f = t - k;
    const bool atK = IsCheckPoint(k);
    const bool atC = IsCheckPoint(c);
    // On a whole number floor and ceiling coincide, so a fish standing on a checkpoint gets the
    // full offset here. Two neighbouring checkpoints hold it all the way between them.
    if (atK && atC) return checkPointFishOffset;
    if (atK) return checkPointFishOffset * (1.f - ShapeOr(checkPointFishOffsetInCurve, f));
    if (atC) return checkPointFishOffset * ShapeOr(checkPointFishOffsetOutCurve, f);
    return 0.f;
}

// ---------------------------------------------------------------- indicator, fish and shadow

namespace {

// A null bar means that there is no place to give; callers test that field before they use the
// other two.
struct BarPoint {
    platform::Image* bar = nullptr;
    platform::Transform* parent = nullptr;
    platform::Vector3 local{0, 0, 0};  // in the bar parent's space
};

// Where the indicator stands for g: along the bar it is on, the fraction up its height and, by
// the x curve, across its width.
BarPoint BarPointFor(const std::vector<platform::Ref<platform::Image>>& bars, int amc, float g,
                     const platform::AnimationCurve& xCurve) {
    BarPoint point;
    if (amc <= 0) return point;
    // At 2.4 of five milestones this picks bar 2 at fraction 0.4. At 5.0 there is no bar 5, so the
    // default set below applies: the last bar at its upper end.
    const float a = std::clamp(g, 0.f, static_cast<float>(amc));
    const int k = static_cast<int>(std::floor(a));
    int index = amc - 1;
    float f = 1.f;
    if (k < amc) {
        index = std::clamp(k, 0, amc - 1);
        f = a - static_cast<float>(k);
    }
    if (index >= static_cast<int>(bars.size())) return point;
    point.bar = bars[static_cast<size_t>(index)].Get();
    if (!point.bar) return point;
    platform::RectTransform* rect = point.bar->rectTransform();
    point.parent = rect ? rect->parent() : nullptr;
    if (!rect || !point.parent) {
        // Cleared so that a caller testing only the bar never uses a point without a parent space.
        point.bar = nullptr;
        return point;
    }
    const platform::Rect r = rect->rect();
    const platform::Vector3 origin = rect->localPosition();
    // The rect is measured from the bar's pivot, so the pivot's own position is added to reach the
    // parent's space; bar scale and rotation don't enter the sum. A curve value of 0 puts the
    // point on the right edge, 1 on the left. A fraction of 0.4 on a bar 300 high lies 120 above
    // its lower edge.
    point.local = {origin.x + r.x + r.width * std::clamp(1.f - xCurve.Evaluate(f), 0.f, 1.f),
                   origin.y + r.y + f * r.height, origin.z};
    return point;
}

}  // namespace

// Takes two measures of progress: globalProgress places the marker and the fish, while t, the
// already shaped share of the course, drives the number shown.
void WinStreakPopup::UpdateProgressionIndicator(float t, float globalProgress, int prev, int cur) {
    WinStreakIndicator* indicator = progressionIndicator.Get();
    platform::Text* text = txtProgressionIndicator.Get();
    const int amc = ActiveMilestoneCount();
    if (!indicator || !text || amc <= 0) return;

    const BarPoint point = BarPointFor(progressionBars, amc, globalProgress, indicatorXCurve);
    platform::Transform& marker = indicator->transform();
    if (point.bar) {
        // The marker changes parent as it passes to a bar under another one, because the point is
        // given in that parent's space. The position is written straight after, so the world
        // position need not be kept.
        if (marker.parent() != point.parent) marker.SetParent(point.parent, false);
        marker.SetLocalPosition({point.local.x, point.local.y, marker.localPosition().z});
    }

    if (WinStreakFish* f = fish.Get()) {
        platform::Transform& body = f->transform();
        platform::Vector3 at = body.position();
        // Read after the marker has been placed, since the fish follows its world height. Only y
        // changes; the fish keeps its own x and z.
        at.y = marker.position().y + GetCheckPointFishOffset(globalProgress);
        body.SetPosition(at);
        if (platform::Graphic* shadow = shadowObject.Get()) {
            // Guards the division when no positive distance is set.
            const float distance = shadowDistance > 0.f ? shadowDistance : 1.f;
            // The fish's height over the shadow as a share of the distance: 1 unit above with a
            // distance of 4 gives 0.25, and at or below the shadow it is 0.
            const float s = std::clamp((at.y - shadow->transform().position().y) / distance, 0.f, 1.f);
            const float v = fishShadowCurve.Evaluate(s);
            // Scaled from the stored initial values, not the current ones, or each step would
            // multiply the result of the step before.
            shadow->transform().SetLocalScale(shadowInitialScale_ * v);
            AlphaExtension::SetAlpha(shadow, shadowInitialAlpha_ * v);
        }
    }

    // From 4 to 10 at half way the text shows 7, and a fall counts down in the same way. Rounding
    // goes to the nearest whole, with ties to even.
    const float shown = static_cast<float>(prev) + static_cast<float>(cur - prev) * std::clamp(t, 0.f, 1.f);
    text->SetText(std::to_string(Nearest(shown)));
}

// Finds where the indicator would stand for a given progress without moving it, so a scroll can be
// aimed before the animation starts. If the bar can't supply a point, the target point is used,
// then the fish, then the origin.
platform::Vector3 WinStreakPopup::GetVirtualIndicatorWorldPositionFromGlobal(float globalProgress) const {
    const BarPoint point = BarPointFor(progressionBars, ActiveMilestoneCount(), globalProgress, indicatorXCurve);
    if (!point.bar || !dynamic_cast<platform::RectTransform*>(point.parent)) {
        if (const platform::Transform* target = targetPoint.Get()) return target->position();
        if (const WinStreakFish* f = fish.Get()) return f->transform().position();
        return {0, 0, 0};
    }
    platform::Vector3 world = point.parent->TransformPoint(point.local);
    if (const WinStreakFish* f = fish.Get()) {
        const platform::Vector3 body = f->transform().position();
        // Only the height comes from the bar; x and z are the fish's, which keeps its own column
        // on the board.
        world.x = body.x;
        world.z = body.z;
    }
    return world;
}

// ---------------------------------------------------------------- scroll and pop

void WinStreakPopup::SetupScrollForProgression(float end) {
    platform::RectTransform* content = ContentRect();
    if (!content) return;
    _scrollFromPos = content->anchoredPosition();
    // With no viewport or target point the two ends stay equal, and the scroll steps hold the
    // content where it is.
    _scrollToPos = _scrollFromPos;
    platform::RectTransform* viewport = ViewportRect();
    if (!viewport || !targetPoint) return;
    _scrollToPos.y += DeltaToTargetPoint(*viewport, GetVirtualIndicatorWorldPositionFromGlobal(end));
}

// Expects the tween's plain time, because the curve is applied here; a caller passing an already
// shaped value would have it shaped twice. The result is clamped again, so a curve that overshoots
// can't carry the content past either end.
void WinStreakPopup::ApplyScrollProgressFromT(float t, bool forward) {
    platform::RectTransform* content = ContentRect();
    if (!content) return;
    const platform::AnimationCurve& curve = forward ? forwardProgressCurve : backwardProgressCurve;
    if (curve.length() > 0) t = curve.Evaluate(std::clamp(t, 0.f, 1.f));
    HoldScroll(scroller.Get());
    content->SetAnchoredPosition(_scrollFromPos + (_scrollToPos - _scrollFromPos) * std::clamp(t, 0.f, 1.f));
}

void WinStreakPopup::CheckPlayPopEffect(float globalProgress, float previousGlobalProgress) {
    const int a = Nearest(globalProgress);
    const int b = Nearest(previousGlobalProgress);
    if (a < 0 || a > ActiveMilestoneCount() || a != b) return;
    const float fa = static_cast<float>(a);
    if ((fa - globalProgress) * (fa - previousGlobalProgress) > 0.f) return;
    if (static_cast<size_t>(a) < milestoneStars.size())
        if (WinStreakStar* star = milestoneStars[static_cast<size_t>(a)].Get()) star->RunPopEffect();
}

// ---------------------------------------------------------------- the routine

platform::Routine WinStreakPopup::UpdateMilestonesProgression(bool showTut) {
    if (showTut) co_await RunTutorialFlow();

    WinStreakManager* m = Manager();
    if (!m) co_return;
    // Read after the tutorial and kept as plain values: syncing at the end of a course makes the
    // previous streak equal the current one, while the last update still needs both.
    const int prev = m->PrevStreakLevel();
    const int cur = m->StreakLevel();
    const int amc = ActiveMilestoneCount();
    if (amc <= 0) co_return;

    const float start = PreviousGlobalProgress();
    // Comes before the fish's state is read below, since closing a passed checkpoint snaps the
    // fish to Up.
    CheckCloseCheckpointOnForwardCross(start);
    const int targetIndex = std::clamp(m->GetCurrentMilestoneIndex(), 0, amc);
    const WinStreakFish* f = fish.Get();
    // A lost streak can leave the number unchanged while the fish still swims above a checkpoint.
    // The drop is then played in place, although start and end are the same.
    const bool fallToCheckpoint = prev == cur && m->State() == WinStreakState::Lose && f &&
                                  f->State() == FishState::Up && IsCheckPoint(static_cast<float>(targetIndex));
    // Leaves before the lock is taken, so there is nothing to release on this path.
    if (prev == cur && !fallToCheckpoint) {
        m->SyncStreakLevel();
        co_return;
    }

    SetProgressionInputLock(true);
    // Torn down before the closing step (the board hidden mid-animation), the lock would outlive
    // this opening and the next one, with nothing to animate, would never lift it.
    struct LockGuard {
        WinStreakPopup* popup;
        bool released = false;
        ~LockGuard() {
            if (released) return;
            popup->_isProgressionAnimating = false;
            if (platform::GameObject* b = popup->blocker.Get()) b->SetActive(false);
        }
    } lockGuard{this};
    // A scroll still running from earlier would write the content position at the same time as the
    // new course.
    _scrollTween.Kill();
    HoldScroll(scroller.Get());

    const float end = CurrentGlobalProgress();
    // Two different streaks can map to the same place on the track. There is no distance to
    // animate, yet the streak must still be synced and the lock lifted.
    if (!fallToCheckpoint && end == start) {
        m->SyncStreakLevel();
        FinishProgression();
        lockGuard.released = true;
        co_return;
    }

    // A drop onto a checkpoint in place has end equal to start, so it counts as not rising and
    // takes the fall course.
    const bool rising = end > start;
    const float duration = rising ? RiseDuration(end - start) : FallDuration(end - start);
    SetupScrollForProgression(end);
    if (rising) {
        co_await RiseCourse(start, end, duration, prev, cur);
    } else {
        co_await FallCourse(start, end, duration, prev, cur);
    }
    FinishProgression();
    // Set only after the regular unlock, so the guard acts just when the routine is torn down
    // before this point.
    lockGuard.released = true;
}

void WinStreakPopup::FinishProgression() {
    if (WinStreakFish* f = fish.Get()) f->ToIdle();
    SetProgressionInputLock(false);
}

namespace {
// Looks the manager up again at the end of the tween instead of relying on the pointer read before
// a long animation.
void SyncWith(WinStreakPopup& popup) {
    if (WinStreakManager* m = popup.Manager()) m->SyncStreakLevel();
}
}  // namespace

// Waits for the fish's opening move with the sound paused, then runs one tween that drives bars,
// scroll, fish, stars and unlocking together, and ends with the reward move if something was
// unlocked.
platform::Routine WinStreakPopup::RiseCourse(float start, float end, float duration, int prev, int cur) {
    CourseGuard guard;
    guard.loop = StartPausedLoop(EnumAudio::ws_fish_goup);
    if (WinStreakFish* f = fish.Get()) {
        // A fish resting in the Down state must first come up; any other state gets the bubble
        // move. Both receive the number of streak levels gained.
        if (f->State() == FishState::Down) {
            co_await f->ToUp(cur - prev);
        } else {
            co_await f->GetBubble(cur - prev);
        }
    }
    guard.loop.Resume();
    if (WinStreakFish* f = fish.Get()) f->RunGoUp();

    struct Step {
        // -1 rounds to no star, so the first step can't pop the star that the fish is already
        // standing at.
        float previous = -1.f;
        bool newReward = false;
    };
    // Shared ownership, because the tween's callbacks and this routine both use the state, and the
    // routine reads newReward after the tween has ended.
    auto step = std::make_shared<Step>();
    platform::Tweener tween = platform::Tweens::Float(0.f, 1.f, duration, [this, step, start, end, prev, cur](float t) {
        const float a = forwardProgressCurve.length() > 0 ? std::clamp(forwardProgressCurve.Evaluate(t), 0.f, 1.f)
                                                          : platform::EaseValue(scrollEase, t);
        // From 1.5 to 3 at a = 0.5 this gives 2.25: bars 0 and 1 are full, so milestones 0 and 1
        // can unlock, and bar 2 stands at 0.25.
        const float g = start + a * (end - start);
        // The bars are drawn before the unlock check at the end of the step, which reads their
        // fills.
        ApplyGlobalProgressVisual(g);
        ApplyScrollProgressFromT(t, true);
        UpdateProgressionIndicator(a, g, prev, cur);
        CheckPlayPopEffect(g, step->previous);
        step->previous = g;
        CheckCloseCheckpointOnForwardCross(g);
        CheckAndUnlockClaimableMilestones(step->newReward, false);
    });
    // Linear, because the step shapes the time itself; an ease on the tween would be applied on
    // top of the curve.
    tween.SetEase(platform::Ease::Linear).SetTarget(this).SetLink(&gameObject());
    // Writes the exact end values, since a curve need not finish at 1, and checks once more for a
    // bar that fills only now. The sync comes last, after everything that belongs to the old
    // streak.
    tween.OnComplete([this, step, end, prev, cur] {
        ApplyGlobalProgressVisual(end);
        ApplyScrollProgressFromT(1.f, true);
        UpdateProgressionIndicator(1.f, end, prev, cur);
        CheckCloseCheckpointOnForwardCross(end);
        CheckAndUnlockClaimableMilestones(step->newReward, false);
        SyncWith(*this);
    });
    // Held twice: the popup's copy lets a later opening stop the tween, the guard's copy stops it
    // when this routine is torn down.
    _scrollTween = tween;
    guard.tween = tween;
    platform::WaitUntil done = tween.WaitForCompletion();
    co_await done;

    // Stopped here and not left to the guard, which would let the swimming sound play on through
    // the reward move.
    guard.loop.Dispose();
    guard.loop = {};
    // One reward move for the whole rise, however many milestones turned claimable on the way.
    if (step->newReward) {
        if (WinStreakFish* f = fish.Get()) co_await f->DoReward();
    }
}

// Mirrors the rise with a drop, but makes no unlock check, since falling can't earn a milestone.
// The landing starts inside the tween, shortly before its end.
platform::Routine WinStreakPopup::FallCourse(float start, float end, float duration, int prev, int cur) {
    CourseGuard guard;
    guard.loop = StartPausedLoop(EnumAudio::ws_fish_godown);
    if (WinStreakFish* f = fish.Get()) {
        platform::WaitUntil started = f->RunStartDrop();
        co_await started;
    }
    guard.loop.Resume();
    if (WinStreakFish* f = fish.Get()) f->RunDrop();

    // Makes the landing happen once, although its time condition stays true for all the remaining
    // steps.
    auto landed = std::make_shared<bool>(false);
    platform::Tweener tween =
        platform::Tweens::Float(0.f, 1.f, duration, [this, landed, start, end, duration, prev, cur](float t) {
            WinStreakFish* f = fish.Get();
            // Compares the seconds left with the length set for the landing, which works because
            // the tween is linear in time. With a duration of 2 and a landing of 0.5, it begins at
            // t = 0.75.
            if (f && !*landed && duration * (1.f - t) <= goDownGroundPlayTime) {
                *landed = true;
                f->RunDropGround();
                const int m = Nearest(end);
                // Taken before OpenCheckpoint overwrites the index; the bounce plays only when the
                // fish lands on a checkpoint that was not already open.
                const int before = _currentCheckPointIndex;
                OpenCheckpoint(m);
                if (m != before && IsCheckPoint(static_cast<float>(m))) f->PlayDropBounce();
            }
            // Without curve keys the fall starts slowly: at t = 0.5 the cubic ease gives 0.125, so
            // a fall from 4.5 to 3 has only reached 4.3125.
            const float a = backwardProgressCurve.length() > 0
                                ? std::clamp(backwardProgressCurve.Evaluate(t), 0.f, 1.f)
                                : platform::EaseValue(platform::Ease::InCubic, t);
            const float g = start + a * (end - start);
            ApplyGlobalProgressVisual(g);
            ApplyScrollProgressFromT(t, false);
            UpdateProgressionIndicator(a, g, prev, cur);
        });
    tween.SetEase(platform::Ease::Linear).SetTarget(this).SetLink(&gameObject());
    tween.OnComplete([this, end, prev, cur] {
        ApplyGlobalProgressVisual(end);
        ApplyScrollProgressFromT(1.f, false);
        UpdateProgressionIndicator(1.f, end, prev, cur);
        // Covers a fall in which the landing step never ran, for example because there is no fish,
        // so the open checkpoint still matches the end position.
        if (_currentCheckPointIndex != Nearest(end)) OpenCheckpoint(Nearest(end));
        SyncWith(*this);
    });
    _scrollTween = tween;
    guard.tween = tween;
    platform::WaitUntil done = tween.WaitForCompletion();
    co_await done;
}
