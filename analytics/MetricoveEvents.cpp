// The level, economy, purchase and advertisement events of the analytics layer. Each sender builds its
// parameters in the order the event sends them and hands them to SDKManager::AddTrackingEvent,
// which refreshes the user properties and holds the event until the backend is ready.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "analytics/AdTriggerEventBuilder.h"
#include "analytics/Metricove.h"
#include "analytics/MetricoveParam.h"
#include "analytics/RunningLevelSource.h"
#include "analytics/SessionPlayData.h"
#include "platform/text/Decimal.h"
#include "player_data/record/GameData.h"
#include "player_data/record/LevelCatalogue.h"
#include "remote_config/CV_Data.h"
#include "remote_config/SDKManager.h"

// The switch has no default label, so a compiler that checks switches can point out an enumerator
// left out here. A value outside the enumeration leaves the switch and is sent as "home". The name
// goes out as "play_type" through LevelBase; the Nightmare events send
// Metricove::NightmarePlayType instead.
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

// The numeric value of the enumerator is the index into the table, so the strings must stand in
// the order of the enumeration. A name inserted in the middle on one side only would shift each
// later placement to a wrong name without an error. With the 18 names here, value 4 gives "shop",
// 17 gives "more_offer" and 18 falls back to "none".
const char* IAPPlacementName(IAPPlacement placement) {
    static constexpr const char* Names[] = {
        "none",         "home_icon_pack", "home_shop",       "home_icon",          "shop",
        "home_auto_popup", "ingame_coin_display", "trigger_screen", "ingame_icon", "banner_btn_x",
        "revive_banner", "home_popup",    "out_of_coin_home", "out_of_coin_ingame", "reach_level",
        "ingame_popup", "home_coin_display", "more_offer",
    };
    // The conversion to an unsigned type turns a negative value into a very large index, so the
    // one comparison below covers both ends of the range.
    const auto index = static_cast<size_t>(placement);
    return index < std::size(Names) ? Names[index] : "none";
}

// Used for the offer events and for the purchase that follows them, so all three spell the show
// type the same way. A value outside the enumeration is sent as "shop".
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

// These names keep their capitals, unlike most other values sent from here. A value outside the
// enumeration is sent as "Admob", so it can't be told apart from a real one in the events.
const char* AdPlatformTypeName(AdPlatformType type) {
    switch (type) {
        case AdPlatformType::Admob:
            return "Admob";
        case AdPlatformType::Max:
            return "Max";
        case AdPlatformType::IronSource:
            return "IronSource";
        case AdPlatformType::Odeeo:
            return "Odeeo";
    }
    return "Admob";
}

// Indexed by the enumerator's value like the table in IAPPlacementName, so the order is binding
// here too. "none" stands last, at index 27, and not first as it does there; a value of 28 or more
// gives "none" as well. The resource senders below take their placement as text, so a caller
// holding the enumerator has to convert it before the call.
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

namespace {

// A value outside the enumeration falls through to "win". The two level end events send it; the
// Nightmare exit event carries no result at all.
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

// Both level end events send this as "lose_by" whatever the result was, so a won level carries a
// lose reason too: the one its caller passed in.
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

const char* ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::currency:
            return "currency";
        case ResourceType::item:
            return "item";
        case ResourceType::booster:
            return "booster";
    }
    return "currency";
}

// A plain cast would wrap a value out of range to an unrelated number, possibly of the other sign.
// Clamping keeps it at the nearest end: 2147483648 becomes 2147483647.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Pieces cleared so far; the difference of two counts must not wrap on nonsense input.
int32_t Cleared(int32_t totalPieces, int32_t piecesLeft) {
    // Only the first operand is cast, which is enough to make the whole subtraction run in 64
    // bits. 120 pieces with 45 left give 75. More pieces left than there were gives a negative
    // count, 10 and 12 giving -2, which is sent as it is; RunningLevelProgress treats that case
    // differently.
    return ClampToInt32(static_cast<int64_t>(totalPieces) - piecesLeft);
}

