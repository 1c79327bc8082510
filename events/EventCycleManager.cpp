/*
 * Builds a map of event configurations by id when the component wakes, then answers questions
 * about an event's window from it. A snapshot request finds the configuration, reads the event's
 * own clock through GetNow, takes the stored window or computes one from the schedule, and last
 * lets the token collection open early or move on one cycle. Registration runs in Awake, so an
 * event missing from the database at that moment counts as unconfigured afterwards. Just-started
 * flags are kept apart from the windows: a set in memory, copied into GameData for the ids on the
 * allow list.
 */
#include "events/EventCycleManager.h"

#include <algorithm>
#include <optional>

#include "events/CycleSchedule.h"
#include "events/EventBusMessages.h"
#include "events/EventCycleTrustTimeBranch.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "framework/time/CalendarEnd.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/LogUtils.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"

namespace {

constexpr const char* kTokenCollectionId = "token_collection";
constexpr const char* kWinStreakId = "win_streak";
constexpr platform::Color kEventLogColor{1, 0, 1, 1};

const platform::TimeSpan kOneSecond = platform::TimeSpan::FromTicks(platform::TimeSpan::TicksPerSecond);

// The scene's trusted-time provider, found without creating one: the game may run without it.
class SceneTrustTimeSource final : public EventTrustTimeSource {
  public:
    bool IsPresent() override { return Find() != nullptr; }
    bool IsTrusted() override {
        TrustTimeProvider* provider = Find();
        return provider && provider->IsTrusted();
    }
    platform::DateTimeOffset Now() override {
        TrustTimeProvider* provider = Find();
        // The device clock stands in when no provider is found, so a caller that skips IsPresent
        // still gets a usable time.
        return provider ? provider->Now() : platform::DateTimeOffset::Now();
    }

  private:
    static TrustTimeProvider* Find() {
        if (TrustTimeProvider::Exists()) return TrustTimeProvider::Instance();
        return platform::FindObjectOfType<TrustTimeProvider>();
    }
};

// Not owned, and shared by the whole process. Null selects the production source in TrustSource.
EventTrustTimeSource* gTrustTimeSource = nullptr;

EventTrustTimeSource& TrustSource() {
    static SceneTrustTimeSource production;
    return gTrustTimeSource ? *gTrustTimeSource : production;
}

// A window whose end is not after its start lasts one second.
platform::DateTime RepairedEnd(platform::DateTime start, platform::DateTime end) {
    // Keeps every window non-empty, so the test now < end can hold at its start. A start and end
    // both at 10:00:00 give an end of 10:00:01, and an end of 09:00:00 gives the same.
    return end <= start ? CalendarEnd::Add(start, kOneSecond,
                                           [] { return std::string("[EventCycle] cycle window end"); })
                        : end;
}

// Whether an ended token-collection window is shown as the following cycle instead.
bool ShouldUseTokenCollectionFirstJoinGraceForSnapshot(bool stored, platform::DateTime now, platform::DateTime end,
                                                       const TokenPayload* payload) {
    // The order of the tests matters. A running window is never replaced. Without a payload only a
    // window that was not stored moves on. With one, allowPreStartAccess wins even over a stored
    // window; otherwise the window must be unstored and firstOpenPopup still unset.
    if (now < end) return false;
    if (!payload) return !stored;
    if (payload->allowPreStartAccess) return true;
    if (stored) return false;
    return !payload->firstOpenPopup;
}

}  // namespace

const std::set<std::string>& CachedJustStartFlagDefine::JustStartFlagCachedAllowList() {
    static const std::set<std::string> ids{kWinStreakId};
    return ids;
}

void EventCycleManager::SetTrustTimeSource(EventTrustTimeSource* source) { gTrustTimeSource = source; }

void EventCycleManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        // A duplicate leaves before it registers or subscribes, so its subscribed_ stays false and
        // its OnDestroy touches neither the notice nor the live instance.
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    RegisterConfigurations();
    // The deadline scheduler (EventDeadlineScheduler on this object) is found or added in OnEnable.
    FirebaseManager::OnRemoteConfigFetched.Add(this, &EventCycleManager::OnRemoteConfigFetched);
    subscribed_ = true;
}

void EventCycleManager::OnDestroy() {
    // The fetch notice is a static event that outlives this component.
    if (subscribed_) {
        FirebaseManager::OnRemoteConfigFetched.Remove(this, &EventCycleManager::OnRemoteConfigFetched);
        subscribed_ = false;
    }
    // Only the live manager clears the reference; a duplicate being destroyed must not make
    // Instance() return none.
    if (instance_.Get() == this) instance_.Reset();
}

