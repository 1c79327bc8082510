/*
 * Copies remote configuration into the device store and passes analytics events and user
 * properties to the backend, holding them until it is ready. Start runs the dependency check; once
 * that succeeds, the backend is marked ready, a fetch begins and the held items are flushed. A
 * fetch cycle goes through fetch, activate and copy, then reports its result by events. isReady_
 * concerns the analytics backend and isRemoteConfigReady_ a finished fetch cycle; neither implies
 * the other. Both belong to the run, not to one manager object, and are reset when the engine is
 * destroyed.
 */
#include "remote_config/FirebaseManager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/RemoteConfigHooks.h"
#include "remote_config/SDKManager.h"

namespace {

std::string TimeText(std::chrono::system_clock::time_point time) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    try {
        // A time outside the range DateTime can hold throws; the raw milliseconds are logged
        // instead, so a log line cannot break the fetch cycle.
        return platform::DateTime::FromUnixTimeMilliseconds(ms).ToString("o");
    } catch (const std::exception&) {
        return std::to_string(ms) + " ms";
    }
}

int32_t TruncateToInt32(double value) {
    // Checked before the cast, because casting an out-of-range double is undefined. The bounds are
    // open and one wider at the bottom, since the fraction is cut afterwards: 2147483647.9 passes
    // as 2147483647 and -2147483648.5 as -2147483648. The negated form makes NaN throw too.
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
        // Inside a static initialiser, so the handler is added once per process even though Awake
        // runs again for later managers.
        platform::Engine::destroyed().Add(&FirebaseManager::ForgetRun);
        return true;
    }();
    (void)watching;
    LoadTable();
}

// Clearing checkStarted_ together with the two ready flags is what lets the next run's Start check
// the dependencies again.
void FirebaseManager::ForgetRun() {
    isRemoteConfigReady_ = false;
    isReady_ = false;
    checkStarted_ = false;
}

// Ends in one of three states: the loaded table, the built-in table when the file exists but does
// not load, or no table when there is no file. In the last case CopyValues later returns false and
// the fetch cycle completes as a failure.
void FirebaseManager::LoadTable() {
    CV_RemoteConfig::EnsureRegistered();
    remoteConfigData_ = platform::Resources::Load<CV_RemoteConfig>(CV_RemoteConfig::Path);
    // The overload taking an error code does not throw on a file system error; it returns false,
    // so such a file is treated as absent.
    std::error_code error;
    if (!remoteConfigData_ &&
        std::filesystem::exists(platform::Resources::FileFor(CV_RemoteConfig::Path), error)) {
        // The table is there but cannot be read (the loader has said why): without it every
        // remote value would read as nothing, so the game runs on the defaults it was built with.
        auto* builtIn = platform::ScriptableObject::CreateInstance<CV_RemoteConfig>();
        builtIn->SetData(CV_RemoteConfig::BuiltInData());
        remoteConfigData_ = builtIn;
        CV_Utils::Log(std::string("Remote Config table ") + CV_RemoteConfig::Path +
                          " cannot be read; the in-code defaults stand",
                      platform::LogType::Error);
    } else if (!remoteConfigData_) {
        CV_Utils::Log("Remote Config not set", platform::LogType::Warning);
    } else {
        CV_Utils::Log("Remote Config setup success", platform::LogType::Log);
    }
}

const RemoteConfigData* FirebaseManager::GetRemoteConfigData(std::string_view key) const {
    const CV_RemoteConfig* table = remoteConfigData_.Get();
    // Null also when no table is loaded, so callers must check the result before using it.
    return table ? table->Find(key) : nullptr;
}

void FirebaseManager::FetchRemoteData() {
    // Nobody awaits the task; the outcome reaches callers only through the ready flag and the two
    // fetched events.
    RunFetchCycle().Forget();
}

// Static on purpose: the manager may be destroyed while a request is out, so every step after
// a wait reaches it again through its accessor.
platform::Task<> FirebaseManager::RunFetchCycle() {
    platform::Debug::Log("Fetching data...");
    auto& service = platform::Services::RemoteConfig();
    bool fetched = false;
    try {
        // A cache age of zero asks for fresh values instead of accepting ones fetched earlier.
        co_await service.FetchAsync(std::chrono::seconds(0));
        fetched = true;
    } catch (const std::exception& e) {
        // The status first, then the service's reason on a line of its own.
        platform::Debug::LogWarning(std::string("Remote Config fetch failed. Status: Faulted\n") + e.what());
    }
    if (!fetched) {
        // Each early exit of this cycle goes through CompleteAfterFailure first, so code waiting
        // for the configuration is released even when nothing new arrived.
        CompleteAfterFailure();
        co_return;
    }
    const platform::RemoteConfigFetchInfo info = service.FetchInfo();
    // A fetch can finish without throwing and still report failure, for example when throttled, so
    // the status is checked separately.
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
        // Fetched values are not what GetValue returns until they are activated, so this must come
        // before CopyValues.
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
    // Filled by CopyValues before the store changes and run by CompleteAfterCopy afterwards; it
    // may stay empty.
    std::function<void()> applyTracking;
    if (!CopyValues(applyTracking)) {
        CompleteAfterFailure();
        co_return;
    }
    CompleteAfterCopy(applyTracking);
}

