#pragma once
// The kit's own timeline player: a list of clips on one time axis, each driving one property of
// one object through its behaviour. It plays forward, backward and in a loop with the scaled
// frame time, in its own Update.
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/timeline/BaseBehaviour.h"

namespace kit::Timeline {

struct ClipData {
    bool foldout = true;
    platform::Ref<platform::Component> instance;
    std::string type;
    float start = 0;
    float end = 0;
    std::shared_ptr<BaseBehaviour> behaviour;

    float Start() const { return start; }
    float End() const { return end; }
    const std::shared_ptr<BaseBehaviour>& Behaviour() const { return behaviour; }

    void Startup(bool reverse);
    // Applies the clip when the span from previousTime to currentTime touches its range.
    void Update(float previousTime, float currentTime);
    void Shutdown();
    void Reset();
};

class KitTimeline : public platform::Behaviour {
  public:
    bool loop = false;
    bool playOnStart = false;
    bool playOnEnable = false;
    float duration = 0;
    std::vector<ClipData> clips;

    platform::Event<bool> OnPlaying;
    platform::Event<float> OnUpdate;

    float CurrentTime() const { return currentTime_; }
    bool IsPlaying() const { return isPlaying_; }
    float Duration() const { return duration; }
    bool revert() const { return revert_; }

    void Play();
    void PlayReverse(bool fullReverse = true);
    void Stop();
    void Reset();
    void UpdateCurrentTime(float time);

    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    float currentTime_ = 0;
    bool isPlaying_ = false;
    bool revert_ = false;
};

}  // namespace kit::Timeline
