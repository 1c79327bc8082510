#pragma once
// The popup that sells the permanent no-ads bundle (logic id NoAdBundle). The no-ads bundle step of
// the home flow, the ad-choice popup and the banner's remove-ads button open it. While it shows, the
// advertising side treats a screen as showing (no ad breaks, no app-open advertisement, no home idle
// state). Closing it runs the opener's close action once; a bought bundle drops that action (no VIP
// offer after a purchase) and pauses the home flow at the bundle step, which the purchase-success
// popup resumes later.
//
// A small explanation bubble opens from the info button. Any press while it is open closes it, and
// the press that closed it cannot reopen it (even when it lands on the info button) until every
// finger is lifted.
//
// Cached and reused: every showing resets the close guard and the bubble; the close action survives
// until a close or a purchase clears it.
#include <functional>
#include <memory>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class LocalizedText;
class ProductButton;
class Text;
struct StoreProduct;
}  // namespace platform
class IAPItemView;
class KitButton;

class NoAdsPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NoAdsPopup";
    static constexpr const char* ShowEvent = "ev_btn_no_ads";
    static constexpr const char* PackName = "noadsbundle";
    static constexpr const char* TitleTerm = "NO_ADS_BUNDLE_TITLE";
    static constexpr const char* InfoTerm = "NO_ADS_BUNDLE_INFO";

    // Template data.
    platform::Ref<IAPItemView> noAdsIAPItemView;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> infoPopup;
    platform::Ref<KitButton> btnInfo;
    float infoPopupAnimationDuration = 0.2f;
    platform::Ease infoPopupShowEase = platform::Ease::OutBack;
    platform::Ease infoPopupHideEase = platform::Ease::InBack;
    // The bundle's store button: its product id comes from the catalogue entry, and its
    // purchase-complete event is bound to OnPurchaseComplete while the popup lives.
    platform::Ref<platform::ProductButton> btnBuy;
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtInfo;

    NoAdsPopup();
    ~NoAdsPopup() override;

    // Filled at boot: what closing the popup lets go on (the level start the popup held), and what
    // a bought bundle holds (the home flow's no-ads bundle step waits for its presentation).
    static inline std::function<void()> OnClosed;
    static inline std::function<void()> OnBundleBought;

    // The action run once when the player closes the popup (none clears it).
    void Init(std::function<void()> onClose);

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // The close button: handled once per showing.
    void OnClickClose();
    // The info button: clears the suppression when set, else opens the bubble.
    void OnClickInfo();
    // The bundle's buy button reported a completed purchase.
    void OnPurchaseComplete(const platform::StoreProduct& product);

    void ShowInfoPopup();
    void HideInfoPopup();

    // State, for tools and tests.
    bool IsClicked() const { return _isClicked; }
    bool IsInfoPopupShown() const { return _isInfoPopupShown; }
    bool IsInfoClickSuppressed() const { return _suppressInfoClickUntilPointerReleased; }
    bool HasOnClose() const { return static_cast<bool>(_onClose); }
    platform::Vector3 InfoPopupShownScale() const { return _infoPopupShownScale; }
    // The popup raised the advertising side's screen-showing flag and has not lowered it yet.
    bool IsHoldingAds() const { return holdingAds_; }

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplate();

  private:
    void SetupInfoPopup();
    void ResetInfoPopup();
    void KillInfoTweens();
    void ReleaseAds();

    bool _isClicked = false;
    bool _isInfoPopupShown = false;
    bool _suppressInfoClickUntilPointerReleased = false;
    platform::Vector3 _infoPopupShownScale{1.f, 1.f, 1.f};
    std::function<void()> _onClose;

    bool holdingAds_ = false;

    KitClickHook hookClose_;
    KitClickHook hookInfo_;
    platform::Ref<platform::ProductButton> hookedBuy_;
    std::unique_ptr<platform::LocalizedText> title_;
    std::unique_ptr<platform::LocalizedText> info_;
};
