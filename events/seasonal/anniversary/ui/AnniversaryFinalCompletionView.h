#pragma once
// What replaces the board after the last stage: the completion text, its particles and a tap to
// continue (which hides the popup).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class ParticleSystem;
}  // namespace platform

class AnniversaryFinalCompletionView : public platform::Behaviour {
  public:
    // Built under parent; boardContainer is the object scaled away before the view shows (the
    // board, header and track). Build it after the board container, so its blocker lies over it.
    static AnniversaryFinalCompletionView* Build(platform::GameObject& parent, platform::GameObject* boardContainer);

    // Authored pieces and tuning.
    platform::Ref<platform::GameObject> interactionBlocker;
    platform::Ref<platform::GameObject> boardContainer;
    platform::Ref<platform::GameObject> finalCompletionTextRoot;
    platform::Ref<platform::CanvasGroup> tapToContinueCanvasGroup;
    platform::Ref<platform::Button> btnTapToContinue;
    platform::Ref<platform::ParticleSystem> completeParticle;
    float finalTextScaleDuration = 0.35f;
    float tapToContinueFadeDuration = 0.25f;
    float boardScaleOutDuration = 0.35f;
    platform::Ease boardScaleOutEase = platform::Ease::OutBack;

    void Init(std::function<void()> onContinue);
    void ResetView();
    void Show(bool animate);
    // Shrinks the board container away, then shows the view animated.
    platform::Routine ShowAfterBoardScaleOut();
    bool IsShown() const { return isShown_; }
    // The full-screen object that swallows taps; the popup uses it as its interaction blocker.
    platform::GameObject* InteractionBlocker() const;
    // The board container's scale as recorded by Init (1 until then).
    platform::Vector3 BoardContainerOriginalScale() const { return boardContainerOriginalScale_; }

  protected:
    bool isShown_ = false;

  private:
    void OnTapToContinue();
    void StopParticles();
    void SetTapToContinue(bool visible, float alpha, bool tappable);

    std::function<void()> onContinue_;
    platform::Vector3 boardContainerOriginalScale_{1, 1, 1};
    bool buttonHooked_ = false;
};
