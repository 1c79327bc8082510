/*
 * Answers attribution calls from local state: a script, test values, files in one data directory
 * and built-in defaults. All state sits in one shared Impl, which the public methods forward to
 * and the running coroutines keep alive. Start and RequestInstallDataAsync both go through
 * Deliver, which takes a script step, waits for it, reads the data and raises one of the two
 * conversion events. In-app events, ad revenue and uninstall tokens take their script step first,
 * are then checked, and end in Keep, which writes the journal line and the memory record.
 */
#include "platform/services/attribution/EmbeddedAttributionService.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

// Scans to the end instead of stopping at the first match, so for a=1, a=2 the answer for a is 2.
std::optional<std::string> FindAttributionValue(const AttributionValues& values, std::string_view name) {
    std::optional<std::string> found;
    for (const auto& [key, value] : values)
        if (key == name) found = value;
    return found;
}

namespace {

// Assigning by key folds duplicates into one member holding the last value, which agrees with
// FindAttributionValue.
OrderedJson ValuesJson(const AttributionValues& values) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object;
}

// Writes only the fields that belong to the record's kind; frame and time close each line, so Keep
// must have set them before this runs.
std::string RecordLine(const AttributionRecord& record) {
    OrderedJson line = OrderedJson::object();
    switch (record.kind) {
        case AttributionRecord::Kind::InAppEvent:
            line["kind"] = "in_app_event";
            line["name"] = record.name;
            line["values"] = ValuesJson(record.values);
            break;
        case AttributionRecord::Kind::AdRevenue:
            line["kind"] = "ad_revenue";
            line["monetizationNetwork"] = record.revenue.monetizationNetwork;
            line["mediationNetwork"] = record.revenue.mediationNetwork;
            line["currency"] = record.revenue.currency;
            line["revenue"] = record.revenue.revenue;
            line["values"] = ValuesJson(record.values);
            break;
        case AttributionRecord::Kind::UninstallToken:
            line["kind"] = "uninstall_token";
            line["token"] = record.token;
            break;
    }
    line["frame"] = record.frame;
    line["time"] = record.time;
    return CompactText(line);
}

}  // namespace

struct EmbeddedAttributionService::Impl {
    // An empty directory must give an empty journal path: joining it with the file name would
    // yield a relative path and put the journal in the working directory.
    explicit Impl(const std::filesystem::path& dir)
        : dataDir(dir), journal(dir.empty() ? std::filesystem::path() : dir / kJournalFileName) {}

    std::filesystem::path dataDir;
    ServiceScript script;
    bool initialized = false;
    bool debug = false;
    // Empty until FirstLaunch is asked, then fixed for the life of this instance.
    std::optional<bool> firstLaunch;
    // What a test wants delivered; conversionData below is what has actually been delivered.
    std::optional<AttributionValues> scriptedData;
    std::optional<AttributionValues> conversionData;
    std::optional<std::string> deviceId;
    std::string uninstallToken;
    Event<const AttributionValues&, bool> conversionReceived;
    Event<const std::string&> conversionFailed;
    std::vector<AttributionRecord> records;
    detail::JsonLinesFile journal;

    // Whether this is the first start in the data directory; marks it started.
    bool FirstLaunch() {
        // The remembered answer matters because the first call creates the mark: looking at the
        // disk again would turn a first launch into a later one.
        if (firstLaunch) return *firstLaunch;
        firstLaunch = true;
        if (!dataDir.empty()) {
            std::error_code ec;
            auto mark = dataDir / kLaunchMarkFileName;
            // If the check itself fails, exists returns false and the start counts as the first.
            // Without a data directory each new instance reports a first launch.
            if (std::filesystem::exists(mark, ec)) {
                firstLaunch = false;
            } else {
                std::string error;
                if (!detail::WriteTextFileAtomically(mark, "1\n", &error))
                    Debug::LogWarning("attribution: launch mark not kept: " + error);
            }
        }
        return *firstLaunch;
    }

