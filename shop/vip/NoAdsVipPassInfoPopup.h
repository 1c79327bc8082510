#pragma once
// The no-ads pass's information popup, opened by the purchase manager after the presentation of a
// pass pack purchase. Its tap resumes whatever the purchase held (NoAdsVipPass's after-purchase
// action), so the tap waits one frame and then the longer of MinTapDelay and the show animation
// (real time): a tap that lands with the popup's appearance cannot skip it.
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Animator;
class Button;
}  // namespace platform

class NoAdsVipPassInfoPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NoAdsVipPassInfoPopup";
    static constexpr float MinTapDelay = 0.5f;
    // Registers the template: the popup with an animator and a full-screen "BtnTap" (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::Button> btnTap;
    platform::Ref<platform::Animator> animator;

    // Hides the popup and then runs the held after-purchase action.
    void OnClickTap();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Routine EnableTapLater();

    platform::Ref<platform::Button> hookedTap_;
    platform::RoutineHandle tapDelay_;
};
