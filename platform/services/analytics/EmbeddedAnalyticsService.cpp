/*
 * Plays an analytics backend inside the process: events and user properties are checked, stamped
 * with frame and time, written as one JSON line each and kept in memory for reading back. A
 * dependency check has to answer Available, or readiness be set by hand, before either kind of
 * record is accepted. From there a call goes through admission, then name and value checks, then
 * storage, so a refused call leaves no record. The same line format is parsed again when a log is
 * read. Script steps can delay the dependency check or make it and the two recording calls fail.
 */
#include "platform/services/analytics/EmbeddedAnalyticsService.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Time.h"
#include "platform/json/CompactJson.h"
#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

const char* DependencyStatusName(DependencyStatus status) {
    // The switch has no default, so a compiler can warn when a new status lacks a name; the return
    // after it catches values outside the enumeration.
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// Scans to the end so that the last parameter of that name wins, which matches what the written
// line keeps: with a=1, b=2, a=3, asking for "a" gives 3. The pointer aims into this record's own
// vector and is null when nothing matches.
const AnalyticsParameter* AnalyticsRecord::Find(std::string_view parameterName) const {
    const AnalyticsParameter* found = nullptr;
    for (const auto& parameter : parameters)
        if (parameter.name == parameterName) found = &parameter;
    return found;
}

namespace {

// Applies to event names and parameter names alike. Limits are inclusive: 40 characters pass, 41
// are refused.
constexpr size_t kMaxEventNameLength = 40;
constexpr size_t kMaxUserPropertyNameLength = 24;

// Explicit ranges keep the answer independent of the locale and well defined for negative char
// values, which std::isalpha does not promise.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Why the backend refuses the name, or nothing.
std::optional<std::string> NameProblem(std::string_view name, size_t maxLength) {
    // Has to come before the first-letter test, which reads name[0]. Each answer is a sentence
    // ending that the caller appends to the quoted name.
    if (name.empty()) return "is empty";
    if (name.size() > maxLength) return "is longer than " + std::to_string(maxLength) + " characters";
    if (!IsAsciiLetter(name[0])) return "does not start with a letter";
    // Bytes outside ASCII fail all three tests, so accented letters are refused too.
    for (char c : name) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_')
            return std::string("holds the character '") + c + "'";
    }
    return std::nullopt;
}

OrderedJson ParameterJson(const AnalyticsParameter& parameter) {
    if (parameter.IsText()) return parameter.Text();
    if (parameter.IsLong()) return parameter.Long();
    // Only a double is left here; Double() would throw for the other two kinds.
    return parameter.Double();
}

// The line as a document writes it; a parameter named twice keeps its first place and its last value.
std::string RecordLineOfDocument(const AnalyticsRecord& record) {
    // Keys must be added in the order RecordLine writes them, or the two ways of building a line
    // stop giving the same bytes.
    OrderedJson line = OrderedJson::object();
    if (record.kind == AnalyticsRecord::Kind::Event) {
        line["kind"] = "event";
        line["name"] = record.name;
        OrderedJson params = OrderedJson::object();
        for (const auto& parameter : record.parameters) params[parameter.name] = ParameterJson(parameter);
        line["params"] = std::move(params);
    } else {
        line["kind"] = "user_property";
        line["name"] = record.name;
        line["value"] = record.value;
    }
    line["frame"] = record.frame;
    line["time"] = record.time;
    return CompactText(line);
}

// Compares each parameter with those before it, which is quadratic but needs no allocation; lists
// of zero or one entry answer false at once.
bool HasRepeatedName(const std::vector<AnalyticsParameter>& parameters) {
    for (size_t i = 1; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].name == parameters[j].name) return true;
    return false;
}

// A line per event is written: built as text, the same bytes as the document's.
std::string RecordLine(const AnalyticsRecord& record) {
    const bool event = record.kind == AnalyticsRecord::Kind::Event;
    // Direct appending would write a repeated key twice. The document form merges it instead: a=1,
    // b=2, a=3 becomes {"a":3,"b":2}.
    if (event && HasRepeatedName(record.parameters)) return RecordLineOfDocument(record);
    std::string line;
    // A starting capacity to spare regrowth, not a limit on the line.
    line.reserve(128);
    line += event ? "{\"kind\":\"event\",\"name\":" : "{\"kind\":\"user_property\",\"name\":";
    AppendJsonText(line, record.name);
    if (event) {
        line += ",\"params\":{";
        bool first = true;
        for (const auto& parameter : record.parameters) {
            if (!first) line += ',';
            first = false;
            AppendJsonText(line, parameter.name);
            line += ':';
            if (parameter.IsText()) {
                AppendJsonText(line, parameter.Text());
            } else if (parameter.IsLong()) {
                AppendJsonInteger(line, parameter.Long());
            } else {
                AppendJsonNumber(line, parameter.Double());
            }
        }
        line += '}';
    } else {
        line += ",\"value\":";
        AppendJsonText(line, record.value);
    }
    line += ",\"frame\":";
    AppendJsonInteger(line, record.frame);
    line += ",\"time\":";
    AppendJsonNumber(line, record.time);
    line += '}';
    return line;
}

