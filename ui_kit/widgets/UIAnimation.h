#pragma once
// A small show/hide animation for interface objects: a list of tweened transitions (a uniform
// scale or a canvas-group alpha moved from one value to another), set on the template.
//
// Play starts every transition from its start value, in the order of `order` (equal orders keep
// their list order), and reports the end of the first one in that order; ResetState kills the
// running tweens and puts every transition back on its start value. Other kinds of transition
// (position, colour, keyframed curves) come with the rest of the animation kit.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

struct UITransition {
    enum class Property { Scale, Alpha };
    Property property = Property::Scale;
    int order = 0;
    float delay = 0.f;
    float duration = 0.25f;
    float from = 0.f;
    float to = 1.f;
    platform::Ease ease = platform::Ease::OutQuad;
    // The object animated; none: the component's own object.
    platform::Ref<platform::GameObject> target;
};

class UIAnimation : public platform::Behaviour {
  public:
    std::vector<UITransition> transitions;
    // Interface animations run on unscaled time, so a paused game still opens its popups.
    bool ignoreTimeScale = true;

    // Stops the running transitions and plays them all again; onCompleted runs when the first
    // one (in sorted order) ends, or at once when there are none. A stopped transition never
    // calls back.
    void Play(std::function<void()> onCompleted = nullptr);
    // Kills every running transition and returns each to its start value.
    void ResetState();
    bool IsPlaying() const;

    void OnDestroy() override;

  private:
    void KillRunning();
    void Apply(const UITransition& transition, float value);
    platform::GameObject* TargetOf(const UITransition& transition);

    std::vector<platform::Tween> running_;
};
