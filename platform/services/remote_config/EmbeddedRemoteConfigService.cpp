/*
 * Keeps two sets of string values, the fetched one and the active one, and saves both with the
 * fetch status in a state file. A fetch passes the script, the cache check and the throttle before
 * it reads the source: given values, an endpoint or files. The answer is then laid over its base
 * and under the overrides and becomes the fetched set. Readers see it only after an activation
 * copies it to the active set, with the defaults beneath. The work runs in static coroutines that
 * hold the shared state, so it survives the service object. No lock guards that state.
 */
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"

namespace platform {

namespace {

using TimePoint = std::chrono::system_clock::time_point;
using ValueMap = std::map<std::string, std::string>;

// Drops the part below a millisecond, so a time read back from the state file can be slightly
// earlier than the one saved.
int64_t ToMilliseconds(TimePoint time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The clock counts nanoseconds in 64 bits, about 292 years either side of 1970: a stored time
// beyond that would wrap in the conversion and every cache age and throttle computed from it.
constexpr int64_t kMaxClockMilliseconds =
    std::chrono::duration_cast<std::chrono::milliseconds>(TimePoint::duration::max()).count();
constexpr int64_t kMinClockMilliseconds =
    std::chrono::duration_cast<std::chrono::milliseconds>(TimePoint::duration::min()).count();

// Checks before converting, because the multiplication to clock ticks would overflow. With a
// nanosecond clock the upper limit is 9223372036854 ms; one more gives nullopt.
std::optional<TimePoint> TryFromMilliseconds(int64_t milliseconds) {
    if (milliseconds > kMaxClockMilliseconds || milliseconds < kMinClockMilliseconds) return std::nullopt;
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(milliseconds)));
}

// A stored time, or the fresh state's when it is missing or out of range (with a warning).
TimePoint StoredTime(const OrderedJson& state, const char* member, const std::string& where) {
    auto milliseconds = TryGetInt64(state, member);
    if (milliseconds) {
        if (auto time = TryFromMilliseconds(*milliseconds)) return *time;
    } else {
        // Missing or no whole number: fresh, as always. Only a whole number beyond 64 bits is news.
        auto it = state.find(member);
        // A missing member, a text or a fraction goes back to 1970 silently. An unsigned number
        // that TryGetInt64 refused is too large for it and falls through to the warning.
        if (it == state.end() || !it->is_number_unsigned()) return TimePoint{};
    }
    // The member exists on both ways to this line, so at() finds it.
    Debug::LogWarning("remote values: " + where + ": \"" + member + "\" " + CompactText(state.at(member)) +
                      " is out of range; it starts fresh");
    return TimePoint{};
}

OrderedJson ValuesJson(const ValueMap& values) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object;
}

// All or nothing: one value that is not a string rejects the whole object. For "active" that sets
// the state file aside; for "fetched", which Save writes as null when there is none, it just means
// no fetched set.
std::optional<ValueMap> ValuesFromJson(const OrderedJson& object) {
    if (!object.is_object()) return std::nullopt;
    ValueMap values;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string()) return std::nullopt;
        values[key] = value.get<std::string>();
    }
    return values;
}

// Pending is not in the list and reads as Failure, in line with what Save writes for it. Unknown
// names read as Failure too.
LastFetchStatus StatusFromName(std::string_view name) {
    for (auto status : {LastFetchStatus::NoFetchYet, LastFetchStatus::Success, LastFetchStatus::Failure})
        if (name == LastFetchStatusName(status)) return status;
    return LastFetchStatus::Failure;
}

// An unknown name reads as Error, so a damaged state file does not look like a run without
// failures.
FetchFailureReason ReasonFromName(std::string_view name) {
    for (auto reason : {FetchFailureReason::None, FetchFailureReason::Error, FetchFailureReason::Throttled})
        if (name == FetchFailureReasonName(reason)) return reason;
    return FetchFailureReason::Error;
}

