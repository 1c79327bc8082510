#pragma once
// The one scene component that links the game to the ad-mediation service (Services::Mediation()).
// It holds the four classic ad units (Interstitials, Rewarded, Banner, Mrec) on its own object,
// starts the service once the consent step allows it (Init), decides which ad-unit ids are used,
// starts each ad format when the service is ready, routes show requests to the units, applies the
// rules that swap a rewarded video for an interstitial, and watches the network to reload ads.
//
// One instance, found or created on first use (CV_Singleton) and kept across scene loads. The
// shared show state (IsShowingAds, IsSkipResumeAds, ...) stays static: screens read and set it
// without an instance. Main thread only: the service delivers its callbacks there.
//
// With the remote switch "enable_new_sdk_v4" on at Init, the multi-id controller (NewSDKV4::
// AdControllerV4) serves interstitials and rewarded videos for the run instead of the classic units.
// Revenue and impression reporting lives in MediationManagerRevenue.cpp.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/marketing/MarketingService.h"

#include "ads/AdRevenueTypes.h"
#include "ads/AdsSettings.h"
#include "ads/startup/FsnAdManager.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/net/Network.h"
#include "platform/services/ads/MediationService.h"

class Interstitials;
class Rewarded;
namespace NewSDKV4 {
class AdControllerV4;
}
class Banner;
class Mrec;
enum class CustomMRECPosition;

// The remote value "list_id_ads": two comma-separated lists of ad-unit ids, highest tier first.
// Member names are matched without regard to case (see HandleParseIdAdsFromConfig).
struct AdsConfigData {
    std::string ListInterId;
    std::string ListRewardId;
    // Splits at commas, trims every piece (blanks and tabs), drops empty pieces.
    static std::vector<std::string> SplitIds(std::string_view list);
};

class MediationManager : public CV_Singleton<MediationManager> {
  public:
    static constexpr const char* GeoCodePrefsKey = "GeoCode";
    static constexpr const char* ListIdAdsKey = "list_id_ads";
    static constexpr const char* ReplaceRwOnEcpmKey = "replace_rw_on_ecpm";
    static constexpr const char* ReplaceRwOnFailedKey = "replace_rw_on_failed";
    static constexpr const char* DisableB2BParameter = "disable_b2b_ad_unit_ids";
    static constexpr const char* UserIdText = "USER_ID";
    static constexpr float NetworkWatchSeconds = 1.0f;  // scaled game time between readings

    // ---- shared state (static; existing callers read and set these directly) -------------------
    // Init has run (the mediation service has been asked to start).
    static inline bool IsInitialize = false;
    // A full-screen ad, or a screen that counts as one, is up: ad breaks, the app-open ad and the
    // home idle state hold back while it is set.
    static inline bool IsShowingAds = false;
    // Raised by ToggleIsShowingAds with the new value.
    static inline platform::Event<bool> onAdsStateChange;
    // When isShowing differs from IsShowingAds: stores it and raises onAdsStateChange; else nothing.
    static void ToggleIsShowingAds(bool isShowing);
    // The country code the service reported at start (empty text when it gave none).
    static inline std::string CountryCode;
    // Raised once with CountryCode when the service has started.
    static inline platform::Event<std::string> OnCountryCodeReady;
    // Set and cleared by buy buttons; read only by the app-open resume check, which does not run.
    static inline bool CanResetResume = true;
    // The next return to the application shows no resume app-open ad. Nothing clears it.
    static inline bool IsSkipResumeAds = false;

    // The stored country code ("GeoCode" in the device store): empty text when none. Setting trims
    // the value and saves the store.
    static std::string GeoCode();
    static void SetGeoCode(std::string_view value);

    // Forward to the banner / MREC unit of the existing manager; nothing without one (they never
    // create the manager just to hide an ad).
    static void ShowBanner(bool visible);
    static void ShowMrec(bool visible);
    static void UpdateMrecPosition(bool isDefault);
    static void UpdateMrecPosition(CustomMRECPosition position);

