// The level and feature events of the analytics layer.
#include <charconv>
#include <exception>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "analytics/SessionPlayData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/services/Services.h"
#include "platform/text/Decimal.h"
#include "player_data/record/GameData.h"

using platform::AnalyticsParameter;

namespace {

// What the backend answers an event sent before its dependency check passed, word for word.
constexpr const char* kNotReady = "LogEvent: the analytics backend is not ready (dependency check not passed)";

void ReportNotSent(const char* name, const char* why) {
    // Until the backend has started, every event of a level fails the same way: the first
    // failure of a kind is a warning, the repeats are plain log lines.
    static std::set<std::string> warned;
    const std::string line = std::string("[Metricove] ") + name + " not sent: " + why;
    if (warned.insert(name).second)
        platform::Debug::LogWarning(line);
    else
        platform::Debug::Log(line);
}

void Send(const char* name, const std::vector<AnalyticsParameter>& parameters) {
    // A day on which an event goes out is an active day (the ad pacing rules read the count).
    Metricove::Data().CheckActiveDay();
    platform::IAnalyticsService& analytics = platform::Services::Analytics();
    // The backend refuses every event until it is ready; asking first spares a thrown and caught
    // exception per event (the level's progress events come while it starts). Nothing is kept
    // either way and the same line is logged.
    if (!analytics.IsReady()) {
        ReportNotSent(name, kNotReady);
        return;
    }
    try {
        analytics.LogEvent(name, parameters);
    } catch (const std::exception& e) {
        ReportNotSent(name, e.what());
    }
}

}  // namespace

const char* PlayTypeName(PlayType type) {
    switch (type) {
        case PlayType::home:
            return "home";
        case PlayType::setting_restart:
            return "setting_restart";
        case PlayType::lose_restart:
            return "lose_restart";
        case PlayType::win_next:
            return "win_next";
        case PlayType::token_collection:
            return "token_collection";
    }
    return "home";
}

namespace {

const char* ResultName(ResultType type) {
    switch (type) {
        case ResultType::win:
            return "win";
        case ResultType::lose:
            return "lose";
        case ResultType::home_quit:
            return "home_quit";
    }
    return "win";
}

const char* LoseName(LoseType type) {
    switch (type) {
        case LoseType::other:
            return "other";
        case LoseType::out_of_hole:
            return "out_of_hole";
        case LoseType::restart:
            return "restart";
    }
    return "other";
}

// The level id played when the level number is past the catalogue (a looped level), else 0.
int32_t LoopBy(const MetricoveData& data) {
    const GeneralConfig* config = GameData::InstanceGC();
    return config && data.CurrentLevel > config->TotalLevel() ? data.RealLevel : 0;
}

void AddBoosterBalances(std::vector<AnalyticsParameter>& parameters) {
    GameData* record = GameData::Instance();
    parameters.emplace_back("balance_add_hole", record ? record->GetCount(BoosterType::AddSlot) : 0);
    parameters.emplace_back("balance_magic_box", record ? record->GetCount(BoosterType::MagicBox) : 0);
    parameters.emplace_back("balance_clean", record ? record->GetCount(BoosterType::Clean) : 0);
}

double Milliseconds(float seconds) {
    return static_cast<double>(seconds * 1000.f);
}

}  // namespace

const char* IAPPlacementName(IAPPlacement placement) {
    static constexpr const char* Names[] = {
        "none",         "home_icon_pack", "home_shop",       "home_icon",          "shop",
        "home_auto_popup", "ingame_coin_display", "trigger_screen", "ingame_icon", "banner_btn_x",
        "revive_banner", "home_popup",    "out_of_coin_home", "out_of_coin_ingame", "reach_level",
        "ingame_popup", "home_coin_display", "more_offer",
    };
    const auto index = static_cast<size_t>(placement);
    return index < std::size(Names) ? Names[index] : "none";
}

namespace {

}  // namespace

const char* IAPShowTypeName(IAPShowType type) {
    switch (type) {
        case IAPShowType::shop:
            return "shop";
        case IAPShowType::multiple_pack:
            return "multiple_pack";
        case IAPShowType::pack:
            return "pack";
    }
    return "shop";
}

const char* ResourceEarnPlacementName(ResourceEarnPlacement placement) {
    static constexpr const char* Names[] = {
        "shop_screen",       "revive_screen",     "home_screen",       "coin_shower1",
        "coin_shower2",      "coin_shower3",      "coin_shower4",      "coin_shower5",
        "coin_shower6",      "hard_lv_kit1",      "hard_lv_kit2",      "hard_lv_kit3",
        "hard_lv_kit4",      "superhard_lv_kit1", "superhard_lv_kit2", "superhard_lv_kit3",
        "superhard_lv_kit4", "buy_chess",         "card_mission_end_season", "card_mission_home",
        "more_booster",      "BeginnerBundle",    "SmallBundle",       "MediumBundle",
        "LargeBundle",       "RoyalBundle",       "chain_offer",       "none",
    };
    const auto index = static_cast<size_t>(placement);
    return index < std::size(Names) ? Names[index] : "none";
}

void Metricove::PushEventIAPPurchase(const std::string& packName, const platform::Decimal& price,
                                     const std::string& currency) {
    MetricoveData& data = Data();
    std::vector<AnalyticsParameter> parameters{
        {"placement", IAPPlacementName(data.IAPPlacement)},
        {"show_type", IAPShowTypeName(data.IAPShowType)},
        {"pack_name", packName},
        {"price", price.ToDouble()},
        {"currency", currency},
    };
    AddBoosterBalances(parameters);
    Send("iap_purchase", parameters);
}

