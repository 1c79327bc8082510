#pragma once
// The special deal's popup: the deal's card, its countdown and a close button. Opened by the home
// screen's special-deal button (placement "home_icon_pack") and by the deal's home-flow step
// ("home_auto_popup"); its very first showing is reported as "reach_level" whoever opened it.
// Each showing reports "iap_show" for the current tier's pack, holds back advertisements while it
// is open, settles the last chance when the window has passed and records the suggestion time.
//
// One cached instance. Its buy buttons are the card's: the purchase manager's route to
// SpecialDealService grants and presents the purchase; the popup's own completion only hides.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Text;
}
class KitButton;
class SpecialDealIAPItemView;
class SpecialDealTimeRemain;

class SpecialDealPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SpecialDealPopup";
    // Registers the template: "Panel" with the card, a "SpecialDealTimeRemain" label and
    // "BtnClose" (idempotent).
    static void RegisterTemplate();

    // The title's localized term.
    static constexpr const char* TitleTerm = "IAP_SPECIAL_DEAL";

    // Template data.
    platform::Ref<SpecialDealIAPItemView> iapItemView;
    platform::Ref<platform::Text> titleText;  // optional
    platform::Ref<KitButton> btnClose;
    platform::Ref<SpecialDealTimeRemain> timeRemain;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Every hide lowers the advertising side's screen-showing flag, whichever path closed the
    // popup, so a purchase never leaves advertisements held back for the rest of the run.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    // The close button: only the first tap of a showing counts.
    void OnClickClose();
    // The buy button's completion (template wiring): hides.
    void OnPurchaseComplete(const platform::StoreProduct& product);

    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;

  private:
    bool _isClicked = false;
    KitClickHook hookClose_;
};
