#pragma once
// The buy-hearts popup: refills hearts to the cap for coins, gives one heart for a rewarded
// advertisement ("heart_rw": 0 none, 1 limited to "heart_rw_limit" a day, 2 unlimited), and hands
// a purchase short of coins to the out-of-coin offers. Whoever pushes it may set its hide callback
// (onHidden, after the push: showing clears it); the popup runs that callback only when it hides
// after the player got hearts from it. Closing it, or an unlimited-hearts window that opens while
// it shows, hides it without the callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/events/GameConst.h"
#include "framework/time/GameEvent.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class CanvasGroup;
class LocalizedText;
class Text;
}  // namespace platform
class CountDownTextUI;

class MoreHeartPopup : public FrameBase, public platform::IListener<GameEvent> {
  public:
    static constexpr const char* TemplateName = "MoreHeartPopup";
    // The refill to the cap costs this many coins (and needs at least that many).
    static constexpr int32_t RefillCost = 300;
    static constexpr const char* Placement = "buy_heart";
    static constexpr const char* OutOfCoinSource = "heart";
    static constexpr const char* HeartRwKey = "heart_rw";
    static constexpr const char* HeartRwLimitKey = "heart_rw_limit";
    static constexpr const char* NoMoreFreeUseTerm = "NO_MORE_FREE_USE";
    // The localized "{[PARAM_0]}/{[PARAM_1]}" of the two ad-count texts (left, limit).
    static constexpr const char* AdsCountTerm = "HEART_ADS_COUNT";
    static constexpr const char* MissingCanvasGroupError = "canvas group not found in MoreHeartPopup";
    // The tap guard opens again this long after an advertisement request (game time), even when
    // the advertisement never answers.
    static constexpr float AdsGuardSeconds = 1.f;
    static constexpr float TooltipSeconds = 3.f;

    platform::Ref<platform::Button> btnBuyCoin;
    platform::Ref<platform::Button> btnBuyAds;       // unlimited advertisements
    platform::Ref<platform::Button> btnBuyAdsCount;  // limited, some left today
    platform::Ref<platform::Button> btnBuyAdsGray;   // limited, used up today
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Text> txtRefillNum;
    platform::Ref<platform::Text> txtRefillCost;
    platform::Ref<platform::Text> txtHeart;
    platform::Ref<platform::Text> txtHeartQuantity;
    platform::Ref<platform::Text> txtAdsCount;
    platform::Ref<platform::Text> txtAdsCountGray;
    platform::Ref<CountDownTextUI> txtCountDownTextUI;
    // The popup's own group: the out-of-coin offers hide the popup through it.
    platform::Ref<platform::CanvasGroup> canvasGroup;

    MoreHeartPopup();
    ~MoreHeartPopup() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Drops the hide callback unless the player got hearts since the popup showed.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;
    // Any game event (the day change resets the daily ad count): the texts again.
    void React(const GameEvent& message) override;

    // Clears the tap guard, reports the display, refreshes the texts.
    void Init();
    void RefreshUI();
    // The button handlers.
    void BuyHeartCoin();
    void BuyHeartAds();
    void BuyAdsCount();
    void BuyAdsGray();
    void OnClose();
    // Closes like the close button (the home screen closes an open popup before other popups).
    void CallClose() { OnClose(); }

    bool IsClicked() const { return _isClicked; }
    bool GotHearts() const { return gotHearts_; }
    // The ad-count texts' localization (their parameters are left and limit).
    platform::LocalizedText* AdsCountLocalized() const { return adsCountLocalized_.get(); }
    platform::LocalizedText* AdsCountGrayLocalized() const { return adsCountGrayLocalized_.get(); }

    // "{0} is over. Max Lives reset to {1}." with the current season pass's English name.
    static std::string PassExpiredHeartCapText(int32_t cap);
    // The event id of the season pass's record (0 without one), filled at boot by the pass; empty,
    // the main pass's name is shown.
    static inline std::function<int32_t()> currentPassEventId;
    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    void OnChangeHeart(ChangeHeartArgs args);
    void OnChangeInfiHeart(ChangeInfiHeartArgs args);
    void CheckShowHideCountdownTime();
    void ShowPassExpiredHeartCapTooltip();
    void BuyHeartWithAd(bool limited);
    void OnAdResult(bool limited, uint64_t request, bool success);
    void SetAdsCount(platform::Text* text, platform::LocalizedText* localized, const std::string& left,
                     int32_t limit);
    platform::Routine ClearClickedAfter(float seconds);

    bool _isClicked = false;
    bool gotHearts_ = false;
    platform::Vector3 _btnBuyCoinPos{0.f, 0.f, 0.f};
    // Each ad request gets its number; only the latest, once, and within the showing that made it,
    // may grant: a late or repeated success grants nothing.
    uint64_t adRequest_ = 0;
    bool adAnswered_ = true;
    std::unique_ptr<platform::LocalizedText> adsCountLocalized_;
    std::unique_ptr<platform::LocalizedText> adsCountGrayLocalized_;
};
