#include "ads/startup/CheckQC.h"

#include <string>

#include "ads/MediationManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/AppOpenAdManager.h"
#include "ads/startup/UMPManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

void CheckQC::Awake() {
    // A child of a kept root is kept with it.
    if (!gameObject().transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
    instance_ = this;
    if (!CheckUniqueKey(SeededKey)) {
        if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
            store->SetInt(QcKey, BoolToInt(isEnableQC));
            SetUniqueKey(SeededKey);
        }
    }
    FirebaseManager::OnRemoteConfigFetched.Add(this, &CheckQC::OnRemoteConfigFetched);
    subscribed_ = true;
    isAndroidPlatform_ = true;
}

void CheckQC::OnDestroy() {
    if (subscribed_) {
        FirebaseManager::OnRemoteConfigFetched.Remove(this, &CheckQC::OnRemoteConfigFetched);
        subscribed_ = false;
    }
    if (instance_ == this) instance_ = nullptr;
}

bool CheckQC::CheckUniqueKey(const char* eventName) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && IntToBool(store->GetInt(eventName, 0));
}

void CheckQC::SetUniqueKey(const char* eventName) {
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->SetInt(eventName, 1);
        store->Flush();
    }
}

bool CheckQC::CheckCondition() const {
    return !isAndroidPlatform_ || CV_Data::GetBoolData(QcKey);
}

void CheckQC::OnRemoteConfigFetched(bool isSuccess) {
    // Only the first answer of the run counts, success or failure.
    FirebaseManager::OnRemoteConfigFetched.Remove(this, &CheckQC::OnRemoteConfigFetched);
    subscribed_ = false;
    AdsInitializationDiagnostics::MarkRemoteConfigReceived(isSuccess);
    platform::Debug::Log(std::string("Check QC Receive firebase result ") + (isSuccess ? "True" : "False"));
    CheckQCState();
}

void CheckQC::CheckQCState() {
    UMPManager* ump = UMPManager::Instance();
    if (!ump) {
        // The entry scene creates it beside this component; without it the start would stall
        // for the whole run, so one is made here.
        platform::Debug::LogError("CheckQC: no UMPManager in the scene; one is created for the ads start-up");
        ump = gameObject().AddComponent<UMPManager>();
    }
    platform::Ref<CheckQC> self(this);
    ump->InitUMP(
        [self] {
            if (CheckQC* live = self.Get()) live->OnAdsReady();
        },
        [] { platform::Time::SetTimeScale(0.f); },
        // Always back to 1, whatever the scale was before the pause.
        [] { platform::Time::SetTimeScale(1.f); });
}

void CheckQC::OnAdsReady() {
    const bool allowed = CheckCondition();
    AdsInitializationDiagnostics::MarkQcEvaluated(allowed);
    if (!allowed) {
        // Nothing starts, and a later change of the switch in this run starts nothing either.
        platform::Debug::Log("Check QC Done, value f");
        return;
    }
    if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->Init();
    AdsInitializationDiagnostics::MarkMediationRequested();
    if (MediationManager* mediation = MediationManager::Instance()) mediation->Init();
    OnConfigFetched.Invoke();
    platform::Debug::Log("Check QC Done, value t");
}
