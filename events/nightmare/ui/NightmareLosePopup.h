#pragma once
// Shown when a nightmare level is lost and the revive offer declined: how much of the level was
// cleared, as a percentage and a filling bar, over the lose animation. Home ends the run and goes
// home; a lost nightmare level cannot be retried. A showing takes one press.
#include <string>

#include "ui_kit/frames/FrameBase.h"

class KitButton;
namespace platform {
class Text;
class Image;
class SkeletonGraphic;
}  // namespace platform

class NightmareLosePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareLosePopup";
    static constexpr const char* HomeEvent = "btn_lose_home";
    // Seconds of unscaled time the bar takes from empty to the cleared share.
    static constexpr float ProgressFillSeconds = 1.f;

    platform::Ref<KitButton> btnHome;
    platform::Ref<platform::Text> txtProgress;
    platform::Ref<platform::Image> imgProgress;
    platform::Ref<platform::SkeletonGraphic> loseSkeleton;
    std::string loseStartAnimation = "Start";
    std::string loseIdleAnimation = "Idle";

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDisable() override;
    void RefreshUI();
    void OnHome();

    // "46%" for 0.456: the share as a whole percentage.
    static std::string ProgressText(float progress);

    static void RegisterTemplates();

  private:
    static float SafeProgress(float raw);

    bool _isClicked = false;
};
