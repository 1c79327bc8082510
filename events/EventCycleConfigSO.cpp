/*
 * Reads the event cycle database from JSON text into configurations, each with a schedule object
 * of the kind it names. Load registers the reader with the type registry and then asks the
 * resource folder for the asset; ReadJson parses the text and hands each list entry to ReadConfig,
 * which passes a schedule object on to ReadSchedule. Faults are contained at the level where they
 * occur: bad text throws, a bad entry becomes null, a bad schedule leaves its configuration
 * without one. FieldReader gathers the field faults for both levels, so its result must be checked
 * after the last read.
 */
#include "events/EventCycleConfigSO.h"

#include <optional>
#include <string>

#include "events/CycleSchedule.h"
#include "framework/util/LogUtils.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Json.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace {

using platform::JsonDocument;

constexpr const char* kTag = "[EventCycleDatabaseSO] ";

// A member that is present but of the wrong kind or out of range makes the whole object broken;
// a missing member keeps the field's default.
class FieldReader {
  public:
    // Keeps a reference to the object, so the document must outlive the reader.
    explicit FieldReader(const JsonDocument& object) : object_(object) {}

    void Bool(const char* name, bool& field) {
        if (!Has(name)) return;
        if (auto v = platform::TryGetBool(object_, name))
            field = *v;
        else
            Fail(name);
    }
    void Text(const char* name, std::string& field) {
        if (!Has(name)) return;
        if (auto v = platform::TryGetString(object_, name))
            field = *v;
        else
            Fail(name);
    }
    template <class Int>
    void Integer(const char* name, Int& field, int64_t min, int64_t max) {
        // The range is checked on the 64-bit value before the cast, so a number too large for the
        // field is refused rather than cut. A startHour of 24 against 0 to 23 fails and leaves the
        // default 8.
        if (!Has(name)) return;
        auto v = platform::TryGetInt64(object_, name);
        if (v && *v >= min && *v <= max)
            field = static_cast<Int>(*v);
        else
            Fail(name);
    }
    void Weekday(const char* name, platform::DayOfWeek& field) {
        // Starts from the current day, so a missing or refused number writes back the same
        // weekday.
        int32_t day = static_cast<int32_t>(field);
        Integer(name, day, 0, 6);
        field = static_cast<platform::DayOfWeek>(day);
    }

    bool ok() const { return bad_.empty(); }
    const std::string& bad() const { return bad_; }

  private:
    bool Has(const char* name) const { return object_.contains(name); }
    void Fail(const char* name) {
        // The first fault is kept; reading goes on, and later faults do not replace the name that
        // is logged.
        if (bad_.empty()) bad_ = name;
    }

    const JsonDocument& object_;
    std::string bad_;
};

// The Unix seconds a date-time can hold.
constexpr int64_t kMinUnixSeconds =
    -(platform::DateTime::UnixEpochTicks / platform::TimeSpan::TicksPerSecond);
constexpr int64_t kMaxUnixSeconds =
    (platform::DateTime::MaxTicks - platform::DateTime::UnixEpochTicks) / platform::TimeSpan::TicksPerSecond;

// The schedule of the object's "kind" with its fields; none (logged) when unknown or broken.
std::shared_ptr<CycleSchedule> ReadSchedule(const JsonDocument& object, const std::string& eventId) {
    const std::optional<std::string> kind = platform::TryGetString(object, "kind");
    if (!kind) {
        LogUtils::LogError(std::string(kTag) + "Schedule of " + eventId + " has no \"kind\"; event ignored");
        return nullptr;
    }
    FieldReader read(object);
    std::shared_ptr<CycleSchedule> schedule;
    // The names compared here must stay equal to the KindName() answers, which are what a saved
    // asset holds.
    if (*kind == "WeeklyAtSchedule") {
        auto s = std::make_shared<WeeklyAtSchedule>();
        read.Bool("useUTC", s->useUTC);
        read.Weekday("startDay", s->startDay);
        read.Integer("startHour", s->startHour, 0, 23);
        // A window shorter than an hour would be repaired to one second by the manager: refuse it.
        read.Integer("durationHours", s->durationHours, 1, 24 * 366);
        schedule = s;
    } else if (*kind == "ContinuousIntervalAtWeekdaySchedule") {
        auto s = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
        read.Weekday("startDay", s->startDay);
        read.Integer("startHour", s->startHour, 0, 23);
        schedule = s;
    } else if (*kind == "MonthlyFirstDayAtSchedule") {
        auto s = std::make_shared<MonthlyFirstDayAtSchedule>();
        read.Bool("useUtcTime", s->useUtcTime);
        schedule = s;
    } else if (*kind == "FixedPeriodSchedule") {
        auto s = std::make_shared<FixedPeriodSchedule>();
        read.Integer("anchorTime", s->anchorTime, kMinUnixSeconds, kMaxUnixSeconds);
        // A period of 0 would end every cycle at its own start, so the least is one day.
        read.Integer("periodDays", s->periodDays, 1, 366);
        schedule = s;
    } else if (*kind == "SeasonalSchedule") {
        auto s = std::make_shared<SeasonalSchedule>();
        read.Integer("eventStartTime", s->eventStartTime, kMinUnixSeconds, kMaxUnixSeconds);
        read.Integer("eventEndTime", s->eventEndTime, kMinUnixSeconds, kMaxUnixSeconds);
        schedule = s;
    } else if (*kind == "CardTreasureLocalSchedule") {
        // Has no fields to read: its season dates come from the seasonStarts hook.
        schedule = std::make_shared<CardTreasureLocalSchedule>();
    } else {
        LogUtils::LogError(std::string(kTag) + "Unknown schedule kind \"" + *kind + "\" of " + eventId +
                           "; event ignored");
        return nullptr;
    }
    // One bad field drops the whole schedule, because the fields already read would otherwise run
    // beside defaults the asset did not ask for.
    if (!read.ok()) {
        LogUtils::LogError(std::string(kTag) + "Bad schedule field \"" + read.bad() + "\" of " + eventId +
                           "; event ignored");
        return nullptr;
    }
    return schedule;
}

