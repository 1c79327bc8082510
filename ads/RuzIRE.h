#pragma once
// The ads facade: the one static entry point through which game code reads the player's
// ad-related flags and asks for advertisements. It applies the player-side rules (permanent and
// timed no-ads, rewarded-video tickets, the rewarded re-entry guard, the level rules of
// interstitials) and hands the request to the mediation manager, which owns the ad units. It
// keeps four small persistent kit values ("no_ad", "isBuyFailOffer", "isBuySpecialDeal",
// "app_open_count"; integer entries the cloud copy carries) and relays a few analytics,
// attribution and purchase calls so game code needs only this class.
//
// Every accepted request completes exactly once (the callback or onFinish), on the main thread;
// no request throws to its caller.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"

enum class CustomMRECPosition;

class RuzIRE {
  public:
    static constexpr const char* NoAdKey = "no_ad";
    static constexpr const char* AppOpenCountKey = "app_open_count";
    static constexpr const char* IsBuySpecialDealKey = "isBuySpecialDeal";
    static constexpr const char* IsBuyFailOfferKey = "isBuyFailOffer";
    // Remote switches read by the banner and MREC rules.
    static constexpr const char* ShowBannerMaxKey = "show_banner_max";
    static constexpr const char* BannerGameplayKey = "banner_gameplay";
    static constexpr const char* ShowMrecMaxKey = "show_mrec_MAX";
    static constexpr const char* GameplaySceneName = "Gameplay";

    // ---- stored values ----
    // The app-open counter (default 0). Setting it stores the value and flushes the store, so a
    // crash right after start-up still counts the open.
    static int32_t AppOpenCount();
    static void SetAppOpenCount(int32_t value);
    // The permanent no-ads purchase: the stored "no_ad" equals 1. Setting it is a one-way latch:
    // true stores 1 and flushes; false is ignored.
    static bool IsNoAds();
    static void SetIsNoAds(bool value);
    // The special deal was bought: the stored "isBuySpecialDeal" equals 1; a one-way latch that
    // writes nothing when already set.
    static bool IsBuySpecialDeal();
    static void SetIsBuySpecialDeal(bool value);
    // The fail offer was bought: the stored "isBuyFailOffer" equals 1; a one-way latch.
    static bool IsBuyFailOffer();
    static void SetIsBuyFailOffer(bool value);

    // ---- derived flags ----
    // No-ads bought, or timed no-ads running. Blocks interstitials, ad breaks, the banner and the
    // MREC, never rewarded videos.
    static bool IsAdsBlocked();
    // The player record exists and holds at least one rewarded-video ticket.
    static bool HasRvTicket();
    // Set by the screens that count a started game for the resume app-open ad.
    static inline bool IsEnterGameUseForAdsResume = false;
    // IsEnterGameUseForAdsResume and the player has tapped at least one piece.
    static bool CanOpenAdResume();

    // ---- rewarded video ----
    static constexpr float RewardedReentrySeconds = 0.5f;
    static constexpr float NoAdsTooltipSeconds = 3.f;
    static constexpr const char* NoAdsTooltipTerm = "TOOLTIP_NO_ADS_AVAILABLE_2";
    // Asks for a rewarded video. A request within 0.5 s (scaled game time) of the last accepted
    // one is dropped: the callback is never called. Otherwise a ticket of the player is spent
    // when there is one (success at once, no ad); else the mediation manager shows an ad (or an
    // interstitial in its place) and the callback gets whether the reward was earned. Every
    // false shows the no-ads tooltip for 3 s; every true raises OnRewardedSucceeded first.
    // Permanent and timed no-ads never stop a rewarded video.
    static void OpenAdReward(const std::string& placement, std::function<void(bool)> callback);
    // A ticket, else a rewarded ad the mediation manager can show now.
    static bool IsRewardedAvailable();
    // Raised with the placement each time a reward is earned through OpenAdReward.
    static inline platform::Event<std::string> OnRewardedSucceeded;

