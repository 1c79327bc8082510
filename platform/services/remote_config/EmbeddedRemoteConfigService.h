#pragma once
// The remote-configuration service of the headless platform. No network address is ever
// contacted unless one is given: the source is the file `remote_values.json` in the data
// directory (over a base values file when one is given), or an HTTP(S) endpoint when RemoteConfigSettings::endpointUrl is set. Both give a
// JSON object of key -> value, each value a string, number or boolean (kept as its text;
// objects and arrays are kept as compact JSON text, null entries are skipped with a warning).
//
// A missing or unreadable file, an endpoint that fails (error status, time-out, no answer) or
// a body that is not such an object make the fetch fail with the reason in FetchInfo and in
// the task's InvalidOperationException; the values fetched and activated before are kept.
//
// State (activated values, the last fetched values and whether they were activated, the fetch
// information) is kept in `remote_config_state.json` in the data directory, so activated
// values and the cache survive a restart. A state file that cannot be read is moved aside as
// `remote_config_state.json.corrupt` and the service starts empty. A stored time the clock
// cannot hold (beyond about 292 years either side of 1970) is refused with a warning and that
// time starts fresh.
//
// Cache age and throttling are measured on the wall clock given by SetClock (the device wall
// clock by default).
//
// Script operations: "Fetch", "Activate". A scripted Fetch failure is an Error failure in
// FetchInfo; a fetch answered from the cache contacts nothing.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/remote_config/RemoteConfigService.h"

namespace platform {

struct RemoteConfigSettings {
    // http:// or https:// URL answering GET with the values object. Empty: the file source.
    std::string endpointUrl;
    // Whole seconds for the whole request.
    int timeoutSeconds = 10;
};

class EmbeddedRemoteConfigService : public IRemoteConfigService {
  public:
    static constexpr const char* kValuesFileName = "remote_values.json";
    static constexpr const char* kStateFileName = "remote_config_state.json";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Keeps its state in dataDir; the default is Application::persistentDataPath().
    EmbeddedRemoteConfigService();
    explicit EmbeddedRemoteConfigService(const std::filesystem::path& dataDir);
    ~EmbeddedRemoteConfigService() override;

    void SetDefaults(std::map<std::string, std::string> defaults) override;
    Task<> FetchAsync(std::chrono::seconds cacheAge) override;
    Task<bool> ActivateAsync() override;
    RemoteConfigFetchInfo FetchInfo() const override;
    RemoteConfigValue GetValue(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

    // A values file the file source answers beneath the data directory's `remote_values.json`
    // (a key of that file wins). While one is given, a missing `remote_values.json` is no
    // failure: the base file answers alone. A base file that is missing or unreadable fails the
    // fetch as an unreadable values file does, with an error logged. None (the default): the
    // data directory's file alone.
    void SetBaseValuesFile(std::optional<std::filesystem::path> path);
    // Several base files, each laid over the ones before it (a key of a later file wins), all
    // beneath `remote_values.json`: the answer a server gives a group of its players, whose own
    // values lie over what every player is served. Any of them missing or unreadable fails the
    // fetch as above. Empty: none, as SetBaseValuesFile(std::nullopt).
    void SetBaseValuesFiles(std::vector<std::filesystem::path> paths);

    void SetSettings(RemoteConfigSettings settings);
    const RemoteConfigSettings& Settings() const;

    // --- for tests
    ServiceScript& Script();
    // When set, a fetch that reaches the source is answered with these values instead of the
    // file or the endpoint.
    void SetSourceValues(std::optional<std::map<std::string, std::string>> values);
    // The values a source answers for the keys it does not give, as a console that holds every key
    // at its default and only changes some (the host passes the game's default table, so a values
    // file of one key changes that key alone). Applies to every answer of the source; a source
    // that fails still fails. Empty (the default): a source answers only its own keys.
    void SetSourceBase(std::map<std::string, std::string> base);
    // Values laid over what every fetch that reaches the source answers (a key given here wins
    // over the file's or the endpoint's); a source that gives nothing then answers them over
    // `base` (a fetch answers every key it knows, so a base of the game's defaults keeps the keys
    // not given from reading as blank), with a warning. While any are set, a fetch never answers
    // from the cache. Empty: none.
    void SetSourceOverrides(std::map<std::string, std::string> values, std::map<std::string, std::string> base = {});
    void SetClock(Clock clock);
    // Refuses fetches that would reach the source until then.
    void ThrottleUntil(std::chrono::system_clock::time_point end);
    // Refuses a fetch that would be the (maxFetches + 1)-th to reach the source within the
    // window, until the oldest of those leaves it. 0 turns the limit off (the default).
    void SetThrottleLimit(int maxFetches, std::chrono::seconds window);
    // How many fetches reached the source (file, endpoint or scripted values).
    int SourceFetchCount() const;
    // The values of the last successful fetch, activated or not.
    std::map<std::string, std::string> FetchedValues() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
