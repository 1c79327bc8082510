#pragma once
// The install-attribution service of the headless platform; it sends nothing anywhere.
//
// Conversion data: the values set by a test (SetConversionData), else the optional file
// `attribution.json` in the data directory (a JSON object of key -> value; numbers and
// booleans are kept as their text, null as ""), else an organic install:
// {"af_status": "Organic", "is_first_launch": "true" on the first start in this data directory,
// "false" after}. A file that cannot be read makes the delivery fail (ConversionDataFailed with
// the reason, and a logged error).
//
// In-app events, ad revenue and uninstall tokens become one JSON line each in
// `attribution.jsonl` in the data directory (flushed per line) and one record in memory:
//   {"kind":"in_app_event","name":"af_level_5","values":{"level":"5"},"frame":3,"time":0.05}
//   {"kind":"ad_revenue","monetizationNetwork":"...","mediationNetwork":"...","currency":"USD",
//    "revenue":0.0012,"values":{...},"frame":..,"time":..}
//   {"kind":"uninstall_token","token":"...","frame":..,"time":..}
//
// Script operations: "ConversionData" (the delivery after Start), "InstallData"
// (RequestInstallDataAsync), "InAppEvent", "AdRevenue", "UninstallToken".
#include <filesystem>
#include <memory>

#include "platform/services/ServiceScript.h"
#include "platform/services/attribution/AttributionService.h"

namespace platform {

struct AttributionRecord {
    enum class Kind { InAppEvent, AdRevenue, UninstallToken };
    Kind kind = Kind::InAppEvent;
    std::string name;          // in-app events
    AttributionValues values;  // in-app event values, extra ad-revenue values
    AdRevenueRecord revenue;   // ad revenue
    std::string token;         // uninstall tokens
    int frame = 0;
    double time = 0;
};

class EmbeddedAttributionService : public IAttributionService {
  public:
    static constexpr const char* kDataFileName = "attribution.json";
    static constexpr const char* kJournalFileName = "attribution.jsonl";
    static constexpr const char* kLaunchMarkFileName = "attribution_launched";

    // Keeps its files in dataDir; the default is Application::persistentDataPath().
    EmbeddedAttributionService();
    explicit EmbeddedAttributionService(const std::filesystem::path& dataDir);
    ~EmbeddedAttributionService() override;

    void Start() override;
    bool IsInitialized() const override;
    bool HasConversionData() const override;
    AttributionValues ConversionData() const override;
    std::string GetConversionValue(std::string_view name) const override;
    Event<const AttributionValues&, bool>& ConversionDataReceived() override;
    Event<const std::string&>& ConversionDataFailed() override;
    Task<AttributionValues> RequestInstallDataAsync() override;
    void LogInAppEvent(std::string_view name, const AttributionValues& values) override;
    void LogAdRevenue(const AdRevenueRecord& revenue, const AttributionValues& extra) override;
    std::string DeviceId() const override;
    void UpdateServerUninstallToken(std::string_view token) override;
    std::string UninstallToken() const override;
    bool IsDebug() const override;
    void SetDebug(bool debug) override;

    // --- for tests
    ServiceScript& Script();
    // The conversion data delivered from now on, instead of the file or the organic default.
    void SetConversionData(std::optional<AttributionValues> data);
    // Answers this device id instead of SystemInfo::deviceUniqueIdentifier().
    void SetDeviceId(std::optional<std::string> deviceId);

    const std::vector<AttributionRecord>& Records() const;
    std::vector<AttributionRecord> InAppEvents(std::string_view name = "") const;
    void ClearRecords();
    const std::filesystem::path& LogPath() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