    // The user data the mediation service takes: an e-mail, a phone number and a user id.
    struct UserData {
        std::string email;
        std::string phoneNumber;
        std::string userId;
        bool operator==(const UserData&) const = default;
    };
    // Passes user data to the mediation service, or clears it (none); what it holds now is also
    // kept for the developer panel and tests.
    static void SetUserData(std::optional<UserData> data);
    static const std::optional<UserData>& PassedUserData() { return userData_; }

    // Back to the start values of every static above (tests, a new engine). Does not touch the
    // instance (destroying the engine does).
    static void ResetStatics();

    // ---- settings (from AdsSettings when the component is created; tests may change them before
    // Init). The platform-dependent ids take the iOS value on iPhone, the Android value otherwise.
    std::string SDK_KEY;  // secret: never logged
    bool _isDebug = false;
    std::vector<std::string> LIST_INTERSTITIAL_ANDROID_ID, LIST_INTERSTITIAL_IOS_ID;
    std::vector<std::string> LIST_REWARDED_ANDROID_ID, LIST_REWARDED_IOS_ID;
    std::string BANNER_ANDROID_ID, BANNER_IOS_ID;
    std::string MREC_ANDROID_ID, MREC_IOS_ID;
    bool _isAdaptiveBanner = true;
    platform::AdViewPosition _bannerPosition = platform::AdViewPosition::BottomCenter;
    platform::AdViewPosition _mrectPosition = platform::AdViewPosition::Centered;
    std::string TIKTOK_IOS_TIKTOK_APP_ID, TIKTOK_ANDROID_TIKTOK_APP_ID;
    std::string TIKTOK_IOS_TIKTOK_APP_SECRET, TIKTOK_ANDROID_TIKTOK_APP_SECRET;  // secrets

    // ---- per-instance state ----
    std::vector<std::string> LIST_INTERSTITIAL_ID;  // active interstitial ids, highest tier first
    std::vector<std::string> LIST_REWARDED_ID;      // active rewarded ids, highest tier first
    // True while the banner unit shows the banner; layouts leave room for it.
    bool IsAdsBannerLoaded = false;

    // ---- lifecycle ----
    // Takes (adds when missing) the four units on its object, keeps the object across scene loads,
    // loads the settings and starts the network watch.
    void Awake() override;
    // Sets IsSkipResumeAds.
    void Start() override;
    void OnDestroy() override;

    // ---- start-up ----
    // Once (a second call returns at once): marks the start, parses the remote ids, sets the
    // "disable_b2b_ad_unit_ids" parameter, passes the consent answer (UMPManager; unknown or error
    // = no consent) and the settings to the service, starts the marketing-events service, then
    // starts the mediation service with GetArrayAdIdsInit. The service's answer runs
    // OnServiceInitialized.
    void Init();
    // The service has started: country code (CountryCode, GeoCode, OnCountryCodeReady), the
    // header-bidding stand-in, InitAdsFormat, the debugger when _isDebug (never in a release build).
    void OnServiceInitialized(const std::string& countryCode);
    // Starts rewarded, then interstitial (with the rewarded unit); banner and MREC only without the
    // permanent no-ads; then the full-screen native stand-in and the audio-ad visibility.
    void InitAdsFormat();
    // Built-in lists, then "list_id_ads" replaces either list (see AdsConfigData). A parse error
    // logs "Error parsing JSON: <message>"; lists already replaced stay replaced.
    void HandleParseIdAdsFromConfig();
    // Sets the service's "disable_b2b_ad_unit_ids" to the interstitial, rewarded and header-bidding
    // interstitial and rewarded ids joined with commas.
    void DisableB2BAdUnitIds();
    // Interstitial ids, rewarded ids, banner, MREC, header-bidding interstitial, rewarded, banner
    // ids; empty ones left out.
    std::vector<std::string> GetArrayAdIdsInit() const;
    // Starts the marketing-events service (logs only, never stops the start-up). Identify is sent
    // only with consent, and its id is logged masked.
    void InitTikTokSDKModule();

