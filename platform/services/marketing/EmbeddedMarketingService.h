#pragma once
// The marketing-events service of the headless platform; it sends nothing anywhere. A start
// completes on the next frame (script operation "Init": delays; a failure answers code
// kScriptedErrorCode with the message). A start without an access token or an app id fails with
// kMissingSettingCode and says which is missing. Identities and revenue events made after a
// successful start are recorded in memory, in order; the access token is kept only as "set".
#include <memory>
#include <optional>
#include <string_view>

#include "platform/services/ServiceScript.h"
#include "platform/services/marketing/MarketingService.h"

namespace platform {

class EmbeddedMarketingService : public IMarketingService {
  public:
    static constexpr int kScriptedErrorCode = 500;
    static constexpr int kMissingSettingCode = 400;

    // One call as recorded: for "Initialize" the config without its token.
    struct Call {
        std::string kind;  // "Initialize", "Identify", "RevenueEvent"
        MarketingConfig config;     // accessToken is always "" here
        bool hadAccessToken = false;
        MarketingIdentity identity;
        MarketingRevenueEvent event;
    };

    EmbeddedMarketingService();
    ~EmbeddedMarketingService() override;

    void Initialize(const MarketingConfig& config, std::function<void(const MarketingInitResult&)> onComplete) override;
    bool IsInitialized() const override;
    void Identify(const MarketingIdentity& identity) override;
    void TrackRevenueEvent(const MarketingRevenueEvent& event) override;

    // --- scripting and what happened
    ServiceScript& Script();
    const std::vector<Call>& Calls() const;
    // Compares with the token of the last start without exposing it.
    bool AccessTokenEquals(std::string_view token) const;
    void ClearCalls();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