void Metricove::PushEventLevelStart() {
    MetricoveData& data = Data();
    std::vector<AnalyticsParameter> parameters{
        {"level", data.CurrentLevel},
        {"loop_by", LoopBy(data)},
        {"play_type", PlayTypeName(data.PlayType)},
        {"play_index", data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::play)},
        {"lose_index", data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::lose)},
    };
    AddBoosterBalances(parameters);
    Send("level_start", parameters);
}

void Metricove::PushEventLevelProgress(int32_t totalPieces, int32_t piecesLeft) {
    SessionPlayData& session = SessionPlayData::Current();
    const LevelProgressBatch batch = session.CreateLevelProgressBatch(totalPieces, piecesLeft);
    if (!batch.HasEvents()) return;
    MetricoveData& data = Data();
    const int32_t loopBy = LoopBy(data);
    const int32_t playIndex = data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::play);
    // The first tap has already counted this attempt as a loss.
    const int32_t loseIndex = data.GetLevelProgressLoseIndex(data.CurrentLevel);
    for (int32_t milestone : batch.Milestones()) {
        Send("level_progress", {{"loop_by", loopBy},
                                {"play_index", playIndex},
                                {"lose_index", loseIndex},
                                {"play_duration", Milliseconds(batch.PlayDuration())},
                                {"level_progress", milestone},
                                {"booster_count", batch.BoosterCount()},
                                {"revive_used", batch.ReviveUsed()}});
    }
    session.ResetLevelProgressIntervalCounters();
}

void Metricove::PushEventLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result, LoseType loseType) {
    MetricoveData& data = Data();
    const SessionPlayData& session = SessionPlayData::Current();
    std::vector<AnalyticsParameter> parameters{
        {"level", data.CurrentLevel},
        {"loop_by", LoopBy(data)},
        {"play_type", PlayTypeName(data.PlayType)},
        {"play_index", data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::play)},
        {"lose_index", data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::lose)},
        {"play_duration", Milliseconds(session.PlayDuration)},
        {"total_piece", totalPieces},
        {"cleared_piece", static_cast<int64_t>(totalPieces) - piecesLeft},
        {"result", ResultName(result)},
        {"lose_by", LoseName(loseType)},
        {"booster_add_box", session.BoosterAddBox},
        {"booster_clean", session.BoosterClean},
        {"booster_magic_box", session.BoosterMagicBox},
        {"booster_add_hole", session.BoosterAddHole},
        {"revive_used", session.ReviveUsed},
        {"hold_piece_count", session.HoldPieceCount},
        {"similar_color_count", SessionPlayData::FormatSimilarColorCounts(session.SimilarColorCounts)},
    };
    AddBoosterBalances(parameters);
    Send("level_end", parameters);
}

void Metricove::PushFeatureStep(FeatureType type, const std::string& stage, int32_t step,
                                std::optional<FeatureStepOverride> stepOverride) {
    FeatureData* feature = Data().GetFeatureData(type);
    int32_t participation = 1;
    if (feature) {
        int32_t parsed = 0;
        const char* end = stage.data() + stage.size();
        if (auto [ptr, ec] = std::from_chars(stage.data(), end, parsed); ec == std::errc{} && ptr == end)
            feature->Stage = parsed;
        participation = feature->ParticipationIndex;
    }
    Send("feature_step", {{"name", FeatureName(type)},
                          {"participation_index", participation},
                          {"stage", stage},
                          {"time_taken", stepOverride ? stepOverride->TimeTakenOverride.value_or(0) : 0},
                          {"step", step}});
}

void Metricove::PushFeatureStage(FeatureType type, std::optional<FeatureStageOverride> stageOverride) {
    const FeatureData* feature = Data().GetFeatureData(type);
    Send("feature_stage", {{"name", FeatureName(type)},
                           {"participation_index", feature ? feature->ParticipationIndex : 1},
                           {"stage", std::to_string(feature ? feature->Stage : 1)},
                           {"time_taken", stageOverride ? stageOverride->TimeTakenOverride.value_or(0) : 0}});
}

const char* Metricove::FeatureName(FeatureType type) {
    static const char* const names[FeatureTypeCount] = {
        "daily_reward", "key_collection", "master_pass", "chain_offer", "halloween_pinata", "thanksgiving",
        "christmas_winter_trinkets", "streak_assist_1", "streak_assist_2", "save_progress", "delete_data",
        "win_streak", "gift_code", "party_duties", "birthday_box", "card_rush", "card_album", "summer_pass",
        "stamp_card", "halloween_pass", "chest_drop", "notification", "survey_popup", "welcome_back",
        "nightmare_event", "leaderboard_nightmare", "pick_your_poison", "swamp_quest"};
    const int32_t index = static_cast<int32_t>(type);
    return index >= 0 && index < FeatureTypeCount ? names[index] : "unknown";
}

// Placeholders until the economy senders are rewritten: the events reach ResourceEvents' listeners.
void Metricove::PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                      std::string placement) {
    ResourceEvents::OnResource.Invoke({true, type, std::move(name), amount, std::move(reason), std::move(placement)});
}
void Metricove::PushEventResourceSpend(ResourceType type, std::string name, int32_t amount, std::string reason,
                                       std::string placement) {
    ResourceEvents::OnResource.Invoke({false, type, std::move(name), amount, std::move(reason), std::move(placement)});
}