std::shared_ptr<EventCycleConfigSO> ReadConfig(const JsonDocument& entry, size_t position) {
    // A null entry is taken as a missing configuration without a log line; other faults are logged
    // with the entry's position, since the id may be unreadable.
    if (entry.is_null()) return nullptr;
    const std::string where = "entry " + std::to_string(position);
    if (!entry.is_object()) {
        LogUtils::LogError(std::string(kTag) + "The " + where + " is not an object; kept as missing");
        return nullptr;
    }
    auto config = std::make_shared<EventCycleConfigSO>();
    FieldReader read(entry);
    read.Text("eventId", config->eventId);
    read.Bool("enabled", config->enabled);
    read.Bool("useTrustTime", config->useTrustTime);
    read.Bool("resetPayloadOnRevertedTime", config->resetPayloadOnRevertedTime);
    read.Integer("scheduleVersion", config->scheduleVersion, INT32_MIN, INT32_MAX);
    if (!read.ok()) {
        LogUtils::LogError(std::string(kTag) + "Bad field \"" + read.bad() + "\" in the " + where +
                           "; kept as missing");
        return nullptr;
    }
    // An absent or null schedule passes without a log line here and leaves the pointer null. The
    // id was read above because the schedule's error lines name it.
    if (auto schedule = entry.find("schedule"); schedule != entry.end() && !schedule->is_null()) {
        if (schedule->is_object())
            config->schedule = ReadSchedule(*schedule, config->eventId);
        else
            LogUtils::LogError(std::string(kTag) + "Schedule of " + config->eventId +
                               " is not an object; event ignored");
    }
    return config;
}

}  // namespace

void EventCycleDatabaseSO::ReadJson(std::string_view json, EventCycleDatabaseSO& target) {
    std::string error;
    const std::optional<JsonDocument> doc = platform::TryParseJson(json, &error);
    if (!doc || !doc->is_object())
        throw platform::ArgumentException("EventCycleDatabaseSO: not a JSON object" +
                                          (error.empty() ? std::string() : ": " + error));
    // Filled apart from the target and moved in last, so a throw leaves the target's earlier list
    // as it was.
    std::vector<std::shared_ptr<EventCycleConfigSO>> events;
    if (auto list = doc->find("events"); list != doc->end() && !list->is_null()) {
        if (!list->is_array()) {
            LogUtils::LogError(std::string(kTag) + "\"events\" is not a list; no event configured");
        } else {
            // Null results are pushed too, so indexes match the asset's and users of the list must
            // check each entry for null.
            for (size_t i = 0; i < list->size(); ++i) events.push_back(ReadConfig((*list)[i], i));
        }
    }
    target.events = std::move(events);
}

void EventCycleDatabaseSO::EnsureRegistered() {
    // The static initialiser runs once, so repeated calls register the type a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<EventCycleDatabaseSO>(
            [](std::string_view json, platform::Object& target) {
                ReadJson(json, static_cast<EventCycleDatabaseSO&>(target));
            });
        return true;
    }();
    (void)registered;
}

EventCycleDatabaseSO* EventCycleDatabaseSO::Load() {
    EnsureRegistered();
    return platform::Resources::Load<EventCycleDatabaseSO>(Path);
}
