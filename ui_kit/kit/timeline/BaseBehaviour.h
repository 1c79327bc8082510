#pragma once
// The behaviour of one timeline clip. It runs in two hosts: the kit's own player
// (`KitTimeline`, through Start / Execute / Stop with the clip's object) and the engine's
// playable timeline (through the playable handlers, with the track's bound object).
#include "platform/anim/PlayableTimeline.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace kit::Timeline {

// The target type of the event behaviour: an empty scene component.
class General : public platform::Behaviour {};

class BaseBehaviour : public platform::PlayableBehaviour {
  public:
    virtual void Start(platform::Component* component, bool reverse) = 0;
    virtual void Execute(platform::Component* component, float progress) = 0;
    virtual void Stop(platform::Component* component) = 0;
    // Forgets the remembered start values.
    virtual void Reset() = 0;
};

// The progress the engine host hands a clip: local time over duration in double precision.
// A clip of no length is at its end as soon as it is active.
inline float PlayableProgress(double localTime, double duration) {
    if (duration <= 0) return 1.f;
    return static_cast<float>(localTime / duration);
}

template <class T>
class BaseBehaviourOf : public BaseBehaviour {
  public:
    // The resolved target; nullptr when none is resolved or it was destroyed.
    T* Component() const { return target_.Get(); }

    void OnPlayableCreate() override {
        startedWithoutTarget_ = !Component();
        OnStart(false);
    }
    void OnPlayableDestroy() override { OnStop(); }
    void ProcessFrame(const platform::PlayableFrame& frame) override {
        if (!frame.boundObject) return;
        if (!Component()) {
            if (auto* bound = dynamic_cast<platform::Component*>(frame.boundObject)) Resolve(bound);
            // The engine starts a copy before any frame tells its target, so a start that
            // wanted to read the target's current value had nothing to read: run that start
            // again now that the target is known (nothing of this copy has played yet).
            if (startedWithoutTarget_ && Component()) {
                startedWithoutTarget_ = false;
                Reset();
                OnStart(false);
            }
        }
        OnProgress(PlayableProgress(frame.localTime, frame.duration));
    }

    void Start(platform::Component* component, bool reverse) override {
        if (!Component() && component) Resolve(component);
        OnStart(reverse);
    }
    void Execute(platform::Component* component, float progress) override {
        if (!Component() && component) Resolve(component);
        OnProgress(progress);
    }
    void Stop(platform::Component* /*component*/) override {
        OnStop();
        target_.Reset();
    }

  protected:
    virtual void OnStart(bool reverse) = 0;
    virtual void OnProgress(float progress) = 0;
    virtual void OnStop() = 0;

  private:
    void Resolve(platform::Component* component) { target_ = component->gameObject().GetComponent<T>(); }

    platform::Ref<T> target_;
    bool startedWithoutTarget_ = false;
};

}  // namespace kit::Timeline
