#pragma once
// An animation clip as the animator sees it: a name, a length in seconds,
// whether it loops, and the events it fires at points of its timeline.
// Clips are immutable and shared (a controller and any game field may hold one).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A call the clip makes when its playback passes `time` (seconds into the clip).
// The animator raises it on its own event list and hands it to every
// AnimationEventReceiver on its object.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;

    AnimationEvent() = default;
    AnimationEvent(float time_, std::string functionName_, std::string stringParameter_ = {},
                   float floatParameter_ = 0, int32_t intParameter_ = 0)
        : time(time_),
          functionName(std::move(functionName_)),
          stringParameter(std::move(stringParameter_)),
          floatParameter(floatParameter_),
          intParameter(intParameter_) {}
};

// A component that takes the animation events of the animator on its object
// (C++ has no send-by-name: the receiver dispatches on `functionName`).
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool isLooping, std::vector<AnimationEvent> events = {})
        : name_(std::move(name)), length_(length), isLooping_(isLooping), events_(std::move(events)) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return isLooping_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

  private:
    std::string name_;
    float length_;
    bool isLooping_;
    std::vector<AnimationEvent> events_;
};

}  // namespace platform
