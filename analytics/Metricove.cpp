#include "analytics/Metricove.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analytics/FirstSessionClickTracking.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "player_data/record/ResourceEventsReporter.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/SDKManager.h"

// ---------------------------------------------------------------- record

void StreakCache::AddSTT(int32_t stt) {
    if (stt == 0) {
        STT = 0;
        Amount = 1;
    } else if (stt == STT) {
        ++Amount;
    } else {
        STT = stt;
        Amount = 1;
    }
}

void LevelDataInfo::IncrementCount(PlayResult result) {
    switch (result) {
        case PlayResult::play:
            ++CountPlay;
            break;
        case PlayResult::win:
            ++CountWin;
            break;
        case PlayResult::lose:
            ++CountLose;
            break;
    }
}

int32_t LevelDataInfo::GetCount(PlayResult result) const {
    switch (result) {
        case PlayResult::play:
            return CountPlay;
        case PlayResult::win:
            return CountWin;
        case PlayResult::lose:
            return CountLose;
    }
    return 0;
}

MetricoveData::MetricoveData() : LastActiveDate(platform::DateTime::Today()) {}

void MetricoveData::SetResourceEarnPlacement(::ResourceEarnPlacement placement) {
    ResourceEarnPlacement = placement;
    platform::Debug::Log("set data");
    ActionChangePlaceResourceEarn.Invoke();
}

LevelDataInfo* MetricoveData::Find(int32_t level) {
    for (auto& info : LevelDataInfos)
        if (info.Level == level) return &info;
    return nullptr;
}

LevelDataInfo& MetricoveData::FindOrAdd(int32_t level) {
    if (LevelDataInfo* info = Find(level)) return *info;
    return LevelDataInfos.emplace_back(LevelDataInfo{level, 0, 0, 0});
}

void MetricoveData::AddLevelData(int32_t level, PlayResult result) {
    FindOrAdd(level).IncrementCount(result);
    // The first tap of a level counts a loss before a win is counted, so a won level's streak sees
    // the loss first: the win streak never grows past 1, while unwon levels lengthen the lose
    // streak. The user properties report it so.
    if (result == PlayResult::win) StreakCache.AddSTT(1);
    if (result == PlayResult::lose) StreakCache.AddSTT(2);
}

void MetricoveData::CompensateLevelLose(int32_t level) {
    if (LevelDataInfo* info = Find(level)) info->CompensateLose();
}

int32_t MetricoveData::GetLevelDataCountResult(int32_t level, PlayResult result) {
    return FindOrAdd(level).GetCount(result);
}

int32_t MetricoveData::GetLevelProgressLoseIndex(int32_t level) {
    return std::max(0, GetLevelDataCountResult(level, PlayResult::lose) - 1);
}

FeatureData* MetricoveData::GetFeatureData(FeatureType type) {
    for (auto& data : ListFeatureData)
        if (data.FeatureType == type) return &data;
    return nullptr;
}

void MetricoveData::AddRevenue(std::vector<double>& list, double value) {
    // A revenue that is no number would spoil every mean taken with it, and has no stored form.
    if (!std::isfinite(value)) return;
    if (list.size() < static_cast<size_t>(MAX_REVENUE_TRACK)) list.push_back(value);
}

double MetricoveData::Mean(const std::vector<double>& list, int32_t n) {
    // No mean of nothing: n below 1 reads as "not enough values" rather than a NaN in the log.
    if (n < 1 || list.size() < static_cast<size_t>(n)) return -1;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += list[static_cast<size_t>(i)];
    return sum / n;
}

void MetricoveData::CheckActiveDay() {
    const platform::DateTime today = platform::DateTime::Today();
    if (today.Date().Ticks() == LastActiveDate.Date().Ticks()) return;
    LastActiveDate = today;
    ++ActiveDay;
    if (GameData* record = GameData::Instance()) record->ResetCountUseReviveAdsCurrentDay();
}

void MetricoveData::UpdateAffterLoaded() {
    StreakCache = ::StreakCache{};
    StreakCache.AddSTT(0);
    PlayType = ::PlayType::home;
    SessionPlayData.Reset();
    bool present[FeatureTypeCount] = {};
    std::vector<FeatureData> kept;
    kept.reserve(FeatureTypeCount);
    for (FeatureData& data : ListFeatureData) {
        const auto index = static_cast<int32_t>(data.FeatureType);
        // A type this build does not know is kept as it was read: a newer build wrote it.
        if (index >= 0 && index < FeatureTypeCount) {
            if (present[index]) continue;
            present[index] = true;
        }
        kept.push_back(std::move(data));
    }
    for (int32_t i = 0; i < FeatureTypeCount; ++i)
        if (!present[i]) kept.emplace_back(static_cast<FeatureType>(i));
    ListFeatureData = std::move(kept);
}

// ---------------------------------------------------------------- the run's record

