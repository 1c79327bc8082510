#include "remote_config/AppsFlyerUninstallEvent.h"

#include "framework/util/DevLogExtensions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/services/Services.h"
#include "remote_config/FirebaseManager.h"

void AppsFlyerUninstallEvent::Start() {
    StartCoroutine(WaitForServices());
}

bool AppsFlyerUninstallEvent::BackendReady() const {
    return isBackendReady ? isBackendReady() : FirebaseManager::IsReady();
}

platform::Routine AppsFlyerUninstallEvent::WaitForServices() {
    platform::WaitUntil attributionUp{[] { return platform::Services::Attribution().IsInitialized(); }};
    co_await attributionUp;
    DevLogExtensions::Log(this, "Attribution service is initialized");
    platform::WaitUntil backendUp{[this] { return BackendReady(); }};
    co_await backendUp;
    // A failed token request ends the registration without a retry in this run; Forget logs it.
    Register().Forget();
}

platform::Task<> AppsFlyerUninstallEvent::Register() {
    DevLogExtensions::Log(this, "Analytics backend is initialized");
    // The subscription stays for the life of the component; the handler holds a reference that
    // reads as empty once the component is gone, so a late token does nothing.
    platform::Ref<AppsFlyerUninstallEvent> self(this);
    platform::Services::Messaging().TokenReceived().Add([self](const std::string& token) {
        if (auto* component = self.Get()) component->HandOver(token);
    });
    const std::string token = co_await platform::Services::Messaging().GetTokenAsync();
    if (auto* component = self.Get()) component->HandOver(token);
}

void AppsFlyerUninstallEvent::HandOver(const std::string& token) {
    if (isSendToken || token.empty()) return;
    isSendToken = true;
    platform::Services::Attribution().UpdateServerUninstallToken(token);
    platform::Debug::Log(HandOverLog);
}
