#pragma once
// The analytics layer's record of the player (MetricoveData), one JSON text under "metricove_key":
// per-level play, win and loss counts, the running streak, the level being played and its
// counters, the purchase and earn placements, the first impression revenues, the active days, the
// client IP and one FeatureData per feature. Metricove holds it for the run, loads it on first use
// and saves it when the app pauses, resumes, gains or loses focus and quits, and after each
// revenue; other changes stay in memory until then.
//
// Metricove is the game's analytics layer: a scene component kept across scene loads and reached
// as a created-on-demand singleton, whose operations are static. Every event of the vocabulary is
// built with MetricoveParam and handed to SDKManager::AddTrackingEvent, which refreshes the user
// properties (SetUserProperty) before sending.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "analytics/FeatureData.h"
#include "framework/bases/CV_Singleton.h"
#include "analytics/SessionPlayData.h"
#include "platform/bus/Event.h"
#include "platform/time/DateTime.h"
#include "player_data/record/ResourceEvents.h"

namespace platform {
class Decimal;
}

enum class PlayResult : int32_t { play = 0, win = 1, lose = 2 };
enum class ResultType : int32_t { win = 0, lose = 1, home_quit = 2 };
enum class LoseType : int32_t { other = 0, out_of_hole = 1, restart = 2 };
// How the player came to the next attempt (sent with the level events of that attempt).
enum class PlayType : int32_t {
    home = 0,
    setting_restart = 1,
    lose_restart = 2,
    win_next = 3,
    token_collection = 4
};
enum class IAPShowType : int32_t { shop = 0, multiple_pack = 1, pack = 2 };
// The value's name, as the purchase events send it ("shop" out of range).
const char* IAPShowTypeName(IAPShowType type);
// Where the offer being shown or bought was opened.
enum class IAPPlacement : int32_t {
    none = 0,
    home_icon_pack,
    home_shop,
    home_icon,
    shop,
    home_auto_popup,
    ingame_coin_display,
    trigger_screen,
    ingame_icon,
    banner_btn_x,
    revive_banner,
    home_popup,
    out_of_coin_home,
    out_of_coin_ingame,
    reach_level,
    ingame_popup,
    home_coin_display,
    more_offer,
};
// The ad network family an advertisement event reports as "ad_platform".
enum class AdPlatformType : int32_t { Admob = 0, Max, IronSource, Odeeo };
// The value's name, as the advertisement events send it ("Admob" out of range).
const char* AdPlatformTypeName(AdPlatformType type);
// Where the resources of the next purchase are credited.
enum class ResourceEarnPlacement : int32_t {
    shop_screen = 0,
    revive_screen,
    home_screen,
    coin_shower1,
    coin_shower2,
    coin_shower3,
    coin_shower4,
    coin_shower5,
    coin_shower6,
    hard_lv_kit1,
    hard_lv_kit2,
    hard_lv_kit3,
    hard_lv_kit4,
    superhard_lv_kit1,
    superhard_lv_kit2,
    superhard_lv_kit3,
    superhard_lv_kit4,
    buy_chess,
    card_mission_end_season,
    card_mission_home,
    more_booster,
    BeginnerBundle,
    SmallBundle,
    MediumBundle,
    LargeBundle,
    RoyalBundle,
    chain_offer,
    none,
};
// The value's name, the placement text sent with grants ("none" out of range).
const char* ResourceEarnPlacementName(ResourceEarnPlacement placement);

// The current win or lose streak: STT 0 none, 1 win streak, 2 lose streak; Amount its length.
struct StreakCache {
    int32_t STT = 0;
    int32_t Amount = 0;

    int32_t WinStreak() const { return STT == 1 ? Amount : 0; }
    int32_t LoseStreak() const { return STT == 2 ? Amount : 0; }
    // 0 starts afresh with length 1; the same kind grows; another kind starts at 1.
    void AddSTT(int32_t stt);
};

struct LevelDataInfo {
    int32_t Level = 0;  // the player's level number
    int32_t CountPlay = 0;
    int32_t CountWin = 0;
    int32_t CountLose = 0;

    void IncrementCount(PlayResult result);
    // The count of the result; 0 for any other value.
    int32_t GetCount(PlayResult result) const;
    // Undoes one counted loss, never below 0.
    void CompensateLose() {
        if (CountLose > 0) --CountLose;
    }
};

