#pragma once
// The install-attribution service as the game sees it: the conversion data of this install
// (delivered once after Start, and on request), in-app events, ad revenue, the service's
// device id and the uninstall-measurement token. Events are raised on the main thread.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Task.h"

namespace platform {

// Text values in the order given (conversion data, in-app event values).
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

// The value of the last entry of that name, or nothing.
std::optional<std::string> FindAttributionValue(const AttributionValues& values, std::string_view name);

struct AdRevenueRecord {
    std::string monetizationNetwork;  // the network that served the ad
    std::string mediationNetwork;     // the mediation service that reported it
    std::string currency;             // ISO code, "USD"
    double revenue = 0;
};

class IAttributionService {
  public:
    virtual ~IAttributionService() = default;

    // Starts the session; the conversion data follows through ConversionDataReceived (or
    // ConversionDataFailed). Later calls do nothing.
    virtual void Start() = 0;
    virtual bool IsInitialized() const = 0;

    // Whether conversion data has arrived, and the last that did.
    virtual bool HasConversionData() const = 0;
    virtual AttributionValues ConversionData() const = 0;
    // A value of the conversion data; "unknown" when absent or empty.
    virtual std::string GetConversionValue(std::string_view name) const = 0;
    // Raised when conversion data arrives; the flag is true when it answers
    // RequestInstallDataAsync rather than coming from the session start.
    virtual Event<const AttributionValues&, bool>& ConversionDataReceived() = 0;
    virtual Event<const std::string&>& ConversionDataFailed() = 0;
    // Asks for the install data again; also raised through ConversionDataReceived.
    virtual Task<AttributionValues> RequestInstallDataAsync() = 0;

    // Throw ArgumentException for an empty name and InvalidOperationException when the send failed.
    virtual void LogInAppEvent(std::string_view name, const AttributionValues& values) = 0;
    virtual void LogAdRevenue(const AdRevenueRecord& revenue, const AttributionValues& extra) = 0;

    virtual std::string DeviceId() const = 0;
    // The cloud-messaging token used to measure uninstalls.
    virtual void UpdateServerUninstallToken(std::string_view token) = 0;
    virtual std::string UninstallToken() const = 0;

    // Verbose diagnostics of the attribution flow.
    virtual bool IsDebug() const = 0;
    virtual void SetDebug(bool debug) = 0;
};

}  // namespace platform