// Either values, with an empty error, or no values and the reason. An empty map is a successful
// answer and not a failure.
struct SourceAnswer {
    std::optional<ValueMap> values;
    std::string error;
};

// The values object of the file or the endpoint; `where` names it in the messages.
SourceAnswer ParseValues(std::string_view text, const std::string& where) {
    std::string error;
    auto entries = detail::ParseFlatJsonObject(text, &error);
    if (!entries) {
        std::string reason = where + " is unreadable: " + error;
        Debug::LogError("remote values: " + reason + "; the values fetched before are kept");
        return {std::nullopt, reason};
    }
    ValueMap values;
    for (auto& [key, value] : *entries) {
        // A null entry is left out and does not fail the answer, so it cannot hide a value from a
        // layer beneath: {"a":"1","b":null} gives only a.
        if (!value) {
            Debug::LogWarning("remote values: " + where + ": key \"" + key + "\" is null and was skipped");
            continue;
        }
        values[key] = std::move(*value);
    }
    return {std::move(values), ""};
}

}  // namespace

struct EmbeddedRemoteConfigService::Impl {
    using Waiter = TaskCompletionSource<HttpResponse>;
    // Lets the destructor abort a request and answer its waiter. The waiter is weak so that this
    // list does not keep it alive once the fetch coroutine is gone.
    struct InFlight {
        std::shared_ptr<HttpOperation> operation;
        std::weak_ptr<Waiter> waiter;
    };