namespace {

struct HeldRecord {
    MetricoveData data;
    bool loaded = false;
    // The store the record was read from; none when it was made while no store existed.
    platform::DeviceStore* store = nullptr;
};

HeldRecord& Held() {
    static HeldRecord held;
    return held;
}

void SaveOnPause(bool) {
    Metricove::SaveData();
}
void SaveOnFocus(bool) {
    Metricove::SaveData();
}
void SaveOnQuit() {
    Metricove::SaveData();
}
// A run is the life of one engine: the next engine reads its own store afresh. The object stays,
// its contents go.
void ForgetRun() {
    HeldRecord& held = Held();
    held.data = MetricoveData{};
    held.loaded = false;
    held.store = nullptr;
}

void WatchTheApp() {
    static const bool watching = [] {
        platform::Application::pauseChanged().Add(&SaveOnPause);
        platform::Application::focusChanged().Add(&SaveOnFocus);
        platform::Application::quitting().Add(&SaveOnQuit);
        platform::Engine::destroyed().Add(&ForgetRun);
        return true;
    }();
    (void)watching;
}

MetricoveData LoadFrom(platform::DeviceStore* store) {
    MetricoveData record;
    if (store) {
        std::string why;
        const std::string movedRow = store->KeepAsideIfNotText(Metricove::Key, Metricove::CorruptKeyPrefix, &why);
        if (!movedRow.empty()) {
            platform::Debug::LogWarning("Failed to load metricove data: " + why);
            platform::Debug::Log(std::string("[Metricove] The unreadable record was kept under \"") + movedRow + "\".");
        }
        const std::string text = store->GetString(Metricove::Key, "");
        if (!text.empty()) {
            MetricoveData parsed;
            std::string error;
            std::vector<std::string> misfits;
            if (!MetricoveData::TryFromJson(text, parsed, error, misfits)) {
                if (error.empty()) error = "the stored text is no JSON";
            } else {
                error.clear();
                record = std::move(parsed);
                if (!misfits.empty()) {
                    std::string where;
                    for (const std::string& path : misfits) where += (where.empty() ? "" : ", ") + path;
                    error = "values of the wrong kind at " + where + " start at their defaults";
                }
            }
            if (!error.empty()) {
                // The stored text is kept as it was, so the next save cannot take what it held.
                platform::Debug::LogWarning("Failed to load metricove data: " + error);
                const std::string kept = store->KeepAside(Metricove::CorruptKeyPrefix, text);
                platform::Debug::Log(std::string("[Metricove] The stored text was kept under \"") + kept + "\".");
            }
        }
    }
    record.UpdateAffterLoaded();
    return record;
}

}  // namespace

MetricoveData& Metricove::Data() {
    EnsureDataReady();
    return Held().data;
}

namespace {
// Remote values that hold rewards and ads back for the first active days read the count here.
int32_t ActiveDayOfAnalytics() {
    return Metricove::Data().ActiveDay;
}
[[maybe_unused]] const PlayerFacts::ActiveDaySource activeDayBefore =
    PlayerFacts::SetActiveDaySource(&ActiveDayOfAnalytics);

// Every grant and spend of the record is reported as "resource_earn" / "resource_spend".
void ReportResource(const ResourceEvent& event) {
    if (event.earn)
        Metricove::PushEventResourceEarn(event.type, event.name, event.amount, event.reason, event.placement);
    else
        Metricove::PushEventResourceSpend(event.type, event.name, event.amount, event.reason,
                                          event.placement);
}
[[maybe_unused]] const ResourceEventsReporter::Reporter reporterBefore =
    ResourceEventsReporter::Set(&ReportResource);

// The daily reward's feature data counts each new seven-day cycle as a participation.
void CountDailyRewardParticipation() {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::daily_reward))
        feature->IncreaseParticipationIndex();
}
[[maybe_unused]] const RecordHooks::ParticipationCounter participationBefore =
    RecordHooks::SetDailyRewardParticipationCounter(&CountDailyRewardParticipation);

// The record's level loop set-up reads the level this record holds.
RecordHooks::AnalyticsLevel AnalyticsLevelOfRecord() {
    const MetricoveData& data = Metricove::Data();
    return {data.CurrentLevel, data.RealLevel};
}
[[maybe_unused]] const RecordHooks::AnalyticsLevelSource analyticsLevelBefore =
    RecordHooks::SetAnalyticsLevelSource(&AnalyticsLevelOfRecord);
}  // namespace

void Metricove::EnsureDataReady() {
    if (!Held().loaded) Reload();
}

void Metricove::Reload() {
    WatchTheApp();
    HeldRecord& held = Held();
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    held.data = LoadFrom(store);
    held.loaded = true;
    held.store = store;
}

