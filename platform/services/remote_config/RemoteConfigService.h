#pragma once
// The remote-configuration service: values fetched from a source, visible to reads only once
// activated, over a table of defaults. Every call is made on the main thread.
//
// Cycle: FetchAsync brings the source's values in (or, within the cache age, keeps the ones
// fetched before); ActivateAsync makes the fetched values the ones GetValue reads; FetchInfo
// tells how the last fetch went. Activated values persist across runs.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Task.h"

namespace platform {

// Where a value came from.
enum class ValueSource {
    Static,   // no default and no activated value: the empty text
    Default,  // the defaults table
    Remote,   // activated fetched values
};

// One value as a text with typed reads. The reads throw FormatException when the text does
// not convert; a Static value reads as "", false, 0 and 0.0 and never fails.
//   AsBool:   "true", "t", "yes", "y", "on", "1" -> true; "false", "f", "no", "n", "off", "0",
//             "" -> false (letter case and surrounding blanks ignored); anything else fails.
//   AsLong:   a whole decimal number in the 64-bit range, optionally signed; "7.9" fails.
//   AsDouble: a finite decimal number ("7.9", "-2.5", "1e3", "12"); "abc", "inf" and "" fail.
//   AsString: the text as it is.
class RemoteConfigValue {
  public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& AsString() const { return text_; }
    bool AsBool() const;
    int64_t AsLong() const;
    double AsDouble() const;
    ValueSource Source() const { return source_; }

  private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

enum class LastFetchStatus {
    NoFetchYet,
    Success,
    Failure,
    Pending,  // a fetch is under way
};

enum class FetchFailureReason {
    None,
    Error,      // the source could not be reached or gave something unreadable
    Throttled,  // too many fetches: see throttledEndTime
};

const char* LastFetchStatusName(LastFetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);

struct RemoteConfigFetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // Why the last fetch failed; empty after a success.
    std::string failureMessage;
    // When the fetched values last came from the source (the epoch before the first success).
    std::chrono::system_clock::time_point fetchTime{};
    // Until when fetches are refused (the epoch when they are not).
    std::chrono::system_clock::time_point throttledEndTime{};
};

class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;

    // Values read when nothing was activated for a key. Replaces the whole table.
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;

    // Fetches from the source unless the values fetched before are younger than cacheAge (then
    // they are kept and the source is not asked). Faults when the source fails; a throttled
    // fetch completes without fetching, with FetchInfo telling so. Nothing changes what
    // GetValue reads until ActivateAsync.
    virtual Task<> FetchAsync(std::chrono::seconds cacheAge) = 0;
    // Makes the fetched values the active ones; answers whether there was anything not yet
    // activated.
    virtual Task<bool> ActivateAsync() = 0;
    virtual RemoteConfigFetchInfo FetchInfo() const = 0;

    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
    // Keys with an activated value or a default, sorted.
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace platform