    std::filesystem::path dataDir;
    RemoteConfigSettings settings;
    ServiceScript script;
    ValueMap defaults;
    // What GetValue serves before the defaults; replaced as a whole by an activation.
    ValueMap active;
    // The latest successful answer; nullopt until there is one. It stays after activation, because
    // the cache check needs it.
    std::optional<ValueMap> fetched;
    // Stops a second activation of the same fetched set.
    bool fetchedActivated = false;
    RemoteConfigFetchInfo info;
    // When set, answers in place of the endpoint and the files.
    std::optional<ValueMap> sourceValues;
    // Beneath the data directory's values file, each over the ones before it.
    std::vector<std::filesystem::path> baseValuesFiles;
    // Laid over whatever the source answers (the host's --remote values), and what lies beneath
    // them when the source answers nothing.
    ValueMap sourceOverrides;
    // Used only when overrides are given and the source answered nothing.
    ValueMap overridesBase;
    // Laid beneath a source answer that has values; a failed answer does not fall back to it.
    ValueMap sourceBase;
    // The device wall clock, so tests that move the device's time move cache ages too.
    Clock clock = [] {
        int64_t ticks = DeviceClock::UtcNowTicks() - DateTime::UnixEpochTicks;  // 100 ns units
        // A device clock set past what the nanosecond clock holds stops at its end rather than wrapping.
        constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 100;
        ticks = std::clamp(ticks, -kLimit, kLimit);
        return TimePoint(
            std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(ticks * 100)));
    };
    // Zero means no limit on the number of fetches; throttledUntil applies even then.
    int throttleMax = 0;
    std::chrono::seconds throttleWindow{0};
    // The start times of the fetches that got past the throttle, failed ones included. Saved with
    // the state, so a restart does not reset the limit.
    std::vector<TimePoint> sourceContacts;
    // Set by ThrottleUntil or by the limit itself; whichever wrote last counts.
    TimePoint throttledUntil{};
    int sourceFetchCount = 0;
    std::vector<InFlight> inFlight;

    std::filesystem::path StatePath() const { return dataDir / kStateFileName; }

    void Load() {
        // Without a data directory nothing is loaded or saved, and the state lives in memory
        // alone.
        if (dataDir.empty()) return;
        std::string error;
        auto text = detail::ReadTextFile(StatePath(), &error);
        if (!text) return;  // first run
        auto state = TryParseOrderedJson(*text, &error);
        std::optional<ValueMap> loadedActive;
        if (state && state->is_object()) {
            auto member = state->find("active");
            if (member != state->end()) loadedActive = ValuesFromJson(*member);
            if (!loadedActive) error = "no readable \"active\" values";
        } else if (state) {
            error = "the top level is not an object";
        }
        // Only "active" is required. Moving the file aside keeps its content from being
        // overwritten by the next Save, and returning here leaves every other field at its fresh
        // value.
        if (!loadedActive) {
            Debug::LogError("remote values: " + StatePath().string() + " cannot be read (" + error +
                            "); it is moved aside and the service starts empty");
            detail::MoveFileAside(StatePath());
            return;
        }
        active = std::move(*loadedActive);
        auto fetchedMember = state->find("fetched");
        if (fetchedMember != state->end()) fetched = ValuesFromJson(*fetchedMember);
        fetchedActivated = TryGetBool(*state, "fetchedActivated").value_or(false);
        info.lastFetchStatus = StatusFromName(TryGetString(*state, "lastFetchStatus").value_or("NoFetchYet"));
        info.lastFetchFailureReason =
            ReasonFromName(TryGetString(*state, "lastFetchFailureReason").value_or("None"));
        info.failureMessage = TryGetString(*state, "failureMessage").value_or("");
        const std::string where = StatePath().string();
        info.fetchTime = StoredTime(*state, "fetchTimeMs", where);
        throttledUntil = StoredTime(*state, "throttledEndTimeMs", where);
        // Fetch works with throttledUntil; this copy is the one callers see through FetchInfo.
        info.throttledEndTime = throttledUntil;
        auto contacts = state->find("sourceFetchTimesMs");
        if (contacts != state->end() && contacts->is_array()) {
            int refused = 0;
            for (const auto& contact : *contacts) {
                // An unsigned number above the int64 range is out of range too, not a small one.
                if (!contact.is_number_integer()) continue;
                // Compared while still unsigned: 18446744073709551615 read as a signed number
                // would become -1, a time just before 1970 that passes the range check.
                auto time = contact.is_number_unsigned() &&
                                    contact.get<uint64_t>() > static_cast<uint64_t>(kMaxClockMilliseconds)
                                ? std::nullopt
                                : TryFromMilliseconds(contact.get<int64_t>());
                if (time)
                    sourceContacts.push_back(*time);
                else
                    ++refused;
            }
            if (refused > 0)
                Debug::LogWarning("remote values: " + where + ": " + std::to_string(refused) +
                                  " \"sourceFetchTimesMs\" entries are out of range and were dropped");
        }
    }

    void Save() const {
        if (dataDir.empty()) return;
        OrderedJson state = OrderedJson::object();
        state["active"] = ValuesJson(active);
        state["fetched"] = fetched ? ValuesJson(*fetched) : OrderedJson(nullptr);
        state["fetchedActivated"] = fetchedActivated;
        // A fetch under way is not a state to come back to.
        auto status = info.lastFetchStatus == LastFetchStatus::Pending ? LastFetchStatus::Failure
                                                                       : info.lastFetchStatus;
        // The replacement matters when an activation saves while a fetch is still waiting: a
        // restart then reports a failed fetch and not one that will never end.
        state["lastFetchStatus"] = LastFetchStatusName(status);
        state["lastFetchFailureReason"] = FetchFailureReasonName(info.lastFetchFailureReason);
        state["failureMessage"] = info.failureMessage;
        state["fetchTimeMs"] = ToMilliseconds(info.fetchTime);
        state["throttledEndTimeMs"] = ToMilliseconds(throttledUntil);
        OrderedJson contacts = OrderedJson::array();
        for (auto contact : sourceContacts) contacts.push_back(ToMilliseconds(contact));
        state["sourceFetchTimesMs"] = std::move(contacts);
        std::string error;
        // A failed write is logged and nothing more; the values in memory stay in use.
        if (!detail::WriteTextFileAtomically(StatePath(), CompactText(state), &error))
            Debug::LogError("remote values: state not saved: " + error);
    }

    // Records and saves the failure but leaves the fetched set, the active set and fetchTime
    // alone, so the game keeps its last good values.
    void Fail(FetchFailureReason reason, std::string message) {
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = reason;
        info.failureMessage = std::move(message);
        Save();
    }

    // Does not save, unlike Fail; the caller does so once its other changes are made.
    void Succeed() {
        info.lastFetchStatus = LastFetchStatus::Success;
        info.lastFetchFailureReason = FetchFailureReason::None;
        info.failureMessage.clear();
    }

    // The end of the throttling that refuses a source fetch now, if any.
    std::optional<TimePoint> Throttled(TimePoint now) {
        // An end already set wins before any counting, and it holds even when the limit is
        // switched off.
        if (now < throttledUntil) return throttledUntil;
        if (throttleMax <= 0) return std::nullopt;
        // Drops contacts that have left the window, and those in the future, which appear when the
        // device clock is set back and would otherwise block fetches for too long.
        std::erase_if(sourceContacts, [&](TimePoint t) { return t + throttleWindow <= now || t > now; });
        if (static_cast<int>(sourceContacts.size()) < throttleMax) return std::nullopt;
        // Example: limit 2, window 60 s, contacts at 0 s and 30 s. At 40 s the end is 0 + 60 = 60
        // s. At 60 s the first contact is dropped, one remains and the fetch may go.
        throttledUntil = *std::min_element(sourceContacts.begin(), sourceContacts.end()) + throttleWindow;
        return throttledUntil;
    }

    static Task<SourceAnswer> ReadSource(std::shared_ptr<Impl> self) {
        // Counted before the source is chosen, so failed reads count as well.
        ++self->sourceFetchCount;
        if (self->sourceValues) co_return SourceAnswer{self->sourceValues, ""};
        if (!self->settings.endpointUrl.empty()) {
            auto waiter = std::make_shared<Waiter>();
            auto operation =
                Http::Send(HttpRequest::Get(self->settings.endpointUrl, self->settings.timeoutSeconds));
            // Listed before the wait, so the destructor can find the request while this coroutine
            // is suspended.
            self->inFlight.push_back({operation, waiter});
            // Weak: when this frame is destroyed (engine shutdown) a late answer must find nothing to resume.
            std::weak_ptr<Waiter> weak = waiter;
            operation->OnCompleted([weak](const HttpResponse& response) {
                if (auto w = weak.lock()) w->TrySetResult(response);
            });
            HttpResponse response = co_await waiter->GetTask();
            // Finds nothing when the destructor has already moved the list out, which is harmless.
            std::erase_if(self->inFlight, [&](const InFlight& f) { return f.operation == operation; });
            // An endpoint that answered with an error and one that was not reached differ only in
            // the message; both fail the fetch.
            if (response.result == HttpResult::ProtocolError)
                co_return SourceAnswer{std::nullopt, "the endpoint answered " + response.error};
            if (response.result != HttpResult::Success)
                co_return SourceAnswer{std::nullopt, "the endpoint could not be reached: " + response.error};
            co_return ParseValues(response.body, "the endpoint's answer");
        }
        co_return self->ReadFiles();
    }

    // The file source: the base values files when any are given, each laid over the one before,
    // with the data directory's values file laid over them. Any file unreadable fails the whole
    // answer, so a half-read configuration is never activated; a values file that does not exist
    // is no failure while a base file answers.
    SourceAnswer ReadFiles() const {
        ValueMap values;
        std::string error;
        const bool based = !baseValuesFiles.empty();
        for (const auto& baseFile : baseValuesFiles) {
            auto text = detail::ReadTextFile(baseFile, &error);
            if (!text) {
                error = "the base values file " + baseFile.string() + ": " + error;
                Debug::LogError("remote values: " + error + "; the values fetched before are kept");
                return {std::nullopt, error};
            }
            SourceAnswer base = ParseValues(*text, baseFile.string());
            if (!base.values) return base;
            // Later files win key by key. With base files {a:1, b:2} and {b:3} and a data
            // directory file {a:9}, the result is a=9, b=3.
            for (auto& [key, value] : *base.values) values[key] = std::move(value);
        }
        if (dataDir.empty()) {
            if (based) return {std::move(values), ""};
            return {std::nullopt, std::string("no data directory to read ") + kValuesFileName + " from"};
        }
        const auto overlayPath = dataDir / kValuesFileName;
        std::error_code exists;
        // The second test reads the error code: when the existence check itself fails, the code
        // goes on to read the file, and that failure is reported instead of passing for a missing
        // file.
        if (based && !std::filesystem::exists(overlayPath, exists) && !exists) return {std::move(values), ""};
        auto text = detail::ReadTextFile(overlayPath, &error);
        if (!text) {
            // Logged only over base files. Without them the error still reaches the caller through
            // the answer.
            if (based) Debug::LogError("remote values: " + error + "; the values fetched before are kept");
            return {std::nullopt, error};
        }
        SourceAnswer overlay = ParseValues(*text, kValuesFileName);
        if (!overlay.values) return overlay;
        for (auto& [key, value] : *overlay.values) values[key] = std::move(value);
        return {std::move(values), ""};
    }

    static Task<> Fetch(std::shared_ptr<Impl> self, std::chrono::seconds cacheAge) {
        ScriptStep step = self->script.Next("Fetch");
        // Set before the wait, so FetchInfo reports a fetch under way during it.
        self->info.lastFetchStatus = LastFetchStatus::Pending;
        co_await detail::WaitForScriptedAnswer(step);
        // A scripted failure is recorded and thrown before the cache, the throttle and the source
        // are touched, so it uses up no source contact.
        if (step.failure) {
            self->Fail(FetchFailureReason::Error, *step.failure);
            throw InvalidOperationException(*step.failure);
        }
        TimePoint now = self->clock();
        // Overrides are only seen on the way from the source, so a cached answer would hide them.
        if (self->fetched && cacheAge.count() > 0 && self->sourceOverrides.empty()) {
            // In milliseconds: the nanosecond difference of two far-apart times would overflow.
            const int64_t ageMs = ToMilliseconds(now) - ToMilliseconds(self->info.fetchTime);
            // Whole seconds compared, so no cache age is too long to turn into milliseconds.
            if (ageMs >= 0 && ageMs / 1000 < cacheAge.count()) {
                // Cached: the status turns to success, but fetchTime and the activation flag stay,
                // so the age keeps growing. With a cache age of 60 s, 59999 ms counts as 59 and
                // ends here, while 60000 ms goes to the source. A negative age, after the clock
                // was set back, goes there too.
                self->Succeed();
                self->Save();
                co_return;
            }
        }
        // Comes after the cache check, so a fresh cached answer is given even while fetches are
        // throttled.
        if (auto until = self->Throttled(now)) {
            self->info.throttledEndTime = *until;
            // Rounded up so that waiting the stated time is enough: 1.2 s left is reported as 2 s.
            auto wait = std::chrono::ceil<std::chrono::seconds>(*until - now).count();
            self->Fail(FetchFailureReason::Throttled,
                       "fetches are throttled for another " + std::to_string(wait) + " s");
            // Returns without throwing, unlike the other failures. A caller learns of the
            // throttling from FetchInfo.
            co_return;
        }
        // Noted before the source is read, so a failing fetch counts against the limit and an
        // overlapping one sees this contact.
        self->sourceContacts.push_back(now);
        SourceAnswer answer = co_await ReadSource(self);
        // The source holds only what it changes: every other key answers its base value.
        if (answer.values && !self->sourceBase.empty()) {
            ValueMap merged = self->sourceBase;
            // With base {a:1, b:2} and answer {b:3} the merged set is a=1, b=3.
            for (auto& [key, value] : *answer.values) merged[key] = std::move(value);
            answer.values = std::move(merged);
        }
        if (!self->sourceOverrides.empty()) {
            if (!answer.values) {
                Debug::LogWarning("remote values: the source gave nothing (" + answer.error +
                                  "); the given values answer over their base");
                // From here on the failed source counts as answered, so the fetch succeeds and the
                // error appears only in the warning above.
                answer.values = self->overridesBase;
            }
            // Laid on last, so an override beats the source and either base.
            for (const auto& [key, value] : self->sourceOverrides) (*answer.values)[key] = value;
        }
        if (!answer.values) {
            // The state is saved before the throw, so the failure is on record even if nobody
            // catches the exception.
            self->Fail(FetchFailureReason::Error, answer.error);
            throw InvalidOperationException("remote values fetch failed: " + answer.error);
        }
        self->fetched = std::move(answer.values);
        // The new set waits for an activation; until then GetValue goes on serving the old active
        // values.
        self->fetchedActivated = false;
        // The clock is read again because the source may have taken long: the cache age counts
        // from the arrival of the answer and not from the start.
        self->info.fetchTime = self->clock();
        self->Succeed();
        self->Save();
    }

    static Task<bool> Activate(std::shared_ptr<Impl> self) {
        ScriptStep step = self->script.Next("Activate");
        co_await detail::WaitForScriptedAnswer(step);
        detail::ThrowScriptedFailure(step);
        // False means there was nothing new: no fetch has succeeded yet, or this set is already
        // active.
        if (!self->fetched || self->fetchedActivated) co_return false;
        // Replaces the whole map, so a key the new set lacks falls back to its default instead of
        // keeping its old remote value. Copied, since the fetched set is still needed for the
        // cache.
        self->active = *self->fetched;
        self->fetchedActivated = true;
        self->Save();
        co_return true;
    }
};

