#pragma once
// The count-up at the start of a level: a large ruvi icon pops up over a tinted screen, its number
// counts from 0 to the level's pieces with a rising counting sound, the icon flies to the HUD's
// ruvi bar and shrinks away, then the HUD's counter bars pop in one after another. The controller
// is active only while its intro runs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Scripts::Veyla::RuviCount::UI {

class BarInfoController;

class RuviCountEntity : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> ruviIconEntity;
    platform::Ref<platform::Text> ruviCountText;

    void Reset();
    // An empty sprite name puts the icon's first sprite back.
    void SetIconSprite(const std::string& sprite);
    platform::Tweener DoAppear(float duration, platform::Ease ease);
    // The count from 0 with the counting loop rising from half to full volume; the loop resumes
    // at the sequence's start and stops at its end.
    platform::Sequence DoTextCount(int32_t count, float duration, platform::Ease ease);
    platform::Sequence DoMove(platform::Vector3 targetPosition, float duration);
    platform::Tweener DoScale(platform::Vector3 targetScale, float duration, platform::Ease ease);
    platform::Sequence DoRuviCount(int32_t count, float appearDuration, platform::Ease appearEase, float delayFly,
                                   float duration, platform::Vector3 targetPosition, platform::Vector3 targetScale,
                                   platform::Ease ease);

    // The counting loop's volume for the value v of a count up to `count`: 0.5 at 0, 1 at the end.
    // A count of 0 or less has nothing to rise over and stays at full volume.
    static float CountingVolume(int32_t v, int32_t count);

    void Awake() override;

  private:
    platform::Image* IconImage();

    platform::Vector3 _initialRuviIconPosition{0, 0, 0};
    platform::Vector3 _initialRuviIconScale{1, 1, 1};
    platform::Vector3 _initialEntityScale{1, 1, 1};
    platform::Ref<platform::Image> _ruviIconImage;
    std::string _defaultRuviIconSprite;
    bool defaultKnown_ = false;
};

class RuviCountVFXController : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> center;
    platform::Ref<platform::Transform> lastPointAnchor;
    platform::Vector3 scaleAtLastPoint{1, 1, 1};
    platform::Ref<platform::Image> tintImage;
    platform::Ref<RuviCountEntity> ruviCountEntity;
    platform::Ref<BarInfoController> ruviCountBarInfo;
    std::vector<platform::Ref<BarInfoController>> barInfoControllers;
    float tintPercent = 0.647f;
    float ruviCountAppearDuration = 0.5f;
    platform::Ease ruviCountAppearEase = platform::Ease::OutBack;
    float ruviVFXDuration = 1.5f;
    float ruviVFXDelayFly = 0.5f;
    platform::Ease ruviVFXEase = platform::Ease::OutBack;

    void SetRuviIconSprite(const std::string& sprite);
    // The level intro; run nested in the caller's routine (this object is inactive until it runs).
    platform::Routine RunVFX(int32_t totalRuviCount);
};

}  // namespace Scripts::Veyla::RuviCount::UI
