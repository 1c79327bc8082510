#pragma once
// The first summer offer's shop window ("SummerOffer1Popup"): the package the service chose at
// the session's opening, one buy button per package index (only the chosen one is active), the
// purchases left ("1/1", "0" once closed) and the discount. Opened by the offer's home-flow step
// and the home icon. One cached instance: the amounts are written once when it is made, the
// buttons, the available text and the discount on every show.
//
// The buy buttons' success only hides: the purchase manager routes the purchase to the service,
// which grants, presents and resumes the flow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class LocalizedText;
class Text;
}  // namespace platform
class KitButton;
struct RewardPreview;

// The texts and buttons both summer popups fill the same way.
struct SummerOfferPopupParts {
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> btnIapContainer;
    platform::Ref<platform::Text> txtCoin, txtHeartTime, txtScissors, txtBroom, txtHammer;
    platform::Ref<platform::Text> txtAddBoxTime;  // summer offer 2 only
    platform::Ref<platform::Text> txtAvailable;
    platform::Ref<platform::Text> txtDiscountPercentage;

    // Writes each single (non-chest) preview's formatted amount into its type's text; others skipped.
    void UpdateRewardDisplay(const std::vector<RewardPreview>& pack) const;
    // Only the container's child at packId is active.
    void UpdateIapButton(int packId) const;
    // The available text's parameter (the raw value when the term has no translation).
    void SetAvailable(platform::LocalizedText* localized, const std::string& value) const;
};

class SummerOffer1Popup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SummerOffer1Popup";
    // The localized available text, "{[PARAM_0]}" the purchases left.
    static constexpr const char* AvailableTerm = "SUMMER_OFFER_AVAILABLE";
    static constexpr const char* ProductId = "puzzle.tanglory.mirthwind.summeroffer1";
    static constexpr int PackageCount = 5;
    // Registers the template (idempotent).
    static void RegisterTemplate();

    SummerOfferPopupParts parts;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Show event, buttons, available text and discount; nothing without a payload.
    void Init();
    // "60%" for package 0, "50%" for package 4, "40%" otherwise.
    static std::string DiscountText(int packId);
    // The store buttons' success (while shown): hides; the service does the rest.
    void PurchaseSuccess(const platform::StoreProduct& product);
    void OnClose();

    bool IsClicked() const { return _isClicked; }
    platform::LocalizedText* AvailableLocalized() const { return availableLocalized_.get(); }

    SummerOffer1Popup();
    ~SummerOffer1Popup() override;
    void Awake() override;
    void OnDestroy() override;

  private:
    bool _isClicked = false;
    KitClickHook hookClose_;
    std::unique_ptr<platform::LocalizedText> availableLocalized_;
};