class MetricoveData {
  public:
    static constexpr int32_t MAX_REVENUE_TRACK = 10;

    // A new record: level 1, nothing counted, no feature entries (the load adds them), the day of
    // creation as the last active day.
    MetricoveData();

    // Where the next purchase's resources are credited. Written as a field it changes nothing
    // else; SetResourceEarnPlacement also tells the purchase handler.
    ::ResourceEarnPlacement ResourceEarnPlacement = ::ResourceEarnPlacement::shop_screen;
    // The level number being played and the catalogue level loaded for it (the level loader sets
    // both before "level_start").
    int32_t CurrentLevel = 1;
    int32_t RealLevel = 1;
    int32_t IAPCount = 0;
    ::StreakCache StreakCache;
    ::PlayType PlayType = ::PlayType::home;
    // At most one entry per level number, in the order first played.
    std::vector<LevelDataInfo> LevelDataInfos;
    ::SessionPlayData SessionPlayData;
    ::IAPPlacement IAPPlacement = ::IAPPlacement::none;
    ::IAPShowType IAPShowType = ::IAPShowType::shop;
    std::string IP;
    std::vector<FeatureData> ListFeatureData;
    // Revenues of the first interstitial and banner impressions, at most MAX_REVENUE_TRACK each.
    std::vector<double> interRevenues;
    std::vector<double> bannerRevenues;
    // Local calendar days after the record's first on which an event was sent.
    int32_t ActiveDay = 0;
    platform::DateTime LastActiveDate;

    // Heard by the purchase handler, which drops the placement it cached.
    static inline platform::Event<> ActionChangePlaceResourceEarn;
    void SetResourceEarnPlacement(::ResourceEarnPlacement placement);
    void SetResourceEarnPlaceMentNotInvokeAction(::ResourceEarnPlacement placement) {
        ResourceEarnPlacement = placement;
    }

    // Counts a play, win or loss of the level (adding its entry when missing); a win or a loss
    // also moves the streak.
    void AddLevelData(int32_t level, PlayResult result);
    // Undoes one counted loss of the level (never below 0; nothing without an entry).
    void CompensateLevelLose(int32_t level);
    // The level's count of the result (adding an empty entry when missing).
    int32_t GetLevelDataCountResult(int32_t level, PlayResult result);
    // The losses before the attempt under way, which its first tap has already counted.
    int32_t GetLevelProgressLoseIndex(int32_t level);
    // The first entry of the feature type, or none.
    FeatureData* GetFeatureData(FeatureType type);

    void AddInterRevenue(double value) { AddRevenue(interRevenues, value); }
    void AddBannerRevenue(double value) { AddRevenue(bannerRevenues, value); }
    // The mean of the first n revenues; -1 while fewer than n are stored (and for n below 1).
    double GetECPMInter(int32_t n) const { return Mean(interRevenues, n); }
    double GetECPMBanner(int32_t n) const { return Mean(bannerRevenues, n); }

    // On the first event of a new local day: one more active day, and the player record's
    // revive-advertisement count of the day starts again.
    void CheckActiveDay();

    // "current_liveops": the comma-joined FeatureType numbers of the running live operations for
    // the player's level ("0,1,4" at level 20 with nothing joined; "" below level 10).
    std::string GetCurrentLiveOps() const;

    // After a load: no streak survives a restart, the level is entered from home, the running
    // level's counters start again, and the feature list holds exactly one entry per type (the
    // first of duplicates kept, missing types appended in the enumeration's order).
    void UpdateAffterLoaded();

    // The stored text: compact, members in the order above, enumerations as integers, dates as
    // round-trip texts.
    std::string ToJson() const;
    // Reads a stored text. Malformed text (or a top level that is no object) answers false with
    // the reason and leaves `out` alone. "null" reads as a new record. A member of the wrong kind
    // keeps its default; its path is added to `misfits`.
    static bool TryFromJson(std::string_view text, MetricoveData& out, std::string& error,
                            std::vector<std::string>& misfits);

  private:
    LevelDataInfo* Find(int32_t level);
    LevelDataInfo& FindOrAdd(int32_t level);
    static void AddRevenue(std::vector<double>& list, double value);
    static double Mean(const std::vector<double>& list, int32_t n);
};

