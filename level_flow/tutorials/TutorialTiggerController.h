#pragma once
// Starts one tutorial by itself, outside the sequence controller: at start (after startDelay), on a
// custom event, or when called (a button or an animation event). At most once in its life.
#include <string>

#include "level_flow/tutorials/TutorialBase.h"
#include "platform/engine/GameObject.h"

enum class TutorialSingleTriggerMode : int32_t { OnStart = 0, OnCustomEvent = 1, Manual = 2 };

class TutorialTiggerController : public platform::Behaviour {
  public:
    platform::Ref<TutorialBase> tutorial;
    TutorialSingleTriggerMode triggerMode = TutorialSingleTriggerMode::OnStart;
    std::string customEventName;
    float startDelay = 0.f;

    // The when-first-active hook: registers under customEventName, or starts (after startDelay).
    void Start() override;
    void OnDestroy() override;

    // Starts the tutorial unless this component did before or none is set.
    void TryTrigger();
    void TriggerManually() { TryTrigger(); }
    // The custom event fired: the registration goes, then TryTrigger.
    void OnCustomEventFired();

    bool HasTriggered() const { return _hasTriggered; }

  private:
    platform::Routine DelayedTrigger();

    bool _hasTriggered = false;
    bool _registered = false;
};
