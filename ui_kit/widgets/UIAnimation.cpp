/*
 * Starts, resets and kills the tweens that carry a target property from a start value to an end
 * value, singly or as a set. A transition's DoTransition first runs its own ResetState, which sets
 * the start value and kills the previous tween, then hands a new tween to KeepTween, which stores
 * it in `tween`. Stop and IsPlaying work through that one handle. UIAnimation::Play starts the
 * whole set but gives its callback to a single transition, so the array has to be sorted by
 * Initialize beforehand for the callback to mark the end.
 */
#include "ui_kit/widgets/UIAnimation.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// ---------------------------------------------------------------- UITransition

void UITransition::Stop() {
    if (tween) tween.Kill();
}

// The previous handle is overwritten here without being killed, so callers run ResetState first;
// otherwise the old tween would go on writing to the target where Stop could no longer reach it.
void UITransition::KeepTween(platform::Tween started, std::function<void()> onComplete) {
    started.SetEase(ease);
    started.SetDelay(delay);
    if (onComplete) started.OnComplete(std::move(onComplete));
    tween = started;
}

// ---------------------------------------------------------------- UIFade

void UIFade::ResetState() {
    if (auto* group = target.Get()) group->SetAlpha(from);
    Stop();
}

void UIFade::DoTransition(std::function<void()> onComplete) {
    // The reset must come before the tween is made, since DOFade is given only the end value. It
    // also covers the delay: with delay 0.2 and duration 0.5 the group holds `from` for 0.2
    // seconds and reaches `to` at 0.7.
    ResetState();
    auto* group = target.Get();
    if (!group) return;
    KeepTween(platform::DOFade(group, to, duration), std::move(onComplete));
}

// ---------------------------------------------------------------- UIFadeImage

void UIFadeImage::ResetState() {
    // Deliberately neither kept nor killed: a later DoTransition's tween, made after it, reads
    // its start value once this one has landed in the same tween phase.
    if (auto* image = target.Get()) platform::DOFade(image, from, 0.f);
    Stop();
}

void UIFadeImage::DoTransition(std::function<void()> onComplete) {
    ResetState();
    auto* image = target.Get();
    if (!image) return;
    KeepTween(platform::DOFade(image, to, duration), std::move(onComplete));
}

// ---------------------------------------------------------------- UIScale

void UIScale::ResetState() {
    if (auto* t = target.Get()) t->SetLocalScale(from);
    Stop();
}

void UIScale::DoTransition(std::function<void()> onComplete) {
    ResetState();
    auto* t = target.Get();
    if (!t) return;
    KeepTween(platform::DOScale(t, to, duration), std::move(onComplete));
}

void UIScale::Reset() {
    target = &transform();
}

void UIScale::CopyStartState() {
    if (auto* t = target.Get()) from = t->localScale();
}

void UIScale::CopyFinishState() {
    if (auto* t = target.Get()) to = t->localScale();
}

// ---------------------------------------------------------------- UIAnchorPosition

void UIAnchorPosition::ResetState() {
    if (auto* t = target.Get()) t->SetAnchoredPosition(from);
    Stop();
}

void UIAnchorPosition::DoTransition(std::function<void()> onComplete) {
    ResetState();
    auto* t = target.Get();
    if (!t) return;
    KeepTween(platform::DOAnchorPos(t, to, duration, snapping), std::move(onComplete));
}

void UIAnchorPosition::Reset() {
    // On an object with a plain Transform the cast gives null and target ends up empty;
    // DoTransition then starts no tween, and the copy hooks leave `from` and `to` unchanged.
    target = dynamic_cast<platform::RectTransform*>(&transform());
}

void UIAnchorPosition::CopyStartState() {
    if (auto* t = target.Get()) from = t->anchoredPosition();
}

void UIAnchorPosition::CopyFinishState() {
    if (auto* t = target.Get()) to = t->anchoredPosition();
}

// ---------------------------------------------------------------- UIAnchorPositionPercent

namespace {

platform::Vector2 CanvasSizeAbove(const platform::Component& component) {
    auto* canvas = component.GetComponentInParent<platform::Canvas>(true);
    if (!canvas) return {0.f, 0.f};
    auto* rect = dynamic_cast<platform::RectTransform*>(&canvas->transform());
    return rect ? rect->sizeDelta() : platform::Vector2{0.f, 0.f};
}

}  // namespace

