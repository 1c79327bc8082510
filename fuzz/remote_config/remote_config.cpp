// The remote-config state file kept in the data directory and the values file a fetch reads.
// Input: the state text, then optionally a NUL byte and the values text. Whatever the state,
// the service starts: the times it keeps are the stored ones when the clock can hold them and
// fresh otherwise; an unreadable state is moved aside byte for byte. After a fetch and an
// activation, a second service opened on the same directory holds the same state. Each value
// reads as a boolean, a whole number and a number or refuses with a format error, and what it
// reads as prints back to the same number.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"

namespace {

using platform::EmbeddedRemoteConfigService;
using TimePoint = std::chrono::system_clock::time_point;

// 2027-01-15, well inside the clock's range.
const TimePoint kNow = TimePoint(std::chrono::milliseconds(1'800'000'000'000));

struct Harness {
    std::filesystem::path dir;
    std::unique_ptr<platform::Engine> engine;
    Harness() {
        dir = std::filesystem::temp_directory_path() / ("fuzz_remote_config_" + std::to_string(::getpid()));
        engine = std::make_unique<platform::Engine>();  // no data directory: the service gets its own
    }
    ~Harness() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

using fuzz::Read;
using fuzz::Write;

template <class T>
void Finish(const platform::Task<T>& task) {
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) TheHarness().engine->Tick();
    FUZZ_CHECK_MSG(task.IsCompleted(), "a service task did not complete");
}

int64_t Milliseconds(TimePoint time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The time a state member should load as: the stored one when the clock holds it, else none.
int64_t ExpectedMilliseconds(const platform::OrderedJson& state, const char* member) {
    constexpr int64_t kMax =
        std::chrono::duration_cast<std::chrono::milliseconds>(TimePoint::duration::max()).count();
    auto stored = platform::TryGetInt64(state, member);
    if (!stored || *stored > kMax || *stored < -kMax) return 0;
    return *stored;
}

void CheckValue(const platform::RemoteConfigValue& value) {
    try {
        (void)value.AsBool();
    } catch (const platform::FormatException&) {
    }
    try {
        const int64_t whole = value.AsLong();
        FUZZ_CHECK(platform::RemoteConfigValue(std::to_string(whole), value.Source()).AsLong() == whole);
    } catch (const platform::FormatException&) {
    }
    try {
        const double number = value.AsDouble();
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", number);
        FUZZ_CHECK(platform::RemoteConfigValue(text, value.Source()).AsDouble() == number);
    } catch (const platform::FormatException&) {
    }
}

struct Snapshot {
    std::map<std::string, std::string> active;
    std::map<std::string, std::string> fetched;
    platform::RemoteConfigFetchInfo info;
};

Snapshot Take(const EmbeddedRemoteConfigService& service) {
    Snapshot snapshot;
    for (const auto& key : service.Keys()) snapshot.active[key] = service.GetValue(key).AsString();
    snapshot.fetched = service.FetchedValues();
    snapshot.info = service.FetchInfo();
    return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view stateText = input.substr(0, split);
    const std::optional<std::string_view> valuesText =
        split == std::string_view::npos ? std::nullopt : std::optional(input.substr(split + 1));

    const auto& dir = TheHarness().dir;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    const auto statePath = dir / EmbeddedRemoteConfigService::kStateFileName;
    Write(statePath, stateText);
    if (valuesText) Write(dir / EmbeddedRemoteConfigService::kValuesFileName, *valuesText);

    auto service = std::make_unique<EmbeddedRemoteConfigService>(dir);
    service->SetClock([] { return kNow; });

    const auto state = platform::TryParseOrderedJson(stateText);
    if (std::filesystem::exists(statePath)) {
        // Kept: it was read, and its times loaded as stored, or fresh where the clock cannot hold them.
        FUZZ_CHECK(state && state->is_object());
        const auto info = service->FetchInfo();
        FUZZ_CHECK(Milliseconds(info.fetchTime) == ExpectedMilliseconds(*state, "fetchTimeMs"));
        FUZZ_CHECK(Milliseconds(info.throttledEndTime) == ExpectedMilliseconds(*state, "throttledEndTimeMs"));
    } else {
        // Moved aside as it was, never lost.
        FUZZ_CHECK(Read(dir / (std::string(EmbeddedRemoteConfigService::kStateFileName) + ".corrupt")) ==
                   std::string(stateText));
        FUZZ_CHECK(service->Keys().empty());
    }
    for (const auto& key : service->Keys()) CheckValue(service->GetValue(key));

    auto fetch = service->FetchAsync(std::chrono::hours(1));
    Finish(fetch);
    if (fetch.IsCompletedSuccessfully() && valuesText && service->SourceFetchCount() == 1 &&
        service->FetchInfo().lastFetchStatus == platform::LastFetchStatus::Success) {
        // A fetch that reached the file took every non-null entry the flat reader gives.
        const auto entries = platform::detail::ParseFlatJsonObject(*valuesText, nullptr);
        FUZZ_CHECK(entries.has_value());
        std::map<std::string, std::string> expected;
        for (const auto& [key, value] : *entries)
            if (value) expected[key] = *value;
        FUZZ_CHECK(service->FetchedValues() == expected);
    }
    auto activate = service->ActivateAsync();
    Finish(activate);
    FUZZ_CHECK(activate.IsCompletedSuccessfully());
    for (const auto& key : service->Keys()) CheckValue(service->GetValue(key));

    const Snapshot before = Take(*service);
    service.reset();
    auto reopened = std::make_unique<EmbeddedRemoteConfigService>(dir);
    const Snapshot after = Take(*reopened);
    if (std::filesystem::exists(statePath)) {
        FUZZ_CHECK(after.active == before.active);
        FUZZ_CHECK(after.fetched == before.fetched);
        FUZZ_CHECK(after.info.fetchTime == before.info.fetchTime);
        FUZZ_CHECK(after.info.lastFetchStatus == before.info.lastFetchStatus);
        FUZZ_CHECK(after.info.lastFetchFailureReason == before.info.lastFetchFailureReason);
        // A message quoting bytes that are no UTF-8 is kept with U+FFFD in their place.
        FUZZ_CHECK(platform::CompactText(platform::OrderedJson(after.info.failureMessage)) ==
                   platform::CompactText(platform::OrderedJson(before.info.failureMessage)));
    }
    return 0;
}
