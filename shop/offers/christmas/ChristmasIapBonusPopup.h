#pragma once
// The Christmas bonus popup ("ChristmasIapBonusPopup"): the one package the bonus offer sells now,
// with its buy button, reopened after a purchase when a next package is on offer. Opened from the
// home button, its home-flow step, itself after a purchase and the level's out-of-coin popups; each
// opener sets IapBonusPlacement first. The purchase itself goes through the purchase manager, which
// raises GameConst::OnPurchasedIapBonus; the popup only follows it. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class MetricoveButtonIAP;
struct PurchasedIapBonusArgs;
namespace platform {
class GameObject;
}

class ChristmasIapBonusPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ChristmasIapBonusPopup";
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr float EndTooltipSeconds = 3.f;
    // The template's buy buttons report "christmas_iap_bonus_" + (artwork index + 1).
    static constexpr const char* PackNamePrefix = "christmas_iap_bonus_";
    // Registers the template: one artwork, buy button and inactive button per configured package
    // index (idempotent).
    static void RegisterTemplate();

    // The placement of the next opening; set by whoever opens the popup.
    static inline IAPPlacement IapBonusPlacement = IAPPlacement::none;

    // Template data, indexed by the package's index.
    platform::Ref<KitButton> btnClose;
    std::vector<platform::Ref<MetricoveButtonIAP>> btnMetricoveIap;
    std::vector<platform::Ref<KitButton>> btnDisables;
    std::vector<platform::Ref<platform::GameObject>> packsObject;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Runs the home screen's Christmas end-of-session check first, which may pick the next package
    // or close the offer before a reopening.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // Shows the current package's artwork and hands its buy buttons the placement; a package window
    // that is over swaps the buy buttons for the inactive ones. Nothing changes without a stored
    // payload or a configured package of its id.
    void RefreshUI();
    void DisableAllButton();
    // Follows every bonus purchase, also one made from the shop: hides, and once the purchase
    // presentation has finished offers the next package (reopens outside a level, owes a showing
    // to the home flow inside one).
    void PurchaseIapBonus(PurchasedIapBonusArgs& args);

    // Whether a level's out-of-coin popup should offer the bonus first: the package window is open
    // by the device clock (true without an initialised payload) and the offer may open.
    static bool CanShowIapBonusOutOfCoin();
    // Opens the popup before the out-of-coin flow and runs onHide when it hides. Whenever no popup
    // opens (the offer may not open, the clock was set back, the package window is over, no popup
    // could be made) onHide runs at once instead, so the caller's flow never stalls. Answers
    // whether onHide was taken (run or bound to the hide): true whenever one was given.
    static bool ShowIapBonusBeforeOutOfCoin(const std::function<void()>& onHide);

  private:
    void OnClose();
    void ShowEndTooltip();

    KitClickHook hookClose_;
};
