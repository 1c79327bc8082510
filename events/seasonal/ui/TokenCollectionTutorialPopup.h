#pragma once
// The token collection's help: its close button shows once the opening animation has played.
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class Animator;
}

class TokenCollectionTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "TokenCollectionTutorialPopup";
    // The explanation's one state and its length in the shipped template.
    static constexpr const char* ExplainState = "TokenCollection_Tutorial";
    static constexpr float ExplainSeconds = 1.5f;
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnClose();
    bool IsCloseShown() const;

  private:
    // A frame, then the length of the animator's current state; then the close button.
    platform::Routine ShowClose();

    bool isClicked = false;
    platform::RoutineHandle showCloseCoroutine;
    KitClickHook hookClose_;
};
