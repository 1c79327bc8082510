#pragma once
// The marketing-events service (ad-revenue postbacks) as the game sees it: one start with the
// access token, the application's bundle id, the service's app id and a log level, answered
// with success or a code and message; then the user's identity and revenue events.
// The access token is a secret: the service never logs or keeps it in clear.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct MarketingConfig {
    std::string accessToken;  // secret
    std::string bundleId;     // the application's own identifier
    std::string appId;        // the service's id of the application
    int logLevel = 0;         // 0 none ... 3 verbose
};

struct MarketingInitResult {
    bool success = false;
    int code = 0;
    std::string message;
};

struct MarketingIdentity {
    std::string externalId;
    std::string externalUserName;
    std::string phoneNumber;
    std::string email;
};

// A revenue event: a name, text properties in order, and the value with its currency.
struct MarketingRevenueEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> properties;
    double value = 0;
    std::string currency = "USD";
};

class IMarketingService {
  public:
    virtual ~IMarketingService() = default;

    // Starts the service; the completion runs once, on the main thread. A second start while
    // started completes with success at once and changes nothing.
    virtual void Initialize(const MarketingConfig& config, std::function<void(const MarketingInitResult&)> onComplete) = 0;
    virtual bool IsInitialized() const = 0;
    // Ignored (logged) before a successful start.
    virtual void Identify(const MarketingIdentity& identity) = 0;
    virtual void TrackRevenueEvent(const MarketingRevenueEvent& event) = 0;
};

}  // namespace platform
