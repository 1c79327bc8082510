#pragma once
// The win-streak explanation, pushed by the board under WinStreakPopupNames::CurrentTutorial (on
// its first opening, and from Info). Close is hidden while the explanation plays, for the length
// of the animator's current state and one frame more, then shown; a tap closes the popup once.
//
// Least form: the explanation is three lines of text over a dim backdrop, and the animator has a
// single state of fixed length; the animated explanation of a finished popup is missing.
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
}
class KitButton;

class WinStreakTutorialPopup : public FrameBase {
  public:
    // "WinStreakTutorialPopup" and "WinStreakHalloweenTutorialPopup" (idempotent).
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Once per showing (latched): hide.
    void OnClose();

    bool IsClicked() const { return _isClicked; }

  private:
    bool _isClicked = false;
    KitClickHook hookClose_;
};
