#pragma once
// The audio-ad configuration asset ("OdeeoSettings" in the resource folder): the network's app
// key, the start-up switches, the placements with their layout, the reporting switches and the
// rules for other full-screen ads. Loaded once and shared for the run; nothing writes to it at
// run time. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/audio/OdeeoTypes.h"
#include "platform/json/Record.h"

struct OdeeoColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const OdeeoColor&) const = default;
};
PLATFORM_RECORD(OdeeoColor, r, g, b, a)

// One ad unit.
struct OdeeoPlacement {
    std::string placementId;
    std::string testPlacementId;
    OdeeoAdKind kind = OdeeoAdKind::AudioIcon;
    bool createOnInit = true;
    OdeeoIconSpot iconPosition = OdeeoIconSpot::BottomCenter;
    int32_t iconOffsetX = 0;
    int32_t iconOffsetY = 0;
    int32_t iconSize = 0;
    OdeeoBannerSpot bannerPosition = OdeeoBannerSpot::BottomCenter;
    OdeeoRewardedPopUp rewardedPopUp = OdeeoRewardedPopUp::UseServerConfig;
    bool overrideColors = false;
    OdeeoColor progressBarColor{1, 1, 1, 1};
    OdeeoColor audioOnlyBackgroundColor{0, 0, 0, 1};
    OdeeoColor audioOnlyAnimationColor{1, 1, 1, 1};

    // The id is not blank (blank entries are ignored everywhere).
    bool IsValid() const;
    bool IsIcon() const { return kind == OdeeoAdKind::AudioIcon || kind == OdeeoAdKind::RewardedAudioIcon; }
    bool IsRewarded() const {
        return kind == OdeeoAdKind::RewardedAudioIcon || kind == OdeeoAdKind::RewardedAudioBanner;
    }
    bool IsAudio() const { return kind != OdeeoAdKind::DisplayBanner; }
};
PLATFORM_RECORD(OdeeoPlacement, placementId, testPlacementId, kind, createOnInit, iconPosition, iconOffsetX,
                iconOffsetY, iconSize, bannerPosition, rewardedPopUp, overrideColors, progressBarColor,
                audioOnlyBackgroundColor, audioOnlyAnimationColor)

class OdeeoSettings {
  public:
    static constexpr const char* ResourceName = "OdeeoSettings";
    static constexpr const char* FallbackName = "OdeeoSettings (runtime fallback)";
    static constexpr const char* MissingAssetWarning =
        "[Odeeo] Không tìm thấy OdeeoSettings.asset trong Resources. Mở Corvanta > Odeeo > Setup để tạo. "
        "Odeeo sẽ không init nếu thiếu App Key.";

    std::string appKey;
    std::string appKeyIOS;
    bool autoInitializeOnLaunch = false;
    bool autoInitializeWhenGateOpens = true;
    float initDelaySeconds = 0;
    bool requestTrackingAuthorizationOnIOS = true;
    OdeeoLogVerbosity sdkLogLevel = OdeeoLogVerbosity::Info;
    bool wrapperLogs = true;
    std::vector<OdeeoPlacement> placements = DefaultPlacements();
    bool autoSendAppsFlyerId = true;
    int32_t appsFlyerIdRetries = 10;
    float appsFlyerIdRetryInterval = 1;
    bool skipResumeAdsOnClick = true;
    bool logImpressionToFirebase = true;
    bool logAdRevenueToAppsFlyer = false;
    int32_t appsFlyerNetworkType = 13;
    bool autoSuspendOnOtherFullscreenAd = true;
    bool suspendOnBannerExpand = true;
    bool suspendInsteadOfKillOnBannerExpand = true;
    bool sendIsChildDirected = false;
    bool isChildDirected = false;
    bool sendDoNotSell = false;
    bool doNotSell = false;

    // The object's name: the resource name, or FallbackName when the asset was missing.
    std::string name = ResourceName;

    // Four placements without ids, one of each audio kind.
    static std::vector<OdeeoPlacement> DefaultPlacements();

    // Loaded on first use from the resource folder; missing or unreadable: the defaults with the
    // fallback name and the warning above (its empty key keeps the network from starting). While
    // no resource folder is known (no engine) a fallback is answered and the load is tried again
    // at the next call.
    static OdeeoSettings& Instance();
    // Only looks for the asset, without caching it.
    static bool HasAsset();
    // Tests: install a settings object (nullopt: forget it; the next Instance loads again).
    static void SetInstanceForTesting(std::optional<OdeeoSettings> settings);

    // The app key of the build configuration, when the build set one, wins over the asset's
    // (the shipped asset carries no key: it is an account value).
    static void SetBuildAppKey(std::string key);
    static const std::string& BuildAppKey();
    std::string ResolvedAppKey() const;

    // Placements in list order with a non-blank id and createOnInit. A fresh walk of the
    // current list at every call.
    std::vector<const OdeeoPlacement*> ActivePlacements() const;
    // The first placement of the kind with a non-blank id.
    const OdeeoPlacement* Find(OdeeoAdKind kind) const;
    // None for an empty id; else the first placement whose id equals it exactly.
    const OdeeoPlacement* FindById(const std::string& placementId) const;

    // Reads the asset text over the defaults; none when it is not a JSON object.
    static std::optional<OdeeoSettings> FromJson(const std::string& text);

    PLATFORM_RECORD_FRIEND(OdeeoSettings, appKey, appKeyIOS, autoInitializeOnLaunch, autoInitializeWhenGateOpens,
                           initDelaySeconds, requestTrackingAuthorizationOnIOS, sdkLogLevel, wrapperLogs, placements,
                           autoSendAppsFlyerId, appsFlyerIdRetries, appsFlyerIdRetryInterval, skipResumeAdsOnClick,
                           logImpressionToFirebase, logAdRevenueToAppsFlyer, appsFlyerNetworkType,
                           autoSuspendOnOtherFullscreenAd, suspendOnBannerExpand, suspendInsteadOfKillOnBannerExpand,
                           sendIsChildDirected, isChildDirected, sendDoNotSell, doNotSell)
};

// The feature's log lines: info and warnings only while the settings' wrapperLogs is on (also
// on before any settings object exists); errors always.
class OdeeoLog {
  public:
    static constexpr const char* Prefix = "<color=#00C2A8>[Odeeo]</color> ";
    static bool Enabled();
    static void Info(const std::string& message);
    static void Warn(const std::string& message);
    static void Error(const std::string& message);
};