EmbeddedRemoteConfigService::EmbeddedRemoteConfigService()
    : EmbeddedRemoteConfigService(Application::persistentDataPath()) {}

EmbeddedRemoteConfigService::EmbeddedRemoteConfigService(const std::filesystem::path& dataDir)
    : impl_(std::make_shared<Impl>()) {
    impl_->dataDir = dataDir;
    // Loaded before the constructor returns, so the values activated in an earlier run are served
    // without a fetch.
    impl_->Load();
}

EmbeddedRemoteConfigService::~EmbeddedRemoteConfigService() {
    // A request still out is dropped; whoever awaits the fetch hears that it was cancelled.
    auto inFlight = std::move(impl_->inFlight);
    // Works on a list moved out of the state, because answering a waiter can resume ReadSource,
    // which erases from inFlight and would disturb this loop.
    for (auto& f : inFlight) {
        f.operation->Abort();
        // Empty when the coroutine that waited has already gone; there is nobody to answer then.
        if (auto waiter = f.waiter.lock()) {
            HttpResponse cancelled;
            cancelled.result = HttpResult::ConnectionError;
            cancelled.error = "the service was shut down";
            cancelled.aborted = true;
            waiter->TrySetResult(cancelled);
        }
    }
}

// Replaces all earlier defaults. They are not part of the saved state and must be set again in
// each run.
void EmbeddedRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    impl_->defaults = std::move(defaults);
}

