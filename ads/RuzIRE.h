#pragma once
// The ads facade: the one static entry point through which game code reads the player's
// ad-related flags and shows or hides advertisements. It keeps its values as persistent kit values
// ("no_ad", "app_open_count", "isBuySpecialDeal", integer entries that the cloud copy carries).
//
// Only the flags, the app-open counter and the banner switch are here; the rewarded,
// interstitial, MREC and ad-break requests come with the ad units. The banner has no ad unit in
// the headless build: its state is a flag that tests and screens read.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"

class RuzIRE {
  public:
    static constexpr const char* NoAdKey = "no_ad";
    static constexpr const char* AppOpenCountKey = "app_open_count";

    // The app-open counter (default 0). Setting it stores the value and flushes the store, so a
    // crash right after start-up still counts the open.
    static int32_t AppOpenCount();
    static void SetAppOpenCount(int32_t value);

    // The permanent no-ads purchase: the stored "no_ad" equals 1. Setting it is a one-way latch:
    // true stores 1 and flushes; false is ignored.
    static bool IsNoAds();
    static void SetIsNoAds(bool value);

    // No-ads bought, or timed no-ads running. Blocks interstitials, ad breaks and the banner,
    // never rewarded videos.
    static bool IsAdsBlocked();

    // Shows the banner when the show condition holds, else hides it.
    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShown();
    // The banner may show: the mediation service has started and ads are not blocked. The remote
    // switches, the level rules and the offline rule for a cached banner come with the banner unit.
    static bool IsSatisfyShowBannerCondition();
    // Outside "Gameplay" the banner hides. The remote switch that keeps banners on every screen
    // comes with the banner unit; until then no screen outside a level keeps it.
    static void CheckToHideBannerOutsideGameplay();
    // Set by the home screen when it first shows: from then on a return to the foreground counts
    // as a resume of a started game for the app-open ad.
    static inline bool IsEnterGameUseForAdsResume = false;

    // The special deal was bought: the stored "isBuySpecialDeal" equals 1.
    static constexpr const char* IsBuySpecialDealKey = "isBuySpecialDeal";
    static bool IsBuySpecialDeal();
    // One-way latch like IsNoAds: true stores 1 and flushes; false is ignored.
    static void SetIsBuySpecialDeal(bool value);
    // The fail offer was bought: the stored "isBuyFailOffer" equals 1; a one-way latch.
    static constexpr const char* IsBuyFailOfferKey = "isBuyFailOffer";
    static bool IsBuyFailOffer();
    static void SetIsBuyFailOffer(bool value);
    // The MREC has no ad unit in the headless build; hiding it only records that it is hidden.
    static void HideMREC();
    static bool IsMRECHidden();

    // ---- purchasing (the kit's store wrapper, PurchaseManager) ----
    // Each forwards to PurchaseManager::Instance; without one, it logs an error and does nothing
    // (the price answers the empty text, the failure callback is not called).
    static void InitializePurchasing(const std::vector<std::pair<std::string, int32_t>>& products);
    static void PurchaseProduct(const std::string& productId, std::function<void()> onSuccess,
                                std::function<void(int32_t)> onFail);
    static std::string GetProductPrice(const std::string& productId);
    // The attribution-event forwarder: SDK name and parameter map.
    static void PushAFEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

    // ---- interstitial ----
    // Shows an interstitial when the rules allow one, then calls onFinish. Least form: there is no
    // interstitial unit yet (nor the ad-break popup and the mediation pacing), so no interstitial
    // can show and onFinish runs at once; ads blocked by a purchase would end the same way.
    static void OpenAdInterstitial(const std::string& placement, std::function<void()> onFinish, int32_t level);

    // ---- rewarded video ----
    static constexpr float RewardedReentrySeconds = 0.5f;
    static constexpr const char* NoAdsTooltipTerm = "TOOLTIP_NO_ADS_AVAILABLE_2";
    // Asks for a rewarded video. A request within 0.5 s (scaled game time) of the last accepted
    // one is dropped: the callback is never called. Otherwise a rewarded-ad ticket of the player
    // is spent when there is one (success at once, no ad); else the rewarded unit plays an ad and
    // reports whether the reward was earned; without a unit the no-ads tooltip shows for 3 s and
    // the callback gets false at once. A success raises OnRewardedSucceeded first.
    static void OpenAdReward(const std::string& placement, std::function<void(bool)> callback);
    // The rewarded ad unit: plays an ad for the placement and calls back with whether the reward
    // was earned. The headless build has no ad network, so none is set; tests and the host put in
    // one that plays an ad with the outcome they want.
    using RewardedAdUnit = std::function<void(const std::string& placement, std::function<void(bool)> done)>;
    static inline RewardedAdUnit RewardedAdPlayer;
    // Raised with the placement each time a reward is earned through OpenAdReward.
    static inline platform::Event<std::string> OnRewardedSucceeded;
    static void ResetRewardedForTests() {
        lastTimeOpenAdsReward_ = -1.0;
        RewardedAdPlayer = nullptr;
        OnRewardedSucceeded.Clear();
    }

    // Sends a named event to the analytics backend. The backend comes with the analytics layer;
    // until then the run keeps the names sent, in order, for the developer tools and tests.
    static void AddTrackingEventFirebase(const std::string& eventName) {
        firebaseEvents_.push_back(eventName);
    }
    static const std::vector<std::string>& SentFirebaseEvents() { return firebaseEvents_; }
    static void ClearSentEvents() {
        firebaseEvents_.clear();
        appsflyerEvents_.clear();
        appsflyerValues_.clear();
    }
    // Sends an install-attribution event with optional text values. The attribution SDK comes with
    // the analytics layer; until then the run keeps the names sent, in order.
    static void AddTrackingEventAppsflyer(const std::string& eventName,
                                          const std::map<std::string, std::string>& values = {}) {
        appsflyerEvents_.push_back(eventName);
        appsflyerValues_.push_back(values);
    }
    static const std::vector<std::string>& SentAppsflyerEvents() { return appsflyerEvents_; }
    // The values of each sent attribution event, in the same order.
    static const std::vector<std::map<std::string, std::string>>& SentAppsflyerValues() { return appsflyerValues_; }

  private:
    // The scaled game time until which OpenAdReward drops requests (none before the first).
    static inline double lastTimeOpenAdsReward_ = -1.0;
    static inline bool bannerShown_ = false;
    static inline std::vector<std::string> firebaseEvents_;
    static inline std::vector<std::string> appsflyerEvents_;
    static inline std::vector<std::map<std::string, std::string>> appsflyerValues_;
};
