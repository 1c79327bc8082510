// The stored text of the analytics record. Members are written in the record's order, enumerations
// as integers, dates as round-trip texts (an unset date as the minimum date). Reading is lenient
// per member: a member missing keeps its default, one of the wrong kind keeps its default and is
// named, so one bad value never costs the rest of the record.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/json/Json.h"

using platform::DateTime;
using platform::OrderedJson;

namespace {

// ---------------------------------------------------------------- writing

std::string DateText(DateTime date) {
    return date.ToString("o");
}

OrderedJson FeatureJson(const FeatureData& f) {
    OrderedJson j = OrderedJson::object();
    j["FeatureType"] = static_cast<int32_t>(f.FeatureType);
    j["OpenType"] = static_cast<int32_t>(f.OpenType);
    j["FirstAction"] = static_cast<int32_t>(f.FirstAction);
    j["IsPushFirstShow"] = f.IsPushFirstShow;
    j["IsPushFeatureShow"] = f.IsPushFeatureShow;
    j["OpenIndex"] = f.OpenIndex;
    j["ShowIndex"] = f.ShowIndex;
    j["Inspect"] = f.Inspect;
    j["StartOpenPopup"] = DateText(f.StartOpenPopup);
    j["EndOpenPopup"] = DateText(f.EndOpenPopup);
    j["TimeFirstOpenPopup"] = DateText(f.TimeFirstOpenPopup);
    j["TimeLastFeatureStep"] = DateText(f.TimeLastFeatureStep);
    j["CurrentPlacement"] = static_cast<int32_t>(f.CurrentPlacement);
    j["ParticipationIndex"] = f.ParticipationIndex;
    j["Stage"] = f.Stage;
    j["Step"] = f.Step;
    j["LastStage"] = f.LastStage;
    return j;
}

OrderedJson SessionJson(const SessionPlayData& s) {
    OrderedJson j = OrderedJson::object();
    j["ExitIndex"] = s.ExitIndex;
    j["ClearedPiece"] = s.ClearedPiece;
    j["LastLevelProgressMilestone"] = s.LastLevelProgressMilestone;
    j["LevelProgressBoosterCount"] = s.LevelProgressBoosterCount;
    j["LevelProgressReviveUsed"] = s.LevelProgressReviveUsed;
    j["BoosterAddBox"] = s.BoosterAddBox;
    j["BoosterClean"] = s.BoosterClean;
    j["BoosterMagicBox"] = s.BoosterMagicBox;
    j["BoosterAddHole"] = s.BoosterAddHole;
    j["ReviveUsed"] = s.ReviveUsed;
    j["ReviveUsedPiece"] = s.ReviveUsedPiece;
    j["FirstBoosterPiece"] = s.FirstBoosterPiece;
    j["PlayDuration"] = s.PlayDuration;
    j["LevelProgressPlayDuration"] = s.LevelProgressPlayDuration;
    j["HoldPieceCount"] = s.HoldPieceCount;
    OrderedJson counts = OrderedJson::array();
    for (int32_t count : s.SimilarColorCounts) counts.push_back(count);
    j["SimilarColorCounts"] = std::move(counts);
    return j;
}

OrderedJson Revenues(const std::vector<double>& list) {
    OrderedJson j = OrderedJson::array();
    for (double value : list) j.push_back(value);
    return j;
}

// ---------------------------------------------------------------- reading

// Reads members of objects into fields, noting the path of each value it could not take.
class Reader {
  public:
    explicit Reader(std::vector<std::string>& misfits) : misfits_(misfits) {}