Task<> EmbeddedRemoteConfigService::FetchAsync(std::chrono::seconds cacheAge) {
    // Hands over a shared reference to the state, so a fetch still waiting stays valid after the
    // service is destroyed.
    return Impl::Fetch(impl_, cacheAge);
}

Task<bool> EmbeddedRemoteConfigService::ActivateAsync() {
    return Impl::Activate(impl_);
}

RemoteConfigFetchInfo EmbeddedRemoteConfigService::FetchInfo() const {
    // A copy: it does not follow a fetch that is still running.
    return impl_->info;
}

RemoteConfigValue EmbeddedRemoteConfigService::GetValue(std::string_view key) const {
    std::string name(key);
    // The active set wins over the defaults. A key found in neither gives a default-constructed
    // value. A set that was fetched but not activated is not consulted.
    if (auto it = impl_->active.find(name); it != impl_->active.end())
        return {it->second, ValueSource::Remote};
    if (auto it = impl_->defaults.find(name); it != impl_->defaults.end())
        return {it->second, ValueSource::Default};
    return {};
}

std::vector<std::string> EmbeddedRemoteConfigService::Keys() const {
    // The set merges keys present in both maps and returns them sorted.
    std::set<std::string> keys;
    for (const auto& entry : impl_->active) keys.insert(entry.first);
    for (const auto& entry : impl_->defaults) keys.insert(entry.first);
    return {keys.begin(), keys.end()};
}

