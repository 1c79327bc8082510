// The stored text of the analytics record. Members are written in the record's order, enumerations
// as integers, dates as round-trip texts (an unset date as the minimum date). Reading is lenient
// per member: a member missing keeps its default, one of the wrong kind keeps its default and is
// named, so one bad value never costs the rest of the record.
#include <algorithm>
#include <charconv>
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

// The record is saved whole on every revenue report and every pause, so its text is written
// straight into one string rather than through a document: the same compact text the document
// would give (members in order, no spaces), at a fraction of the work.
class Writer {
  public:
    // Keeps a reference to the caller's string and appends to it, so the string must outlive the
    // writer.
    explicit Writer(std::string& out) : out_(out) {}

    // The one flag first_ places the commas at whatever depth, without a stack. Opening sets it,
    // since nothing precedes the first member; closing clears it, since the object just closed
    // stands before whatever follows. An object a holding b, followed by c, gives
    // {"a":{"b":1},"c":2}: no comma before b, one before c.
    void Open() {
        out_ += '{';
        first_ = true;
    }
    void Close() {
        out_ += '}';
        first_ = false;
    }
    void OpenList(const char* key) {
        Key(key);
        out_ += '[';
        first_ = true;
    }
    // Clearing the flag matters for an empty list: no element has cleared it, and without this the
    // next key would follow the bracket with no comma.
    void CloseList() {
        out_ += ']';
        first_ = false;
    }
    // Starts an element of a list.
    void Element() {
        // Writes the separator alone; the caller then writes the value with Number, DoubleValue or
        // Open, none of which adds a comma.
        if (!first_) out_ += ',';
        first_ = false;
    }
    // The name goes out unescaped, so it must be free of quotes, backslashes and control
    // characters, as the literals passed here are. Exactly one value has to follow it; a nested
    // object is written as Key, then Open.
    void Key(const char* key) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }

    void Int(const char* key, int64_t value) {
        Key(key);
        Number(value);
    }
    void Bool(const char* key, bool value) {
        Key(key);
        out_ += value ? "true" : "false";
    }
    void Double(const char* key, double value) {
        Key(key);
        DoubleValue(value);
    }
    void String(const char* key, const std::string& value) {
        Key(key);
        StringValue(value);
    }
    void Date(const char* key, DateTime date) { String(key, date.ToString("o")); }

    // The buffer cannot run out: the longest int64_t, -9223372036854775808, takes 20 of the 24
    // characters, so the error code is not looked at. to_chars writes no terminator, hence the
    // append up to its end pointer.
    void Number(int64_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out_.append(digits, end);
    }
    // The document's own number text (shortest round trip, "null" for no number).
    void DoubleValue(double value) { out_ += platform::CompactText(OrderedJson(value)); }
    void StringValue(const std::string& value) {
        // Plain text goes as it is; anything the document would escape or mend goes through it.
        const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
            // As unsigned, bytes of 0x80 and above fail the test whether or not char is signed, so
            // non-ASCII text goes through the document. An empty string passes and gives a bare
            // pair of quotes.
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
        });
        if (plain) {
            out_ += '"';
            out_ += value;
            out_ += '"';
        } else {
            out_ += platform::CompactText(OrderedJson(value));
        }
    }

  private:
    std::string& out_;
    bool first_ = true;
};

// The key names must match those in ReadFeature letter for letter; a name changed on one side
// alone would read as missing and leave the default.
void WriteFeature(Writer& w, const FeatureData& f) {
    w.Open();
    w.Int("FeatureType", static_cast<int32_t>(f.FeatureType));
    w.Int("OpenType", static_cast<int32_t>(f.OpenType));
    w.Int("FirstAction", static_cast<int32_t>(f.FirstAction));
    w.Bool("IsPushFirstShow", f.IsPushFirstShow);
    w.Bool("IsPushFeatureShow", f.IsPushFeatureShow);
    w.Int("OpenIndex", f.OpenIndex);
    w.Int("ShowIndex", f.ShowIndex);
    w.Int("Inspect", f.Inspect);
    w.Date("StartOpenPopup", f.StartOpenPopup);
    w.Date("EndOpenPopup", f.EndOpenPopup);
    w.Date("TimeFirstOpenPopup", f.TimeFirstOpenPopup);
    w.Date("TimeLastFeatureStep", f.TimeLastFeatureStep);
    w.Int("CurrentPlacement", static_cast<int32_t>(f.CurrentPlacement));
    w.Int("ParticipationIndex", f.ParticipationIndex);
    w.Int("Stage", f.Stage);
    w.Int("Step", f.Step);
    w.Int("LastStage", f.LastStage);
    w.Close();
}