void Metricove::SaveData() {
    HeldRecord& held = Held();
    if (!held.loaded) return;  // nothing was read, so nothing changed
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        // Only an engine made without a data directory has none; such a run keeps nothing.
        platform::Debug::Log("[Metricove] No device store: the analytics record was not saved.");
        return;
    }
    if (store != held.store) {
        // Made while no store existed: it may take a store with no record, never one whose record
        // it has not read.
        if (held.store || store->HasKey(Key) || store->IsUnreadable(Key)) {
            platform::Debug::LogError(
                "[Metricove] The analytics record was not read from this device store; the stored one is kept.");
            return;
        }
        held.store = store;
    }
    store->SetString(Key, held.data.ToJson());
    store->Flush();
}

void Metricove::AddInterRevenue(double revenue) {
    Data().AddInterRevenue(revenue);
    SaveData();
}

void Metricove::AddBannerRevenue(double revenue) {
    Data().AddBannerRevenue(revenue);
    SaveData();
}

void Metricove::LogECPM() {
    const MetricoveData& data = Data();
    auto text = [](double value) { return platform::ToString(value); };
    std::string log = "ECPM Log: \n";
    log += "First Banner: " + text(data.GetECPMBanner(1)) + "\n";
    log += "First 3 Banner: " + text(data.GetECPMBanner(3)) + "\n";
    log += "First 5 Banner: " + text(data.GetECPMBanner(5)) + "\n";
    log += "First Inter: " + text(data.GetECPMInter(1)) + "\n";
    log += "First 3 Inter: " + text(data.GetECPMInter(3)) + "\n";
    log += "First 5 Inter: " + text(data.GetECPMInter(5)) + "\n";
    platform::Debug::Log(log);
}

// ---------------------------------------------------------------- the component

namespace {

constexpr float kInclineDelaySeconds = 30.0f;
// The properties also go before every event, so a backend that never turns ready costs nothing
// here once this bound has passed; the wait only stops being stepped.
constexpr float kReadyWaitSeconds = 600.0f;

// The tilt readings of this run: zero until read.
struct Balance {
    glm::vec3 init{0, 0, 0};
    glm::vec3 change{0, 0, 0};
};

Balance& RunBalance() {
    static Balance balance;
    return balance;
}

void ForgetBalance() {
    RunBalance() = Balance{};
}

void RefreshAllProperties() {
    Metricove::SetUserProperty();
}
void RefreshLapseProperty() {
    Metricove::RefreshWelcomeBackUserProperty();
}

template <class Hook>
bool IsOurs(const Hook& hook, void (*ours)()) {
    auto* target = hook.template target<void (*)()>();
    return target && *target == ours;
}

platform::Routine RefreshWhenReady() {
    double waited = 0;
    platform::WaitUntil ready{[&waited] {
        waited += platform::Time::unscaledDeltaTime();
        return FirebaseManager::IsReady() || waited >= kReadyWaitSeconds;
    }};
    co_await ready;
    if (FirebaseManager::IsReady()) {
        Metricove::SetUserProperty();
    } else {
        platform::Debug::Log("[Metricove] The analytics backend is not ready; the user properties go with the first event.");
    }
}

platform::Routine SendInclineLater() {
    co_await platform::WaitForSeconds{kInclineDelaySeconds};
    RunBalance().change = platform::Input::acceleration();
    Metricove::PushEventInclineTracking();
}

platform::Routine ReadInclineAtEndOfFrame(Metricove* host) {
    co_await platform::WaitForEndOfFrame{};
    RunBalance().init = platform::Input::acceleration();
    host->StartCoroutine(SendInclineLater());
}

}  // namespace

void Metricove::PushEventInclineTracking() {
    const Balance& balance = RunBalance();
    SDKManager::AddTrackingEvent("incline_tracking", TrackingParameters{{"balance_init", FormatVector(balance.init)},
                                                                        {"balance_change", FormatVector(balance.change)}});
}

void Metricove::Awake() {
    // The first component is the run's instance: one found in a scene claims it as one created
    // on demand would.
    if (!instance_) instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&ForgetBalance);
        return true;
    }();
    (void)watching;
    EnsureDataReady();
    SDKManager::RefreshUserProperties = &RefreshAllProperties;
    FirebaseManager::RefreshUserLapseProperty = &RefreshLapseProperty;
}

void Metricove::Start() {
    StartCoroutine(RefreshWhenReady());
    StartCoroutine(ReadInclineAtEndOfFrame(this));
}

void Metricove::Update() {
    FirstSessionClickTracking::Tick();
}

void Metricove::OnDestroy() {
    // Someone else may have installed their own since; theirs stays.
    if (IsOurs(SDKManager::RefreshUserProperties, &RefreshAllProperties)) SDKManager::RefreshUserProperties = nullptr;
    if (IsOurs(FirebaseManager::RefreshUserLapseProperty, &RefreshLapseProperty))
        FirebaseManager::RefreshUserLapseProperty = nullptr;
    CV_Singleton<Metricove>::OnDestroy();
}
