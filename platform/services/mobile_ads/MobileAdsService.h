#pragma once
// The mobile-ads service (the network of the app-open and full-screen native ads) as the game
// sees it: a switch for raising its ad events on the main thread, a request configuration with
// test-device ids, and one start whose completion may come on ANY thread.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct MobileAdsRequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// Per adapter: its name, whether it is ready, and a description.
struct MobileAdsAdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

struct MobileAdsInitializationStatus {
    std::vector<MobileAdsAdapterStatus> adapters;
};

class IMobileAdsService {
  public:
    virtual ~IMobileAdsService() = default;

    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual bool RaisesAdEventsOnMainThread() const = 0;
    virtual void SetRequestConfiguration(MobileAdsRequestConfiguration configuration) = 0;
    virtual MobileAdsRequestConfiguration GetRequestConfiguration() const = 0;
    // Starts the service; the completion runs once, on any thread. Later calls complete at once
    // with the same status, without starting again.
    virtual void Initialize(std::function<void(const MobileAdsInitializationStatus&)> onComplete) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace platform