// False means the table or the store was missing and nothing was written. A row that fails to
// convert does not make it false: it is logged and the remaining rows are still copied.
bool FirebaseManager::CopyValues(std::function<void()>& applyTracking) {
    platform::Debug::Log("==========> Get Remote Config");
    FirebaseManager* manager = Instance();
    const CV_RemoteConfig* table = manager ? manager->Table() : nullptr;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!table || !store) {
        CV_Utils::Log("Remote Config not set", platform::LogType::Warning);
        return false;
    }
    platform::Debug::Log("Remote Config backend app: " + platform::Services::Analytics().AppId());
    // Called before the loop overwrites stored values, so whatever it captures predates them. If
    // it throws, applyTracking stays empty and the copy goes on.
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
        // One try per row: a conversion that throws does so before the store is written, so that
        // key keeps its previous value and the loop moves on.
        try {
            switch (row.Type) {
                case RemoteConfigData::DATA_TYPE::STRING: {
                    std::string value = service.GetValue(key).AsString();
                    store->SetString(key, value);
                    // Logs the value read back through CV_Data rather than the local one, so the
                    // line shows what readers now get.
                    platform::Debug::Log("Remote Config fetch success! variable: " + key + ", value: " +
                                         CV_Data::GetStringData(key).value_or("") + ", type String");
                    break;
                }
                case RemoteConfigData::DATA_TYPE::BOOLEAN: {
                    bool value = service.GetValue(key).AsBool();
                    // The store has no boolean here; the flag is kept as 1 or 0.
                    store->SetInt(key, value ? 1 : 0);
                    platform::Debug::Log("Remote Config fetch success! variable: " + key + ", value: " +
                                         (CV_Data::GetBoolData(key) ? "True" : "False") + ", type Boolean");
                    break;
                }
                case RemoteConfigData::DATA_TYPE::NUMBER: {
                    // The fraction is cut toward zero: 2.9 is stored as 2 and -2.9 as -2. A number
                    // beyond 32 bits throws into the catch below instead of wrapping.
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
            // Reading the text for the log can throw as well; escaping from this handler would
            // abandon the rows still to come.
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

// Runs after success and failure alike, as the ads configuration must be filled from whatever
// values stand. The two steps are guarded separately, so a failure in the first does not skip the
// second.
void FirebaseManager::RefreshAdsConfig() {
    try {
        if (RemoteConfigHooks::FillAdsConfig) RemoteConfigHooks::FillAdsConfig();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[AdsConfig] FillDataAdsConfig thất bại: ") + e.what());
    }
    try {
        std::string text;
        // Without a manager the text stays empty, and the hook below is still called with it.
        if (Instance()) text = CV_Data::GetStringData("new_sdk_v4_configs").value_or("");
        if (RemoteConfigHooks::UpdateAdConfigV4) RemoteConfigHooks::UpdateAdConfigV4(text);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[AdsConfig] AdConfigV4.UpdateConfig thất bại: ") + e.what());
    }
}

// The order matters to subscribers: the ready flag is set before any of them runs, the campaign
// event comes before the ads refresh, and the general event comes last, when the ads configuration
// and the tracking have been dealt with.
void FirebaseManager::CompleteAfterCopy(const std::function<void()>& applyTracking) {
    isRemoteConfigReady_ = true;
    OnRemoteConfigFetchedForCampaign.Invoke(true);
    RefreshAdsConfig();
    if (applyTracking) {
        // Caught here so that a tracking failure cannot keep the final event from being raised.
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
    // Ready means that the cycle has ended, not that it brought values; the false passed to both
    // events tells the difference. Values stored earlier are left untouched.
    isRemoteConfigReady_ = true;
    OnRemoteConfigFetchedForCampaign.Invoke(false);
    RefreshAdsConfig();
    OnRemoteConfigFetched.Invoke(false);
}

// ---------------------------------------------------------------------------------------------
// Backend bridge

void FirebaseManager::Start() {
    // One check per run, by the manager everyone reaches; a stray second component must not
    // take readiness back.
    if (checkStarted_ || Instance() != this) return;
    // Set before the check begins and not cleared if it fails, so Start makes no second attempt
    // within the same run.
    checkStarted_ = true;
    CheckDependencies().Forget();
}

FirebaseManager* FirebaseManager::HolderForPending() {
    // Without an engine there is no manager to hold anything, and none may be made.
    if (!platform::Engine::Current()) return nullptr;
    return Instance();
}

// Static: the manager may go away while the check is out; it is reached again afterwards.
platform::Task<> FirebaseManager::CheckDependencies() {
    platform::DependencyStatus status = platform::DependencyStatus::UnavailableOther;
    try {
        status = co_await platform::Services::Analytics().CheckAndFixDependenciesAsync();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("Could not resolve all analytics backend dependencies: ") +
                                    e.what());
        co_return;
    }
    // On any status but Available, isReady_ stays false: events go on being held up to the cap,
    // and no fetch is started from here.
    if (status != platform::DependencyStatus::Available) {
        platform::Debug::LogWarning(std::string("Could not resolve all analytics backend dependencies: ") +
                                    platform::DependencyStatusName(status));
        co_return;
    }
    // Looked up after the wait, since the manager that started the check may be gone by now.
    FirebaseManager* manager = Instance();
    if (!manager) co_return;
    manager->OnDependenciesAvailable();
}

void FirebaseManager::OnDependenciesAvailable() {
    if (isReady_) return;  // one initialisation per run
    try {
        Initialise();
        // Shares the try with Initialise, so it is skipped when that throws.
        if (RefreshUserLapseProperty) RefreshUserLapseProperty();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("Analytics backend initialisation failed: ") + e.what());
    }
    // Reached even when initialisation threw: isReady_ is set first thing in Initialise, so Flush
    // can still send what was held.
    StartSessionTimers();
    // Flushed before the success event, so held events go out ahead of those its subscribers log.
    Flush();
    onFirebaseInitSuccess.Invoke();
}

void FirebaseManager::Initialise() {
    // Set before the trackers are told, so what they log is sent at once instead of joining the
    // pending list. Those events therefore precede the held ones.
    isReady_ = true;
    try {
        SDKManager::OnBackendReadyForTrackers.Invoke();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("Vazu/Duzazo session start tracking lỗi: ") + e.what());
    }
    platform::Services::Analytics().SetSessionTimeout(std::chrono::minutes(30));
    FetchRemoteData();
    SubscribeMessaging();
}

// Needs isReady_ to be true: otherwise the calls below would put each item straight back into the
// pending lists. Properties go before events, so the held events are sent with the user properties
// already in place.
void FirebaseManager::Flush() {
    const size_t eventCount = _listTempEventFirebase.size();
    const size_t propertyCount = _pendingUserProperties.size();
    // Moved out first: a send may reach code that logs again, which now goes straight out.
    auto properties = std::move(_pendingUserProperties);
    // A moved-from container is only guaranteed to be valid, not empty, hence the explicit clear.
    _pendingUserProperties.clear();
    for (const auto& [name, value] : properties) SetUserProperty(name, value);
    auto events = std::move(_listTempEventFirebase);
    _listTempEventFirebase.clear();
    for (const auto& event : events) {
        if (event.Parameters)
            LogEvent(event.Log, *event.Parameters);
        else
            LogEvent(event.Log);
    }
    if (eventCount > 0 || propertyCount > 0 || _droppedPendingEventCount > 0) {
        const std::string line = "Flush " + std::to_string(eventCount) + " pending event, " +
                                 std::to_string(propertyCount) + " user property, bỏ " +
                                 std::to_string(_droppedPendingEventCount) + " do vượt cap " +
                                 std::to_string(PendingEventCap);
        // Dropped events raise the line to a warning, as they are lost for good; the counter then
        // starts over.
        CV_Utils::Log(line, _droppedPendingEventCount > 0 ? platform::LogType::Warning : platform::LogType::Log);
    }
    _droppedPendingEventCount = 0;
}

void FirebaseManager::StartSessionTimers() {
    static const std::pair<float, const char*> kTimers[] = {
        {2, "2m"}, {5, "5m"}, {10, "10m"}, {15, "15m"}, {20, "20m"}, {30, "30m"}};
    // All six timers start together and each measures from this moment; they are not chained.
    for (const auto& [minutes, label] : kTimers) StartCoroutine(SessionTimer(minutes, label));
}

// The label is taken by value because the routine outlives the call that started it; a reference
// to the caller's temporary would dangle after the first wait. For 2 and "2m" it waits 120 seconds
// and sends "session_2m".
platform::Routine FirebaseManager::SessionTimer(float minutes, std::string label) {
    // Scaled game time from readiness; the routine ends with its one event.
    co_await platform::WaitForSeconds{minutes * 60.0f};
    SDKManager::AddTrackingEvent("session_" + label);
}

void FirebaseManager::LogEvent(std::string_view name) {
    if (isReady_) return SendEvent(name, {});
    FirebaseManager* manager = HolderForPending();
    if (!manager) return;  // shutting down: nothing will ever flush it
    // A full list refuses the newcomer and keeps what it has, so the earliest events of the
    // session survive.
    if (manager->_listTempEventFirebase.size() >= static_cast<size_t>(PendingEventCap)) {
        ++manager->_droppedPendingEventCount;
        return;
    }
    manager->_listTempEventFirebase.push_back({std::string(name), std::nullopt});
}

void FirebaseManager::LogEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters) {
    // Both overloads share one list, one cap and one drop counter, so held events keep their order
    // whether or not they carry parameters.
    if (isReady_) return SendEvent(name, parameters);
    FirebaseManager* manager = HolderForPending();
    if (!manager) return;
    if (manager->_listTempEventFirebase.size() >= static_cast<size_t>(PendingEventCap)) {
        ++manager->_droppedPendingEventCount;
        return;
    }
    // A copy: later changes by the caller must not reach the held event.
    manager->_listTempEventFirebase.push_back({std::string(name), parameters});
}

