#pragma once
// Uninstall measurement: hands the device's cloud-messaging token to the install-attribution
// service as its uninstall token, once per run, as soon as both the attribution service and the
// analytics backend are up. A token that changes later in the run reaches the attribution
// service only in the next run. The token's value is never logged.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"

class AppsFlyerUninstallEvent : public platform::Behaviour {
  public:
    // The hand-over line (the token itself is never written).
    static constexpr const char* HandOverLog = "Ban token uninstall android ";

    // Whether the analytics backend is up; empty: FirebaseManager::IsReady. Tests set it.
    std::function<bool()> isBackendReady;

    bool IsSendToken() const { return isSendToken; }

    void Start() override;

    // Nothing when a token was already handed over in this run or the token is empty.
    void HandOver(const std::string& token);

  private:
    platform::Routine WaitForServices();
    platform::Task<> Register();
    bool BackendReady() const;

    bool isSendToken = false;
};