    // The member when it is present and not null (a null keeps the default, as a missing one).
    const OrderedJson* Member(const OrderedJson& object, std::string_view key) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void Int(const OrderedJson& object, std::string_view key, int32_t& out, int64_t min = INT32_MIN,
             int64_t max = INT32_MAX) {
        const OrderedJson* value = Member(object, key);
        if (!value) return;
        if (value->is_number_integer() && !value->is_number_unsigned()) {
            const auto read = value->get<int64_t>();
            if (read >= min && read <= max) {
                out = static_cast<int32_t>(read);
                return;
            }
        } else if (value->is_number_unsigned()) {
            const auto read = value->get<uint64_t>();
            if (read <= static_cast<uint64_t>(max) && max >= 0) {
                out = static_cast<int32_t>(read);
                return;
            }
        }
        Misfit(key);
    }
    template <class E>
    void Enum(const OrderedJson& object, std::string_view key, E& out, int32_t count) {
        auto raw = static_cast<int32_t>(out);
        Int(object, key, raw, 0, count - 1);
        out = static_cast<E>(raw);
    }
    void Bool(const OrderedJson& object, std::string_view key, bool& out) {
        const OrderedJson* value = Member(object, key);
        if (!value) return;
        if (value->is_boolean()) {
            out = value->get<bool>();
        } else {
            Misfit(key);
        }
    }
    void Double(const OrderedJson& object, std::string_view key, double& out) {
        const OrderedJson* value = Member(object, key);
        if (!value) return;
        if (value->is_number()) {
            out = value->get<double>();
        } else {
            Misfit(key);
        }
    }
    void Float(const OrderedJson& object, std::string_view key, float& out) {
        double read = out;
        Double(object, key, read);
        if (std::isfinite(read) && std::fabs(read) <= std::numeric_limits<float>::max()) out = static_cast<float>(read);
    }
    void String(const OrderedJson& object, std::string_view key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (it->is_null()) {
            out.clear();
        } else if (it->is_string()) {
            out = it->get<std::string>();
        } else {
            Misfit(key);
        }
    }
    void Date(const OrderedJson& object, std::string_view key, DateTime& out) {
        const OrderedJson* value = Member(object, key);
        if (!value) return;
        DateTime read;
        if (value->is_string() && DateTime::TryParseRoundTrip(value->get<std::string>(), read)) {
            out = read;
        } else {
            Misfit(key);
        }
    }
    // The object member, or none; a member of another kind is noted.
    const OrderedJson* Object(const OrderedJson& object, std::string_view key) {
        const OrderedJson* value = Member(object, key);
        if (value && !value->is_object()) {
            Misfit(key);
            return nullptr;
        }
        return value;
    }
    const OrderedJson* Array(const OrderedJson& object, std::string_view key) {
        const OrderedJson* value = Member(object, key);
        if (value && !value->is_array()) {
            Misfit(key);
            return nullptr;
        }
        return value;
    }

    // Paths name the member within the objects entered, "ListFeatureData/3/Stage".
    void Enter(std::string segment) { path_.push_back(std::move(segment)); }
    void Leave() { path_.pop_back(); }
    void Misfit(std::string_view key) {
        std::string path;
        for (const std::string& segment : path_) path += segment + "/";
        misfits_.push_back(path + std::string(key));
    }