void FirebaseManager::SendEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters) {
    // A failed send is logged and the event is not queued again. Catching it here also lets Flush
    // carry on with the remaining events.
    try {
        platform::Services::Analytics().LogEvent(name, parameters);
    } catch (const std::exception& e) {
        CV_Utils::Log("LogEvent " + std::string(name) + " failed: " + e.what(), platform::LogType::Warning);
    }
}

void FirebaseManager::SetUserProperty(std::string_view name, std::string_view value) {
    // An empty value is ignored rather than sent, so a property cannot be cleared through this
    // method.
    if (name.empty() || value.empty()) return;
    if (isReady_) return SendUserProperty(name, value);
    FirebaseManager* manager = HolderForPending();
    if (!manager) return;
    // One entry per name, the last value winning: setting a property to "3" and then "4" before
    // readiness sends only "4". Repeated sets therefore do not grow the list, which has no cap.
    for (auto& [held, heldValue] : manager->_pendingUserProperties) {
        if (held == name) {
            heldValue = std::string(value);
            return;
        }
    }
    manager->_pendingUserProperties.emplace_back(std::string(name), std::string(value));
}

void FirebaseManager::SendUserProperty(std::string_view name, std::string_view value) {
    try {
        platform::Services::Analytics().SetUserProperty(name, value);
    } catch (const std::exception& e) {
        CV_Utils::Log("SetUserProperty " + std::string(name) + " failed: " + e.what(), platform::LogType::Warning);
        // Leaves before the event below, which so reports only values whose send did not throw.
        return;
    }
    if (name == "user_lapse") {
        // The diagnostics record must never cost the send.
        try {
            OnUserLapsePropertySent.Invoke(std::string(value));
        } catch (const std::exception& e) {
            platform::Debug::LogWarning(std::string("[WelcomeBack debug] ") + e.what());
        }
    }
}