// Rebuilds a record from one written line. On failure it returns nothing and puts the reason in
// error, which may be null. Kind and name are required, while a missing frame or time reads as 0.
std::optional<AnalyticsRecord> RecordFromLine(const std::string& text, std::string* error) {
    auto line = TryParseOrderedJson(text, error);
    if (!line) return std::nullopt;
    auto kind = TryGetString(*line, "kind");
    auto name = TryGetString(*line, "name");
    if (!kind || !name) {
        if (error) *error = "no kind or name";
        return std::nullopt;
    }
    AnalyticsRecord record;
    record.name = *name;
    record.frame = static_cast<int>(TryGetInt64(*line, "frame").value_or(0));
    record.time = TryGetDouble(*line, "time").value_or(0);
    if (*kind == "event") {
        record.kind = AnalyticsRecord::Kind::Event;
        auto params = line->find("params");
        // An event whose params are absent or not an object is still accepted, with no parameters.
        if (params != line->end() && params->is_object()) {
            for (const auto& [key, value] : params->items()) {
                if (value.is_string()) {
                    record.parameters.emplace_back(key, value.get<std::string>());
                } else if (value.is_number_integer()) {
                    // Integers are asked for before general numbers, because is_number() is true
                    // for them as well and would turn them into doubles.
                    record.parameters.emplace_back(key, value.get<int64_t>());
                } else if (value.is_number()) {
                    record.parameters.emplace_back(key, value.get<double>());
                } else {
                    // One boolean, null, array or object value rejects the whole line, not just
                    // that parameter.
                    if (error) *error = "parameter " + key + " has no text or number value";
                    return std::nullopt;
                }
            }
        }
    } else if (*kind == "user_property") {
        record.kind = AnalyticsRecord::Kind::UserProperty;
        record.value = TryGetString(*line, "value").value_or("");
    } else {
        if (error) *error = "unknown kind " + *kind;
        return std::nullopt;
    }
    return record;
}

}  // namespace

struct EmbeddedAnalyticsService::Impl {
    // An empty directory gives an empty journal path rather than a bare file name, which would
    // resolve against the working directory.
    explicit Impl(const std::filesystem::path& dataDir)
        : journal(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName) {}

    ServiceScript script;
    DependencyStatus status = DependencyStatus::Available;
    bool ready = false;
    std::string appId = "tanglory-headless";
    std::chrono::milliseconds sessionTimeout{std::chrono::minutes(30)};
    std::vector<AnalyticsRecord> records;
    detail::JsonLinesFile journal;

    // Static and handed the shared pointer by value, so the coroutine holds its own share and the
    // state survives if the service is destroyed during the wait.
    static Task<DependencyStatus> Check(std::shared_ptr<Impl> self) {
        ScriptStep step = self->script.Next("CheckDependencies");
        co_await detail::WaitForScriptedAnswer(step);
        detail::ThrowScriptedFailure(step);
        // Status is read after the wait, so a change made meanwhile counts. Readiness is only ever
        // raised here; a later check with another status does not withdraw it.
        if (self->status == DependencyStatus::Available) self->ready = true;
        co_return self->status;
    }

    // Takes one script step per call, even if the call is then refused for readiness or a bad
    // name. A scripted failure therefore wins over the not-ready error.
    void Admit(std::string_view operation) {
        detail::ThrowScriptedFailure(script.Next(operation));
        if (!ready) {
            throw InvalidOperationException(
                std::string(operation) +
                ": the analytics backend is not ready (dependency check not passed)");
        }
    }

    // Overwrites frame and time with the current ones. The line must be built before the record is
    // moved into the list, since the move empties its strings.
    void Keep(AnalyticsRecord record) {
        record.frame = Time::frameCount();
        record.time = Time::timeAsDouble();
        journal.Append(RecordLine(record));
        records.push_back(std::move(record));
    }
};

EmbeddedAnalyticsService::EmbeddedAnalyticsService()
    : EmbeddedAnalyticsService(Application::persistentDataPath()) {}

EmbeddedAnalyticsService::EmbeddedAnalyticsService(const std::filesystem::path& dataDir)
    : impl_(std::make_shared<Impl>(dataDir)) {}

EmbeddedAnalyticsService::~EmbeddedAnalyticsService() = default;

Task<DependencyStatus> EmbeddedAnalyticsService::CheckAndFixDependenciesAsync() {
    return Impl::Check(impl_);
}

