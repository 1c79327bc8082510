#pragma once
// The token collection's help: its close button shows once the opening animation has played.
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"

class KitButton;
namespace platform {
class Animator;
}

class TokenCollectionTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "TokenCollectionTutorialPopup";
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnClose();
    bool IsCloseShown() const;

  private:
    bool isClicked = false;
};
