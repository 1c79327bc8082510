#pragma once
// The nightmare event's explanation in three steps, shown by the start flow after Start and by the
// board's info button. Its close button shows once the tutorial animation has played; a showing
// takes one press, counted from then.
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"

class KitButton;
namespace platform {
class Animator;
}

class NightmareTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareTutorialPopup";
    static constexpr const char* TitleText = "Dizi'v Udedaruve";
    static constexpr const char* Step1Text = "Beat Nightmare Levels!";
    static constexpr const char* Step2Text = "Collect Tokens!";
    static constexpr const char* Step3Text = "Climb the Leaderboard!";

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnClose();

    static void RegisterTemplates();

  private:
    // One frame, then the length of the animator's current state in game time.
    platform::Routine ShowCloseAfterAnimation();
    void SetCloseVisible(bool visible);

    bool _isClicked = false;
    platform::RoutineHandle _showCloseRoutine;
};