void EmbeddedRemoteConfigService::SetSettings(RemoteConfigSettings settings) {
    impl_->settings = std::move(settings);
}

const RemoteConfigSettings& EmbeddedRemoteConfigService::Settings() const {
    // A reference into the state: a later SetSettings changes what it shows.
    return impl_->settings;
}

ServiceScript& EmbeddedRemoteConfigService::Script() {
    return impl_->script;
}

void EmbeddedRemoteConfigService::SetSourceValues(std::optional<std::map<std::string, std::string>> values) {
    // nullopt brings the endpoint or the files back as the source. The given values still pass the
    // cache check and the throttle like any other source.
    impl_->sourceValues = std::move(values);
}

void EmbeddedRemoteConfigService::SetBaseValuesFile(std::optional<std::filesystem::path> path) {
    // Clears the list first, so this also discards files given through SetBaseValuesFiles; nullopt
    // leaves no base file.
    impl_->baseValuesFiles.clear();
    if (path) impl_->baseValuesFiles.push_back(std::move(*path));
}

void EmbeddedRemoteConfigService::SetBaseValuesFiles(std::vector<std::filesystem::path> paths) {
    // Order matters: a later file is laid over the earlier ones.
    impl_->baseValuesFiles = std::move(paths);
}

void EmbeddedRemoteConfigService::SetSourceBase(std::map<std::string, std::string> base) {
    // An empty map switches the merge off. The change shows from the next fetch that reads the
    // source.
    impl_->sourceBase = std::move(base);
}