void EventCycleManager::OnRemoteConfigFetched(bool /*success*/) {
    // Failed fetches too: the lifecycles then come from the last stored values or the defaults.
    UpdateEventCycleFromServer();
}

void EventCycleManager::RegisterConfigurations() {
    // The map is rebuilt from nothing, so without a database it ends up empty and every id is
    // unconfigured.
    configById_.clear();
    EventCycleDatabaseSO* db = database.Get();
    if (!db) return;
    for (const std::shared_ptr<EventCycleConfigSO>& config : db->events) {
        // Everything that enters the map has a non-empty id and a schedule, which the look-ups
        // below build on.
        if (!config || !config->enabled || config->eventId.empty() || !config->schedule) continue;
        // When two entries share an id, the later one in the database replaces the earlier.
        configById_[config->eventId] = config;
        config->schedule->InjectEventId(config->eventId);
    }
}

std::shared_ptr<EventCycleConfigSO> EventCycleManager::FindConfig(const std::string& eventId) const {
    auto it = configById_.find(eventId);
    return it == configById_.end() ? nullptr : it->second;
}

// The returned pointer is borrowed from configById_, so use it within the call and do not keep it
// across a new registration. The schedule is checked again here, which lets callers dereference it
// without a test of their own.
const EventCycleConfigSO* EventCycleManager::FindUsableConfig(const std::string& eventId) const {
    auto it = configById_.find(eventId);
    if (it == configById_.end() || !it->second->schedule) return nullptr;
    return it->second.get();
}

std::vector<std::string> EventCycleManager::ConfiguredEventIds() const {
    std::vector<std::string> ids;
    ids.reserve(configById_.size());
    for (const auto& [id, config] : configById_) ids.push_back(id);
    return ids;
}

platform::DateTime EventCycleManager::GetNowForEvent(const std::string& eventId) { return GetNow(eventId); }

// Works without a live manager or for an unknown id: both leave config null and end at
// device-local time.
platform::DateTime EventCycleManager::GetNow(const std::string& eventId) {
    EventCycleManager* manager = Instance();
    const EventCycleConfigSO* config = manager ? manager->FindUsableConfig(eventId) : nullptr;
    if (config && config->useTrustTime) {
        EventTrustTimeSource& source = TrustSource();
        const bool present = source.IsPresent();
        // Stays empty when no provider is present, leaving TryResolve to decide whether a time can
        // be given. IsTrusted is read only for the log below, not for this choice.
        std::optional<platform::DateTimeOffset> trustedNow;
        if (present) trustedNow = source.Now();
        platform::DateTime now;
        if (EventCycleTrustTimeBranch::TryResolve(true, trustedNow, config->schedule->UseUtcTime(), now)) {
            if (eventId == kWinStreakId) {
                platform::Debug::Log(
                    std::string("[WinStreakRollbackDiag][EventCycle] GetNow resolved through TrustTimeProvider. ") +
                    "providerPresent=" + LogUtils::ToText(present) + "; " +
                    "providerTrusted=" + LogUtils::ToText(present && source.IsTrusted()) + "; " +
                    "observedNow=" + (trustedNow ? trustedNow->ToString("O") : std::string("<null>")) + "; " +
                    "resolvedNow=" + now.ToString("O") + "; localNow=" + platform::DateTimeOffset::Now().ToString("O"));
            }
            return now;
        }
    }
    if (config && config->schedule->UseUtcTime()) return platform::DateTime::UtcNow();
    return platform::DateTime::Now();
}

bool EventCycleManager::EnsureJoined(const std::string& eventId) {
    const platform::DateTime now = GetNow(eventId);
    const bool configured = FindUsableConfig(eventId) != nullptr;
    if (configured && !EventIndexStorage::HasJoined(eventId)) {
        EventIndexStorage::EnsureJoined(eventId);
        LogUtils::Log("[Event] " + eventId + " joined (unlock " + now.ToString() + ")", kEventLogColor);
    }
    // Reports whether the event is configured, not whether this call did the joining, so later
    // calls return true as well. An unconfigured id is never recorded as joined.
    return configured;
}