  private:
    std::vector<std::string>& misfits_;
    std::vector<std::string> path_;
};

void ReadStreak(Reader& r, const OrderedJson& j, StreakCache& s) {
    // WinStreak and LoseStreak are written for readers of the text; they follow from these two.
    r.Int(j, "STT", s.STT);
    r.Int(j, "Amount", s.Amount);
}

void ReadLevel(Reader& r, const OrderedJson& j, LevelDataInfo& info) {
    r.Int(j, "Level", info.Level);
    r.Int(j, "CountPlay", info.CountPlay);
    r.Int(j, "CountWin", info.CountWin);
    r.Int(j, "CountLose", info.CountLose);
}

void ReadSession(Reader& r, const OrderedJson& j, SessionPlayData& s) {
    r.Int(j, "ExitIndex", s.ExitIndex);
    r.Int(j, "ClearedPiece", s.ClearedPiece);
    r.Int(j, "LastLevelProgressMilestone", s.LastLevelProgressMilestone);
    r.Int(j, "LevelProgressBoosterCount", s.LevelProgressBoosterCount);
    r.Int(j, "LevelProgressReviveUsed", s.LevelProgressReviveUsed);
    r.Int(j, "BoosterAddBox", s.BoosterAddBox);
    r.Int(j, "BoosterClean", s.BoosterClean);
    r.Int(j, "BoosterMagicBox", s.BoosterMagicBox);
    r.Int(j, "BoosterAddHole", s.BoosterAddHole);
    r.Int(j, "ReviveUsed", s.ReviveUsed);
    r.Int(j, "ReviveUsedPiece", s.ReviveUsedPiece);
    r.Int(j, "FirstBoosterPiece", s.FirstBoosterPiece);
    r.Float(j, "PlayDuration", s.PlayDuration);
    r.Float(j, "LevelProgressPlayDuration", s.LevelProgressPlayDuration);
    r.Int(j, "HoldPieceCount", s.HoldPieceCount);
    // Counts of another length are no counts of these pairs: the array stays cleared.
    if (const OrderedJson* counts = r.Array(j, "SimilarColorCounts");
        counts && counts->size() == static_cast<size_t>(SessionPlayData::SimilarColorPairCount)) {
        r.Enter("SimilarColorCounts");
        for (size_t i = 0; i < counts->size(); ++i) {
            const OrderedJson holder = OrderedJson::object({{"v", (*counts)[i]}});
            r.Enter(std::to_string(i));
            int32_t value = 0;
            r.Int(holder, "v", value);
            s.SimilarColorCounts[i] = value;
            r.Leave();
        }
        r.Leave();
    }
}

void ReadFeature(Reader& r, const OrderedJson& j, FeatureData& f) {
    // The type is the entry's key: any integer is kept (a newer build may know more types).
    auto type = static_cast<int32_t>(f.FeatureType);
    r.Int(j, "FeatureType", type);
    f.FeatureType = static_cast<FeatureType>(type);
    r.Enum(j, "OpenType", f.OpenType, 2);
    r.Enum(j, "FirstAction", f.FirstAction, 2);
    r.Bool(j, "IsPushFirstShow", f.IsPushFirstShow);
    r.Bool(j, "IsPushFeatureShow", f.IsPushFeatureShow);
    r.Int(j, "OpenIndex", f.OpenIndex);
    r.Int(j, "ShowIndex", f.ShowIndex);
    r.Int(j, "Inspect", f.Inspect);
    r.Date(j, "StartOpenPopup", f.StartOpenPopup);
    r.Date(j, "EndOpenPopup", f.EndOpenPopup);
    r.Date(j, "TimeFirstOpenPopup", f.TimeFirstOpenPopup);
    r.Date(j, "TimeLastFeatureStep", f.TimeLastFeatureStep);
    r.Enum(j, "CurrentPlacement", f.CurrentPlacement, 2);
    r.Int(j, "ParticipationIndex", f.ParticipationIndex);
    r.Int(j, "Stage", f.Stage);
    r.Int(j, "Step", f.Step);
    r.Int(j, "LastStage", f.LastStage);
}

void ReadRevenues(Reader& r, const OrderedJson& j, const char* key, std::vector<double>& out) {
    const OrderedJson* list = r.Array(j, key);
    if (!list) return;
    out.clear();
    r.Enter(key);
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].is_number()) {
            out.push_back((*list)[i].get<double>());
        } else {
            r.Misfit(std::to_string(i));
        }
    }
    r.Leave();
}

// Reads each element of a list member that is an object; other elements are noted and dropped.
template <class T, class ReadFn>
void ReadList(Reader& r, const OrderedJson& j, const char* key, std::vector<T>& out, ReadFn read) {
    const OrderedJson* list = r.Array(j, key);
    if (!list) return;
    out.clear();
    r.Enter(key);
    for (size_t i = 0; i < list->size(); ++i) {
        const OrderedJson& element = (*list)[i];
        if (element.is_null()) continue;  // a null entry is no entry
        if (!element.is_object()) {
            r.Misfit(std::to_string(i));
            continue;
        }
        T item{};
        r.Enter(std::to_string(i));
        read(r, element, item);
        r.Leave();
        out.push_back(std::move(item));
    }
    r.Leave();
}

}  // namespace

