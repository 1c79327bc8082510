#pragma once
// The ad-mediation service of the headless platform: a simulated network that reaches no server.
//
// Start: InitializeSdk needs an SDK key (else a logged error and no answer); the configuration
// (country code CountryCode(), "US" by default) comes on the next frame (script operation
// "Initialize": delays; a failure answers isSuccessfullyInitialized false and no country).
// Loads (before the start they fail with NotInitialized) take a latency of game time drawn
// from the service's own seeded generator (SetSeed; default seed 1, so a run with one seed
// repeats exactly), then fill by the unit's fill rate (SetFillRate / SetUnitFillRate, default
// 1) or fail with "No Fill"; when the device reads NotReachable (platform::Network) at that
// moment they fail with "No network". Script operation "Load": a failure fails the load with
// that message (code NoFill), a delay replaces the drawn latency.
// Show: one full-screen ad at a time. A unit with nothing loaded, a show while another
// full-screen ad is up, or a scripted failure (operation "Show") is answered on the next frame
// with onAdDisplayFailed only; a scripted failure uses up the loaded ad. Otherwise, on the next
// frame: onAdDisplayed, then onAdRevenuePaid (the unit's revenue, SetRevenue / SetUnitRevenue);
// AdDurationSeconds() of game time later the reward (rewarded ads, by RewardTiming) and
// onAdHidden: reward before hidden, after hidden in the same frame, or never.
// Banner and MREC views load on creation and then every ViewRefreshSeconds() (game time), by
// the same fill rules; a shown view reports onAdRevenuePaid for each successful load.
// Everything runs on the main thread; callbacks come from the main-thread queue or from
// routines' waits. Records what was shown (ShownAds) for tests and the host.
#include <cstdint>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/ads/MediationService.h"

namespace platform {

class EmbeddedMediationService : public IMediationService {
  public:
    static constexpr const char* kDefaultNetworkName = "EmbeddedNetwork";
    static constexpr const char* kDefaultCountryCode = "US";
    static constexpr const char* kNoFillMessage = "No Fill";
    static constexpr const char* kNoNetworkMessage = "No network";
    static constexpr double kDefaultRevenue = 0.01;

    enum class RewardTiming {
        BeforeHidden,  // the reward, then hidden (the default)
        AfterHidden,   // hidden, then the reward in the same frame
        Never,         // hidden only
    };

    // What one show did; kept in order.
    struct ShownAd {
        std::string format;     // "INTER" or "REWARDED"
        std::string adUnitId;
        std::string placement;
        MediationAdInfo info;   // with the placement filled in
        bool displayed = false;  // false: answered with display failed
        std::string failure;    // the display-failure message
        bool rewardGranted = false;
        bool hidden = false;
        int frame = 0;
        double time = 0;
    };

    // One banner or MREC view.
    struct AdViewState {
        bool created = false;
        bool shown = false;
        bool loaded = false;  // the last load succeeded
        AdViewPosition position = AdViewPosition::BottomCenter;
        std::optional<std::pair<float, float>> customDp;  // top-left corner, when placed by dp
        std::string backgroundColor;
        std::vector<std::pair<std::string, std::string>> extraParameters;
        int createCount = 0;  // creations so far (recreation counts)
        int loadCount = 0;    // load attempts since the first creation
    };

    EmbeddedMediationService();
    ~EmbeddedMediationService() override;

    void SetSdkKey(std::string sdkKey) override;
    void SetUserId(std::string userId) override;
    void SetHasUserConsent(bool hasConsent) override;
    bool HasUserConsent() const override;
    void SetDoNotSell(bool doNotSell) override;
    bool IsDoNotSell() const override;
    void SetExtraParameter(std::string key, std::string value) override;
    void SetUserData(std::optional<MediationUserData> data) override;
    void InitializeSdk(std::vector<std::string> adUnitIds) override;
    bool IsInitialized() const override;
    Event<const MediationSdkConfiguration&>& SdkInitialized() override;
    void ShowMediationDebugger() override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    std::optional<MediationAdInfo> GetInterstitialAdInfo(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void SetInterstitialExtraParameter(const std::string& adUnitId, std::string key, std::string value) override;
    void SetInterstitialLocalExtraParameter(const std::string& adUnitId, std::string key, std::any value) override;
    FullscreenAdEvents& InterstitialEvents() override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    std::optional<MediationAdInfo> GetRewardedAdInfo(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void SetRewardedAdExtraParameter(const std::string& adUnitId, std::string key, std::string value) override;
    void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, std::string key, std::any value) override;
    FullscreenAdEvents& RewardedEvents() override;

    bool IsFullscreenAdShowing() const override;
    bool IsTablet() const override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, std::string key, std::string value) override;
    void SetBannerLocalExtraParameter(const std::string& adUnitId, std::string key, std::any value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, std::string color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) override;
    void DestroyBanner(const std::string& adUnitId) override;
    float GetAdaptiveBannerHeight(float widthDp) const override;
    AdViewEvents& BannerEvents() override;

    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void CreateMRec(const std::string& adUnitId, float xDp, float yDp) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) override;
    void UpdateMRecPosition(const std::string& adUnitId, float xDp, float yDp) override;
    void DestroyMRec(const std::string& adUnitId) override;
    AdViewEvents& MRecEvents() override;

