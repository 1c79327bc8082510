#pragma once
// Shrinks a row of objects to nothing one after another (the level screen's fade-out) and puts
// them back at each level start. Each entry's scale is recorded the first time it is seen (a zero
// scale as one), and both put-back paths restore exactly that.
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
}

class ScaleOut : public platform::Behaviour {
  public:
    enum class EaseMode : int32_t { EaseEnum = 0, EaseCurve = 1 };

    // Take the object's direct children as the entries (at every shrink and reset).
    bool dynamicObjectToScaleOut = true;
    std::vector<platform::Ref<platform::GameObject>> objectToScaleOut;
    // Kept for the templates; recording turns a zero scale into one, so neither is ever applied.
    bool forceDefaultScale = true;
    float defaultScale = 0.6f;
    float gapTime = 0.f;
    EaseMode easeMode = EaseMode::EaseEnum;
    float durationPerEntry = 0.25f;
    platform::Ease ease = platform::Ease::OutBack;
    platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1);

    // The shrink, also kept as the running one. Without arguments: gapTime and durationPerEntry.
    // An ease mode outside the two throws std::out_of_range.
    platform::Sequence DoScaleOut(std::optional<float> gap = std::nullopt,
                                  std::optional<float> duration = std::nullopt);
    // Stops the shrink and puts every entry back to its recorded scale.
    void ResetScale();
    // Stops the shrink where it is.
    void StopTween();
    void TestRunScaleOut();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void RecordEntries();
    void OnLevelStart();

    struct Recorded {
        platform::Ref<platform::GameObject> entry;
        platform::Vector3 scale;
    };
    // By instance id: an address may be reused once its object is gone.
    std::map<int32_t, Recorded> objectOriginalScale;
    platform::Sequence currentSequence;
};