// A Nightmare level's number and the catalogue level it loops by (from the Nightmare event).
struct NightmareLevelInfo {
    int32_t Level = 0;
    int32_t LoopBy = 0;
};

// Values a feature event reports instead of the ones the record would give; an absent member
// leaves the sender's own value.
struct FeatureShowOverride {
    std::optional<int32_t> ShowIndexOverride;
    std::optional<int32_t> TimeOverride;
};
struct FeatureStageOverride {
    std::optional<int32_t> TimeTakenOverride;
    std::optional<int32_t> ParticipationIndexOverride;
};
struct FeatureStepOverride {
    std::optional<int32_t> TimeTakenOverride;
};

class Metricove : public CV_Singleton<Metricove> {
  public:
    static constexpr const char* Key = "metricove_key";
    static constexpr const char* CorruptKeyPrefix = "metricove_key_corrupt_";
    static constexpr const char* NightmarePlayType = "level_nightmare";

    // The record of this run, loaded from the device store on first use. The object stays the same
    // for the life of the engine (a reload replaces its contents), so a reference may be kept
    // while a frame runs; the record is dropped with the engine.
    static MetricoveData& Data();
    static void EnsureDataReady();
    // Stores the record under Key and flushes the store. A record loaded while no store existed is
    // not written over one it never read.
    static void SaveData();
    // Reads the stored record again, replacing the one held (after a cloud restore); no save.
    static void Reload();
    // A paid impression's revenue into the first-ten list, then saved.
    static void AddInterRevenue(double revenue);
    static void AddBannerRevenue(double revenue);
    // The first-impression eCPMs to the engine log.
    static void LogECPM();

    // ---- user properties and measurement events (Metricove.cpp, MetricoveUserProperties.cpp)
    // Refreshes every user property: "user_lapse" first, then the seventeen properties in their
    // fixed order, each sent only when its value changed in this run.
    static void SetUserProperty();
    // Sends one property when its value differs from the one cached in this run; an empty key does
    // nothing. A send that fails is logged and the cached value stays.
    static void SetUserPropertyCached(const std::string& key, const std::string& value);
    // "user_lapse" from the welcome-back state, when the player record has it initialised.
    static void RefreshWelcomeBackUserProperty();
    // "F" ... "S", and "S+" for the tier SS.
    static std::string GetUserTier();
    // The scoring record's final score as invariant text; "0" without a scoring record.
    static std::string GetUserScoring();
    // "first_session_click" with the position in screen pixels from the left and from the top.
    static void PushEventFirstSessionClick(glm::vec2 position);
    // "incline_tracking" with the two accelerometer readings.
    static void PushEventInclineTracking();
    // "(x, y, z)" with three decimals each, invariant culture.
    static std::string FormatVector(const glm::vec3& value);
    // Whether an IP lookup is running.
    static bool IsFetchingIp();
    // The run's cache of sent user property values (empty at every launch).
    static const std::vector<std::pair<std::string, std::string>>& UserPropertyCache();

