#include "notifications/LocalNotificationService.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "notifications/LocalNotificationDebug.h"
#include "notifications/LocalNotificationOpenTracking.h"
#include "notifications/LocalNotificationPlatform.h"
#include "notifications/NotificationCandidateSources.h"
#include "notifications/NotificationPlanner.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/store/DeviceStore.h"

namespace {

LocalNotificationService::ExternalSource& SwampQuestSource() {
    static LocalNotificationService::ExternalSource source;
    return source;
}

platform::DeviceStore& RequireStore() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) throw std::runtime_error("no device store is open");
    return *store;
}

// Writes and flushes; a flush that did not make the history durable throws, so the callers'
// guards log it as the failure it is instead of going on as if it was stored.
void StoreHistory(const LocalNotificationHistory& history) {
    platform::DeviceStore& store = RequireStore();
    store.SetString(LocalNotificationService::PrefHistory, history.ToJson());
    if (!store.Save()) throw std::runtime_error("the notification history was not saved: " + store.LastFlushError());
}

// One step of a life-cycle callback: a failure is logged as an exception record and costs only
// this step. Answers whether the step finished.
template <typename Step>
bool Guarded(Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        platform::Debug::LogException(std::current_exception());
        return false;
    }
}

}  // namespace

void LocalNotificationService::OnEnterGame() {
    rebuiltSinceEnter_ = false;
    const platform::DateTime now = platform::DateTime::Now();
    // Each step is guarded on its own: a save that fails must not leave yesterday's schedule in
    // place, nor skip the open report of a notification the player tapped.
    LocalNotificationHistory history;
    Guarded([&] {
        LocalNotificationHistory loaded = LoadHistory();
        loaded.MergeDelivered(now);
        history = loaded;  // merged, whether or not the save below works
        StoreHistory(history);
    });
    Guarded([&] {
        const std::optional<std::string> payload = LocalNotificationPlatform::ReadOpenedPayload();
        LocalNotificationOpenTracking::TrackIfOpened(payload.value_or(""), now, history);
    });
    Guarded([] { LocalNotificationPlatform::CancelAll(); });
    Guarded([] { LocalNotificationDebug::ClearArmed(); });
}

void LocalNotificationService::Rebuild() {
    ++rebuildCount_;
    const bool done = Guarded([] {
        const platform::DateTime now = platform::DateTime::Now();
        LocalNotificationHistory history = LoadHistory();
        history.MergeDelivered(now);
        LocalNotificationPlatform::CancelAll();
        if (NotificationPermissionPlatform::GetState() != NativePermissionState::Granted) {
            history.SetPlanned(std::vector<PlannedNotification>{});
            StoreHistory(history);
            return;
        }
        history.SetPlanned(LocalNotificationDebug::Apply(BuildPlan(now, history), now));
        // A flush that fails keeps the plan pending in the store for its next flush: the player
        // still gets the reminders, and the failure (raised after scheduling) leaves the rebuild
        // not done, so the quit path plans and saves again.
        std::exception_ptr saveFailure;
        try {
            StoreHistory(history);
        } catch (...) {
            saveFailure = std::current_exception();
        }
        LocalNotificationPlatform::Schedule(LocalNotificationDebug::WithArmedTest(history.planned, now));
        if (saveFailure) std::rethrow_exception(saveFailure);
    });
    // Only a finished rebuild counts: after a failed one the quit path plans again.
    if (done) rebuiltSinceEnter_ = true;
}

void LocalNotificationService::RebuildOnQuit() {
    if (!rebuiltSinceEnter_) Rebuild();
}

