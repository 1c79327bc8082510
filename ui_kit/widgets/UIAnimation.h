#pragma once
// Show/hide animations of interface objects. A UIAnimation plays a set of UITransition components
// together: each puts its target on a start value at once and tweens it to an end value with its
// own duration, delay and ease. The transitions: UIFade (canvas-group alpha), UIFadeImage (image
// alpha), UIScale (local scale), UIAnchorPosition (anchored position in pixels) and
// UIAnchorPositionPercent (anchored position in fractions of the nearest canvas's size).
//
// Only the first transition of the array carries the completion; Initialize sorts the array
// longest total duration (duration + delay) first, so that completion marks the end of the whole
// animation. Play does not sort. Tweens run on game time (after the time scale).
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Transform;
}  // namespace platform

class UITransition : public platform::Behaviour {
  public:
    float delay = 0.f;
    float duration = 0.5f;
    platform::Ease ease = platform::Ease::Linear;
    // The tween the last DoTransition started; a killed one stays here, inert.
    platform::Tween tween;

    float Duration() const { return duration; }
    float Delay() const { return delay; }
    platform::Ease Ease() const { return ease; }
    float TotalDuration() const { return duration + delay; }

    // Puts the target on its start value and kills the running tween without completing it.
    virtual void ResetState() = 0;
    // Resets, then tweens the target to its end value; onComplete runs when the tween ends. A
    // transition without target starts nothing and never calls back.
    virtual void DoTransition(std::function<void()> onComplete) = 0;
    // Kills the running tween without completing it; the target stays where it is.
    void Stop();

    void OnDestroy() override { Stop(); }

  protected:
    void KeepTween(platform::Tween started, std::function<void()> onComplete);
};

class UIFade : public UITransition {
  public:
    platform::Ref<platform::CanvasGroup> target;
    float from = 0.f;
    float to = 1.f;

    void ResetState() override;
    void DoTransition(std::function<void()> onComplete) override;
};

class UIFadeImage : public UITransition {
  public:
    platform::Ref<platform::Image> target;
    float from = 0.f;
    float to = 1.f;

    // The start alpha is itself a zero-length fade: it lands at the tween library's next update,
    // not at once.
    void ResetState() override;
    void DoTransition(std::function<void()> onComplete) override;
};

class UIScale : public UITransition {
  public:
    platform::Ref<platform::Transform> target;
    platform::Vector3 from{0.f, 0.f, 0.f};
    platform::Vector3 to{1.f, 1.f, 1.f};

    void ResetState() override;
    void DoTransition(std::function<void()> onComplete) override;
    // Editor hooks: a new component animates its own transform; copy the current value.
    void Reset();
    void CopyStartState();
    void CopyFinishState();
};

class UIAnchorPosition : public UITransition {
  public:
    platform::Ref<platform::RectTransform> target;
    platform::Vector2 from{0.f, 0.f};
    platform::Vector2 to{0.f, 0.f};
    bool snapping = false;

    void ResetState() override;
    void DoTransition(std::function<void()> onComplete) override;
    void Reset();
    void CopyStartState();
    void CopyFinishState();
};

// from and to are fractions of the size of the nearest canvas (on this object or above it),
// converted at every reset and every start so they follow that size as it is then.
class UIAnchorPositionPercent : public UITransition {
  public:
    platform::Ref<platform::RectTransform> target;
    platform::Vector2 from{0.f, 0.f};
    platform::Vector2 to{0.f, 0.f};
    bool snapping = false;

    void ResetState() override;
    void DoTransition(std::function<void()> onComplete) override;
    void Reset();
    void CopyStartState();
    void CopyFinishState();

    // (x · canvas width, y · canvas height); (0, 0) without a canvas.
    platform::Vector2 ToPixels(platform::Vector2 fraction) const;
    platform::Vector2 ToFraction(platform::Vector2 pixels) const;
};

class UIAnimation : public platform::Behaviour {
  public:
    // Orders transitions longest total duration first; equal totals have no defined order.
    struct UITransitionComparer {
        // Negative when x comes first (x lasts longer), positive when y does, 0 when equal.
        int Compare(const UITransition* x, const UITransition* y) const;
    };
    static const UITransitionComparer& Comparer();

    std::vector<platform::Ref<UITransition>> transitions;

    // Stops, then starts every transition; onCompleted rides on the first one (at once when
    // there is none). A restarted run's old completion never comes.
    void Play(std::function<void()> onCompleted = nullptr);
    // Kills every running tween and puts every target on its start value, in array order.
    void ResetState();
    // Kills every running tween; targets stay where they are.
    void Stop();
    // Authoring step: sorts the array with the comparer.
    void Initialize();
    bool IsPlaying() const;

    void OnDestroy() override { Stop(); }
};