void EventCycleManager::NormalizeCycleWindow(const CycleSchedule& schedule, platform::DateTime& start,
                                             platform::DateTime& end) {
    // For a UTC schedule GetNow yields UTC, so the stored bounds are brought to the same basis
    // before they are compared with it. Local schedules keep their bounds as stored.
    if (!schedule.UseUtcTime()) return;
    start = start.ToUniversalTime();
    end = end.ToUniversalTime();
}

bool EventCycleManager::TryGetSnapshot(const std::string& eventId, const EventCycleConfigSO& config,
                                       UserEventCycleSnapshot& snapshot) {
    const CycleSchedule& schedule = *config.schedule;
    const platform::DateTime now = GetNow(eventId);
    platform::DateTime start;
    platform::DateTime end;
    int32_t version = 0;
    const bool stored = EventIndexStorage::TryGetCycleWindow(eventId, start, end, version);
    if (stored) {
        NormalizeCycleWindow(schedule, start, end);
    } else {
        // With no stored window, the cycle containing or preceding now is computed from the
        // schedule. The result is used for this snapshot and not written back here.
        start = schedule.SnapStartAtOrBefore(now);
        end = RepairedEnd(start, schedule.GetCycleEnd(start));
    }
    // Has to run before the snapshot is filled, because it may replace start and end through its
    // references.
    const bool preStart = ResolveTokenCollectionPreStartAccess(eventId, config, now, start, end, stored);

    snapshot.eventId = eventId;
    snapshot.joined = true;
    snapshot.cycleStartLocal = start;
    snapshot.cycleEndLocal = end;
    // The end is exclusive: at now == end the window is finished, inactive and has zero time left,
    // never a negative amount.
    snapshot.isFinishedByTime = now >= end;
    snapshot.remainingTime = snapshot.isFinishedByTime ? platform::TimeSpan::Zero() : end - now;
    // For a window from 10:00 to 12:00 and now at 09:00, the event is active only with preStart,
    // and then has three hours remaining. The end is tested in both cases, since a window moved on
    // by one cycle may also be over.
    snapshot.isActiveNow = now < end && (preStart || now >= start);
    return true;
}

bool EventCycleManager::ResolveTokenCollectionPreStartAccess(const std::string& eventId,
                                                             const EventCycleConfigSO& config, platform::DateTime now,
                                                             platform::DateTime& start, platform::DateTime& end,
                                                             bool stored) const {
    if (eventId != kTokenCollectionId) return false;
    const std::shared_ptr<TokenPayload> payload = EventService::FindPayload<TokenPayload>(kTokenCollectionId);
    // Before the end the window stays as it is; the payload can only open it ahead of its start.
    if (now < end) return payload && payload->allowPreStartAccess && now < start;
    if (!ShouldUseTokenCollectionFirstJoinGraceForSnapshot(stored, now, end, payload.get())) return false;
    const CycleSchedule& schedule = *config.schedule;
    const platform::DateTime nextStart = schedule.GetNextCycleStart(start);
    // Moves on exactly one cycle. If the window was days 1 to 5, the next is days 8 to 12 and now
    // is day 6, the snapshot shows days 8 to 12, and returning true makes it active already.
    start = nextStart;
    end = RepairedEnd(nextStart, schedule.GetCycleEnd(nextStart));
    return true;
}

bool EventCycleManager::GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& snapshot) {
    // Cleared first, so a false result leaves default values instead of those from an earlier
    // call.
    snapshot = UserEventCycleSnapshot{};
    const EventCycleConfigSO* config = FindUsableConfig(eventId);
    if (!config) return false;
    return TryGetSnapshot(eventId, *config, snapshot);
}

bool EventCycleManager::TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& snapshot) {
    snapshot = UserEventCycleSnapshot{};
    const EventCycleConfigSO* config = FindUsableConfig(eventId);
    if (!config) return false;
    // Before the window look-up, which would add an index entry for the id.
    if (!EventIndexStorage::HasJoined(eventId)) return false;
    return TryGetSnapshot(eventId, *config, snapshot);
}

