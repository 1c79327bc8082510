#include "events/EventDeadlineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"

namespace {

platform::DateTime LocalNow() { return platform::DateTime::Now(); }

}  // namespace

void EventDeadlineScheduler::RegisterOrUpdate(const std::string& eventId, platform::DateTime end) {
    if (end.Ticks() <= LocalNow().Ticks()) return;
    _deadlinesLocal[eventId] = end;
    RestartRunner();
}

void EventDeadlineScheduler::Unregister(const std::string& eventId) {
    if (_deadlinesLocal.erase(eventId) > 0) RestartRunner();
}

void EventDeadlineScheduler::Rebuild(const std::map<std::string, platform::DateTime>& deadlines) {
    _deadlinesLocal.clear();
    const int64_t now = LocalNow().Ticks();
    for (const auto& [id, end] : deadlines)
        if (end.Ticks() > now) _deadlinesLocal[id] = end;
    RestartRunner();
}

void EventDeadlineScheduler::RestartRunner() {
    if (_dispatching) return;  // the running loop picks the change up when the listener returns
    if (_runner.IsRunning()) StopCoroutine(_runner);
    _runner = platform::RoutineHandle();
    if (_deadlinesLocal.empty() || !isActiveAndEnabled()) return;
    _runner = StartCoroutine(Run());
}

platform::Routine EventDeadlineScheduler::Run() {
    while (!_deadlinesLocal.empty()) {
        // The earliest; among equal ones the first in the map's order.
        auto next = std::min_element(_deadlinesLocal.begin(), _deadlinesLocal.end(), [](const auto& a, const auto& b) {
            return a.second.Ticks() < b.second.Ticks();
        });
        const std::string id = next->first;
        const int64_t due = next->second.Ticks();
        const int64_t waitTicks = std::max<int64_t>(0, due - LocalNow().Ticks());
        co_await platform::WaitForSecondsRealtime{
            static_cast<float>(static_cast<double>(waitTicks) / platform::TimeSpan::TicksPerSecond)};
        // The map may have changed only through this object, which restarts the routine, so the
        // entry is still the one waited for; a clock moved back during the wait fires nothing.
        auto it = _deadlinesLocal.find(id);
        if (it == _deadlinesLocal.end() || LocalNow().Ticks() < it->second.Ticks()) continue;
        _deadlinesLocal.erase(it);
        _dispatching = true;
        try {
            OnExpired.Invoke(id);
        } catch (const std::exception& e) {
            platform::Debug::LogError("[EventDeadlineScheduler] expiry listener failed for " + id + ": " + e.what());
        } catch (...) {
            platform::Debug::LogError("[EventDeadlineScheduler] expiry listener failed for " + id);
        }
        _dispatching = false;
    }
    _runner = platform::RoutineHandle();
}