// The level id played when the level number is past the catalogue (a looped level), else 0.
int32_t LoopBy(const MetricoveData& data) {
    // The comparison is strict, so the last level of the catalogue still counts as a normal one.
    // With 500 levels in the catalogue, level 500 gives 0, and level 501 with a RealLevel of 37
    // gives 37. Without a catalogue there is nothing to compare with, and the result is 0.
    const LevelCatalogue* config = GameData::InstanceGC();
    return config && data.CurrentLevel > config->TotalLevel() ? data.RealLevel : 0;
}

// Appends to the caller's list in place, at the point of the call, so where it is called decides
// where the balances stand in the event. Without a player record the three are sent as 0 rather
// than left out, which keeps the set of parameters the same. Call it once per event: a key added
// twice makes MetricoveParam throw.
void AddBoosterBalanceParams(MetricoveParam& param) {
    GameData* record = GameData::Instance();
    param.AddParam("balance_add_hole", record ? record->GetCount(BoosterType::AddSlot) : 0)
        .AddParam("balance_magic_box", record ? record->GetCount(BoosterType::MagicBox) : 0)
        .AddParam("balance_clean", record ? record->GetCount(BoosterType::Clean) : 0);
}

float Milliseconds(float seconds) {
    return seconds * 1000.f;
}

// "level", "loop_by", "play_type", "play_index", "lose_index" of a normal level.
MetricoveParam LevelBase(MetricoveData& data) {
    // The play and lose counts are read as they stand at this moment, for CurrentLevel. An attempt
    // or a loss that should show in the event has to be recorded before the sender is called.
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("level", data.CurrentLevel)
        .AddParam("loop_by", LoopBy(data))
        .AddParam("play_type", PlayTypeName(data.PlayType))
        .AddParam("play_index", data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::play))
        .AddParam("lose_index", data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::lose));
    return param;
}

// The same five of a Nightmare level: every attempt there is a first one.
MetricoveParam NightmareBase(const NightmareLevelInfo& info) {
    // The keys and their order match LevelBase, so "level_start" and "level_end" have one shape
    // for both kinds of level and "play_type" tells them apart. The values come from the caller's
    // info and not from the analytics record. The fixed 1 and 0 are repeated in
    // PushEventNightmareLevelProgress and have to change together with it.
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("level", info.Level)
        .AddParam("loop_by", info.LoopBy)
        .AddParam("play_type", Metricove::NightmarePlayType)
        .AddParam("play_index", 1)
        .AddParam("lose_index", 0);
    return param;
}

// These are the uses counted in the session, while AddBoosterBalanceParams sends what the player
// still owns. The prefixes "booster_" and "balance_" keep the keys apart, so one event can carry
// both.
void AddBoosterUses(MetricoveParam& param, const SessionPlayData& session) {
    param.AddParam("booster_add_box", session.BoosterAddBox)
        .AddParam("booster_clean", session.BoosterClean)
        .AddParam("booster_magic_box", session.BoosterMagicBox)
        .AddParam("booster_add_hole", session.BoosterAddHole);
}

// One "level_progress" per milestone newly reached, all with the interval counters as they stood;
// the counters start again once a batch went out.
void SendLevelProgress(int32_t totalPieces, int32_t piecesLeft, int32_t loopBy, int32_t playIndex, int32_t loseIndex,
                       bool nightmare) {
    // Taken as a mutable reference because the interval counters are reset at the end; the level
    // end and exit senders only read the session.
    SessionPlayData& session = SessionPlayData::Current();
    const LevelProgressBatch batch = session.CreateLevelProgressBatch(totalPieces, piecesLeft);
    // Returning here leaves the interval counters running, so boosters, revives and time since the
    // last batch are carried over to the next milestone instead of being lost.
    if (!batch.HasEvents()) return;
    for (int32_t milestone : batch.Milestones()) {
        // Each milestone needs a fresh list, since adding the same keys to one list a second time
        // would throw. If one move passes two milestones, two events go out with equal duration,
        // booster and revive values; adding those up over the events would count the interval
        // twice.
        MetricoveParam param = MetricoveParam::Create();
        param.AddParam("loop_by", loopBy)
            .AddParam("play_index", playIndex)
            .AddParam("lose_index", loseIndex)
            .AddParam("play_duration", Milliseconds(batch.PlayDuration()))
            .AddParam("level_progress", milestone)
            .AddParam("booster_count", batch.BoosterCount())
            .AddParam("revive_used", batch.ReviveUsed());
        // Only Nightmare progress names its play type, as the last parameter. A normal level's
        // progress event has neither "play_type" nor "level" among the parameters built here.
        if (nightmare) param.AddParam("play_type", Metricove::NightmarePlayType);
        SDKManager::AddTrackingEvent("level_progress", param.Parameters());
    }
    // The reset stands after the loop so that it happens once per batch. Inside the loop it would
    // run again for each further milestone.
    session.ResetLevelProgressIntervalCounters();
}