// Writes its own key, unlike WriteFeature, which fills a list element its caller has already
// started.
void WriteSession(Writer& w, const SessionPlayData& s) {
    w.Key("SessionPlayData");
    w.Open();
    w.Int("ExitIndex", s.ExitIndex);
    w.Int("ClearedPiece", s.ClearedPiece);
    w.Int("LastLevelProgressMilestone", s.LastLevelProgressMilestone);
    w.Int("LevelProgressBoosterCount", s.LevelProgressBoosterCount);
    w.Int("LevelProgressReviveUsed", s.LevelProgressReviveUsed);
    w.Int("BoosterAddBox", s.BoosterAddBox);
    w.Int("BoosterClean", s.BoosterClean);
    w.Int("BoosterMagicBox", s.BoosterMagicBox);
    w.Int("BoosterAddHole", s.BoosterAddHole);
    w.Int("ReviveUsed", s.ReviveUsed);
    w.Int("ReviveUsedPiece", s.ReviveUsedPiece);
    w.Int("FirstBoosterPiece", s.FirstBoosterPiece);
    // The durations are floats widened to double, so 0.1f is stored as 0.10000000149011612, and
    // narrowing it on reading gives the same float back. A duration that is not finite becomes
    // null, which the reader treats as missing.
    w.Double("PlayDuration", s.PlayDuration);
    w.Double("LevelProgressPlayDuration", s.LevelProgressPlayDuration);
    w.Int("HoldPieceCount", s.HoldPieceCount);
    w.OpenList("SimilarColorCounts");
    for (int32_t count : s.SimilarColorCounts) {
        w.Element();
        w.Number(count);
    }
    w.CloseList();
    w.Close();
}

// A value that is not finite is written as null; ReadRevenues then drops it and notes its index.
void WriteRevenues(Writer& w, const char* key, const std::vector<double>& list) {
    w.OpenList(key);
    for (double value : list) {
        w.Element();
        w.DoubleValue(value);
    }
    w.CloseList();
}

// ---------------------------------------------------------------- reading

// Reads members of objects into fields, noting the path of each value it could not take.
class Reader {
  public:
    // Misfits are appended to the caller's list, which is not emptied first and must outlive the
    // reader.
    explicit Reader(std::vector<std::string>& misfits) : misfits_(misfits) {}

    // The member when it is present and not null (a null keeps the default, as a missing one).
    const OrderedJson* Member(const OrderedJson& object, std::string_view key) {
        // The pointer handed back leads into the parsed document and is valid only while that
        // document lives unchanged.
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    // Writes out only when the value is a whole number within the limits; otherwise out keeps what
    // it held, which is how the defaults survive. A fraction or a quoted "3" is a misfit.
    void Int(const OrderedJson& object, std::string_view key, int32_t& out, int64_t min = INT32_MIN,
             int64_t max = INT32_MAX) {
        const OrderedJson* value = Member(object, key);
        if (!value) return;
        // Signed and unsigned numbers are read in their own type, so one too large for int64_t
        // reaches the range test unwrapped. The second condition is there because an unsigned
        // number may answer to the integer test too.
        if (value->is_number_integer() && !value->is_number_unsigned()) {
            const auto read = value->get<int64_t>();
            if (read >= min && read <= max) {
                out = static_cast<int32_t>(read);
                return;
            }
        } else if (value->is_number_unsigned()) {
            const auto read = value->get<uint64_t>();
            // Testing max >= 0 keeps a negative limit from turning into a huge unsigned one. The
            // lower limit needs no test, as the minimums used here are INT32_MIN and 0. With the
            // default maximum of 2147483647, a stored 3000000000 falls through to the misfit.
            if (read <= static_cast<uint64_t>(max) && max >= 0) {
                out = static_cast<int32_t>(read);
                return;
            }
        }
        Misfit(key);
    }
    // count is one past the highest value accepted, so a count of 2 takes 0 and 1. The current
    // value goes in as raw and comes back unchanged when the member is missing or unfit, so the
    // cast then restores it.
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
        // Converting a double beyond the float range is undefined behaviour, so a stored 1e39 is
        // not taken and out stays as it was. As read starts from out, a missing member just writes
        // the same value back.
        if (std::isfinite(read) && std::fabs(read) <= std::numeric_limits<float>::max()) out = static_cast<float>(read);
    }
    void String(const OrderedJson& object, std::string_view key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        // Here a null counts as a value and empties the string, where Member would keep the
        // default; that is why the lookup is done directly.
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
        // Parsing goes into a local, so a failed attempt cannot change out.
        DateTime read;
        if (value->is_string() && DateTime::TryParseRoundTrip(value->get<std::string>(), read)) {
            out = read;
        } else {
            Misfit(key);
        }
    }
    // The object member, or none; a member of another kind is noted.
    const OrderedJson* Object(const OrderedJson& object, std::string_view key) {
        // A null result covers a missing, a null and a wrong-kind member alike: the caller skips
        // that part, and only the last is noted.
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
    // Each Enter needs its Leave, or later misfits would carry a stale segment. The path serves
    // the notes alone and does not move the lookup, so callers pass the nested object themselves.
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

// Passed to ReadList as its read function, as is ReadFeature, so the order of reader, element and
// target must stay the same in both.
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
            // Reader::Int finds its value by key, so the bare element is wrapped in a one-member
            // object to reuse the checks on kind and range. A bad fourth element is noted as
            // SessionPlayData/SimilarColorCounts/3/v.
            const OrderedJson holder = OrderedJson::object({{"v", (*counts)[i]}});
            r.Enter(std::to_string(i));
            // Starts at 0 for each element, so a null or unfit one counts as 0 and the others keep
            // their positions.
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
    // Read through Int rather than Enum, so just the int32_t range is checked; code using the type
    // must cope with a value that has no enumerator.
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
    // Cleared only once an array is found: a missing, null or wrong-kind member leaves out as it
    // was, while an empty array empties it.
    out.clear();
    r.Enter(key);
    for (size_t i = 0; i < list->size(); ++i) {
        // A stored [0.5, "x", 0.25] under interRevenues gives 0.5 and 0.25 and notes
        // interRevenues/1. The index is that of the stored list, which can differ from the
        // position in out. A null is noted too, unlike in ReadList.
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
        // A fresh item for each element, so members missing from the text take the type's defaults
        // and not the previous element's values. An element with unfit members is still added.
        T item{};
        r.Enter(std::to_string(i));
        read(r, element, item);
        r.Leave();
        out.push_back(std::move(item));
    }
    r.Leave();
}

}  // namespace