void FirebaseManager::SubscribeMessaging() {
    // Both initialisation and SubscribeWhenGranted come here; without the flag the handlers would
    // be added twice and each message handled twice.
    if (_messagingSubscribed) return;
    _messagingSubscribed = true;
    auto& messaging = platform::Services::Messaging();
    messaging.TokenReceived().Add(&FirebaseManager::OnTokenReceived);
    messaging.MessageReceived().Add(&FirebaseManager::OnMessageReceived);
}

platform::Routine FirebaseManager::SubscribeWhenGranted() {
    // Only one wait at a time; a second call ends at once without asking.
    if (_waitingForPermission) co_return;
    _waitingForPermission = true;
    bool granted = false;
    // Captures a local by reference, which lives in this routine's frame: the hook must answer
    // before its own routine ends, not later.
    std::function<void(bool)> onAnswer = [&granted](bool answer) { granted = answer; };
    if (RemoteConfigHooks::WaitUntilNotificationsGranted)
        co_await RemoteConfigHooks::WaitUntilNotificationsGranted(5.0f, std::move(onAnswer));
    // Cleared whatever the answer, so a refusal leaves room for another try. With no hook set,
    // granted stays false and nothing is subscribed.
    _waitingForPermission = false;
    if (granted) SubscribeMessaging();
}

void FirebaseManager::OnTokenReceived(const std::string&) {
    // The token identifies the device to the push service: never in a log.
    platform::Debug::Log("Received a messaging registration token.");
}

void FirebaseManager::OnMessageReceived(const platform::RemoteMessage& message) {
    platform::Debug::Log("Received a new message from: " + message.from);
    // The notification part is optional; a message carrying data alone has no title or body to
    // log.
    if (message.notification) {
        platform::Debug::Log("title: " + message.notification->title);
        platform::Debug::Log("body: " + message.notification->body);
    }
}
