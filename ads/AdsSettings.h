#pragma once
// The mediation manager's settings: the mediation SDK key, the ad-unit ids per platform and the
// marketing-events service's app ids and access tokens. They are build configuration kept outside
// the source tree.
//
// Resolved when the manager is created: values set by Set() (the host, tests) win; otherwise the
// JSON file named by the environment variable TANGLORY_ADS_SETTINGS, else "ads_settings.json" in
// the data directory, is read. Members (all optional):
//   "sdkKey", "isDebug" (boolean), "audioAdsAppKey" (the audio-ad network's app key),
//   "interstitialAndroidIds", "interstitialIosIds", "rewardedAndroidIds", "rewardedIosIds" (arrays
//   of texts, highest tier first), "bannerAndroidId", "bannerIosId", "mrecAndroidId", "mrecIosId",
//   "tiktokAndroidAppId", "tiktokIosAppId", "tiktokAndroidAppSecret", "tiktokIosAppSecret",
//   "amazonApiKey", "amazonInterstitialId", "amazonBannerId", "amazonRewardedId" (header bidding),
//   "multiIdInterIds", "multiIdRewardIds", "multiIdStateLog" (the multi-id controller).
// Ad-unit ids are not secrets: a missing one takes the harmless test id below. The SDK key and the
// access tokens have no built-in value (a missing one stays empty) and are never logged. The
// header-bidding key and slot ids have no built-in value either: without them no bid is asked.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AdsSettings {
    static constexpr const char* kEnvironmentVariable = "TANGLORY_ADS_SETTINGS";
    static constexpr const char* kFileName = "ads_settings.json";

    std::string sdkKey;   // secret: never logged
    std::string audioAdsAppKey;  // secret: logged only masked
    bool isDebug = false;  // opens the mediation debugger (never in a release build)
    std::vector<std::string> interstitialAndroidIds{"test-inter-android-0", "test-inter-android-1",
                                                    "test-inter-android-2"};
    std::vector<std::string> interstitialIosIds{"test-inter-ios-0", "test-inter-ios-1", "test-inter-ios-2"};
    std::vector<std::string> rewardedAndroidIds{"test-rewarded-android-0", "test-rewarded-android-1",
                                                "test-rewarded-android-2"};
    std::vector<std::string> rewardedIosIds{"test-rewarded-ios-0", "test-rewarded-ios-1", "test-rewarded-ios-2"};
    std::string bannerAndroidId = "test-banner-android";
    std::string bannerIosId = "test-banner-ios";
    std::string mrecAndroidId = "test-mrec-android";
    std::string mrecIosId = "test-mrec-ios";
    std::string tiktokAndroidAppId;      // empty: the marketing-events service does not start
    std::string tiktokIosAppId;
    std::string tiktokAndroidAppSecret;  // secret: never logged
    std::string tiktokIosAppSecret;      // secret: never logged
    std::string amazonApiKey;            // header-bidding application key; secret: never logged
    std::string amazonInterstitialId;    // header-bidding slot ids (empty: no bid for the format)
    std::string amazonBannerId;
    std::string amazonRewardedId;
    // The multi-id controller's ad-unit ids, Id1 to Id4 ("multiIdInterIds", "multiIdRewardIds":
    // arrays of four texts; an empty text leaves that id out) and its state log ("multiIdStateLog").
    std::vector<std::string> multiIdInterIds{"test-inter-v4-id1", "test-inter-v4-id2", "test-inter-v4-id3",
                                             "test-inter-v4-id4"};
    std::vector<std::string> multiIdRewardIds{"test-rewarded-v4-id1", "test-rewarded-v4-id2",
                                              "test-rewarded-v4-id3", "test-rewarded-v4-id4"};
    bool multiIdStateLog = false;

    // The settings in force now (see above).
    static AdsSettings Resolve();
    // Reads a settings file; nullopt (with a logged reason, never a value) when it is missing or
    // unreadable. Members of the wrong type keep their defaults.
    static std::optional<AdsSettings> LoadFile(const std::filesystem::path& path);
    static void Set(AdsSettings settings);
    // Forgets what Set() gave (tests call it on tear-down).
    static void Reset();
};