// Percent of the running level's pieces cleared, in whole numbers; 0 with no level or no pieces.
int32_t RunningLevelProgress() {
    // The source is a hook that may be unset, so it is tested before it is called. An unset hook
    // and a hook that reports no level both end up as an empty optional.
    const std::optional<RunningLevelSource::Pieces> pieces =
        RunningLevelSource::Current ? RunningLevelSource::Current() : std::nullopt;
    if (!pieces || pieces->initial <= 0) return 0;
    // The multiplication by 100 comes before the division, because 75 / 120 in whole numbers would
    // already be 0. With 120 pieces and 45 left, 7500 / 120 gives 62, the fraction being cut off,
    // so 100 is reached only when nothing remains. Working in 64 bits keeps the product from
    // overflowing, and the guard above rules out a division by zero.
    const int64_t cleared = static_cast<int64_t>(pieces->initial) - pieces->remaining;
    // A count out of step (more left than there were) reads as no progress, never a negative one.
    return static_cast<int32_t>(std::clamp<int64_t>(cleared * 100 / pieces->initial, 0, 100));
}

// Gives earn and spend events the same five leading parameters. The strings are taken by value and
// moved on, so a caller that is done with its copies can move them in.
MetricoveParam ResourceParams(ResourceType type, std::string name, int32_t amount, std::string reason,
                              std::string placement) {
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("resource_type", ResourceTypeName(type))
        .AddParam("resource_name", std::move(name))
        .AddParam("resource_amount", amount)
        .AddParam("reason", std::move(reason))
        .AddParam("placement", std::move(placement));
    return param;
}

}  // namespace

// The balances follow the base parameters. "level_end" sends them under the same keys, which lets
// the stock before and after an attempt be compared.
void Metricove::PushEventLevelStart() {
    MetricoveData& data = Data();
    MetricoveParam param = LevelBase(data);
    AddBoosterBalanceParams(param);
    SDKManager::AddTrackingEvent("level_start", param.Parameters());
}

// Can be called on each change of the piece count: SendLevelProgress decides whether a milestone
// was newly reached and sends nothing otherwise.
void Metricove::PushEventLevelProgress(int32_t totalPieces, int32_t piecesLeft) {
    MetricoveData& data = Data();
    // The play index is the plain count that LevelBase sends too, but the lose index comes from a
    // method of its own. Using the plain lose count here would let the running attempt show up
    // among the losses before it is over.
    const int32_t playIndex = data.GetLevelDataCountResult(data.CurrentLevel, PlayResult::play);
    // The first tap has already counted this attempt as a loss.
    const int32_t loseIndex = data.GetLevelProgressLoseIndex(data.CurrentLevel);
    SendLevelProgress(totalPieces, piecesLeft, LoopBy(data), playIndex, loseIndex, false);
}

// Reads the session without resetting it, so the session of this attempt must still be in place
// when this is called. Starting a new one first would send that one's duration and counts under
// this level's end.
void Metricove::PushEventLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result, LoseType loseType) {
    MetricoveData& data = Data();
    const SessionPlayData& session = SessionPlayData::Current();
    MetricoveParam param = LevelBase(data);
    param.AddParam("play_duration", Milliseconds(session.PlayDuration))
        .AddParam("total_piece", totalPieces)
        .AddParam("cleared_piece", Cleared(totalPieces, piecesLeft))
        .AddParam("result", ResultName(result))
        .AddParam("lose_by", LoseName(loseType));
    AddBoosterUses(param, session);
    // The counts per similar colour are folded into a single text parameter, so the number of
    // parameters doesn't depend on how many counts there are.
    param.AddParam("revive_used", session.ReviveUsed)
        .AddParam("hold_piece_count", session.HoldPieceCount)
        .AddParam("similar_color_count", SessionPlayData::FormatSimilarColorCounts(session.SimilarColorCounts));
    AddBoosterBalanceParams(param);
    SDKManager::AddTrackingEvent("level_end", param.Parameters());
}

