/*
 * Plays a numbered badge's pop and shows one of two effects at each stage of it. CoPlayAchieve
 * goes through Show, waits for the scale sequence, swaps the effects and schedules Hide. Show and
 * Hide both begin with StopTween, so a pending hide from one run cannot close the badge in the
 * next.
 */
#include "events/cards/chest_drop/ui/StreakAnimProgress.h"

#include <string>

#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

platform::RectTransform* StreakAnimProgress::Target() {
    if (scaleTarget) return scaleTarget.Get();
    return gameObject().GetComponent<platform::RectTransform>();
}

void StreakAnimProgress::SetEffect(const platform::Ref<platform::GameObject>& effect, bool state) {
    if (effect) effect->SetActive(state);
}

// Kills the stored handles as well as tweens running on the target, then leaves the scale at 1.
// Show must therefore set scaleStart after this call, not before.
void StreakAnimProgress::StopTween() {
    if (_autoHide) _autoHide.Kill();
    _autoHide.Reset();
    if (_pop) _pop.Kill();
    _pop.Reset();
    if (platform::RectTransform* target = Target()) {
        platform::DOKill(target);
        target->SetLocalScale({1, 1, 1});
    }
}

void StreakAnimProgress::Show(platform::Vector3 worldPosition, int32_t streakIndex) {
    StopTween();
    transform().SetPosition(worldPosition);
    if (platform::RectTransform* target = Target()) target->SetLocalScale({scaleStart, scaleStart, scaleStart});
    if (txtIndex) txtIndex->SetText(std::to_string(streakIndex));
    gameObject().SetActive(true);
    SetEffect(effectScaleDone, false);
    // Restarted: an effect still on from the previous pop plays again from its start.
    if (effectScaleUp && effectScaleUp->activeSelf()) effectScaleUp->SetActive(false);
    SetEffect(effectScaleUp, true);
}

platform::Routine StreakAnimProgress::CoPlayAchieve(platform::Vector3 worldPosition, int32_t streakIndex) {
    Show(worldPosition, streakIndex);
    if (platform::RectTransform* target = Target()) {
        // With the default durations the pop takes 0.32 + 0.07 + 0.12 = 0.51 seconds. Without a
        // target it is skipped and the done effect follows at once.
        platform::Sequence pop = platform::Tweens::Sequence(this);
        pop.Append(platform::DOScale(target, scalePeak, scaleUpDuration).SetEase(scaleUpEase));
        pop.AppendInterval(holdDuration);
        pop.Append(platform::DOScale(target, 1.f, scaleDownDuration).SetEase(scaleDownEase));
        pop.SetLink(&gameObject());
        _pop = pop;
        platform::WaitUntil done = pop.WaitForCompletion();
        co_await done;
    }
    SetEffect(effectScaleUp, false);
    // Switched off first so that the activation below is a real change and the effect starts over.
    if (effectScaleDone && effectScaleDone->activeSelf()) effectScaleDone->SetActive(false);
    SetEffect(effectScaleDone, true);
    _autoHide = platform::Tweens::DelayedCall(effectDoneDuration, [this] { Hide(); }, false);
    _autoHide.SetLink(&gameObject());
}

void StreakAnimProgress::Hide() {
    StopTween();
    SetEffect(effectScaleUp, false);
    SetEffect(effectScaleDone, false);
    gameObject().SetActive(false);
}