    // The conversion data of this install, or nothing with the reason.
    std::optional<AttributionValues> ReadData(std::string* failure) {
        // Asked before the scripted data is returned, so the directory is marked as started even
        // when its answer is not used.
        bool first = FirstLaunch();
        if (scriptedData) return scriptedData;
        if (!dataDir.empty()) {
            auto path = dataDir / kDataFileName;
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                std::string error;
                auto text = detail::ReadTextFile(path, &error);
                // When the read fails, parsing is skipped and error still holds the reason from
                // the read.
                auto entries = text ? detail::ParseFlatJsonObject(*text, &error) : std::nullopt;
                if (!entries) {
                    *failure = std::string(kDataFileName) + " is unreadable: " + error;
                    Debug::LogError("attribution: " + *failure);
                    return std::nullopt;
                }
                AttributionValues values;
                // A null becomes an empty text, which GetConversionValue later reports as
                // "unknown".
                for (auto& [key, value] : *entries) values.emplace_back(key, value.value_or(""));
                return values;
            }
        }
        return AttributionValues{{"af_status", "Organic"}, {"is_first_launch", first ? "true" : "false"}};
    }

    // Takes the shared pointer by value so that Impl outlives the wait even if the service is
    // destroyed meanwhile. A failure, scripted or from reading, raises conversionFailed and leaves
    // earlier conversion data in place.
    static Task<std::optional<AttributionValues>> Deliver(std::shared_ptr<Impl> self, const char* operation,
                                                          bool fromRequest) {
        ScriptStep step = self->script.Next(operation);
        co_await detail::WaitForScriptedAnswer(step);
        std::string failure;
        std::optional<AttributionValues> data;
        if (step.failure) {
            failure = *step.failure;
        } else {
            data = self->ReadData(&failure);
        }
        if (!data) {
            self->conversionFailed.Invoke(failure);
            co_return std::nullopt;
        }
        // Stored before the event is raised, so handlers that call ConversionData or
        // GetConversionValue already see the new values.
        self->conversionData = data;
        AttributionValues delivered = *data;
        self->conversionReceived.Invoke(delivered, fromRequest);
        co_return data;
    }

    // Turns a failed delivery into an exception for the awaiting caller; the detailed reason goes
    // only to the ConversionDataFailed handlers, which run first.
    static Task<AttributionValues> Request(std::shared_ptr<Impl> self) {
        auto data = co_await Deliver(self, "InstallData", true);
        if (!data) throw InvalidOperationException("install data unavailable");
        co_return std::move(*data);
    }

    // Stamps the record with the current frame and time, replacing whatever the caller set. The
    // journal line is built before the record is moved into the list.
    void Keep(AttributionRecord record) {
        record.frame = Time::frameCount();
        record.time = Time::timeAsDouble();
        journal.Append(RecordLine(record));
        records.push_back(std::move(record));
    }
};

EmbeddedAttributionService::EmbeddedAttributionService()
    : EmbeddedAttributionService(Application::persistentDataPath()) {}

EmbeddedAttributionService::EmbeddedAttributionService(const std::filesystem::path& dataDir)
    : impl_(std::make_shared<Impl>(dataDir)) {}

EmbeddedAttributionService::~EmbeddedAttributionService() = default;

void EmbeddedAttributionService::Start() {
    if (impl_->initialized) return;
    // Set before the delivery starts, so a handler that calls Start again does not cause a second
    // one. It stays set when the delivery fails; RequestInstallDataAsync is then the way to ask
    // again.
    impl_->initialized = true;
    impl_->FirstLaunch();
    // Nobody awaits this task, so its outcome is seen only through the events and the stored data.
    Impl::Deliver(impl_, "ConversionData", false).Forget();
}

bool EmbeddedAttributionService::IsInitialized() const {
    return impl_->initialized;
}

bool EmbeddedAttributionService::HasConversionData() const {
    return impl_->conversionData.has_value();
}

AttributionValues EmbeddedAttributionService::ConversionData() const {
    return impl_->conversionData.value_or(AttributionValues{});
}

std::string EmbeddedAttributionService::GetConversionValue(std::string_view name) const {
    auto value = impl_->conversionData ? FindAttributionValue(*impl_->conversionData, name) : std::nullopt;
    return value && !value->empty() ? *value : "unknown";
}