std::vector<PlannedNotification> LocalNotificationService::BuildPlan(platform::DateTime exit,
                                                                     const LocalNotificationHistory& history) {
    const OnceKeySet delivered = history.DeliveredOnceKeys();
    std::vector<NotificationCandidate> list;
    // The live-ops and piggy sources guard each of their steps under its own label; the outer
    // guard only keeps the rest of the plan should anything escape them.
    LiveOpsCandidateSource::Safe("LiveOps", [&] { LiveOpsCandidateSource::Collect(exit, delivered, list); });
    LiveOpsCandidateSource::Safe("IapDeal", [&] { IapDealCandidateSource::Collect(exit, delivered, list); });
    LiveOpsCandidateSource::Safe("SwampQuest", [&] {
        if (const ExternalSource& source = SwampQuestSource()) source(exit, list);
    });
    LiveOpsCandidateSource::Safe("NewLevel", [&] { NewLevelCandidateSource::Collect(exit, delivered, list); });
    LiveOpsCandidateSource::Safe("Churn", [&] { ChurnCandidateSource::Collect(exit, delivered, list); });
    LiveOpsCandidateSource::Safe("Remote", [&] { RemoteCampaignCandidateSource::Collect(exit, delivered, list); });

    PlannerInput input;
    input.Exit = exit;
    input.LastSent = history.LastSent();
    input.Candidates = std::move(list);
    input.LastTierByDay = history.LastTierByDay();
    input.DeliveredOnceKeys = {delivered.begin(), delivered.end()};
    input.LastRandomId = history.LastRandomId();
    input.IsIos = LocalNotificationPlatform::IsIos();
    input.Seed = SessionSeed();
    return NotificationPlanner::Plan(input);
}

LocalNotificationHistory LocalNotificationService::LoadHistory() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        Log("no device store is open: the history reads as empty");
        return LocalNotificationHistory::FromJson("");
    }
    return LocalNotificationHistory::FromJson(store->GetString(PrefHistory, ""));
}

void LocalNotificationService::SaveHistory(const LocalNotificationHistory& history) {
    Guarded([&] { StoreHistory(history); });
}

void LocalNotificationService::ResetHistory() {
    Guarded([] {
        platform::DeviceStore& store = RequireStore();
        store.DeleteKey(PrefHistory);
        if (!store.Save())
            throw std::runtime_error("the notification history was not deleted: " + store.LastFlushError());
    });
    RerollSessionSeed();
}

int32_t LocalNotificationService::SessionSeed() {
    if (!sessionSeed_) sessionSeed_ = NewSeed();
    return *sessionSeed_;
}

int32_t LocalNotificationService::NewSeed() {
    // The hash of a fresh random identifier: its four 32-bit words folded together.
    const platform::Guid id = platform::Guid::NewGuid();
    uint32_t hash = 0;
    for (int word = 0; word < 4; ++word) {
        uint32_t part = 0;
        std::memcpy(&part, id.bytes + 4 * word, sizeof part);
        hash ^= part;
    }
    return static_cast<int32_t>(hash);
}

void LocalNotificationService::RerollSessionSeed() { sessionSeed_ = NewSeed(); }

void LocalNotificationService::Log(const std::string& message) {
    platform::Debug::Log(std::string(LogPrefix) + " " + message);
}

void LocalNotificationService::LogPlan(platform::DateTime time, const std::vector<PlannedNotification>& plan) {
    std::string record = std::string(LogPrefix) + " rebuild " + time.ToString("yyyy-MM-dd HH:mm:ss") +
                         ": scheduled " + std::to_string(plan.size());
    for (const PlannedNotification& item : plan) record += "\n    " + LocalNotificationDebug::FormatLogLine(item);
    platform::Debug::Log(record);
}

void LocalNotificationService::SetSwampQuestSource(ExternalSource source) { SwampQuestSource() = std::move(source); }

bool LocalNotificationService::HasSwampQuestSource() { return static_cast<bool>(SwampQuestSource()); }

void LocalNotificationService::ResetForTests() {
    rebuiltSinceEnter_ = false;
    rebuildCount_ = 0;
    sessionSeed_.reset();
    SwampQuestSource() = nullptr;
    LocalNotificationPlatform::ResetForTests();
}