platform::Vector2 UIAnchorPositionPercent::ToPixels(platform::Vector2 fraction) const {
    platform::Vector2 size = CanvasSizeAbove(*this);
    // On a canvas of 1000 by 2000, the fraction (0.5, 0.25) becomes (500, 500).
    return {fraction.x * size.x, fraction.y * size.y};
}

platform::Vector2 UIAnchorPositionPercent::ToFraction(platform::Vector2 pixels) const {
    platform::Vector2 size = CanvasSizeAbove(*this);
    // Each axis is guarded separately: a canvas side of 0, which is also what a missing canvas
    // reports, gives the fraction 0 instead of a division by zero that would be stored in `from`
    // or `to`.
    return {size.x != 0.f ? pixels.x / size.x : 0.f, size.y != 0.f ? pixels.y / size.y : 0.f};
}

void UIAnchorPositionPercent::ResetState() {
    if (auto* t = target.Get()) t->SetAnchoredPosition(ToPixels(from));
    Stop();
}

void UIAnchorPositionPercent::DoTransition(std::function<void()> onComplete) {
    ResetState();
    auto* t = target.Get();
    if (!t) return;
    // The end point is converted once, as the tween is made, so a canvas resized during the run
    // changes the destination only at the next DoTransition.
    KeepTween(platform::DOAnchorPos(t, ToPixels(to), duration, snapping), std::move(onComplete));
}

void UIAnchorPositionPercent::Reset() {
    target = dynamic_cast<platform::RectTransform*>(&transform());
}

void UIAnchorPositionPercent::CopyStartState() {
    if (auto* t = target.Get()) from = ToFraction(t->anchoredPosition());
}

void UIAnchorPositionPercent::CopyFinishState() {
    if (auto* t = target.Get()) to = ToFraction(t->anchoredPosition());
}

// ---------------------------------------------------------------- UIAnimation

int UIAnimation::UITransitionComparer::Compare(const UITransition* x, const UITransition* y) const {
    // A null entry counts as 0 seconds and so sorts behind every transition with a positive total.
    // For x at 0.5 + 0 and y at 0.5 + 0.2, the totals 0.5 and 0.7 return 1, which puts y first.
    const float totalX = x ? x->TotalDuration() : 0.f;
    const float totalY = y ? y->TotalDuration() : 0.f;
    if (totalY < totalX) return -1;
    if (totalY > totalX) return 1;
    return 0;
}

const UIAnimation::UITransitionComparer& UIAnimation::Comparer() {
    static const UITransitionComparer comparer;
    return comparer;
}

void UIAnimation::Initialize() {
    const UITransitionComparer& comparer = Comparer();
    // The stable sort keeps entries of equal total in their array order, so running it again does
    // not change which of them receives the completion.
    std::stable_sort(transitions.begin(), transitions.end(),
                     [&comparer](const platform::Ref<UITransition>& a, const platform::Ref<UITransition>& b) {
                         return comparer.Compare(a.Get(), b.Get()) < 0;
                     });
}

void UIAnimation::Play(std::function<void()> onCompleted) {
    // Killing the old tweens first drops the previous run's callback, even when it sat on a
    // transition that has since moved to another place in the array.
    Stop();
    // A destroyed entry is left out; the completion goes to the first transition still there.
    // Walked in place, without a list of the live ones: popups play this at every show and hide.
    bool completionGiven = false;
    for (size_t i = 0; i < transitions.size(); ++i) {
        UITransition* t = transitions[i].Get();
        if (!t) continue;
        if (completionGiven) {
            t->DoTransition(nullptr);
        } else {
            completionGiven = true;
            // The callback is moved out here and must not be used again; completionGiven sends
            // later entries down the nullptr branch and blocks the direct call after the loop.
            t->DoTransition(std::move(onCompleted));
        }
    }
    if (!completionGiven && onCompleted) onCompleted();
}

void UIAnimation::ResetState() {
    for (const auto& transition : transitions) {
        auto* t = transition.Get();
        if (!t) continue;
        t->Stop();
        t->ResetState();
    }
}

void UIAnimation::Stop() {
    for (const auto& transition : transitions)
        if (auto* t = transition.Get()) t->Stop();
}

bool UIAnimation::IsPlaying() const {
    return std::any_of(transitions.begin(), transitions.end(), [](const platform::Ref<UITransition>& t) {
        // A killed tween's handle stays in `tween`, so IsActive is asked before IsPlaying.
        return t && t->tween.IsActive() && t->tween.IsPlaying();
    });
}
