#pragma once
// The second summer offer's shop window ("SummerOffer2Popup"): as the first summer offer's, with
// the add-box time amount, the purchases left as "n/2" and its own discounts. Reopened by the
// purchase presentation while a purchase is left.
#include <memory>
#include <string>

#include "shop/offers/seasonal/SummerOffer1Popup.h"

class SummerOffer2Popup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SummerOffer2Popup";
    static constexpr const char* AvailableTerm = "SUMMER_OFFER_AVAILABLE";
    static constexpr const char* ProductId = "puzzle.tanglory.mirthwind.summeroffer2";
    static constexpr int PackageCount = 4;
    static void RegisterTemplate();

    SummerOfferPopupParts parts;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Init();
    // "50%" for package 0, "45%" for package 3, "40%" otherwise.
    static std::string DiscountText(int packId);
    void PurchaseSuccess(const platform::StoreProduct& product);
    void OnClose();

    bool IsClicked() const { return _isClicked; }
    platform::LocalizedText* AvailableLocalized() const { return availableLocalized_.get(); }

    SummerOffer2Popup();
    ~SummerOffer2Popup() override;
    void Awake() override;
    void OnDestroy() override;

  private:
    bool _isClicked = false;
    KitClickHook hookClose_;
    std::unique_ptr<platform::LocalizedText> availableLocalized_;
};
