#pragma once
// The ad-mediation service as the game sees it: one start with the SDK key, the user id, the
// consent flags and the ad-unit ids it will serve, answered with a configuration carrying the
// device's country code; then interstitial and rewarded ads loaded, checked and shown per ad-unit
// id, and banner and MREC views created, shown, hidden, moved and destroyed. Every callback is
// raised on the main thread (a real service's callbacks are marshalled through the engine's
// main-thread queue before they reach the game).
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus/Event.h"

namespace platform {

// What the service knows of one ad: shown in callbacks and kept for the loaded ad of a unit.
struct MediationAdInfo {
    std::string networkName;       // the network that filled the ad
    std::string adUnitIdentifier;  // the ad-unit id it was loaded for
    double revenue = 0;            // USD for this impression (an estimate until shown)
    std::string placement;         // the placement text given at show ("" before a show)
    std::string adFormat;          // "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkPlacement;  // the network's own placement id
    std::string revenuePrecision;  // "exact", "estimated", ...
    std::string creativeIdentifier;
};

// A load or display failure: the service's code and its message ("No Fill", "No network", ...).
struct MediationErrorInfo {
    int code = 0;
    std::string message;
};

// Error codes the service reports (the embedded default uses the same ones).
namespace MediationErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int NoNetwork = -1009;
inline constexpr int AdNotReady = -24;          // show of a unit with nothing loaded
inline constexpr int FullscreenAdAlreadyShowing = -23;
inline constexpr int DisplayFailed = -4205;     // the network could not present the ad
inline constexpr int NotInitialized = -5601;    // a call before the service started
}  // namespace MediationErrorCode

// The answer to the start.
struct MediationSdkConfiguration {
    std::string countryCode;  // two-letter code, "" when the service could not tell
    bool isSuccessfullyInitialized = true;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

// Where a banner or an MREC sits on screen, by name.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
const char* AdViewPositionName(AdViewPosition position);

// User data the service may pass to its networks; none clears what was passed.
struct MediationUserData {
    std::string email;
    std::string phoneNumber;
    std::string userId;
    bool operator==(const MediationUserData&) const = default;
};

// The callbacks of interstitial or rewarded ads; the first argument is the ad-unit id.
struct FullscreenAdEvents {
    Event<const std::string&, const MediationAdInfo&> onAdLoaded;
    Event<const std::string&, const MediationErrorInfo&> onAdLoadFailed;
    Event<const std::string&, const MediationAdInfo&> onAdDisplayed;
    Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> onAdDisplayFailed;
    Event<const std::string&, const MediationAdInfo&> onAdClicked;
    Event<const std::string&, const MediationAdInfo&> onAdHidden;
    Event<const std::string&, const MediationAdInfo&> onAdRevenuePaid;
    // Rewarded ads only: the network granted the reward (before or after hidden, or never).
    Event<const std::string&, const MediationReward&, const MediationAdInfo&> onAdReceivedReward;
};

// The callbacks of banner or MREC views; the first argument is the ad-unit id.
struct AdViewEvents {
    Event<const std::string&, const MediationAdInfo&> onAdLoaded;
    Event<const std::string&, const MediationErrorInfo&> onAdLoadFailed;
    Event<const std::string&, const MediationAdInfo&> onAdClicked;
    Event<const std::string&, const MediationAdInfo&> onAdRevenuePaid;
    Event<const std::string&, const MediationAdInfo&> onAdExpanded;
    Event<const std::string&, const MediationAdInfo&> onAdCollapsed;
};

class IMediationService {
  public:
    virtual ~IMediationService() = default;

    // --- start (settings first, then InitializeSdk)
    // The key is a secret: the service never logs it.
    virtual void SetSdkKey(std::string sdkKey) = 0;
    virtual void SetUserId(std::string userId) = 0;
    // The consent answer: personalised ads only with consent.
    virtual void SetHasUserConsent(bool hasConsent) = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual bool IsDoNotSell() const = 0;
    // A service-wide extra parameter ("disable_b2b_ad_unit_ids", "disable_auto_retries", ...);
    // a later value replaces an earlier one.
    virtual void SetExtraParameter(std::string key, std::string value) = 0;
    virtual void SetUserData(std::optional<MediationUserData> data) = 0;
    // Starts the service for these ad-unit ids; SdkInitialized follows once. Without an SDK key
    // the start is refused (logged, no callback). Later calls do nothing.
    virtual void InitializeSdk(std::vector<std::string> adUnitIds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual Event<const MediationSdkConfiguration&>& SdkInitialized() = 0;
    // Opens the service's debugger; refused in a release build (NDEBUG).
    virtual void ShowMediationDebugger() = 0;

    // --- interstitial and rewarded, per ad-unit id
    // A load of a unit already loading or loaded does nothing. Answers come through the events.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // The ad loaded for the unit, or none.
    virtual std::optional<MediationAdInfo> GetInterstitialAdInfo(const std::string& adUnitId) const = 0;
    // Shows the loaded ad; a unit with nothing loaded, or a second full-screen ad while one is
    // up, is answered with onAdDisplayFailed (never a second show).
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
    // A parameter of one unit ("disable_auto_retries", ...); a later value replaces an earlier one.
    virtual void SetInterstitialExtraParameter(const std::string& adUnitId, std::string key, std::string value) = 0;
    // A local parameter of one unit: an object of another SDK handed over untouched (the
    // header-bidding answer, "amazon_ad_response" / "amazon_ad_error"); a later value replaces it.
    virtual void SetInterstitialLocalExtraParameter(const std::string& adUnitId, std::string key, std::any value) = 0;
    virtual FullscreenAdEvents& InterstitialEvents() = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual std::optional<MediationAdInfo> GetRewardedAdInfo(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void SetRewardedAdExtraParameter(const std::string& adUnitId, std::string key, std::string value) = 0;
    virtual void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, std::string key, std::any value) = 0;
    virtual FullscreenAdEvents& RewardedEvents() = 0;

    // Whether a full-screen ad (either format) is up now.
    virtual bool IsFullscreenAdShowing() const = 0;
    // The device counts as a tablet (other SDKs size their banners by it).
    virtual bool IsTablet() const = 0;

    // --- banner (one view per ad-unit id; created hidden, loading and refreshing by itself)
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, std::string key, std::string value) = 0;
    virtual void SetBannerLocalExtraParameter(const std::string& adUnitId, std::string key, std::any value) = 0;
    // "#RRGGBB" or "#AARRGGBB"
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, std::string color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    // The adaptive banner height in dp for a width in dp.
    virtual float GetAdaptiveBannerHeight(float widthDp) const = 0;
    virtual AdViewEvents& BannerEvents() = 0;

    // --- MREC (300 x 250 dp; created hidden)
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    // At a custom place: the top-left corner in dp from the screen's top-left.
    virtual void CreateMRec(const std::string& adUnitId, float xDp, float yDp) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void UpdateMRecPosition(const std::string& adUnitId, float xDp, float yDp) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;
    virtual AdViewEvents& MRecEvents() = 0;
};

}  // namespace platform
