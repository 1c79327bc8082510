// The cycle manager's deadlines (kept in step with the snapshots, a wake-up turned into
// EventExpiredEvent, all rebuilt when the application regains focus) and its optional fetch of
// the current time from the timestamp web service.
#include <exception>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "events/EventBusMessages.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleHooks.h"
#include "events/EventDeadlineScheduler.h"
#include "framework/net/NetSettings.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/Http.h"
#include "player_data/record/GameData.h"

namespace {

std::string& ServerTimeBase() {
    static std::string base;
    return base;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// https, or plain http only to this machine (a local service or a test server).
bool IsAllowedBase(const std::string& base) {
    if (StartsWith(base, "https://")) return true;
    for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (StartsWith(base, loopback)) return true;
    return base == "http://127.0.0.1" || base == "http://localhost";
}

}  // namespace

// ---- lifecycle of the subscriptions ----

void EventCycleManager::OnEnable() {
    if (Instance() != this) return;  // a second manager is about to destroy its own object
    if (!_scheduler) {
        _scheduler = gameObject().GetComponent<EventDeadlineScheduler>();
        if (!_scheduler) _scheduler = gameObject().AddComponent<EventDeadlineScheduler>();
    }
    if (!_deadlineSubscribed && _scheduler) {
        _scheduler->OnExpired.Add(this, &EventCycleManager::OnSchedulerExpired);
        platform::Application::focusChanged().Add(this, &EventCycleManager::OnFocusChanged);
        _deadlineSubscribed = true;
    }
}

void EventCycleManager::OnDisable() {
    if (!_deadlineSubscribed) return;
    if (EventDeadlineScheduler* scheduler = _scheduler.Get())
        scheduler->OnExpired.Remove(this, &EventCycleManager::OnSchedulerExpired);
    // A static notice that outlives this component.
    platform::Application::focusChanged().Remove(this, &EventCycleManager::OnFocusChanged);
    _deadlineSubscribed = false;
}

// ---- deadlines ----

void EventCycleManager::SyncDeadline(const std::string& eventId) {
    EventDeadlineScheduler* scheduler = _scheduler.Get();
    if (!scheduler) return;
    UserEventCycleSnapshot snapshot;
    if (TryGetJoinedSnapshot(eventId, snapshot) && snapshot.isActiveNow &&
        snapshot.cycleEndLocal > GetNowForEvent(eventId)) {
        scheduler->RegisterOrUpdate(eventId, snapshot.cycleEndLocal);
        return;
    }
    scheduler->Unregister(eventId);
}

void EventCycleManager::RebuildAllDeadlines() {
    EventDeadlineScheduler* scheduler = _scheduler.Get();
    if (!scheduler) return;
    std::map<std::string, platform::DateTime> deadlines;
    for (const auto& [eventId, config] : configById_) {
        UserEventCycleSnapshot snapshot;
        if (TryGetJoinedSnapshot(eventId, snapshot) && snapshot.isActiveNow)
            deadlines[eventId] = snapshot.cycleEndLocal;
    }
    scheduler->Rebuild(deadlines);
    platform::Bus::Send(EventDeadlinesRebuiltEvent{});
}

void EventCycleManager::OnSchedulerExpired(std::string eventId) {
    // An early wake by the event's own clock (UTC or trusted time compared with the device's
    // local clock) sends nothing and leaves the deadline dropped until the next sync.
    UserEventCycleSnapshot snapshot;
    if (!TryGetJoinedSnapshot(eventId, snapshot) || GetNowForEvent(eventId) < snapshot.cycleEndLocal) return;
    platform::Bus::Send(EventExpiredEvent{eventId});
    SyncDeadline(eventId);
}

void EventCycleManager::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) return;
    if (GameData::Instance()) {
        // The season passes' time-cheat states (the Halloween offer's comes with that offer: no
        // service exists yet).
        EventCycleHooks::FocusTimeCheatRefreshes().ForEach(
            [](const std::string&, const std::function<void()>& refresh) {
                if (refresh) refresh();
            });
    }
    RebuildAllDeadlines();
}

// ---- server time ----

void EventCycleManager::SetServerTimeBaseUrl(std::string baseUrl) { ServerTimeBase() = std::move(baseUrl); }

std::string EventCycleManager::ServerTimeUrl() {
    std::string base = ServerTimeBase().empty() ? NetSettings::GameOpsBaseUrl() : ServerTimeBase();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kServerTimePath;
}

void EventCycleManager::ResetServerTime() {
    utcDateTimeServer = platform::DateTime();
    lastEngineTimeServerSync = 0;
    ServerTimeBase().clear();
}

bool EventCycleManager::IsSyncServerTime() { return utcDateTimeServer != platform::DateTime(); }

void EventCycleManager::SyncServerTime() {
    if (IsSyncServerTime() || _serverTimeRoutine.IsRunning()) return;
    _serverTimeRoutine = StartCoroutine(GetServerTime());
}

bool EventCycleManager::TryReadServerTimestamp(const std::string& body, platform::DateTime& utc, std::string& error) {
    int64_t seconds = 0;
    try {
        const nlohmann::json json = nlohmann::json::parse(body);
        const nlohmann::json& value = json.at("timestamp");
        if (!value.is_number_integer()) {
            error = "timestamp is not a whole number";
            return false;
        }
        seconds = value.get<int64_t>();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // An answer this build cannot have met is a broken or forged service; it is refused rather
    // than stored (it would read as a clock years off).
    if (seconds <= 0 || seconds < kBuildDateUnixSeconds) {
        error = "timestamp " + std::to_string(seconds) + " is out of bounds";
        return false;
    }
    try {
        utc = platform::DateTime::FromUnixTimeSeconds(seconds);
    } catch (const std::exception&) {
        error = "timestamp " + std::to_string(seconds) + " is out of bounds";
        return false;
    }
    return true;
}

platform::Routine EventCycleManager::GetServerTime() {
    const std::string url = ServerTimeUrl();
    if (!IsAllowedBase(url)) {
        platform::Debug::LogError("Request error: the timestamp service must be reached over https (" + url + ")");
        co_return;
    }
    std::shared_ptr<platform::HttpOperation> operation =
        platform::Http::Send(platform::HttpRequest::Get(url, kServerTimeTimeoutSeconds));
    // Released in every case: a routine stopped while it waits aborts its request.
    struct Release {
        std::shared_ptr<platform::HttpOperation> operation;
        ~Release() {
            if (operation && !operation->isDone()) operation->Abort();
        }
    } release{operation};
    platform::WaitUntil done{[operation] { return operation->isDone(); }};
    co_await done;

    const platform::HttpResponse response = operation->response();
    if (response.result != platform::HttpResult::Success) {
        platform::Debug::LogError("Request error: " + response.error);
        co_return;
    }
    platform::DateTime utc;
    std::string error;
    if (!TryReadServerTimestamp(response.body, utc, error)) {
        platform::Debug::LogError(error);
        co_return;
    }
    // Kept for display and diagnostics only: no event clock and no trusted decision reads it.
    utcDateTimeServer = utc;
    lastEngineTimeServerSync = platform::Time::realtimeSinceStartup();
    platform::Debug::Log("UTC Time: " + utc.ToString("yyyy-MM-dd HH:mm:ss"));
}