// The reader finds members by name, so it does not depend on the order written here. A new field
// needs a line both here and in TryFromJson, or it falls back to its default on the next load.
std::string MetricoveData::ToJson() const {
    std::string text;
    // A starting capacity that saves regrowth while appending; it sets no limit on the text.
    text.reserve(16384);
    Writer w(text);
    w.Open();
    w.Int("ResourceEarnPlacement", static_cast<int32_t>(ResourceEarnPlacement));
    w.Int("CurrentLevel", CurrentLevel);
    w.Int("RealLevel", RealLevel);
    w.Int("IAPCount", IAPCount);
    w.Key("StreakCache");
    w.Open();
    w.Int("STT", StreakCache.STT);
    w.Int("Amount", StreakCache.Amount);
    w.Int("WinStreak", StreakCache.WinStreak());
    w.Int("LoseStreak", StreakCache.LoseStreak());
    w.Close();
    w.Int("PlayType", static_cast<int32_t>(PlayType));
    w.OpenList("LevelDataInfos");
    for (const LevelDataInfo& info : LevelDataInfos) {
        w.Element();
        w.Open();
        w.Int("Level", info.Level);
        w.Int("CountPlay", info.CountPlay);
        w.Int("CountWin", info.CountWin);
        w.Int("CountLose", info.CountLose);
        w.Close();
    }
    w.CloseList();
    WriteSession(w, SessionPlayData);
    w.Int("IAPPlacement", static_cast<int32_t>(IAPPlacement));
    w.Int("IAPShowType", static_cast<int32_t>(IAPShowType));
    w.String("IP", IP);
    w.OpenList("ListFeatureData");
    for (const FeatureData& feature : ListFeatureData) {
        w.Element();
        WriteFeature(w, feature);
    }
    w.CloseList();
    WriteRevenues(w, "interRevenues", interRevenues);
    WriteRevenues(w, "bannerRevenues", bannerRevenues);
    w.Int("ActiveDay", ActiveDay);
    w.Date("LastActiveDate", LastActiveDate);
    w.Close();
    return text;
}

// False means that the text does not parse or is neither an object nor null, and out is then
// untouched. Unfit members do not fail the call: they are appended to misfits and the result is
// still true.
bool MetricoveData::TryFromJson(std::string_view text, MetricoveData& out, std::string& error,
                                std::vector<std::string>& misfits) {
    std::optional<OrderedJson> parsed = platform::TryParseOrderedJson(text, &error);
    if (!parsed) return false;
    const OrderedJson& j = *parsed;
    // A stored null stands for an empty record: out is reset to the defaults, with no misfit
    // noted.
    if (j.is_null()) {
        out = MetricoveData{};
        return true;
    }
    if (!j.is_object()) {
        error = "the stored text is no JSON object";
        return false;
    }
    // Filled apart from out and moved there at the end, so a member missing from the text gets the
    // record's default and not what out held before.
    MetricoveData record;
    Reader r(misfits);
    // The leading :: names the enumeration, which the member of the same name hides inside this
    // class. The named enumerator plus one makes it the highest value accepted; an enumerator
    // added after it would read as a misfit until the bound is moved.
    r.Enum(j, "ResourceEarnPlacement", record.ResourceEarnPlacement,
           static_cast<int32_t>(::ResourceEarnPlacement::none) + 1);
    r.Int(j, "CurrentLevel", record.CurrentLevel);
    r.Int(j, "RealLevel", record.RealLevel);
    r.Int(j, "IAPCount", record.IAPCount);
    if (const OrderedJson* streak = r.Object(j, "StreakCache")) {
        // Entered after Object has found the member, so a StreakCache of the wrong kind is noted
        // under its plain name, and a bad value inside it as StreakCache/Amount.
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
