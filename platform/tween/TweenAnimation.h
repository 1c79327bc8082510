#pragma once
// A tween set up as data on an object, as a template carries it: what to animate
// on the object's transform (or any tween a builder makes), to what, how long,
// eased and looped how. The tween is made when the component starts (or at the
// first control call before that) and plays at once unless autoPlay is off. It
// is linked to the object, so it dies with it.
#include <functional>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"

namespace platform {

class TweenAnimation : public Behaviour {
  public:
    enum class AnimationType {
        None,
        Move,
        LocalMove,
        Rotate,
        LocalRotate,
        Scale,
        PunchPosition,
        PunchRotation,
        PunchScale,
        ShakePosition,
        ShakeRotation,
        ShakeScale,
        Custom,  // makeCustom builds the tween (a fade of a canvas group, say)
    };

    AnimationType animationType = AnimationType::None;
    // The end position, angles or scale; the punch; the shake strength.
    Vector3 endValue{0, 0, 0};
    float duration = 1;
    float delay = 0;
    Ease easeType = Ease::OutQuad;
    bool useEaseCurve = false;
    AnimationCurve easeCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::string id;
    bool isRelative = false;
    bool isFrom = false;
    bool isIndependentUpdate = false;
    bool autoPlay = true;
    bool autoKill = true;
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    std::function<Tween(TweenAnimation&)> makeCustom;

    Event<> onStart, onPlay, onUpdate, onStepComplete, onComplete, onRewind;

    // The tween made last (a default handle before).
    Tween tween() const { return tween_; }
    // Makes the tween now, killing one made before; paused unless autoPlay.
    void CreateTween();

    void DOPlay();
    void DOPause();
    void DOTogglePause();
    void DOPlayForward();
    void DOPlayBackwards();
    // From the beginning; the tween is made afresh when it is gone (auto-killed).
    void DORestart();
    void DORewind();
    void DOComplete();
    void DOKill();

    void Start() override;
    void OnDestroy() override;

  private:
    Tween& Ensure();
    Tween Build();

    Tween tween_;
    bool created_ = false;
};

}  // namespace platform
