/*
 * Turns the component's fields into one tween, on the object's transform or from makeCustom, and
 * forwards control calls to it. CreateTween lays ease, delay, loops, link and events over what
 * Build returns. Ensure builds on demand, so control calls may come before Start, which then keeps
 * that tween. Once killed, a tween is replaced only through CreateTween or DORestart.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace platform {

Tween TweenAnimation::Build() {
    Transform* t = &transform();
    // Value tweens can also run from the end value back to where the object is.
    auto valueTween = [this](Tweener tween) -> Tween {
        // From moves the object at once, even with a delay or autoPlay off: from x 5 with endValue
        // x 2 it jumps to 2 (relative: to 7) and travels back to 5.
        if (isFrom) {
            tween.From(isRelative);
        } else if (isRelative) {
            tween.SetRelative();
        }
        return tween;
    };
    switch (animationType) {
        case AnimationType::None:
            return Tween();
        case AnimationType::Move:
            return valueTween(DOMove(t, endValue, duration));
        case AnimationType::LocalMove:
            return valueTween(DOLocalMove(t, endValue, duration));
        case AnimationType::Rotate:
            return valueTween(DORotate(t, endValue, duration, rotateMode));
        case AnimationType::LocalRotate:
            return valueTween(DOLocalRotate(t, endValue, duration, rotateMode));
        case AnimationType::Scale:
            return valueTween(DOScale(t, endValue, duration));
        // Punches, shakes and custom tweens bypass valueTween, so isFrom and isRelative are not
        // applied to them here.
        case AnimationType::PunchPosition:
            return DOPunchPosition(t, endValue, duration, vibrato, elasticity);
        case AnimationType::PunchRotation:
            return DOPunchRotation(t, endValue, duration, vibrato, elasticity);
        case AnimationType::PunchScale:
            return DOPunchScale(t, endValue, duration, vibrato, elasticity);
        case AnimationType::ShakePosition:
            return DOShakePosition(t, duration, endValue, vibrato, randomness, false, fadeOut);
        case AnimationType::ShakeRotation:
            return DOShakeRotation(t, duration, endValue, vibrato, randomness, fadeOut);
        case AnimationType::ShakeScale:
            return DOShakeScale(t, duration, endValue, vibrato, randomness, fadeOut);
        case AnimationType::Custom:
            if (!makeCustom) {
                Debug::LogError("TweenAnimation on " + gameObject().name() +
                                ": a custom animation without a builder");
                return Tween();
            }
            return makeCustom(*this);
    }
    return Tween();
}

void TweenAnimation::CreateTween() {
    tween_.Kill();
    // Set before Build so that a makeCustom calling, say, DOPlay does not re-enter CreateTween.
    created_ = true;
    tween_ = Build();
    if (!tween_) return;
    // Punches and shakes keep their own ease (OutQuad, Linear) unless another is chosen.
    bool pathTween =
        animationType >= AnimationType::PunchPosition && animationType <= AnimationType::ShakeScale;
    // OutQuad is the field's default, so on a punch or shake it counts as not chosen. The range
    // test above relies on the enum's order.
    if (useEaseCurve) {
        tween_.SetEase(easeCurve);
    } else if (!pathTween || easeType != Ease::OutQuad) {
        tween_.SetEase(easeType);
    }
    tween_.SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetUpdate(isIndependentUpdate)
        .SetAutoKill(autoKill)
        .SetLink(&gameObject());
    if (!id.empty()) tween_.SetId(id);
    tween_.OnStart([this] { onStart.Invoke(); })
        .OnPlay([this] { onPlay.Invoke(); })
        .OnUpdate([this] { onUpdate.Invoke(); })
        .OnStepComplete([this] { onStepComplete.Invoke(); })
        .OnComplete([this] { onComplete.Invoke(); })
        .OnRewind([this] { onRewind.Invoke(); });
    if (!autoPlay) tween_.Pause();
}

Tween& TweenAnimation::Ensure() {
    if (!created_) CreateTween();
    return tween_;
}

void TweenAnimation::Start() {
    if (!created_) CreateTween();
}

void TweenAnimation::OnDestroy() {
    // The link covers only the object; the callbacks capture this, so the tween must also end when
    // just the component is destroyed.
    tween_.Kill();
}

void TweenAnimation::DOPlay() {
    Ensure().Play();
}
void TweenAnimation::DOPause() {
    Ensure().Pause();
}
void TweenAnimation::DOTogglePause() {
    Ensure().TogglePause();
}
void TweenAnimation::DOPlayForward() {
    Ensure().PlayForward();
}
void TweenAnimation::DOPlayBackwards() {
    Ensure().PlayBackwards();
}

void TweenAnimation::DORestart() {
    // A rebuilt tween starts from where the object is now: a relative move of x 1 from 0,
    // auto-killed at 1, next runs from 1 to 2. A live one goes back to 0.
    if (!Ensure().IsActive()) CreateTween();
    tween_.Restart();
}

void TweenAnimation::DORewind() {
    Ensure().Rewind();
}
void TweenAnimation::DOComplete() {
    Ensure().Complete();
}
void TweenAnimation::DOKill() {
    // Skips Ensure: before the tween is made this does nothing, and Start still builds it.
    tween_.Kill();
}

}  // namespace platform
