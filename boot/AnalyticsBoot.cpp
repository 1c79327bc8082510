#include "boot/AnalyticsBoot.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/DorezeDuduzud.h"
#include "analytics/Metricove.h"
#include "analytics/ViroRazirad.h"
#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/AppsFlyerUninstallEvent.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/LevelOneABTestManager.h"
#include "remote_config/RemovePreviewABTestManager.h"
#include "remote_config/SDKManager.h"

namespace {

bool installed = false;

// The two trackers' session start, in the bridge's order (cumulative revenue first, then the
// impression counts). Two listeners of the bridge's list, which runs inside its own guard: a
// throw there is logged as "Vazu/Duzazo session start tracking lỗi: ..." and readiness goes on.
void RevenueSessionStart() { ViroRazirad::TrackBufferStateOnSessionStart(); }
void ImpressionSessionStart() { DorezeDuduzud::TrackStateOnSessionStart(); }

// The trackers build backend parameters themselves and go straight to the bridge's event call, as
// DorezeDuduzud does: no user-property refresh per impression. The bridge holds the event while
// the backend is not ready; it takes nothing only when the run has no bridge left.
bool SendTrackerEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
    if (!FirebaseManager::IsReady() && !FirebaseManager::Exists()) return false;
    FirebaseManager::LogEvent(name, parameters);
    return true;
}

void SendTrackerAttribution(const std::string& name, const platform::AttributionValues& values) {
    SDKManager::PushAFEvent(name, values);
}

// Both trackers' "before" configurations, taken before a copy of remote values; the answer reports
// the changes after it in the order the copy hands them over (bucket and attribution-bucket
// thresholds, then impression thresholds).
std::function<void()> CaptureTrackers() {
    std::function<void()> revenue = ViroRazirad::CaptureThresholdChange();
    std::function<void()> impressions = DorezeDuduzud::CaptureThresholdChange();
    return [revenue = std::move(revenue), impressions = std::move(impressions)] {
        if (revenue) revenue();
        if (impressions) impressions();
    };
}

void RecordUserLapse(const std::string& value) { WelcomeBackDiagnostics::RecordPropertySet(value); }

// Campaign tracking through the bridge: properties wait in the tracker's own gate until the
// backend is ready, events queue in the bridge.
void PointCampaignTrackingAtTheBridge() {
    AFCampaignTracking::Outlets& out = AFCampaignTracking::Out();
    out.IsBackendReady = [] { return FirebaseManager::IsReady(); };
    out.SetUserProperty = [](std::string_view name, std::string_view value) {
        FirebaseManager::SetUserProperty(name, value);
    };
    out.TrackEvent = [](std::string_view name) { SDKManager::AddTrackingEvent(name); };
    out.PushAttributionEvent = [](std::string_view name, const platform::AttributionValues& values) {
        if (values.empty())
            SDKManager::PushAFEvent(name);
        else
            SDKManager::PushAFEvent(name, values);
    };
}

template <class Manager>
void CreateSwitchedOff(const char* name) {
    if (Manager::Find()) return;
    auto* host = platform::GameObject::Create(name);
    // The flag is read when the manager wakes; off: the game plays its usual first minutes.
    host->SetActive(false);
    host->AddComponent<Manager>()->enableSystem = false;
    host->SetActive(true);
}

}  // namespace

namespace AnalyticsBoot {

void InstallBindings() {
    if (installed) return;
    installed = true;
    SDKManager::OnBackendReadyForTrackers.Add(&RevenueSessionStart);
    SDKManager::OnBackendReadyForTrackers.Add(&ImpressionSessionStart);
    ViroRazirad::SendAnalyticsEvent = &SendTrackerEvent;
    ViroRazirad::SendAttributionEvent = &SendTrackerAttribution;
    FirebaseManager::CaptureAdRevenueTracking = &CaptureTrackers;
    FirebaseManager::OnUserLapsePropertySent.Add(&RecordUserLapse);
    PointCampaignTrackingAtTheBridge();
}

void UninstallBindings() {
    if (!installed) return;
    installed = false;
    SDKManager::OnBackendReadyForTrackers.Remove(&RevenueSessionStart);
    SDKManager::OnBackendReadyForTrackers.Remove(&ImpressionSessionStart);
    ViroRazirad::SendAnalyticsEvent = nullptr;
    ViroRazirad::SendAttributionEvent = nullptr;
    FirebaseManager::CaptureAdRevenueTracking = nullptr;
    FirebaseManager::OnUserLapsePropertySent.Remove(&RecordUserLapse);
    AFCampaignTracking::ResetOutlets();
}

bool BindingsInstalled() { return installed; }

void CreateRunServices() {
    // The bridge and the analytics layer are created-on-demand singletons kept across scene loads.
    FirebaseManager::Instance();
    Metricove::Instance();
    if (!AFCampaignTracking::Instance()) {
        auto* campaign = platform::GameObject::Create("AFCampaignTracking");
        platform::Object::DontDestroyOnLoad(campaign);
        campaign->AddComponent<AFCampaignTracking>();
        campaign->AddComponent<AppsFlyerUninstallEvent>();
    }
    CreateSwitchedOff<RemovePreviewABTestManager>("RemovePreviewABTestManager");
    CreateSwitchedOff<LevelOneABTestManager>("LevelOneABTestManager");
    platform::Services::Attribution().Start();
}

}  // namespace AnalyticsBoot
