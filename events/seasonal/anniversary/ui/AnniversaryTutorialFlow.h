#pragma once
// The anniversary board's rules: the rules popup, shown by itself the first time the board opens
// and from its info button, and a pointing hand over the first block of the first board until the
// first hit.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace platform
class KitButton;

class AnniversaryTutorialFlow : public platform::Behaviour {
  public:
    // How long the board stays blocked before the rules popup opens by itself.
    static constexpr float AutoOpenDelaySeconds = 0.5f;

    // The info button and the hand, built under parent (the popup's panel); answers the flow.
    static AnniversaryTutorialFlow* Build(platform::GameObject& parent);

    platform::Ref<KitButton> btnInfo;
    platform::Ref<platform::GameObject> handTutorial;

    void Init(std::function<void(bool)> setInteractionBlocked, std::function<bool()> isCompletingStage,
              std::function<bool()> isFinalCompletionShown,
              std::function<platform::Transform*(int32_t)> getBlockTransform);
    // Called when the board popup shows; runs on its own (waits 500 ms before the rules popup).
    void ShowFirstTutorialIfNeeded();
    // Called on every successful block hit.
    void ConsumeHandTutorial();
    // Called when the board popup hides.
    void HideHandTutorial();
    void OnClickInfo();

    bool IsHandShown() const;
    bool IsAutoOpening() const { return autoOpen_.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Routine AutoOpen();
    void ShowFirstHandTutorial();
    void Block(bool blocked);

    std::function<void(bool)> setInteractionBlocked_;
    std::function<bool()> isCompletingStage_;
    std::function<bool()> isFinalCompletionShown_;
    std::function<platform::Transform*(int32_t)> getBlockTransform_;
    platform::RoutineHandle autoOpen_;
    KitClickHook hookInfo_;
};

// The rules popup (template "AnniversaryTutorialPopup"): its close button shows once the
// animation has played (on real time), and the popup hides at once when closed.
class AnniversaryTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryTutorialPopup";
    static constexpr const char* ExplainState = "Anniversary_Tutorial";
    static constexpr float ExplainSeconds = 1.5f;
    static constexpr float FadeSeconds = 0.5f;
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::CanvasGroup> canvasGroup;

    void Init(std::function<void()> closeAction);
    void Close();

    bool IsClicked() const { return isClicked; }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    platform::Routine RevealClose(float seconds);
    void ShowClose();
    void StopFades();

    std::function<void()> closeAction;
    bool isClicked = false;
    platform::RoutineHandle reveal_;
    KitClickHook hookClose_;
};