Event<const AttributionValues&, bool>& EmbeddedAttributionService::ConversionDataReceived() {
    return impl_->conversionReceived;
}

Event<const std::string&>& EmbeddedAttributionService::ConversionDataFailed() {
    return impl_->conversionFailed;
}

Task<AttributionValues> EmbeddedAttributionService::RequestInstallDataAsync() {
    return Impl::Request(impl_);
}

void EmbeddedAttributionService::LogInAppEvent(std::string_view name, const AttributionValues& values) {
    // The script is asked before the name is checked, so a scripted failure takes precedence over
    // the ArgumentException, and neither leaves a record.
    detail::ThrowScriptedFailure(impl_->script.Next("InAppEvent"));
    if (name.empty()) throw ArgumentException("in-app event name is empty");
    AttributionRecord record;
    record.kind = AttributionRecord::Kind::InAppEvent;
    record.name = std::string(name);
    record.values = values;
    impl_->Keep(std::move(record));
}

void EmbeddedAttributionService::LogAdRevenue(const AdRevenueRecord& revenue,
                                              const AttributionValues& extra) {
    detail::ThrowScriptedFailure(impl_->script.Next("AdRevenue"));
    // JSON has no form for NaN or infinity. Zero and negative amounts pass.
    if (!std::isfinite(revenue.revenue)) throw ArgumentException("ad revenue is not a finite number");
    if (revenue.currency.empty()) throw ArgumentException("ad revenue has no currency");
    AttributionRecord record;
    record.kind = AttributionRecord::Kind::AdRevenue;
    record.revenue = revenue;
    record.values = extra;
    impl_->Keep(std::move(record));
}

std::string EmbeddedAttributionService::DeviceId() const {
    return impl_->deviceId ? *impl_->deviceId : SystemInfo::deviceUniqueIdentifier();
}

void EmbeddedAttributionService::UpdateServerUninstallToken(std::string_view token) {
    detail::ThrowScriptedFailure(impl_->script.Next("UninstallToken"));
    if (token.empty()) throw ArgumentException("uninstall token is empty");
    // Reached only after both checks, so a refused update keeps the previous token. Sending the
    // same token again adds another record.
    impl_->uninstallToken = std::string(token);
    AttributionRecord record;
    record.kind = AttributionRecord::Kind::UninstallToken;
    record.token = impl_->uninstallToken;
    impl_->Keep(std::move(record));
}

std::string EmbeddedAttributionService::UninstallToken() const {
    return impl_->uninstallToken;
}

bool EmbeddedAttributionService::IsDebug() const {
    return impl_->debug;
}

void EmbeddedAttributionService::SetDebug(bool debug) {
    impl_->debug = debug;
}

ServiceScript& EmbeddedAttributionService::Script() {
    return impl_->script;
}

// Affects later deliveries only; data already delivered stays. Passing nothing returns to the file
// or the default, while an empty list still counts as data and is delivered.
void EmbeddedAttributionService::SetConversionData(std::optional<AttributionValues> data) {
    impl_->scriptedData = std::move(data);
}

// Passing nothing restores the system identifier; an empty text is answered as given.
void EmbeddedAttributionService::SetDeviceId(std::optional<std::string> deviceId) {
    impl_->deviceId = std::move(deviceId);
}

const std::vector<AttributionRecord>& EmbeddedAttributionService::Records() const {
    return impl_->records;
}

// Returns copies, which stay valid after ClearRecords or further events, unlike references into
// Records. An empty name selects the in-app events of every name.
std::vector<AttributionRecord> EmbeddedAttributionService::InAppEvents(std::string_view name) const {
    std::vector<AttributionRecord> events;
    for (const auto& record : impl_->records) {
        if (record.kind == AttributionRecord::Kind::InAppEvent && (name.empty() || record.name == name))
            events.push_back(record);
    }
    return events;
}

// Clears the memory list only; the journal file, the uninstall token and the conversion data
// remain.
void EmbeddedAttributionService::ClearRecords() {
    impl_->records.clear();
}

const std::filesystem::path& EmbeddedAttributionService::LogPath() const {
    return impl_->journal.Path();
}

}  // namespace platform
