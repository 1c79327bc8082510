#pragma once
// The animated explanation of the pumpkin screen (its info button opens it). Its close button shows
// only once the explanation has played: it hides whenever the popup is enabled and comes back after
// the length of the animator's current state. Close works once per showing.
#include <functional>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
}
class KitButton;

class HalloweenTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "HalloweenTutorialPopup";
    // The explanation's one state and its length in the shipped template.
    static constexpr const char* ExplainState = "Halloween_Tutorial";
    static constexpr float ExplainSeconds = 2.f;

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;  // optional

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Once per showing: hides the popup.
    void OnClose();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    bool IsClicked() const { return isClicked; }
    bool IsRevealing() const { return showClose_.IsRunning(); }

  private:
    // A frame (the animator takes its state), then the state's length; then the close button.
    platform::Routine ShowClose();

    bool isClicked = false;
    platform::RoutineHandle showClose_;
    KitClickHook hookClose_;
};