bool EventCycleManager::TryGetUpcomingCycleStart(const std::string& eventId, platform::DateTime& upcoming) {
    upcoming = platform::DateTime();
    const EventCycleConfigSO* config = FindUsableConfig(eventId);
    if (!config) return false;
    UserEventCycleSnapshot snapshot;
    if (!TryGetJoinedSnapshot(eventId, snapshot)) return false;
    const CycleSchedule& schedule = *config->schedule;
    const platform::DateTime now = GetNow(eventId);
    const platform::DateTime start = snapshot.cycleStartLocal;
    // Covers a window that lies ahead, including a token collection window the snapshot has moved
    // to the next cycle.
    if (now < start) {
        upcoming = start;
        return true;
    }
    // The schedule's answer counts only if it is later than start. Otherwise the window's end is
    // used, or start plus one second when the end is no later either, so next always moves
    // forward.
    platform::DateTime next = schedule.GetNextCycleStart(start);
    if (next <= start)
        next = snapshot.cycleEndLocal > start ? snapshot.cycleEndLocal
                                              : CalendarEnd::Add(start, kOneSecond, [&] {
                                                    return "[EventCycle] " + eventId + " next cycle start";
                                                });
    platform::TimeSpan period;
    platform::TimeSpan duration;
    if (schedule.TryGetFixedPeriod(period, duration) && period.Ticks() > 0 && next <= now) {
        // Jumps over missed cycles in one step. With a 7-day period, next on day 8 and now on day
        // 30, 22 / 7 gives 3, plus 1 is 4 steps, so the result is day 36. The added 1 keeps the
        // result after now even when next equals now, and the period test above prevents division
        // by zero.
        const int64_t steps = (now - next).Ticks() / period.Ticks() + 1;
        next = CalendarEnd::Add(next, platform::TimeSpan::FromTicks(period.Ticks() * steps),
                                [&] { return "[EventCycle] " + eventId + " upcoming cycle start"; });
    }
    upcoming = next;
    return true;
}

bool EventCycleManager::TryGetConfiguredCycleWindowAt(const std::string& eventId, platform::DateTime time,
                                                      platform::DateTime& start, platform::DateTime& end,
                                                      int32_t& scheduleVersion) {
    start = platform::DateTime();
    end = platform::DateTime();
    scheduleVersion = 0;
    const EventCycleConfigSO* config = FindUsableConfig(eventId);
    if (!config) return false;
    const CycleSchedule& schedule = *config->schedule;
    // Changes only the local copy of time, so that a UTC schedule snaps from a UTC value.
    if (schedule.UseUtcTime() && time.Kind() != platform::DateTimeKind::Utc) time = time.ToUniversalTime();
    start = schedule.SnapStartAtOrBefore(time);
    end = RepairedEnd(start, schedule.GetCycleEnd(start));
    scheduleVersion = config->scheduleVersion;
    return true;
}

void EventCycleManager::RiserJustStartedFlag(const std::string& eventId) {
    justStartedFlags_.insert(eventId);
    // Ids off the allow list stop here, so their flag lasts only as long as this manager.
    if (!CachedJustStartFlagDefine::JustStartFlagCachedAllowList().count(eventId)) return;
    GameData* data = GameData::Instance();
    if (!data) return;
    auto& cached = data->cachedJustStartFlag;
    // The record holds an id at most once through this path, and raising a flag again costs no
    // further save.
    if (std::find(cached.begin(), cached.end(), eventId) != cached.end()) return;
    cached.push_back(eventId);
    GameData::Save(true);
}

bool EventCycleManager::HasJustStartedFlag(const std::string& eventId) const {
    // Memory is asked first; the record answers for a flag raised before a restart, when the set
    // is empty.
    if (justStartedFlags_.count(eventId)) return true;
    const GameData* data = GameData::Instance();
    if (!data) return false;
    const auto& cached = data->cachedJustStartFlag;
    return std::find(cached.begin(), cached.end(), eventId) != cached.end();
}

bool EventCycleManager::ConsumeJustStartedFlag(const std::string& eventId) {
    // Both copies are removed in one call, whichever is found first. If the recorded one stayed,
    // HasJustStartedFlag would keep returning true after the flag was consumed.
    const bool inMemory = justStartedFlags_.erase(eventId) > 0;
    bool inRecord = false;
    if (GameData* data = GameData::Instance()) {
        auto& cached = data->cachedJustStartFlag;
        auto it = std::find(cached.begin(), cached.end(), eventId);
        if (it != cached.end()) {
            cached.erase(it);
            inRecord = true;
            // Saved only when an entry was really removed, so consuming an absent flag writes
            // nothing.
            GameData::Save(true);
        }
    }
    return inMemory || inRecord;
}

void EventCycleManager::MarkCycleJustStartedFromRollback(const std::string& eventId) {
    if (eventId.empty()) return;
    // Raised before the message goes out, so a receiver of CycleWindowUpdatedEvent that checks the
    // flag already finds it.
    RiserJustStartedFlag(eventId);
    platform::Bus::Send(CycleWindowUpdatedEvent{eventId});
}