bool EmbeddedAnalyticsService::IsReady() const {
    return impl_->ready;
}

std::string EmbeddedAnalyticsService::AppId() const {
    return impl_->appId;
}

// Every check runs before Keep, so an event with one bad parameter is dropped whole. Admission
// comes first: a backend that is not ready throws InvalidOperationException even when the name is
// bad too.
void EmbeddedAnalyticsService::LogEvent(std::string_view name,
                                        const std::vector<AnalyticsParameter>& parameters) {
    impl_->Admit("LogEvent");
    if (auto problem = NameProblem(name, kMaxEventNameLength))
        throw ArgumentException("event name \"" + std::string(name) + "\" " + *problem);
    for (const auto& parameter : parameters) {
        if (auto problem = NameProblem(parameter.name, kMaxEventNameLength)) {
            throw ArgumentException("event " + std::string(name) + ": parameter name \"" + parameter.name +
                                    "\" " + *problem);
        }
        // JSON has no way to write NaN or infinity as a number.
        if (parameter.IsDouble() && !std::isfinite(parameter.Double())) {
            throw ArgumentException("event " + std::string(name) + ": parameter " + parameter.name +
                                    " is not a finite number");
        }
    }
    AnalyticsRecord record;
    record.kind = AnalyticsRecord::Kind::Event;
    record.name = std::string(name);
    record.parameters = parameters;
    impl_->Keep(std::move(record));
}

// Names have the shorter limit of 24; the value is recorded unchecked, empty text included.
void EmbeddedAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    impl_->Admit("SetUserProperty");
    if (auto problem = NameProblem(name, kMaxUserPropertyNameLength))
        throw ArgumentException("user property name \"" + std::string(name) + "\" " + *problem);
    AnalyticsRecord record;
    record.kind = AnalyticsRecord::Kind::UserProperty;
    record.name = std::string(name);
    record.value = std::string(value);
    impl_->Keep(std::move(record));
}

void EmbeddedAnalyticsService::SetSessionTimeout(std::chrono::milliseconds timeout) {
    impl_->sessionTimeout = timeout;
}

std::chrono::milliseconds EmbeddedAnalyticsService::SessionTimeout() const {
    return impl_->sessionTimeout;
}

ServiceScript& EmbeddedAnalyticsService::Script() {
    return impl_->script;
}

// Leaves readiness as it is; the new status matters when a check finishes.
void EmbeddedAnalyticsService::SetDependencyStatus(DependencyStatus status) {
    impl_->status = status;
}

// Sets readiness directly, bypassing the check; a later check that answers Available raises it
// again.
void EmbeddedAnalyticsService::SetReady(bool ready) {
    impl_->ready = ready;
}

void EmbeddedAnalyticsService::SetAppId(std::string appId) {
    impl_->appId = std::move(appId);
}

// Refers to the live list: further logging can reallocate it and ClearRecords empties it, so copy
// what must last.
const std::vector<AnalyticsRecord>& EmbeddedAnalyticsService::Records() const {
    return impl_->records;
}

// Returns copies in logging order; an empty name selects every event.
std::vector<AnalyticsRecord> EmbeddedAnalyticsService::Events(std::string_view name) const {
    std::vector<AnalyticsRecord> events;
    for (const auto& record : impl_->records) {
        if (record.kind == AnalyticsRecord::Kind::Event && (name.empty() || record.name == name))
            events.push_back(record);
    }
    return events;
}

// Replays the records in order, so the last value set wins: level=1 then level=2 gives "2".
// Clearing the records empties this view as well.
std::map<std::string, std::string> EmbeddedAnalyticsService::UserProperties() const {
    std::map<std::string, std::string> properties;
    for (const auto& record : impl_->records)
        if (record.kind == AnalyticsRecord::Kind::UserProperty) properties[record.name] = record.value;
    return properties;
}

// Clears memory only; lines already in the journal stay.
void EmbeddedAnalyticsService::ClearRecords() {
    impl_->records.clear();
}

const std::filesystem::path& EmbeddedAnalyticsService::LogPath() const {
    return impl_->journal.Path();
}

std::vector<AnalyticsRecord> EmbeddedAnalyticsService::ReadLog(const std::filesystem::path& path) {
    std::vector<AnalyticsRecord> records;
    int lineNumber = 0;
    for (const auto& line : detail::ReadJournalLines(path)) {
        ++lineNumber;
        std::string error;
        if (auto record = RecordFromLine(line, &error)) {
            records.push_back(std::move(*record));
        } else {
            Debug::LogWarning(path.filename().string() + " line " + std::to_string(lineNumber) +
                              " skipped: " + error);
        }
    }
    return records;
}

}  // namespace platform
