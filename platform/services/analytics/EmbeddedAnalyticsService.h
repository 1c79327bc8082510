#pragma once
// The analytics backend that ships with the headless platform: it sends nothing anywhere. Each
// event and user property becomes one JSON line appended to `analytics.jsonl` in the data
// directory (flushed per line, so a crash keeps what was sent) and one record in memory for
// tests. Without a data directory only the memory records are kept.
//
// Line format (members in this order):
//   {"kind":"event","name":"level_start","params":{"level":3,"mode":"normal","t":1.5},"frame":12,"time":0.2}
//   {"kind":"user_property","name":"user_tier","value":"A","frame":12,"time":0.2}
// Parameter kinds survive the round trip: integers are written without a point, doubles always
// with one (3.0), texts quoted.
//
// The backend refuses what a real one would: an event name must be 1 to 40 characters, a user
// property name 1 to 24, each starting with a letter followed by letters, digits or '_';
// parameter names follow the event-name rule; a double parameter must be finite. Calls before
// the backend is ready throw (the game holds its events until then).
//
// Script operations: "CheckDependencies", "LogEvent", "SetUserProperty".
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/services/ServiceScript.h"
#include "platform/services/analytics/AnalyticsService.h"

namespace platform {

struct AnalyticsRecord {
    enum class Kind { Event, UserProperty };
    Kind kind = Kind::Event;
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // events
    std::string value;                           // user properties
    int frame = 0;                               // Time::frameCount() when sent
    double time = 0;                             // Time::timeAsDouble() when sent

    // The parameter of that name (the last one given), or nullptr.
    const AnalyticsParameter* Find(std::string_view parameterName) const;
};

class EmbeddedAnalyticsService : public IAnalyticsService {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Keeps its journal in dataDir; the default is Application::persistentDataPath().
    EmbeddedAnalyticsService();
    explicit EmbeddedAnalyticsService(const std::filesystem::path& dataDir);
    ~EmbeddedAnalyticsService() override;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    bool IsReady() const override;
    std::string AppId() const override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetSessionTimeout(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds SessionTimeout() const override;

    // --- for tests
    ServiceScript& Script();
    // What the dependency check answers (Available by default).
    void SetDependencyStatus(DependencyStatus status);
    // Makes the backend ready (or not) without a check.
    void SetReady(bool ready);
    void SetAppId(std::string appId);

    // Everything sent by this instance, in order.
    const std::vector<AnalyticsRecord>& Records() const;
    std::vector<AnalyticsRecord> Events(std::string_view name = "") const;
    // The last value of each user property set by this instance.
    std::map<std::string, std::string> UserProperties() const;
    void ClearRecords();
    // The journal file; empty without a data directory.
    const std::filesystem::path& LogPath() const;

    // Reads a journal back. Lines that cannot be read (a line torn by a crash, a foreign
    // text) are skipped with a warning; a missing file has no records.
    static std::vector<AnalyticsRecord> ReadLog(const std::filesystem::path& path);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
