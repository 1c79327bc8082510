#pragma once
// A remote-switched feature manager whose remote value is an integer strategy: after a
// successful fetch a mode below 1 switches the manager off, any other mode leaves the switch as it
// is; a failed fetch counts as mode 1 and changes nothing. The mode is reported on
// OnStrategyFetched.
#include <cstdint>
#include <string>

#include "remote_config/CommonRCManager.h"
#include "platform/bus/Event.h"
#include "remote_config/CV_Data.h"

template <class T>
class CommonStrategicalManager : public CommonRCManager<T> {
  public:
    using OnStrategyFetchedDelegate = platform::Delegate<bool, int32_t>;
    // The last resolved strategy.
    int32_t mode = 0;
    // Raised with (success, mode) after the mode was applied.
    platform::AtomicEvent<bool, int32_t> OnStrategyFetched;

  protected:
    void InitializeManager() override {
        CommonRCManager<T>::InitializeManager();
        this->OnRemoteFetched.Add(this, &CommonStrategicalManager::OnRemoteConfigFetched);
    }
    void DeinitializeManager() override {
        CommonRCManager<T>::DeinitializeManager();
        this->OnRemoteFetched.Remove(this, &CommonStrategicalManager::OnRemoteConfigFetched);
    }

    void OnRemoteConfigFetched(bool success) {
        if (success) {
            mode = CV_Data::GetIntData(this->RemoteConfigKey());
            if (mode < 1) this->EnableSystem(false);
        } else {
            mode = 1;
        }
        OnStrategyFetched.Invoke(success, mode);
    }
};