void Metricove::PushEventNightmareLevelStart(const NightmareLevelInfo& info) {
    // The Nightmare senders take their level values from info and never fetch the record through
    // Data(), so they ask for it to be ready explicitly before anything else happens.
    EnsureDataReady();
    MetricoveParam param = NightmareBase(info);
    AddBoosterBalanceParams(param);
    SDKManager::AddTrackingEvent("level_start", param.Parameters());
}

void Metricove::PushEventNightmareLevelProgress(const NightmareLevelInfo& info, int32_t totalPieces,
                                                int32_t piecesLeft) {
    EnsureDataReady();
    // 1 and 0 are the same fixed play and lose index that NightmareBase sends.
    SendLevelProgress(totalPieces, piecesLeft, info.LoopBy, 1, 0, true);
}

// An exit is not an end: it carries "exit_index" but no result, no lose reason and no booster
// balances. Like the end event it only reads the session and leaves the counters as they are.
void Metricove::PushEventNightmareLevelExit(const NightmareLevelInfo& info, int32_t totalPieces, int32_t piecesLeft) {
    EnsureDataReady();
    const SessionPlayData& session = SessionPlayData::Current();
    MetricoveParam param = NightmareBase(info);
    param.AddParam("exit_index", session.ExitIndex)
        .AddParam("play_duration", Milliseconds(session.PlayDuration))
        .AddParam("total_piece", totalPieces)
        .AddParam("cleared_piece", Cleared(totalPieces, piecesLeft));
    AddBoosterUses(param, session);
    // A negative FirstBoosterPiece is sent as 0, so -1 and 0 look the same in the event.
    // ReviveUsedPiece gets no such lower bound and goes out as stored.
    param.AddParam("first_booster_piece", std::max(0, session.FirstBoosterPiece))
        .AddParam("revive_used", session.ReviveUsed)
        .AddParam("revive_used_piece", session.ReviveUsedPiece);
    SDKManager::AddTrackingEvent("level_exit", param.Parameters());
}

// Shares its name with the end of a normal level but not all of its parameters. "hold_piece_count"
// and "similar_color_count" are missing here, while "first_booster_piece" and "revive_used_piece"
// are sent only for Nightmare levels.
void Metricove::PushEventNightmareLevelEnd(const NightmareLevelInfo& info, int32_t totalPieces, int32_t piecesLeft,
                                           ResultType result, LoseType loseType) {
    EnsureDataReady();
    const SessionPlayData& session = SessionPlayData::Current();
    MetricoveParam param = NightmareBase(info);
    param.AddParam("play_duration", Milliseconds(session.PlayDuration))
        .AddParam("total_piece", totalPieces)
        .AddParam("cleared_piece", Cleared(totalPieces, piecesLeft))
        .AddParam("result", ResultName(result))
        .AddParam("lose_by", LoseName(loseType));
    AddBoosterUses(param, session);
    param.AddParam("first_booster_piece", std::max(0, session.FirstBoosterPiece))
        .AddParam("revive_used", session.ReviveUsed)
        .AddParam("revive_used_piece", session.ReviveUsedPiece);
    AddBoosterBalanceParams(param);
    SDKManager::AddTrackingEvent("level_end", param.Parameters());
}

void Metricove::PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                      std::string placement) {
    // Only the event: ResourceEvents, which every grant path reports through, raises its own.
    const MetricoveParam param = ResourceParams(type, std::move(name), amount, std::move(reason), std::move(placement));
    SDKManager::AddTrackingEvent("resource_earn", param.Parameters());
}