    // ---- show requests (never throw; a blocked or impossible request ends with false) ----
    // callBack receives whether an ad was shown to its end.
    void ShowInterstitials(const std::string& placement, bool isResume, std::function<void(bool)> callBack,
                           bool isAdsBreak = false, int32_t currentLevel = 0);
    // callBack receives whether the reward was earned. Never checks no-ads. May show an
    // interstitial instead ("replace_rw_on_ecpm": strictly greater revenue; "replace_rw_on_failed":
    // no rewarded ad).
    void ShowRewarded(const std::string& placement, std::function<void(bool)> callBack);
    // Forwards to Interstitials::ShowInterReplaceReward with isResume false.
    void ShowInterReplaceReward(const std::string& placement, bool isResume,
                                std::function<void(bool)> callBackReplaceRewarded);
    // The completion wrapped so that a full-screen native ad may follow (FsnAdManager stand-in).
    std::function<void(bool)> WrapCallbackWithFsn(FsnTrigger trigger, const std::string& placement,
                                                  std::function<void(bool)> callBack);
    // Restarts the time since the last interstitial at 0.
    void ForceResetInterTime();

    // ---- queries (the multi-id controller in multi-id mode, else the classic units; false / 0 /
    // empty when a unit is missing) ----
    bool IsInterstitialInitialized() const;
    bool CanShowInterstitial() const;
    bool IsInterstitialSdkReady() const;
    // False when RuzIRE::IsAdsBlocked; else the interstitial unit's level rules and pacing.
    bool CanShowInterstitialCondition(int32_t currentLevel) const;
    bool IsRewardedAvailable() const;
    // Seconds since the last interstitial, not below 0.
    float InterstitialCooldownElapsed() const;
    // The level's interval minus the seconds since the last interstitial, not below 0.
    float GetInterstitialCooldownRemaining(int32_t currentLevel) const;
    // The rewarded-to-interstitial cooldown minus the seconds since the last rewarded, not below 0.
    float GetRewardInterstitialCooldownRemaining() const;
    std::string CurrentInterPlacement() const;
    std::string CurrentRewardPlacement() const;
    bool IsAdsBreak() const;

    // ---- banner and MREC state ----
    bool IsShowBanner() const;
    bool IsShowMrec() const;
    bool HasUsableLoadedBanner() const;
    bool IsAdaptiveBanner() const { return _isAdaptiveBanner; }
    platform::AdViewPosition BannerPosition() const { return _bannerPosition; }
    platform::AdViewPosition MrectPosition() const { return _mrectPosition; }
    const std::string& BANNER_ID() const;
    const std::string& MREC_ID() const;

    // ---- the units and the replace state ----
    Interstitials* InterAd() const { return _interAd; }
    Rewarded* RewardAd() const { return _rewardAd; }
    Banner* BannerAd() const { return _bannerAd; }
    Mrec* MrecAd() const { return _mrecAd; }
    bool IsReplaceReward() const { return _isReplaceReward; }
    double LastReplaceRwRevenue() const { return _lastReplaceRwRevenue; }
    bool UseNewSdkV4() const { return _useNewSdkV4; }
    // The multi-id controller in multi-id mode (made on first use); none in classic mode.
    NewSDKV4::AdControllerV4* Controller() const;
    bool HasInitRun() const { return initRun_; }

