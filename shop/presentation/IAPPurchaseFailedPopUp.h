#pragma once
// Told to the player when a store purchase ended without buying anything: a title and a Continue
// button that closes it. Whoever pushes it may give an on-hide action (SetOnHide), which runs
// once when this showing hides; the buy button gives the reward popups back there. Without an
// action the popup only hides.
#include <functional>
#include <memory>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class LocalizedText;
class Text;
}  // namespace platform

class IAPPurchaseFailedPopUp : public FrameBase {
  public:
    // The name the template is registered under (the class's simple name, where FrameManager
    // looks for it).
    static constexpr const char* TemplateName = "IAPPurchaseFailedPopUp";
    // Localization terms of the title and the button.
    static constexpr const char* TitleTerm = "IAP_PURCHASE_FAILED";
    static constexpr const char* ContinueTerm = "IAP_PURCHASE_FAILED_CONTINUE";
    // Registers the template: root with the popup, a "TxtTitle" label and a "BtnContinue" button
    // (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::Button> btnContinue;
    // The title and the button label, shown in the current language.
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtContinue;
    // Runs once when the popup hides; cleared by every showing, so an earlier pusher's action
    // never runs for a later one.
    std::function<void()> onHide;

    void SetOnHide(std::function<void()> action) { onHide = std::move(action); }

    IAPPurchaseFailedPopUp();
    ~IAPPurchaseFailedPopUp() override;
    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // The Continue button: hides; the stored action (if any) runs once the hide has finished.
    void OnContinueClick();

  private:
    platform::Ref<platform::Button> hooked_;
    std::unique_ptr<platform::LocalizedText> title_;
    std::unique_ptr<platform::LocalizedText> continue_;
};
