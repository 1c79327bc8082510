#pragma once
// The analytics layer's record of the player's plays (partial): the per-level play, win and loss
// counts, the level last loaded, the features' participation numbers, and the level and feature
// events. The persistent store of the record comes with the analytics layer; until then the record
// lives for the run and starts empty, so every level counts as not yet started in a new run.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/FeatureData.h"
#include "player_data/record/ResourceEvents.h"

enum class PlayResult : int32_t { play = 0, win = 1, lose = 2 };
enum class ResultType : int32_t { win = 0, lose = 1, home_quit = 2 };
enum class LoseType : int32_t { other = 0, out_of_hole = 1, restart = 2 };
// How the player came to the next attempt (sent with the level events of that attempt); the
// values are the positions the events report.
enum class PlayType : int32_t {
    home = 0,
    setting_restart = 1,
    lose_restart = 2,
    win_next = 3,
    token_collection = 4
};

// Where the next purchase is attributed; the values are the numbers the purchase events report.
// Only the home's placements are named here; the shop's own come with the purchase events.
enum class IAPPlacement : int32_t {
    none = 0,
    home_icon_pack = 1,
    home_auto_popup = 5,
    trigger_screen = 7,
    ingame_icon = 8,
    revive_banner = 10,
    out_of_coin_home = 12,
    out_of_coin_ingame = 13
};
// Where the next earned resource is attributed.
enum class ResourceEarnPlacement : int32_t { revive_screen = 1, home_screen = 2, more_booster = 20 };

struct LevelDataInfo {
    int32_t Level = 0;      // the player's level number
    int32_t CountPlay = 0;  // how often that level number was started
    int32_t CountWin = 0;
    int32_t CountLose = 0;

    // The counter of the result.
    int32_t& Count(PlayResult result);
};

class MetricoveData {
  public:
    // The level number and the level id of the level last loaded (the level manager writes both at
    // each load).
    int32_t CurrentLevel = 0;
    int32_t RealLevel = 0;
    // One entry per level number, in the order first played.
    std::vector<LevelDataInfo> LevelDataInfos;
    // How the next attempt was started; the level events that report it come with the analytics
    // layer.
    ::PlayType PlayType = ::PlayType::home;
    // Days the player was active; counted by the analytics layer's day tracking, which comes with
    // it (until then 0).
    int32_t ActiveDay = 0;
    // Set by the screens before a purchase or an earn can start (the home screen, its flow).
    ::IAPPlacement IAPPlacement{};
    ::ResourceEarnPlacement ResourceEarnPlacement{};
    // One entry per feature type, in the enumeration's order (a new record holds them all; the
    // load that drops duplicates and adds missing types comes with the stored record).
    std::vector<FeatureData> ListFeatureData = FeatureData::DefaultsForEveryType();

    // Counts a play, win or loss of the level (adding its entry when missing).
    void AddLevelData(int32_t level, PlayResult result);
    // Undoes one counted loss of the level (never below 0; nothing without an entry).
    void CompensateLevelLose(int32_t level);
    // The level's count of the result (adding an empty entry when missing).
    int32_t GetLevelDataCountResult(int32_t level, PlayResult result);
    // The first entry of the feature type, or none.
    FeatureData* GetFeatureData(FeatureType type);

  private:
    LevelDataInfo* Find(int32_t level);
    LevelDataInfo& FindOrAdd(int32_t level);
};

// The time a feature event reports instead of the one the record would work out.
struct FeatureStepOverride {
    int32_t TimeTakenOverride = 0;
};
struct FeatureStageOverride {
    int32_t TimeTakenOverride = 0;
};

class Metricove {
  public:
    // The record of this run.
    static MetricoveData& Data();

    // ---- level events (MetricoveEvents.cpp) ----
    // Sent through the analytics backend; a backend that refuses (not ready, a bad parameter) is
    // logged as a warning and the game goes on.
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
    // "feature_step" / "feature_stage". The stage text sets the feature's Stage when it is a whole
    // number. Without an override the time taken is 0: the feature funnel's clocks come with the
    // analytics layer.
    static void PushFeatureStep(FeatureType type, const std::string& stage, int32_t step,
                                std::optional<FeatureStepOverride> stepOverride = std::nullopt);
    static void PushFeatureStage(FeatureType type, std::optional<FeatureStageOverride> stageOverride = std::nullopt);
    // "daily_reward", "master_pass", ...: the feature's name in the events.
    static const char* FeatureName(FeatureType type);

    // "resource_earn". The sender comes with the analytics layer; until then the event goes out
    // through ResourceEvents, where the player record's own ones go.
    static void PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                      std::string placement) {
        ResourceEvents::PushEventResourceEarn(type, std::move(name), amount, std::move(reason),
                                              std::move(placement));
    }
};
