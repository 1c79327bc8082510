#pragma once
// The animated explanation of the season pass; its close button shows only once the animation
// has played. The board's info and progress-bar buttons open it, and the unlock popup opens it in
// the first cycle of a skin (over the board, whose first-time presentation starts when it hides).
// Halloween and Summer have their own class, which changes nothing but the template.
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
class LocalizedText;
class Text;
}  // namespace platform
class KitButton;

class MasterPassTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MasterPassTutorialPopup";
    static constexpr const char* FestiveTemplateName = "FestivePassTutorialPopup";
    static constexpr const char* HalloweenTemplateName = "HalloweenPassTutorialPopup";
    static constexpr const char* SummerTemplateName = "SummerPassTutorialPopup";
    // The title's term; its parameter is the pass name.
    static constexpr const char* TitleTerm = "MASTER_PASS_TUTORIAL_TITLE";
    // The explanation's one state and its length in the shipped templates.
    static constexpr const char* ExplainState = "MasterPass_Tutorial";
    static constexpr float ExplainSeconds = 2.5f;

    // The explanation popups of the four skins (idempotent).
    static void RegisterTemplates();

    MasterPassTutorialPopup();
    ~MasterPassTutorialPopup() override;

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;  // optional
    platform::Ref<platform::Text> txtActivate;

    // Once the close button shows, and once per showing: the animated hide.
    void OnClickClose();

    bool IsClicked() const { return isClicked; }
    bool IsRevealing() const { return showCloseCoroutine.IsRunning(); }
    platform::LocalizedText* TitleText() const { return titleLocalized_.get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    // A frame, then the length of the animator's current state; then the close button.
    platform::Routine ShowClose();

    bool isClicked = false;
    platform::RoutineHandle showCloseCoroutine;
    std::unique_ptr<platform::LocalizedText> titleLocalized_;
    KitClickHook hookClose_;
};

class HalloweenPassTutorialPopup : public MasterPassTutorialPopup {};
class SummerPassTutorialPopup : public MasterPassTutorialPopup {};
