#pragma once
// Told to the player when a store purchase ended without buying anything: a title and an OK
// button that closes it. Whoever pushes it may set onHide, which runs once when it hides (the buy
// button gives the reward popups back there).
#include <functional>

#include "home/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class IAPPurchaseFailedPopUp : public FrameBase {
  public:
    // The name the template is registered under (the class's simple name, where FrameManager
    // looks for it).
    static constexpr const char* TemplateName = "IAPPurchaseFailedPopUp";
    // No translation term exists for the title yet: the template shows it in English.
    static constexpr const char* TitleText = "Purchase failed";
    // Registers the template: root with the popup, a "TxtTitle" label and a "BtnOk" button
    // (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Button> btnOk;
    // Runs once when the popup hides; cleared by every showing.
    std::function<void()> onHide;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void OnClickOk();

  private:
    platform::Ref<platform::Button> hooked_;
};
