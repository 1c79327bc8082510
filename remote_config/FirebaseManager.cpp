#include "remote_config/FirebaseManager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "ads/AdConfigV4.h"
#include "ads/AdsConfigManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"

namespace {

std::string TimeText(std::chrono::system_clock::time_point time) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    try {
        return platform::DateTime::FromUnixTimeMilliseconds(ms).ToString("o");
    } catch (const std::exception&) {
        return std::to_string(ms) + " ms";
    }
}

int32_t TruncateToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        throw platform::OverflowException("Value was either too large or too small for an Int32.");
    }
    return static_cast<int32_t>(std::trunc(value));
}

}  // namespace

void FirebaseManager::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
    // Readiness belongs to a run: the next engine starts before its first fetch again.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&FirebaseManager::ForgetRun);
        return true;
    }();
    (void)watching;
    LoadTable();
}

void FirebaseManager::ForgetRun() { isRemoteConfigReady_ = false; }

void FirebaseManager::LoadTable() {
    CV_RemoteConfig::EnsureRegistered();
    remoteConfigData_ = platform::Resources::Load<CV_RemoteConfig>(CV_RemoteConfig::Path);
    if (!remoteConfigData_) {
        CV_Utils::Log("Remote Config not set", platform::LogType::Warning);
    } else {
        CV_Utils::Log("Remote Config setup success", platform::LogType::Log);
    }
}

const RemoteConfigData* FirebaseManager::GetRemoteConfigData(std::string_view key) const {
    const CV_RemoteConfig* table = remoteConfigData_.Get();
    if (!table) return nullptr;
    for (const auto& row : table->Data())
        if (row.VariableName == key) return &row;
    return nullptr;
}

void FirebaseManager::FetchRemoteData() {
    RunFetchCycle().Forget();
}

// Static on purpose: the manager may be destroyed while a request is out, so every step after
// a wait reaches it again through its accessor.
platform::Task<> FirebaseManager::RunFetchCycle() {
    platform::Debug::Log("Fetching data...");
    auto& service = platform::Services::RemoteConfig();
    bool fetched = false;
    try {
        co_await service.FetchAsync(std::chrono::seconds(0));
        fetched = true;
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("Remote Config fetch failed. Status: Faulted (") + e.what() +
                                    ")");
    }
    if (!fetched) {
        CompleteAfterFailure();
        co_return;
    }
    const platform::RemoteConfigFetchInfo info = service.FetchInfo();
    if (info.lastFetchStatus != platform::LastFetchStatus::Success) {
        platform::Debug::LogWarning(std::string("Remote Config last fetch status: ") +
                                    platform::LastFetchStatusName(info.lastFetchStatus) + ", reason: " +
                                    platform::FetchFailureReasonName(info.lastFetchFailureReason) +
                                    ", throttled until " + TimeText(info.throttledEndTime));
        CompleteAfterFailure();
        co_return;
    }
    bool activated = false;
    try {
        co_await service.ActivateAsync();
        activated = true;
    } catch (const std::exception&) {
    }
    if (!activated) {
        platform::Debug::LogWarning("Remote Config activate failed.");
        CompleteAfterFailure();
        co_return;
    }
    platform::Debug::Log("Remote data loaded and ready (last fetch time " +
                         TimeText(service.FetchInfo().fetchTime) + ").");
    std::function<void()> applyTracking;
    if (!CopyValues(applyTracking)) {
        CompleteAfterFailure();
        co_return;
    }
    CompleteAfterCopy(applyTracking);
}

bool FirebaseManager::CopyValues(std::function<void()>& applyTracking) {
    platform::Debug::Log("==========> Get Remote Config");
    FirebaseManager* manager = Instance();
    const CV_RemoteConfig* table = manager ? manager->Table() : nullptr;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!table || !store) {
        CV_Utils::Log("Remote Config not set", platform::LogType::Warning);
        return false;
    }
    platform::Debug::Log("Remote Config backend app: " +
                         platform::Application::persistentDataPath().string());
    if (CaptureAdRevenueTracking) {
        try {
            applyTracking = CaptureAdRevenueTracking();
        } catch (const std::exception& e) {
            platform::Debug::LogError(std::string("[RemoteConfig] Vazu/Duzazo applied tracking failed: ") +
                                      e.what());
        }
    }
    auto& service = platform::Services::RemoteConfig();
    // A copy of the rows: a subscriber reached from here must not be able to pull the table away.
    const std::vector<RemoteConfigData> rows = table->Data();
    for (const auto& row : rows) {
        const std::string& key = row.VariableName;
        try {
            switch (row.Type) {
                case RemoteConfigData::DATA_TYPE::STRING: {
                    std::string value = service.GetValue(key).AsString();
                    store->SetString(key, value);
                    platform::Debug::Log("Remote Config fetch success! variable: " + key + ", value: " +
                                         CV_Data::GetStringData(key).value_or("") + ", type String");
                    break;
                }
                case RemoteConfigData::DATA_TYPE::BOOLEAN: {
                    bool value = service.GetValue(key).AsBool();
                    store->SetInt(key, value ? 1 : 0);
                    platform::Debug::Log("Remote Config fetch success! variable: " + key + ", value: " +
                                         (CV_Data::GetBoolData(key) ? "True" : "False") + ", type Boolean");
                    break;
                }
                case RemoteConfigData::DATA_TYPE::NUMBER: {
                    int32_t value = TruncateToInt32(service.GetValue(key).AsDouble());
                    store->SetInt(key, value);
                    platform::Debug::Log("Remote Config fetch success! variable: " + key + ", value: " +
                                         std::to_string(CV_Data::GetIntData(key)) + ", type Number");
                    break;
                }
                default:
                    break;
            }
        } catch (const std::exception& e) {
            std::string text;
            try {
                text = service.GetValue(key).AsString();
            } catch (const std::exception&) {
            }
            platform::Debug::LogError("Lỗi parse remote config " + key + " với value " + text + ": " +
                                      e.what());
        }
    }
    return true;
}

void FirebaseManager::RefreshAdsConfig() {
    try {
        if (auto* ads = AdsConfigManager::Instance()) ads->FillDataAdsConfig();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[AdsConfig] FillDataAdsConfig thất bại: ") + e.what());
    }
    try {
        std::string text;
        if (Instance()) text = CV_Data::GetStringData("new_sdk_v4_configs").value_or("");
        AdConfigV4::UpdateConfig(text);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[AdsConfig] AdConfigV4.UpdateConfig thất bại: ") + e.what());
    }
}

void FirebaseManager::CompleteAfterCopy(const std::function<void()>& applyTracking) {
    isRemoteConfigReady_ = true;
    OnRemoteConfigFetchedForCampaign.Invoke(true);
    RefreshAdsConfig();
    if (applyTracking) {
        try {
            applyTracking();
        } catch (const std::exception& e) {
            platform::Debug::LogError(std::string("[RemoteConfig] Vazu/Duzazo applied tracking failed: ") +
                                      e.what());
        }
    }
    OnRemoteConfigFetched.Invoke(true);
}

void FirebaseManager::CompleteAfterFailure() {
    isRemoteConfigReady_ = true;
    OnRemoteConfigFetchedForCampaign.Invoke(false);
    RefreshAdsConfig();
    OnRemoteConfigFetched.Invoke(false);
}