void Metricove::PushEventResourceSpend(ResourceType type, std::string name, int32_t amount, std::string reason,
                                       std::string placement) {
    // Not const as in the earn event, because one more parameter is appended after the shared
    // five.
    MetricoveParam param = ResourceParams(type, std::move(name), amount, std::move(reason), std::move(placement));
    // Measured at the moment of spending, from the running level and not from the session. A spend
    // with no level running, such as one on the home screen, reports 0, which is also what a level
    // without a cleared piece reports.
    param.AddParam("level_progress", RunningLevelProgress());
    SDKManager::AddTrackingEvent("resource_spend", param.Parameters());
}

// The placement is not an argument: it is read from the record, so the code that opens the popup
// must have set IAPPlacement before this call. The show type is free text here, not an
// IAPShowType.
void Metricove::PushEventOutOfCoinShow(const std::string& showType, int32_t cycleIndex, int32_t showIndex,
                                       int32_t showTime) {
    const MetricoveData& data = Data();
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("placement", IAPPlacementName(data.IAPPlacement))
        .AddParam("show_type", showType)
        .AddParam("cycle_index", cycleIndex)
        .AddParam("show_index", showIndex)
        .AddParam("time_pop_up", showTime);
    SDKManager::AddTrackingEvent("show_out_of_coin", param.Parameters());
}

namespace {

// "iap_show" and "iap_click" share their parameters. The show type goes into the record first:
// the store's answer may come much later, and "iap_purchase" reports the last one shown or clicked.
void SendIAPOffer(const char* event, IAPShowType showType, const std::string& packName) {
    MetricoveData& data = Metricove::Data();
    data.IAPShowType = showType;
    MetricoveParam param = MetricoveParam::Create();
    // The placement is only read here. Unlike the show type it has to be in the record already
    // when the offer is shown or clicked.
    param.AddParam("placement", IAPPlacementName(data.IAPPlacement))
        .AddParam("show_type", IAPShowTypeName(showType))
        .AddParam("pack_name", packName);
    SDKManager::AddTrackingEvent(event, param.Parameters());
}

}  // namespace

void Metricove::PushEventIAPShow(IAPShowType iapShowType, const std::string& pack_name) {
    SendIAPOffer("iap_show", iapShowType, pack_name);
}

// A click replaces the show type stored by the last show. After a show as "pack" and a click as
// "shop", the purchase reports "shop".
void Metricove::PushEventIAPClick(IAPShowType iapShowType, const std::string& pack_name) {
    SendIAPOffer("iap_click", iapShowType, pack_name);
}

// There is no argument for placement or show type; both come from the record as the last offer
// left them. The price goes into the list as a Decimal, without a detour through a binary float
// that could not hold an amount like 4.99 exactly.
void Metricove::PushEventIAPPurchase(const std::string& packName, const platform::Decimal& price,
                                     const std::string& currency) {
    const MetricoveData& data = Data();
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("placement", IAPPlacementName(data.IAPPlacement))
        .AddParam("show_type", IAPShowTypeName(data.IAPShowType))
        .AddParam("pack_name", packName)
        .AddParam("price", price)
        .AddParam("currency", currency);
    AddBoosterBalanceParams(param);
    SDKManager::AddTrackingEvent("iap_purchase", param.Parameters());
}

// Sent for failed loads too, told apart by "is_load" being 0. The time is already in milliseconds
// and is not converted, unlike the session durations of the level events.
void Metricove::PushAdRequest(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                              const std::string& placement, bool isLoad, float timeMSec,
                              std::optional<int32_t> bidFloor) {
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("ad_format", ad_format)
        .AddParam("ad_platform", AdPlatformTypeName(ad_platform))
        .AddParam("ad_source", ad_source)
        .AddParam("placement", placement)
        .AddParam("is_load", isLoad ? 1 : 0)
        .AddParam("load_time", timeMSec);
    // This tests whether a floor is present, not whether it is non-zero. A floor of 0 is sent as
    // 0, and without one the parameter is left out altogether.
    if (bidFloor) param.AddParam("bid_floor", *bidFloor);
    SDKManager::AddTrackingEvent("ad_request", param.Parameters());
}

