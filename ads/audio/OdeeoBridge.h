#pragma once
// The game side of the in-level audio ads: which remote switches turn them on, from which level
// they start, how no-ads blocks them, and how each impression is reported to analytics and to
// the install-attribution service. Remote values are read on every use, never cached, so a
// fetch in the middle of a run takes effect at the next question.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

// One impression of an audio-ad unit. Without data from the network only PlacementId is set.
struct OdeeoImpressionInfo {
    std::string PlacementId;
    std::string SessionId;
    std::string PlacementType;
    std::string Country;
    double PayableAmount = 0.0;
    double ECPM = 0.0;
    std::string TransactionId;
    std::string CustomTag;
};

struct OdeeoRcKeys {
    static constexpr const char* EnableAudioAd = "enable_audio_ad";
    static constexpr const char* FirstAudioAds = "first_audio_ads";
    static constexpr const char* AudioAdsPlacement = "audio_ads_placement";
    static constexpr const char* AudioAdsInterval = "audio_ads_interval";
};

struct OdeeoProjectKeys {
    static constexpr const char* HienQc = "hien_qc";
    static constexpr const char* LevelShowInter = "level_show_inter";
};

enum class OdeeoAudioPlacementMode : int32_t { AfterInterstitial = 1, InGameplayInterval = 2 };

// The reporting switches of the audio-ad settings an impression report needs.
struct OdeeoReportSwitches {
    bool logImpressionToFirebase = true;
    bool logAdRevenueToAppsFlyer = true;
    int32_t appsFlyerNetworkType = 13;
};

class OdeeoBridge {
  public:
    // When set, it alone decides CanShowAudioAds (nothing in the game sets it).
    static inline std::function<bool()> CanShowOverride;
    // The level in play (0 or less outside one); the game lies above the ads, so the boot sets it.
    static inline std::function<int32_t()> gameLevel;
    static constexpr const char* AdSourceName = "Odeeo";
    // Impressions held while the analytics backend is not ready; the surplus is dropped and counted.
    static constexpr std::size_t PendingImpressionCap = 200;

    // False only while the application quits (the backend manager cannot be obtained).
    static bool RemoteConfigReady();
    static bool SafeGetBool(std::string_view key, bool fallback);
    static int32_t SafeGetInt(std::string_view key, int32_t fallback);

    static bool RemoteEnableAudioAd();
    static bool QcCondition();
    static int32_t RemoteFirstAudioAdsLevel();
    static OdeeoAudioPlacementMode RemoteAudioAdsPlacement();
    static int32_t RemoteAudioAdsInterval();
    static int32_t CurrentLevel();
    static bool RemoveAds();
    static constexpr bool HasCorvantaSdk = true;

    static bool CanShowAudioAds();
    static std::string DescribeBlockReason();
    // One engine-log line with the normalised audio-ad remote values.
    static void LogAudioAdsConfig(std::string_view reason);

    // The game hooks the manager lives on, subscribed once (a second call does nothing): level
    // start and retry call onLevelStarted; a lost level and any scene change call onLevelEnded;
    // no-ads changes, a remote fetch (after a config log line) and a resolved campaign segment
    // (after a config log line) call onAdsStateChanged.
    static void SubscribeGameHooks(std::function<void()> onLevelStarted, std::function<void()> onLevelEnded,
                                   std::function<void()> onAdsStateChanged);
    static void UnsubscribeGameHooks();
    static bool GameHooksSubscribed() { return hooked_; }

    // The player tapped an audio ad: the next app resume shows no app-open ad.
    static void MarkSkipResumeAds();

    static void TrackImpression(const OdeeoImpressionInfo& info, const OdeeoReportSwitches* settings);
    static std::string ToMetricoveAdFormat(std::string_view placementType);
    static std::string CurrentPlacement();

    static std::size_t PendingImpressionCount() { return pending_.size(); }
    static std::size_t DroppedImpressionCount() { return dropped_; }
    // Pushes every held impression in arrival order (the backend's ready notification calls it).
    static void FlushPendingImpressions();
    // Forgets every static (a new engine, tests).
    static void ResetStatics();

  private:
    friend struct OdeeoBridgeHookAccess;
    struct PendingImpression {
        OdeeoImpressionInfo info;
        std::string placement;  // the placement name when the impression arrived
    };
    static void LogAdImpressionMetricove(const OdeeoImpressionInfo& info);
    static void PushToMetricove(const OdeeoImpressionInfo& info, const std::string& placement);
    static void LogAdRevenueAppsFlyer(const OdeeoImpressionInfo& info, const OdeeoReportSwitches& settings);

    static inline std::function<void()> onLevelStarted_, onLevelEnded_, onAdsStateChanged_;
    static inline bool hooked_ = false;
    static inline std::deque<PendingImpression> pending_;
    static inline std::size_t dropped_ = 0;
    static inline bool flushHooked_ = false;
};