    // The component: created on first use by Instance(), kept across scene loads.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- level and economy events (MetricoveEvents.cpp)
    // "level_start" of the level in Data (level, loop_by, play_type, play_index, lose_index and
    // the booster balances).
    static void PushEventLevelStart();
    // One "level_progress" per 10 % milestone newly reached; the interval counters start again
    // after a batch.
    static void PushEventLevelProgress(int32_t totalPieces, int32_t piecesLeft);
    // "level_end" with the attempt's counters.
    static void PushEventLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result, LoseType loseType);
    // Normal levels send nothing when the app loses or regains focus.
    static void PushEventLevelExit(int32_t /*totalPieces*/, int32_t /*piecesLeft*/) {}
    static void PushEventLevelReopen() {}
    // The Nightmare levels' variants.
    static void PushEventNightmareLevelStart(const NightmareLevelInfo& info);
    static void PushEventNightmareLevelProgress(const NightmareLevelInfo& info, int32_t totalPieces,
                                                int32_t piecesLeft);
    static void PushEventNightmareLevelExit(const NightmareLevelInfo& info, int32_t totalPieces, int32_t piecesLeft);
    static void PushEventNightmareLevelEnd(const NightmareLevelInfo& info, int32_t totalPieces, int32_t piecesLeft,
                                           ResultType result, LoseType loseType);
    // "resource_earn" / "resource_spend" (the spend adds the running level's integer progress).
    // The player record reports through ResourceEvents, which calls these.
    static void PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                      std::string placement);
    static void PushEventResourceSpend(ResourceType type, std::string name, int32_t amount, std::string reason,
                                       std::string placement);
    // "show_out_of_coin".
    static void PushEventOutOfCoinShow(const std::string& showType, int32_t cycleIndex, int32_t showIndex,
                                       int32_t showTime);
    // "iap_purchase" of a handled new purchase: "placement" (the record's IAPPlacement), "show_type"
    // (the record's IAPShowType), "pack_name", "price" (decimal), "currency" and the booster
    // balances.
    static void PushEventIAPPurchase(const std::string& packName, const platform::Decimal& price,
                                     const std::string& currency);
    // "iap_show" / "iap_click": first the given show type goes into the record (so the purchase
    // that may follow reports it), then "placement" (the record's), "show_type", "pack_name".
    static void PushEventIAPShow(IAPShowType iapShowType, const std::string& pack_name);
    static void PushEventIAPClick(IAPShowType iapShowType, const std::string& pack_name);

    // ---- advertisement events (MetricoveEvents.cpp)
    // "ad_request" once an interstitial, rewarded or app-open ad has loaded (isLoad) or failed;
    // timeMSec is the load time in milliseconds; "bid_floor" is sent only when one is given.
    static void PushAdRequest(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                              const std::string& placement, bool isLoad, float timeMSec,
                              std::optional<int32_t> bidFloor = std::nullopt);
    // "ad_trigger" when a show is asked for, only for the placements AdTriggerEventBuilder allows.
    static void PushAdTrigger(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                              const std::string& ad_unit_name, const std::string& placement);
    // "ad_impression" of a shown ad (nothing when is_show is false), then "ad_revenue_non_rwd"
    // with the same parameters while the remote switch "enable_ad_revenue_non_rwd" is on.
    static void PushAdImpression(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                                 const std::string& ad_unit_name, const std::string& placement, bool is_show,
                                 const std::string& currency, double value);
    // "ad_remote" after each paid impression and when the backend starts.
    static void PushAdRemote(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                             const std::string& ad_unit_name, const std::string& placement,
                             double best_value_call_int, double best_value_call_rw, double value);
    // "ad_complete" when a full-screen ad closes; timeMSec is how long it showed, in milliseconds.
    static void PushAdComplete(const std::string& adFormat, AdPlatformType adPlatformType, const std::string& adNetwork,
                               float timeMSec, const std::string& placement);
    // "iaa_click" when an interstitial or rewarded ad is clicked.
    static void PushAdClick(const std::string& adFormat, AdPlatformType adPlatformType, const std::string& adNetwork,
                            const std::string& adUnitName);
    static constexpr const char* AdRevenueNonRewardedSwitch = "enable_ad_revenue_non_rwd";

    // ---- feature funnel events (MetricoveFeatureEvents.cpp)
    static void PushFeatureFirstShow(FeatureType type);
    static void PushFeatureShow(FeatureType type, std::optional<FeatureShowOverride> showOverride = std::nullopt);
    static void PushFeatureOpen(FeatureType type);
    static void PushFeatureClose(FeatureType type);
    static void PushFeatureClose(FeatureType type, const std::string& actionSequence);
    static void PushFeatureClose(FeatureType type, const std::string& actionSequence, bool includeActionSequence);
    static void PushFeatureStage(FeatureType type, std::optional<FeatureStageOverride> stageOverride = std::nullopt);
    static void PushFeatureStage(FeatureType type, const std::string& stage,
                                 std::optional<FeatureStageOverride> stageOverride);
    // The stage text sets the feature's Stage when it is a whole number.
    static void PushFeatureStep(FeatureType type, const std::string& stage, int32_t step,
                                std::optional<FeatureStepOverride> stepOverride = std::nullopt);
    // "daily_reward", "master_pass", ...: the feature's name in the events.
    static const char* FeatureName(FeatureType type);
};

// The names the events send.
const char* PlayTypeName(PlayType type);
const char* IAPPlacementName(IAPPlacement placement);
