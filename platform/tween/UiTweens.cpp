/*
 * Builds tweens that move, fade, colour, fill or scroll UI components by pairing a getter and a
 * setter on the component with an end value. Each path first rejects a missing or destroyed
 * target, then has the tween core or Tweens build and register the tween, and last binds the
 * component as its target. That order matters because the getters and setters hold raw component
 * pointers: the check protects their creation, and the target binding ends the tween when the
 * component goes. Anchored positions and scroll positions go through shared masked helpers, punch
 * and shake through an offset path, and the jump through a sequence.
 */
#include "platform/tween/UiTweens.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/tween/detail/TweenCore.h"

namespace platform {

namespace {

template <class T>
bool HasTarget(T* target, const char* what) {
    if (IsAlive(target)) return true;
    Debug::LogError(std::string(what) + ": no component (or a destroyed one); no tween was made");
    return false;
}

// Registration can fail, for example without an engine, and then yields an empty handle; that one
// is passed through untouched so the caller still gets a default handle.
template <class T>
Tweener Targeted(Tweener tween, T* target) {
    if (tween) tween.SetTarget(target);
    return tween;
}

// The anchored position as a 3D value (z 0), for the punch, shake and jump paths.
std::function<Vector3()> Anchored3(RectTransform* t) {
    // The position is read whenever the function is called, not when it is made, so a tween that
    // starts later begins from where the component is then.
    return [t] { return Vector3(t->anchoredPosition(), 0); };
}
std::function<void(Vector3)> SetAnchored3(RectTransform* t) {
    return [t](Vector3 v) { t->SetAnchoredPosition(Vector2(v)); };
}

// Bit 0 of mask selects x and bit 1 selects y. The component of end outside the mask is a filler
// that is never written.
Tweener AnchorPos(RectTransform* target, Vector2 end, unsigned mask, float duration, bool snapping,
                  const char* what) {
    if (!HasTarget(target, what)) return Tweener();
    Tweener tween = detail::MakeMaskedTween<Vector2>([target] { return target->anchoredPosition(); },
                                                     [target](Vector2 v) { target->SetAnchoredPosition(v); },
                                                     end, duration, mask, what);
    return Targeted(tween, target).SetSnapping(snapping);
}

// Does not check the target itself: callers must have run HasTarget first. An empty handle from
// registration skips both the ease and the target.
Tweener OffsetPath(RectTransform* target, std::vector<Vector3> offsets, float duration, Ease ease,
                   bool snapping, const char* what) {
    auto path = detail::MakeOffsetPath(Anchored3(target), SetAnchored3(target), std::move(offsets));
    // Snapping is set on the core here because the next call moves path away, leaving nothing to
    // set it on.
    path->snapping = snapping;
    Tweener tween = detail::RegisterTweener(std::move(path), duration, what);
    if (tween) tween.SetEase(ease);
    return Targeted(tween, target);
}

Tweener Scroll(ScrollRect* target, Vector2 end, unsigned mask, float duration, bool snapping,
               const char* what) {
    if (!HasTarget(target, what)) return Tweener();
    Tweener tween = detail::MakeMaskedTween<Vector2>(
        [target] { return target->normalizedPosition(); },
        [target](Vector2 v) { target->SetNormalizedPosition(v); }, end, duration, mask, what);
    return Targeted(tween, target).SetSnapping(snapping);
}

}  // namespace

Tweener DOAnchorPos(RectTransform* target, Vector2 end, float duration, bool snapping) {
    return AnchorPos(target, end, 0b11u, duration, snapping, "DOAnchorPos");
}
Tweener DOAnchorPosX(RectTransform* target, float end, float duration, bool snapping) {
    // With the component at (10, 40) and end 120, the target value is (120, 0) but mask 0b01
    // writes x alone, so y stays 40, or follows whatever else moves it meanwhile.
    return AnchorPos(target, Vector2(end, 0), 0b01u, duration, snapping, "DOAnchorPosX");
}
Tweener DOAnchorPosY(RectTransform* target, float end, float duration, bool snapping) {
    return AnchorPos(target, Vector2(0, end), 0b10u, duration, snapping, "DOAnchorPosY");
}

Tweener DOAnchorPos3D(RectTransform* target, Vector3 end, float duration, bool snapping) {
    if (!HasTarget(target, "DOAnchorPos3D")) return Tweener();
    Tweener tween = detail::MakeMaskedTween<Vector3>(
        [target] { return target->anchoredPosition3D(); },
        [target](Vector3 v) { target->SetAnchoredPosition3D(v); }, end, duration, 0b111u, "DOAnchorPos3D");
    return Targeted(tween, target).SetSnapping(snapping);
}

Tweener DOSizeDelta(RectTransform* target, Vector2 end, float duration, bool snapping) {
    if (!HasTarget(target, "DOSizeDelta")) return Tweener();
    Tweener tween = detail::MakeMaskedTween<Vector2>([target] { return target->sizeDelta(); },
                                                     [target](Vector2 v) { target->SetSizeDelta(v); }, end,
                                                     duration, 0b11u, "DOSizeDelta");
    return Targeted(tween, target).SetSnapping(snapping);
}

Tweener DOPunchAnchorPos(RectTransform* target, Vector2 punch, float duration, int vibrato, float elasticity,
                         bool snapping) {
    if (!HasTarget(target, "DOPunchAnchorPos")) return Tweener();
    // The duration is used twice: to lay out the offsets and as the length of the tween that plays
    // them.
    return OffsetPath(target, detail::PunchOffsets(Vector3(punch, 0), duration, vibrato, elasticity),
                      duration, Ease::OutQuad, snapping, "DOPunchAnchorPos");
}

Tweener DOShakeAnchorPos(RectTransform* target, float duration, float strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    // The Vector2 argument selects the other overload, which does the target check. A strength of
    // 100 becomes (100, 100).
    return DOShakeAnchorPos(target, duration, Vector2(strength, strength), vibrato, randomness, snapping,
                            fadeOut);
}

Tweener DOShakeAnchorPos(RectTransform* target, float duration, Vector2 strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut) {
    if (!HasTarget(target, "DOShakeAnchorPos")) return Tweener();
    // The z strength is 0 and the z axis is ignored as well, since the setter could not store a z
    // anyway.
    return OffsetPath(
        target, detail::ShakeOffsets(duration, Vector3(strength, 0), vibrato, randomness, true, fadeOut),
        duration, Ease::Linear, snapping, "DOShakeAnchorPos");
}

Sequence DOJumpAnchorPos(RectTransform* target, Vector2 end, float jumpPower, int numJumps, float duration,
                         bool snapping) {
    if (!HasTarget(target, "DOJumpAnchorPos")) return Sequence();
    auto jump =
        detail::MakeJump(Anchored3(target), SetAnchored3(target), Vector3(end, 0), jumpPower, numJumps);
    jump->snapping = snapping;
    // The nested jump gets its own target key and life token, as TargetGone looks only at a core's
    // own token. Both must be set before the core is moved into the sequence below.
    jump->target = detail::TargetKeyOf(target);
    jump->targetLife = detail::TargetLifeOf(target);
    Sequence sequence = detail::JumpSequence(std::move(jump), duration, "DOJumpAnchorPos");
    // The outer sequence is a separate core, so it needs the target too.
    if (sequence) sequence.SetTarget(target);
    return sequence;
}

Tweener DOFade(CanvasGroup* target, float end, float duration) {
    if (!HasTarget(target, "DOFade")) return Tweener();
    return Targeted(Tweens::To([target] { return target->alpha(); },
                               [target](float a) { target->SetAlpha(a); }, end, duration),
                    target);
}

Tweener DOFade(Graphic* target, float end, float duration) {
    if (!HasTarget(target, "DOFade")) return Tweener();
    // The end is a single alpha, while getter and setter still exchange whole colours.
    return Targeted(Tweens::ToAlpha([target] { return target->color(); },
                                    [target](Color c) { target->SetColor(c); }, end, duration),
                    target);
}

Tweener DOColor(Graphic* target, Color end, float duration) {
    if (!HasTarget(target, "DOColor")) return Tweener();
    // The setter writes the whole colour, alpha included, so a fade running on the same graphic
    // competes for the alpha.
    return Targeted(Tweens::To([target] { return target->color(); },
                               [target](Color c) { target->SetColor(c); }, end, duration),
                    target);
}

Tweener DOFillAmount(Image* target, float end, float duration) {
    if (!HasTarget(target, "DOFillAmount")) return Tweener();
    // Clamping the end, not each written value, keeps the timing right: with a linear ease from 0,
    // an end of 1.5 would reach full at two thirds of the duration and then stand still.
    end = std::clamp(end, 0.f, 1.f);
    return Targeted(Tweens::To([target] { return target->fillAmount(); },
                               [target](float f) { target->SetFillAmount(f); }, end, duration),
                    target);
}

Tweener DONormalizedPos(ScrollRect* target, Vector2 end, float duration, bool snapping) {
    return Scroll(target, end, 0b11u, duration, snapping, "DONormalizedPos");
}
Tweener DOHorizontalNormalizedPos(ScrollRect* target, float end, float duration, bool snapping) {
    return Scroll(target, Vector2(end, 0), 0b01u, duration, snapping, "DOHorizontalNormalizedPos");
}
Tweener DOVerticalNormalizedPos(ScrollRect* target, float end, float duration, bool snapping) {
    // The x of 0 is a filler: mask 0b10 leaves the horizontal position alone, so a horizontal
    // tween can run beside this one.
    return Scroll(target, Vector2(0, end), 0b10u, duration, snapping, "DOVerticalNormalizedPos");
}

}  // namespace platform
