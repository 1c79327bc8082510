#pragma once
// The anniversary board's rules: the rules popup, shown by itself the first time the board opens
// and from its info button, and a pointing hand over the first block of the first board until the
// first hit.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class AnniversaryTutorialFlow : public platform::Behaviour {
  public:
    // The info button and the hand, built under parent (the popup's panel); answers the flow.
    static AnniversaryTutorialFlow* Build(platform::GameObject& parent);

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
};

// The rules popup (template "AnniversaryTutorialPopup").
class AnniversaryTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryTutorialPopup";
    static void RegisterTemplates();

    void Init(std::function<void()> closeAction);
    void Close();
};
