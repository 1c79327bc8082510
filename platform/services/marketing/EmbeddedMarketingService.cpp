/*
 * Answers marketing starts from a script and keeps identities and revenue events in memory. A
 * start is recorded first, then answered at once if the service is already started, or else by a
 * coroutine that takes a script step, waits and checks the settings. Success sets the flag and
 * token; until then identities and events are dropped with a warning, not queued.
 */
#include "platform/services/marketing/EmbeddedMarketingService.h"

#include "platform/engine/Debug.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

struct EmbeddedMarketingService::Impl {
    bool alive = true;
    ServiceScript script;
    bool initialized = false;
    std::string token;  // compared only, never logged or recorded
    std::vector<Call> calls;

    // Takes the config by value, since the caller's reference may be gone once the coroutine has
    // suspended; self keeps the state alive over the same wait.
    static Task<> RunInitialize(std::shared_ptr<Impl> self, MarketingConfig config,
                                std::function<void(const MarketingInitResult&)> onComplete) {
        ScriptStep step = self->script.Next("Init");
        ScriptStep timing = step;
        // The wait gets a copy without the failure, so a scripted failure is reported below as a
        // result, and only when both settings are present.
        timing.failure.reset();
        co_await detail::WaitForScriptedAnswer(timing);
        if (!self->alive) co_return;
        MarketingInitResult result;
        if (config.accessToken.empty()) {
            result = {false, kMissingSettingCode, "access token is missing"};
        } else if (config.appId.empty()) {
            result = {false, kMissingSettingCode, "app id is missing"};
        } else if (step.failure) {
            result = {false, kScriptedErrorCode, *step.failure};
        } else {
            result = {true, 0, ""};
            self->initialized = true;
            self->token = config.accessToken;
        }
        if (onComplete) onComplete(result);
    }
};

EmbeddedMarketingService::EmbeddedMarketingService() : impl_(std::make_shared<Impl>()) {}
// A start still waiting sees this flag and ends without running its completion.
EmbeddedMarketingService::~EmbeddedMarketingService() { impl_->alive = false; }

void EmbeddedMarketingService::Initialize(const MarketingConfig& config,
                                          std::function<void(const MarketingInitResult&)> onComplete) {
    Call call;
    call.kind = "Initialize";
    call.config = config;
    call.config.accessToken.clear();
    // Read from the argument, because the recorded copy has just lost its token.
    call.hadAccessToken = !config.accessToken.empty();
    impl_->calls.push_back(std::move(call));
    if (impl_->initialized) {
        if (onComplete) onComplete(MarketingInitResult{true, 0, ""});
        return;
    }
    Impl::RunInitialize(impl_, config, std::move(onComplete)).Forget();
}

bool EmbeddedMarketingService::IsInitialized() const { return impl_->initialized; }

void EmbeddedMarketingService::Identify(const MarketingIdentity& identity) {
    if (!impl_->initialized) {
        Debug::LogWarning("marketing service: identify before a successful start is ignored");
        return;
    }
    Call call;
    call.kind = "Identify";
    call.identity = identity;
    impl_->calls.push_back(std::move(call));
}

void EmbeddedMarketingService::TrackRevenueEvent(const MarketingRevenueEvent& event) {
    if (!impl_->initialized) {
        Debug::LogWarning("marketing service: event \"" + event.name + "\" before a successful start is ignored");
        return;
    }
    Call call;
    call.kind = "RevenueEvent";
    call.event = event;
    impl_->calls.push_back(std::move(call));
}

ServiceScript& EmbeddedMarketingService::Script() { return impl_->script; }
const std::vector<EmbeddedMarketingService::Call>& EmbeddedMarketingService::Calls() const { return impl_->calls; }
bool EmbeddedMarketingService::AccessTokenEquals(std::string_view token) const {
    // The flag matters for an empty argument: before a successful start the stored token is empty
    // too and would match.
    return impl_->initialized && impl_->token == token;
}
void EmbeddedMarketingService::ClearCalls() { impl_->calls.clear(); }

}  // namespace platform