void EmbeddedRemoteConfigService::SetSourceOverrides(std::map<std::string, std::string> values,
                                                     std::map<std::string, std::string> base) {
    // While overrides are set, Fetch skips the cache and goes to the source each time the throttle
    // allows. An empty map turns this off, and the base is then unused.
    impl_->sourceOverrides = std::move(values);
    impl_->overridesBase = std::move(base);
}

void EmbeddedRemoteConfigService::SetClock(Clock clock) {
    // An empty clock is ignored, since calling an empty std::function throws.
    if (clock) impl_->clock = std::move(clock);
}

void EmbeddedRemoteConfigService::ThrottleUntil(std::chrono::system_clock::time_point end) {
    // Kept in memory until something else saves the state. FetchInfo shows the new end once a
    // fetch has been refused.
    impl_->throttledUntil = end;
}

void EmbeddedRemoteConfigService::SetThrottleLimit(int maxFetches, std::chrono::seconds window) {
    // Zero or a negative number turns the limit off. Contacts already noted stay and count when it
    // is turned on again.
    impl_->throttleMax = std::max(0, maxFetches);
    impl_->throttleWindow = window;
}

int EmbeddedRemoteConfigService::SourceFetchCount() const {
    // Counts reads of the source, failed or not; fetches answered from the cache, throttled or
    // failed by the script are left out.
    return impl_->sourceFetchCount;
}

std::map<std::string, std::string> EmbeddedRemoteConfigService::FetchedValues() const {
    // Empty both before the first successful fetch and after one that brought no values.
    return impl_->fetched.value_or(ValueMap{});
}

}  // namespace platform