std::string MetricoveData::ToJson() const {
    OrderedJson j = OrderedJson::object();
    j["ResourceEarnPlacement"] = static_cast<int32_t>(ResourceEarnPlacement);
    j["CurrentLevel"] = CurrentLevel;
    j["RealLevel"] = RealLevel;
    j["IAPCount"] = IAPCount;
    j["StreakCache"] = OrderedJson::object({{"STT", StreakCache.STT},
                                            {"Amount", StreakCache.Amount},
                                            {"WinStreak", StreakCache.WinStreak()},
                                            {"LoseStreak", StreakCache.LoseStreak()}});
    j["PlayType"] = static_cast<int32_t>(PlayType);
    OrderedJson levels = OrderedJson::array();
    for (const LevelDataInfo& info : LevelDataInfos)
        levels.push_back(OrderedJson::object({{"Level", info.Level},
                                              {"CountPlay", info.CountPlay},
                                              {"CountWin", info.CountWin},
                                              {"CountLose", info.CountLose}}));
    j["LevelDataInfos"] = std::move(levels);
    j["SessionPlayData"] = SessionJson(SessionPlayData);
    j["IAPPlacement"] = static_cast<int32_t>(IAPPlacement);
    j["IAPShowType"] = static_cast<int32_t>(IAPShowType);
    j["IP"] = IP;
    OrderedJson features = OrderedJson::array();
    for (const FeatureData& feature : ListFeatureData) features.push_back(FeatureJson(feature));
    j["ListFeatureData"] = std::move(features);
    j["interRevenues"] = Revenues(interRevenues);
    j["bannerRevenues"] = Revenues(bannerRevenues);
    j["ActiveDay"] = ActiveDay;
    j["LastActiveDate"] = DateText(LastActiveDate);
    return platform::CompactText(j);
}

bool MetricoveData::TryFromJson(std::string_view text, MetricoveData& out, std::string& error,
                                std::vector<std::string>& misfits) {
    std::optional<OrderedJson> parsed = platform::TryParseOrderedJson(text, &error);
    if (!parsed) return false;
    const OrderedJson& j = *parsed;
    if (j.is_null()) {
        out = MetricoveData{};
        return true;
    }
    if (!j.is_object()) {
        error = "the stored text is no JSON object";
        return false;
    }
    MetricoveData record;
    Reader r(misfits);
    r.Enum(j, "ResourceEarnPlacement", record.ResourceEarnPlacement,
           static_cast<int32_t>(::ResourceEarnPlacement::none) + 1);
    r.Int(j, "CurrentLevel", record.CurrentLevel);
    r.Int(j, "RealLevel", record.RealLevel);
    r.Int(j, "IAPCount", record.IAPCount);
    if (const OrderedJson* streak = r.Object(j, "StreakCache")) {
        r.Enter("StreakCache");
        ReadStreak(r, *streak, record.StreakCache);
        r.Leave();
    }
    r.Enum(j, "PlayType", record.PlayType, static_cast<int32_t>(::PlayType::token_collection) + 1);
    ReadList(r, j, "LevelDataInfos", record.LevelDataInfos, &ReadLevel);
    if (const OrderedJson* session = r.Object(j, "SessionPlayData")) {
        r.Enter("SessionPlayData");
        ReadSession(r, *session, record.SessionPlayData);
        r.Leave();
    }
    r.Enum(j, "IAPPlacement", record.IAPPlacement, static_cast<int32_t>(::IAPPlacement::more_offer) + 1);
    r.Enum(j, "IAPShowType", record.IAPShowType, static_cast<int32_t>(::IAPShowType::pack) + 1);
    r.String(j, "IP", record.IP);
    ReadList(r, j, "ListFeatureData", record.ListFeatureData, &ReadFeature);
    ReadRevenues(r, j, "interRevenues", record.interRevenues);
    ReadRevenues(r, j, "bannerRevenues", record.bannerRevenues);
    r.Int(j, "ActiveDay", record.ActiveDay);
    r.Date(j, "LastActiveDate", record.LastActiveDate);
    out = std::move(record);
    return true;
}
