#pragma once
// The intro animation of a title text: characters popping in one after the other (optionally
// bent along an arc), characters dropping, or a "loading" wave that never ends. The same pose is
// copied onto a shadow text (the first child) and a shine-mask text (its first child); after the
// pop-in or the drop a shine animator is triggered every `timeReShine` seconds while the object is
// active. Only the generated geometry is moved, never the text itself.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform

enum class TypeAnimationText { Sequence = 0, FallDown = 1, Loading = 2 };
enum class TimeMode { TimeLine = 0, TimeSequence = 1 };

class AnimationTextMeshPro : public platform::Behaviour {
  public:
    static constexpr const char* ShineTrigger = "shine";

    TypeAnimationText type = TypeAnimationText::Sequence;
    TimeMode timeMode = TimeMode::TimeLine;
    // Sequence: a character's scale over its own pop. Fall and loading: the squash factor.
    platform::AnimationCurve animationCurve;
    // Sequence in TimeLine mode: each character's start, as a share of `timeLine`, over its place
    // in the text. Fall and loading: the lift over time.
    platform::AnimationCurve animationCurveFall;
    // Sequence: arc radius (0: a straight baseline). Fall: lift height.
    float radius = 0.f;
    // Loading: lift height of the wave.
    float omega = 20.f;
    float timeLine = 5.f;
    float timeSequence = 0.1f;
    float timeCharacter = 0.3f;
    bool autoStart = true;
    platform::Ref<platform::Animator> shine;
    float timeReShine = 600.f;

    // The animation clock, seconds.
    float time = 0.f;
    // The centre of the arc, `radius` below the text's origin.
    platform::Vector3 centerPoint{0.f, 0.f, 0.f};

    platform::Text* text() const { return text_.Get(); }
    void SetText(platform::Text* value) { text_ = value; }
    platform::Text* textShadow() const { return textShadow_.Get(); }
    void SetTextShadow(platform::Text* value) { textShadow_ = value; }
    platform::Text* textMaskShine() const { return textMaskShine_.Get(); }
    void SetTextMaskShine(platform::Text* value) { textMaskShine_ = value; }

    // Restarts the animation of `type` from clock 0; everything the component ran stops first.
    void StartAnimation();
    // Plays only the last 0.1 s of the pop-in (whatever `type` is), then the shine.
    void EndAnimation();

    // The pop-in's length before the last character's own pop: `timeLine`, or in TimeSequence mode
    // `timeSequence` × (characters − 1).
    float SequenceLength() const;
    // The random lift factors of the drop, one per character of `text`, drawn when it starts.
    const std::vector<float>& fallFactors() const { return fallFactors_; }

    // The poses at a clock time, on one text element (they regenerate it first).
    void ApplySequencePose(platform::Text* target, float t);
    void ApplyFallPose(platform::Text* target, float t, const std::vector<float>& factors);
    void ApplyLoadingPose(platform::Text* target, int characterIndex, float t);

    void Awake() override;
    void OnEnable() override;

  private:
    platform::Routine SequenceRoutine();
    platform::Routine FallRoutine();
    platform::Routine LoadingRoutine();
    platform::Routine ShineLoop();
    void StartShine();
    int CharacterCount() const;

    platform::Ref<platform::Text> text_;
    platform::Ref<platform::Text> textShadow_;
    platform::Ref<platform::Text> textMaskShine_;
    std::vector<float> fallFactors_;
};
