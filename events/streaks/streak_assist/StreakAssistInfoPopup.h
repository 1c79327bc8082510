#pragma once
// The streak-assist information popup: a skeletal animation that shows what the current strategy
// gives ("Set1" for strategy 1, "Set2" for any other or none), with a falling sound and a medium
// impact vibration. Opened from the streak-assist tutorial and from the pre-level popup; both
// buttons close it.
#include <cstdint>
#include <functional>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class SkeletonGraphic;
}  // namespace platform

class StreakAssistInfoPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "StreakAssistInfoPopup";
    static constexpr const char* StrategyOneAnimation = "Set1";
    static constexpr const char* OtherStrategyAnimation = "Set2";

    std::string animationName = StrategyOneAnimation;
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Button> btnOke;
    // Seconds between the showing and the falling sound, timed to the animation's landing.
    float delaySound = 0.4f;
    // Where the strategy id comes from: the streak-assist manager's by default; a test may answer
    // for it.
    std::function<int32_t()> currentStrategyId;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnBtnCloseClick();

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    int32_t StrategyId() const;
};