    // ---- revenue reporting (MediationManagerRevenue.cpp) ----
    // The handlers of the service's revenue-paid callbacks, subscribed on the first frame in this
    // order per format: interstitial OnAdRevenuePaidEvent, OnVozeRevenuePaidEvent,
    // OnInterAdRevenuePaidEvent, OnZidaduInterstitialRevenuePaidEvent; rewarded the same with the
    // rewarded ones; banner and MREC OnAdRevenuePaidEvent, OnBannerAdRevenuePaidEvent.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnVozeRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnInterAdRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnZidaduInterstitialRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnZidaduRewardedRevenuePaidEvent(const std::string& adUnitId, const platform::MediationAdInfo& info);
    // "ad_remote" of an interstitial replacing a rewarded video (classic mode); clears the replace.
    void LogAdRemote(const platform::MediationAdInfo& info);
    // "ad_impression" now, or held back (with its placement of now) until the backend is ready.
    void LogAdImpression(const platform::MediationAdInfo& info);
    void LogEventAdImpression(const platform::MediationAdInfo& info);
    // The placement and analytics format an impression of this format is reported with now.
    std::string ImpressionPlacement(const std::string& adFormat) const;
    std::string ImpressionAnalyticsFormat(const std::string& adFormat) const;
    static void LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork, double revenue,
                             const std::string& currency, const std::vector<std::pair<std::string, std::string>>* map);
    // An ad-revenue event for the marketing-events service: sent at once while the service runs,
    // held (up to HeldBackCap, oldest dropped) while its start is under way and sent when it
    // succeeds, dropped when the service has no start in this run or its start failed (the start
    // said why, once). Whether the event goes out (now or once the start succeeds).
    static bool SendMarketingRevenue(platform::MarketingRevenueEvent event);
    static void PostbackIAAToTikTokApplovin(double revenue, const std::string& networkName, const std::string& adFormat,
                                            const std::string& adUnitId, const std::string& placement,
                                            const std::string& networkPlacement);
    static void PostbackIAAToTikTokAdmob(double revenue, const std::string& networkName, const std::string& adFormat,
                                         const AdmobAdValue& adValue, const AdmobResponseExtras& responseExtras,
                                         const AdmobAdapterResponseInfo& adapterInfo, const std::string& adUnitId);
    void LogMaxSdkAdImpression(AdPlacementV4 placement, const std::string& adUnitId,
                               const platform::MediationAdInfo& info);
    void TrackZidaduAdImpression(ZidaduAdType type, const platform::MediationAdInfo& info);
    // The analytics backend became ready: the held-back reports, in arrival order.
    void OnFirebaseInitSuccess();

    // The attribution service's name of this mediation service.
    static constexpr const char* AttributionMediationNetwork = "applovin_max_sdk";
    // Held-back reports kept at most; beyond it the oldest goes and is counted.
    static constexpr size_t HeldBackCap = 200;
    enum class MarketingStart { None, Starting, Started, Failed };
    static inline MarketingStart marketingStart_ = MarketingStart::None;
    static inline std::vector<platform::MarketingRevenueEvent> heldMarketingRevenue_;
    const std::vector<TempAdRemoteData>& HeldBackAdRemotes() const { return _listTempAdRemoteData; }
    const std::vector<TempAdImpressionData>& HeldBackImpressions() const { return _listTempAdImpressionData; }
    int32_t DroppedHeldBackCount() const { return droppedHeldBack_; }
    // Replaces the multi-id controller's read-outs (see MaxSdkImpressionSource); an empty field
    // reads the controller itself (its last-shown record, threshold and smoothed eCPM).
    static void SetMaxSdkImpressionSource(MaxSdkImpressionSource source);
    // Tests only: the multi-id switch, which Init otherwise reads once from the remote values.
    void SetUseNewSdkV4ForTests(bool on) { _useNewSdkV4 = on; }

  private:
    // One reading per second of scaled time; a change from none to some reachability after Init
    // reloads the units (OnNetworkRestored).
    platform::Routine NetworkWatch();
    void OnNetworkRestored();
    // The service's start answer; unsubscribes itself (one start per run).
    void OnSdkInitialized(const platform::MediationSdkConfiguration& configuration);
    void ReplaceRewardWithInter(const std::string& placement, double rewardedRevenue,
                                std::function<void(bool)> wrapped);
    bool IsIPhone() const;
    static int32_t CurrentLevelForFsn();

    bool _useNewSdkV4 = false;
    bool _isReplaceReward = false;
    double _lastReplaceRwRevenue = 0;
    Interstitials* _interAd = nullptr;
    Rewarded* _rewardAd = nullptr;
    Banner* _bannerAd = nullptr;
    Mrec* _mrecAd = nullptr;
    platform::NetworkReachability _lastNetworkReachability = platform::NetworkReachability::NotReachable;
    bool _hasNetworkReachabilitySnapshot = false;
    bool initRun_ = false;
    bool sdkSubscribed_ = false;

    void SubscribeRevenue();
    void UnsubscribeRevenue();
    platform::IMediationService* revenueSubscribed_ = nullptr;
    bool firebaseSubscribed_ = false;
    std::vector<TempAdRemoteData> _listTempAdRemoteData;
    std::vector<TempAdImpressionData> _listTempAdImpressionData;
    int32_t droppedHeldBack_ = 0;
    static inline MaxSdkImpressionSource maxSdkSource_;

    static inline std::optional<UserData> userData_;
};
