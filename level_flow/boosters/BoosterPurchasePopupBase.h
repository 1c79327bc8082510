#pragma once
// What the two in-level purchase popups (buy-booster and add-box) share: the coin and
// advertisement buttons with their layout, the offer-banner carousel, the tap guard, the listeners
// (every game event, coin changes, the special-deal purchase), the out-of-coin chain, and the
// rewarded-advertisement request that grants at most once per showing.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/events/GameConst.h"
#include "framework/time/GameEvent.h"
#include "ui_kit/frames/FrameBase.h"
#include "level_flow/boosters/BoosterAdOffer.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Math.h"

namespace platform {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace platform

class ContinueBannerArea;

class BoosterPurchasePopupBase : public FrameBase, public platform::IListener<GameEvent> {
  public:
    static constexpr float AdsGuardSeconds = 1.f;
    static constexpr float GrayTooltipSeconds = 3.f;
    static constexpr const char* NoMoreFreeUseTerm = "NO_MORE_FREE_USE";

    // ---- set on the template ----
    platform::Ref<platform::Button> btnBuyCoin;
    platform::Ref<platform::Button> btnBuyAds;       // unlimited advertisement
    platform::Ref<platform::Button> btnBuyAdsCount;  // limited advertisement, with the count left
    platform::Ref<platform::Button> btnBuyAdsGray;   // limit used up
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Text> txtCost;
    platform::Ref<platform::Text> txtAdsCount;
    platform::Ref<platform::Text> txtAdsCountGray;
    platform::Ref<ContinueBannerArea> bannerArea;
    platform::Ref<platform::GameObject> objPanel;
    float posYOffer = 0.f;
    float posYNoOffer = 0.f;

    // ---- state ----
    platform::Ref<platform::RectTransform> objPanelRt;
    platform::Ref<platform::CanvasGroup> canvasGroup;

    // Attaches the ticket label to the two advertisement buttons, wires the shared buttons,
    // remembers the coin button's position and takes the canvas group and the panel's rectangle.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A new showing: an advertisement of an earlier one can no longer grant.
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    void React(const GameEvent& message) override;
    virtual void RefreshUI() = 0;

    // Shows the carousel when "booster_offer_option" allows and it built a banner; places the panel.
    void SetUpOfferBanner();
    void BuyAdsGray();
    void OnClose();
    // Clears the tap guard.
    void ResetData() { _isClicked = false; }

    bool IsClicked() const { return _isClicked; }
    // The texts of the advertisement counts ("left/limit"), for the screens and tests.
    const BoosterAdOffer::Layout& AdLayout() const { return adLayout_; }
    platform::Vector3 CoinButtonTemplatePosition() const { return _btnBuyCoinPos; }

  protected:
    // The class name, for the log lines of missing template parts.
    virtual const char* PopupName() const = 0;
    // Clears the guard and opens a new showing for the advertisement grant.
    void BeginShowing();
    // Shows the advertisement buttons and places the coin button for a coin price.
    void ApplyAdLayout(int64_t price);
    void PlaceCoinButton(BoosterAdOffer::CoinPosition position);
    void HideAdButtons();
    // The player is short of coins: the out-of-coin offers, over this popup (faded meanwhile).
    void RunOutOfCoinChain(const std::string& source);
    // A rewarded advertisement for the popup's purchase. Ignored while the guard is set; refused
    // (guard cleared) when rewarded advertisements may not be offered. The guard opens again 1 s
    // later so a cancelled advertisement does not lock the popup. onGranted runs at most once per
    // showing, for the first success of a request of this showing; a late or repeated success
    // (another request, a closed popup, a new showing) grants nothing. limited: a success counts
    // in the shared daily counter and refreshes the popup before onGranted.
    void RequestRewarded(bool limited, std::function<void()> onGranted);
    // Hides the popup, then runs action (after the hide animation).
    void HideThen(std::function<void()> action);

    bool _isClicked = false;
    platform::Vector3 _btnBuyCoinPos{};

  private:
    void OnChangeCoin(ChangeCoinArgs args);
    void OnBuySpecialDeal(SpecialDealArgs args);
    void PlacePanel(float y);
    platform::Routine ClearClickedAfter(float seconds);

    BoosterAdOffer::Layout adLayout_{};
    // Advertisement requests carry the showing they belong to; a Hide or a new showing ends it.
    uint64_t showing_ = 0;
    bool rewardTaken_ = false;
    platform::RoutineHandle clearClickRoutine_;
};