    // ---- interstitials ----
    // Refused at once (onFinish) when ads are blocked or the level rules bar interstitials at the
    // level, or when the mediation pacing does not allow one. Else the ad-break notice shows for
    // 1.5 s, then the interstitial; onFinish runs once it is over (shown or not).
    static void OpenAdInterstitial(const std::string& placement, std::function<void()> onFinish, int32_t currentLevel);
    // The in-level ad break: refused at once when ads are blocked or the interstitial unit has
    // not started; no level rules and no pacing. Else the notice, then the interstitial as an ad
    // break at level 1; onFinish once it is over. currentLevel is not used.
    static void OpenAdBreak(const std::string& placement, std::function<void()> onFinish, int32_t currentLevel);

    // ---- banner and MREC ----
    // Shows the banner when IsSatisfyShowBannerCondition holds, else hides it.
    static void ShowBanner();
    static void HideBanner();
    // "show_banner_max", IsShowBannerAllScreen and the level rules allow it; the mediation
    // manager has started and ads are not blocked; and the device is online, or offline with a
    // banner loaded less than 45 s ago.
    static bool IsSatisfyShowBannerCondition();
    // False only when "banner_gameplay" is on and the active scene is not "Gameplay".
    static bool IsShowBannerAllScreen();
    // Hides the banner when IsShowBannerAllScreen is false (the home screen calls it on show).
    static void CheckToHideBannerOutsideGameplay();
    // Whether the banner / MREC unit shows now (false without a mediation manager).
    static bool IsBannerDisplayed();
    static bool IsMRECDisplayed();
    // The names screens used before the units existed.
    static bool IsBannerShown() { return IsBannerDisplayed(); }
    static bool IsMRECHidden() { return !IsMRECDisplayed(); }
    // With "show_mrec_MAX" on and ads not blocked, shows the MREC (at the position first, when
    // one is given); otherwise nothing: the MREC is not hidden.
    static void ShowMREC();
    static void ShowMREC(CustomMRECPosition position);
    static void HideMREC();

    // ---- relays ----
    // An analytics event without parameters (SDKManager::AddTrackingEvent).
    static void AddTrackingEventFirebase(const std::string& eventName);
    // An install-attribution in-app event, with its text values when given (SDKManager::PushAFEvent).
    static void AddTrackingEventAppsflyer(const std::string& eventName);
    static void AddTrackingEventAppsflyer(const std::string& eventName, const std::map<std::string, std::string>& values);
    // The older name of the attribution relay with values.
    static void PushAFEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // The kit's store wrapper (PurchaseManager::Instance); without one each logs an error and
    // does nothing (the price answers the empty text, the failure callback is not called).
    static void InitializePurchasing(const std::vector<std::pair<std::string, int32_t>>& products);
    static void PurchaseProduct(const std::string& productId, std::function<void()> onSuccess,
                                std::function<void(int32_t)> onFail);
    static std::string GetProductPrice(const std::string& productId);

    // The latest events the relays sent, oldest first, for the developer tools and tests: at most
    // SentEventsKept of each kind, so a long run does not grow them.
    static constexpr size_t SentEventsKept = 64;
    static const std::vector<std::string>& SentFirebaseEvents() { return firebaseEvents_; }
    static const std::vector<std::string>& SentAppsflyerEvents() { return appsflyerEvents_; }
    // The values of each kept attribution event, in the same order.
    static const std::vector<std::map<std::string, std::string>>& SentAppsflyerValues() { return appsflyerValues_; }
    static void ClearSentEvents();

    // Back to the start of a run: the re-entry guard, OnRewardedSucceeded's handlers and the
    // kept events (tests).
    static void ResetRewardedForTests();

  private:
    // The scaled game time until which OpenAdReward drops requests.
    static inline double lastTimeOpenAdsReward_ = 0.0;
    static inline std::vector<std::string> firebaseEvents_;
    static inline std::vector<std::string> appsflyerEvents_;
    static inline std::vector<std::map<std::string, std::string>> appsflyerValues_;
};