void Metricove::PushAdTrigger(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                              const std::string& ad_unit_name, const std::string& placement) {
    const auto parameters =
        AdTriggerEventBuilder::TryBuild(ad_format, AdPlatformTypeName(ad_platform), ad_source, ad_unit_name, placement);
    // The builder can decline to build, and then there is no event at all rather than one with
    // gaps. The optional may only be dereferenced after this check.
    if (!parameters) return;
    SDKManager::AddTrackingEvent("ad_trigger", *parameters);
}

void Metricove::PushAdImpression(const std::string& ad_format, AdPlatformType ad_platform,
                                 const std::string& ad_source, const std::string& ad_unit_name,
                                 const std::string& placement, bool is_show, const std::string& currency,
                                 double value) {
    // An impression that was not shown sends nothing, neither this event nor the revenue event
    // below. That is why "is_show" can be the constant 1.
    if (!is_show) return;
    MetricoveParam param = MetricoveParam::Create();
    // Only this sender passes the format through AdFormatLowerInvariant. The request, remote,
    // complete and click events send it as the caller spelled it, so comparing formats across
    // events has to ignore case.
    param.AddParam("ad_format", AdFormatLowerInvariant(ad_format))
        .AddParam("ad_platform", AdPlatformTypeName(ad_platform))
        .AddParam("ad_source", ad_source)
        .AddParam("ad_unit_name", ad_unit_name)
        .AddParam("placement", placement)
        .AddParam("is_show", 1)
        .AddParam("currency", currency)
        .AddParam("value", value);
    AddBoosterBalanceParams(param);
    // The same list may be sent a second time just below, so it must not be moved out of here. A
    // parameter added to it before this line shows up in both events.
    SDKManager::AddTrackingEvent("ad_impression", param.Parameters());
    // The same measurement under a second name, for every format, while the switch is on.
    if (CV_Data::GetBoolData(AdRevenueNonRewardedSwitch))
        SDKManager::AddTrackingEvent("ad_revenue_non_rwd", param.Parameters());
}

// Sends whatever it is given without a condition; both best values and the value go out as
// doubles, with no currency beside them.
void Metricove::PushAdRemote(const std::string& ad_format, AdPlatformType ad_platform, const std::string& ad_source,
                             const std::string& ad_unit_name, const std::string& placement,
                             double best_value_call_int, double best_value_call_rw, double value) {
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("ad_format", ad_format)
        .AddParam("ad_platform", AdPlatformTypeName(ad_platform))
        .AddParam("ad_source", ad_source)
        .AddParam("ad_unit_name", ad_unit_name)
        .AddParam("placement", placement)
        .AddParam("best_value_call_int", best_value_call_int)
        .AddParam("best_value_call_rw", best_value_call_rw)
        .AddParam("value", value);
    SDKManager::AddTrackingEvent("ad_remote", param.Parameters());
}

// The duration is expected in milliseconds and sent unchanged. The network is sent as "ad_source",
// the key the other advertisement events use.
void Metricove::PushAdComplete(const std::string& adFormat, AdPlatformType adPlatformType,
                               const std::string& adNetwork, float timeMSec, const std::string& placement) {
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("ad_format", adFormat)
        .AddParam("ad_platform", AdPlatformTypeName(adPlatformType))
        .AddParam("ad_source", adNetwork)
        .AddParam("ad_duration", timeMSec)
        .AddParam("placement", placement);
    SDKManager::AddTrackingEvent("ad_complete", param.Parameters());
}

// The event is called "iaa_click", not "ad_click" as the other names would suggest, so a search by
// the usual prefix misses it. It carries no placement.
void Metricove::PushAdClick(const std::string& adFormat, AdPlatformType adPlatformType, const std::string& adNetwork,
                            const std::string& adUnitName) {
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("ad_format", adFormat)
        .AddParam("ad_platform", AdPlatformTypeName(adPlatformType))
        .AddParam("ad_source", adNetwork)
        .AddParam("ad_unit_name", adUnitName);
    SDKManager::AddTrackingEvent("iaa_click", param.Parameters());
}
