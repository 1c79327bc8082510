#include "events/EventIndexStorage.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

std::optional<EventIndexData>& Live() {
    static std::optional<EventIndexData> data;
    return data;
}

// The record belongs to one engine's store: the next engine (a test's, a restarted host's)
// reads its own.
void WatchEngine() {
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&EventIndexStorage::Forget);
        return true;
    }();
    (void)watching;
}

void ReportKept(const std::string& why, const std::string& kept, bool fresh) {
    platform::Debug::LogError("[EventIndexStorage] The stored index \"" +
                              std::string(EventIndexStorage::Key) + "\" cannot be read (" + why +
                              "); kept it under \"" + kept + "\" and " +
                              (fresh ? "started an empty index." : "loaded the rest."));
}

// Reads the stored index. A text that is no index is never taken for an empty one: it is moved
// aside first, so the next write (which writes the whole index) cannot erase every join for good.
EventIndexData ReadStored() {
    EventIndexData data;
    auto* store = platform::Engine::CurrentStore();
    if (!store) return data;
    std::string why;
    const std::string movedRow =
        store->KeepAsideIfNotText(EventIndexStorage::Key, EventIndexStorage::CorruptKeyPrefix, &why);
    if (!movedRow.empty()) ReportKept(why, movedRow, true);
    if (!store->HasKey(EventIndexStorage::Key)) return data;
    const std::string text = store->GetString(EventIndexStorage::Key);
    try {
        const platform::RecordReadCheck check = platform::JsonUtility::FromJsonOverwriteChecked(text, data);
        if (!check.misfit.empty() && !check.forgiven) {
            // A value of the wrong kind costs that field only; the whole text stays aside.
            ReportKept("a value of the wrong type at " + check.misfit,
                       store->KeepAside(EventIndexStorage::CorruptKeyPrefix, text), false);
        }
    } catch (const std::exception& e) {
        ReportKept(e.what(), store->KeepAside(EventIndexStorage::CorruptKeyPrefix, text), true);
        // The text is safe under its own key; dropping the broken one keeps a later reread from
        // putting it aside again. Deleting is no save: the local save clock stays as it was, so
        // the cloud copy is not outranked by an index that lost its entries.
        store->DeleteKey(EventIndexStorage::Key);
        store->Flush();
        data = EventIndexData{};
    }
    return data;
}

std::vector<EventCycleUserState>::iterator FindEntry(EventIndexData& data, const std::string& eventId) {
    return std::find_if(data.eventCycles.begin(), data.eventCycles.end(),
                        [&](const EventCycleUserState& entry) { return entry.eventId == eventId; });
}

bool InRange(int64_t ticks) {
    return ticks >= platform::DateTime::MinTicks && ticks <= platform::DateTime::MaxTicks;
}

}  // namespace

EventIndexData& EventIndexStorage::Data() {
    WatchEngine();
    auto& live = Live();
    if (!live) live = ReadStored();
    return *live;
}

void EventIndexStorage::Load() {
    WatchEngine();
    Live() = ReadStored();
}

void EventIndexStorage::SaveNow() {
    auto& live = Live();
    auto* store = platform::Engine::CurrentStore();
    if (!live || !store) return;
    store->SetString(Key, platform::JsonUtility::ToJson(*live));
    LocalSaveClock::TouchUtcNow();
    store->Flush();
}

EventIndexData EventIndexStorage::Snapshot() {
    return Data();
}

void EventIndexStorage::Forget() {
    Live().reset();
}

int64_t EventIndexStorage::ToUtcTicks(platform::DateTime value) {
    if (value.Kind() == platform::DateTimeKind::Utc) return value.Ticks();
    return value.ToUniversalTime().Ticks();
}

platform::DateTime EventIndexStorage::UtcTicksToLocal(int64_t ticks) {
    return platform::DateTime(ticks, platform::DateTimeKind::Utc).ToLocalTime();
}

EventCycleUserState EventIndexStorage::GetOrCreate(const std::string& eventId) {
    auto& data = Data();
    const auto found = FindEntry(data, eventId);
    if (found != data.eventCycles.end()) return *found;
    EventCycleUserState entry;
    entry.eventId = eventId;
    data.eventCycles.push_back(entry);
    SaveNow();
    return entry;
}

bool EventIndexStorage::HasJoined(const std::string& eventId) {
    auto& data = Data();
    const auto found = FindEntry(data, eventId);
    return found != data.eventCycles.end() && found->joined;
}

void EventIndexStorage::EnsureJoined(const std::string& eventId) {
    auto& data = Data();
    auto found = FindEntry(data, eventId);
    if (found != data.eventCycles.end() && found->joined) return;
    EventCycleUserState entry;
    if (found != data.eventCycles.end()) {
        entry = *found;
    } else {
        entry.eventId = eventId;
    }
    entry.joined = true;
    entry.firstJoinTicks = platform::DateTime::UtcNow().Ticks();
    if (found != data.eventCycles.end()) {
        *found = std::move(entry);
    } else {
        data.eventCycles.push_back(std::move(entry));
    }
    SaveNow();
}

bool EventIndexStorage::TryGetCycleWindow(const std::string& eventId, platform::DateTime& startLocal,
                                          platform::DateTime& endLocal, int32_t& activeVersion) {
    const EventCycleUserState entry = GetOrCreate(eventId);
    startLocal = platform::DateTime();
    endLocal = platform::DateTime();
    activeVersion = 0;
    if (entry.currentCycleStartTicks == 0 || entry.currentCycleEndTicks == 0) return false;
    if (!InRange(entry.currentCycleStartTicks) || !InRange(entry.currentCycleEndTicks)) {
        // Only a damaged save holds such ticks; no date-time has them, so the id reads as having
        // no window and the next window write replaces them.
        platform::Debug::LogError("[EventIndexStorage] Invalid stored window: " + eventId +
                                  " ticks out of range");
        return false;
    }
    startLocal = UtcTicksToLocal(entry.currentCycleStartTicks);
    endLocal = UtcTicksToLocal(entry.currentCycleEndTicks);
    activeVersion = entry.activeScheduleVersion;
    return true;
}

void EventIndexStorage::SetCycleWindow(const std::string& eventId, platform::DateTime start,
                                       platform::DateTime end, int32_t version) {
    if (end <= start) {
        platform::Debug::LogError("[EventIndexStorage] Invalid window: " + eventId + " end<=start");
        return;
    }
    auto& data = Data();
    auto found = FindEntry(data, eventId);
    EventCycleUserState entry;
    if (found != data.eventCycles.end()) {
        entry = *found;
    } else {
        entry.eventId = eventId;
        entry.joined = true;
        entry.firstJoinTicks = 0;
    }
    entry.currentCycleStartTicks = ToUtcTicks(start);
    entry.currentCycleEndTicks = ToUtcTicks(end);
    entry.activeScheduleVersion = version;
    if (found != data.eventCycles.end()) {
        *found = std::move(entry);
    } else {
        data.eventCycles.push_back(std::move(entry));
    }
    SaveNow();
}

bool EventIndexStorage::Remove(const std::string& eventId) {
    auto& data = Data();
    const auto found = FindEntry(data, eventId);
    if (found == data.eventCycles.end()) return false;
    data.eventCycles.erase(found);
    SaveNow();
    return true;
}
