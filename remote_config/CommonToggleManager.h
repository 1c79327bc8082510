#pragma once
// A remote-switched feature manager whose remote value is an on/off switch: each fetch notice
// resolves the switch, applies it with EnableSystem and reports it on OnStateFetched.
//
// The fetch's success is not consulted: after a failed fetch the value copied by an earlier fetch,
// or the default table's value, decides.
#include <string>

#include "remote_config/CommonRCManager.h"
#include "platform/bus/Event.h"
#include "remote_config/CV_Data.h"

template <class T>
class CommonToggleManager : public CommonRCManager<T> {
  public:
    using OnStateFetchedDelegate = platform::Delegate<bool, bool>;
    // The last resolved remote switch.
    bool state = false;
    // Raised with (success, state) after the switch was applied.
    platform::AtomicEvent<bool, bool> OnStateFetched;

  protected:
    void InitializeManager() override {
        CommonRCManager<T>::InitializeManager();
        this->OnRemoteFetched.Add(this, &CommonToggleManager::OnRemoteConfigFetched);
    }
    void DeinitializeManager() override {
        CommonRCManager<T>::DeinitializeManager();
        this->OnRemoteFetched.Remove(this, &CommonToggleManager::OnRemoteConfigFetched);
    }

    virtual bool ResolveRemoteState(bool success) {
        (void)success;
        return CV_Data::GetBoolData(this->RemoteConfigKey());
    }

    void OnRemoteConfigFetched(bool success) {
        state = ResolveRemoteState(success);
        this->EnableSystem(state);
        OnStateFetched.Invoke(success, state);
    }
};
