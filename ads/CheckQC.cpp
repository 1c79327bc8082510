#include "ads/CheckQC.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

void CheckQC::Awake() {
    // A child of a kept root is kept with it.
    if (!gameObject().transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
    instance_ = this;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore();
        store && store->GetInt(SeededKey, 0) != 1) {
        store->SetInt(QcKey, isEnableQC ? 1 : 0);
        store->SetInt(SeededKey, 1);
        store->Flush();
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

bool CheckQC::CheckCondition() const {
    return !isAndroidPlatform_ || CV_Data::GetBoolData(QcKey);
}

void CheckQC::OnRemoteConfigFetched(bool isSuccess) {
    // Only the first answer of the run counts.
    FirebaseManager::OnRemoteConfigFetched.Remove(this, &CheckQC::OnRemoteConfigFetched);
    subscribed_ = false;
    platform::Debug::Log(std::string("Check QC Receive firebase result ") + (isSuccess ? "True" : "False"));
    // The consent step and the mobile-ads start would run here; headless they have nothing to do.
    OnAdsReady();
}

void CheckQC::OnAdsReady() {
    if (!CheckCondition()) {
        platform::Debug::Log("Check QC Done, value f");
        return;
    }
    // Starting the app-open and mediation managers comes with the ads.
    OnConfigFetched.Invoke();
    platform::Debug::Log("Check QC Done, value t");
}
