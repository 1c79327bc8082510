#pragma once
// The mobile-ads service of the headless platform; it serves no ads yet (the app-open and
// full-screen native formats are not built on it). Initialize runs its completion on a worker
// thread that the call spawns and joins before it returns: off the main thread, as on a phone,
// with deterministic timing. The status lists one ready adapter. Script operation "Initialize":
// a failure completes with the adapter not ready and the message as its description (the game
// ignores the status). SetSilent(true) makes later starts never complete.
#include <memory>
#include <thread>

#include "platform/services/ServiceScript.h"
#include "platform/services/mobile_ads/MobileAdsService.h"

namespace platform {

class EmbeddedMobileAdsService : public IMobileAdsService {
  public:
    static constexpr const char* kAdapterName = "EmbeddedMobileAds";

    EmbeddedMobileAdsService();
    ~EmbeddedMobileAdsService() override;

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    bool RaisesAdEventsOnMainThread() const override;
    void SetRequestConfiguration(MobileAdsRequestConfiguration configuration) override;
    MobileAdsRequestConfiguration GetRequestConfiguration() const override;
    void Initialize(std::function<void(const MobileAdsInitializationStatus&)> onComplete) override;
    bool IsInitialized() const override;

    // --- scripting and what happened
    ServiceScript& Script();
    void SetSilent(bool silent);
    int InitializeCount() const;
    std::thread::id LastCompletionThread() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