    // --- scripting, for tests and the host
    // Operations: "Initialize", "Load" (every format's loads, views' included), "Show".
    ServiceScript& Script();
    // Restarts the generator that draws latencies and fills.
    void SetSeed(uint32_t seed);
    // Probability in [0, 1] (clamped) that a load fills; per unit wins over the default.
    void SetFillRate(double probability);
    void SetUnitFillRate(const std::string& adUnitId, double probability);
    // Latency of a load in game seconds, drawn uniformly in [min, max]; default 0.5 to 1.5.
    void SetLoadLatency(double minSeconds, double maxSeconds);
    // USD revenue of an impression; per unit wins over the default (kDefaultRevenue).
    void SetRevenue(double usd);
    void SetUnitRevenue(const std::string& adUnitId, double usd);
    // The network that fills every ad (kDefaultNetworkName).
    void SetNetworkName(std::string name);
    // The country the start reports; "" reports none.
    void SetCountryCode(std::string countryCode);
    std::string CountryCode() const;
    void SetRewardTiming(RewardTiming timing);
    // The device the network reports (a phone by default).
    void SetTablet(bool tablet);
    // Game seconds a full-screen ad stays up (default 2); 0 closes it in the displayed frame.
    void SetAdDurationSeconds(double seconds);
    double AdDurationSeconds() const;
    // Game seconds between view refreshes (default 30).
    void SetViewRefreshSeconds(double seconds);
    double ViewRefreshSeconds() const;
    // Raises the click callback of a view, or of the full-screen ad that is up (false: none).
    bool SimulateBannerClick(const std::string& adUnitId);
    bool SimulateMRecClick(const std::string& adUnitId);
    bool SimulateFullscreenClick();

    // --- what was set and done
    bool HasSdkKey() const;
    // Compares without exposing the key.
    bool SdkKeyEquals(std::string_view key) const;
    std::string UserId() const;
    std::optional<std::string> ExtraParameter(std::string_view key) const;
    // A unit's own parameter, as last set.
    std::optional<std::string> InterstitialExtraParameter(const std::string& adUnitId, std::string_view key) const;
    std::optional<std::string> RewardedAdExtraParameter(const std::string& adUnitId, std::string_view key) const;
    // A unit's local parameter as last set; null when none.
    const std::any* InterstitialLocalExtraParameter(const std::string& adUnitId, std::string_view key) const;
    const std::any* RewardedAdLocalExtraParameter(const std::string& adUnitId, std::string_view key) const;
    const std::any* BannerLocalExtraParameter(const std::string& adUnitId, std::string_view key) const;
    // The unit's own parameters in force at each load that went out (one entry per started load,
    // in order), so a test reads what a request carried (the bid) rather than what is set now.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    std::vector<Parameters> InterstitialLoadParameters(const std::string& adUnitId) const;
    std::vector<Parameters> RewardedAdLoadParameters(const std::string& adUnitId) const;
    const std::optional<MediationUserData>& PassedUserData() const;
    int UserDataCallCount() const;
    // The ad-unit ids of the start, in order; empty before.
    const std::vector<std::string>& InitializedAdUnitIds() const;
    int DebuggerOpenCount() const;
    const std::vector<ShownAd>& ShownAds() const;
    // Forgets the records; does nothing while a full-screen ad is up (its record is still written).
    void ClearShownAds();
    // Load requests of the unit so far (every format).
    int LoadRequests(const std::string& adUnitId) const;
    std::optional<AdViewState> BannerState(const std::string& adUnitId) const;
    std::optional<AdViewState> MRecState(const std::string& adUnitId) const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
