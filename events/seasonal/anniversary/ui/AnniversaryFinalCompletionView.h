#pragma once
// What replaces the board after the last stage: the completion text, its particles and a tap to
// continue (which hides the popup).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
}

class AnniversaryFinalCompletionView : public platform::Behaviour {
  public:
    // Built under parent; boardContainer is the object scaled away before the view shows (the
    // board, header and track).
    static AnniversaryFinalCompletionView* Build(platform::GameObject& parent, platform::GameObject* boardContainer);

    void Init(std::function<void()> onContinue);
    void ResetView();
    void Show(bool animate);
    // Shrinks the board container away, then shows the view animated.
    platform::Routine ShowAfterBoardScaleOut();
    bool IsShown() const { return isShown_; }
    // The full-screen object that swallows taps; the popup uses it as its interaction blocker.
    platform::GameObject* InteractionBlocker() const;

  protected:
    bool isShown_ = false;
};
