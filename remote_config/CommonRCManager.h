#pragma once
// A feature manager switched by a remote value: while enabled it listens for the end of each
// remote-values fetch and forwards it (with the fetch's success) on OnRemoteFetched. What the
// remote value means is the subclass's business (CommonToggleManager, CommonStrategicalManager).
//
// The manager stops listening when it is disabled, so a remote switch that turns it off also
// ends its listening for the rest of the run unless code enables it again.
#include <string>

#include "framework/bases/CommonManager.h"
#include "platform/bus/Event.h"
#include "remote_config/FirebaseManager.h"

template <class T>
class CommonRCManager : public CommonManager<T> {
  public:
    using OnRemoteFetchedDelegate = platform::Delegate<bool>;
    // Raised on the main thread with the fetch's success.
    platform::AtomicEvent<bool> OnRemoteFetched;

    // The remote key the manager reads.
    virtual std::string RemoteConfigKey() const = 0;

    // The fetch notice is a static event: a destroyed manager must not stay on it, whatever its
    // switch (the hub outlives every scene and every engine).
    void OnDestroy() override {
        FirebaseManager::OnRemoteConfigFetched.Remove(this, &CommonRCManager::FetchStrategyFromRemoteConfig);
        CommonManager<T>::OnDestroy();
    }

  protected:
    void InitializeManager() override {
        FirebaseManager::OnRemoteConfigFetched.Add(this, &CommonRCManager::FetchStrategyFromRemoteConfig);
    }
    void DeinitializeManager() override {
        FirebaseManager::OnRemoteConfigFetched.Remove(this, &CommonRCManager::FetchStrategyFromRemoteConfig);
    }

    void FetchStrategyFromRemoteConfig(bool success) { OnRemoteFetched.Invoke(success); }
};
