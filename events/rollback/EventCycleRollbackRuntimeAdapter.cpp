/*
 * Reads, checks and writes one event's cycle window and payload on behalf of a rollback.
 * Date-times from the index or the cycle manager become a UTC identity in TryCreateIdentity, and
 * an identity becomes date-times again in TryCreateStorageDateTime, which both the target lookup
 * and SetWindow go through. Lookups report an absent or invalid result as false, while a write
 * whose result cannot be confirmed throws. Nothing is cached here, so the store and the manager
 * are fetched afresh by the calls that use them. SavePrefs flushes the store as a separate step,
 * after the writes it is meant to cover.
 */
#include "events/rollback/EventCycleRollbackRuntimeAdapter.h"

#include <exception>
#include <typeinfo>

#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"

namespace {

const std::string kInvalidIdentity = "Rollback cycle identity must contain a valid UTC window and schedule version.";
const std::string kNoRoundTrip =
    "Rollback cycle identity cannot round-trip through the local DateTime representation used by EventIndexStorage.";

// A null error means the thrown object was not a std::exception; type and message then both stay
// "<unknown>".
void LogTargetLookupFailure(const std::string& eventId, platform::DateTime resolvedNow, const std::exception* error) {
    try {
        std::string type = "<unknown>";
        std::string message = "<unknown>";
        if (error) {
            if (auto* platformError = dynamic_cast<const platform::Exception*>(error))
                type = "platform::" + platformError->TypeName();
            else
                type = typeid(*error).name();
            // what() may be null or empty; the placeholder then stays, and no string is built from
            // a null pointer.
            if (error->what() && *error->what()) message = error->what();
        }
        platform::Debug::LogError("EventCycleRollback target lookup threw unexpectedly. eventId=" + eventId +
                                  "; resolvedNow=" + resolvedNow.ToString("O") + "; exceptionType=" + type +
                                  "; error=" + message + ".");
    } catch (...) {
        // A diagnostic must never turn a handled failure into another.
    }
}

}  // namespace

// Runs first in the interface methods that take an event id, so a blank id such as "  " throws
// before any store or service is touched.
void EventCycleRollbackRuntimeAdapter::RequireEventId(const std::string& eventId) {
    if (EventCycleRollbackText::IsBlank(eventId))
        throw EventCycleRollbackText::Argument("Event ID cannot be null, empty, or whitespace.", "eventId");
}

std::string EventCycleRollbackRuntimeAdapter::PayloadKey(const std::string& eventId) {
    return EventPayloadStorage::Key(eventId);
}

int64_t EventCycleRollbackRuntimeAdapter::ToUtcTicks(platform::DateTime value) {
    if (value.Kind() == platform::DateTimeKind::Utc) return value.Ticks();
    // With a local zone at UTC+2, an unspecified 12:00 is marked local and yields the ticks of
    // 10:00 UTC; a Utc 12:00 takes the branch above and keeps its ticks.
    return platform::DateTime::SpecifyKind(value, platform::DateTimeKind::Local).ToUniversalTime().Ticks();
}

bool EventCycleRollbackRuntimeAdapter::TryCreateIdentity(platform::DateTime start, platform::DateTime end,
                                                         int32_t scheduleVersion,
                                                         EventCycleRollbackCycleIdentity& identity) {
    identity = {};
    EventCycleRollbackCycleIdentity made;
    try {
        // Built apart from the output, so identity stays all-zero whether the conversion throws or
        // the check below fails, as it does for a window whose start equals its end.
        made = {ToUtcTicks(start), ToUtcTicks(end), scheduleVersion};
    } catch (const platform::ArgumentException&) {
        return false;
    }
    if (!made.IsValid()) return false;
    identity = made;
    return true;
}

bool EventCycleRollbackRuntimeAdapter::TryCreateStorageDateTime(
    int64_t utcTicks, const std::shared_ptr<const platform::TimeZoneInfo>& localTimeZone, platform::DateTime& storage) {
    if (!localTimeZone) throw EventCycleRollbackText::NullArgument("localTimeZone");
    storage = platform::DateTime();
    try {
        const platform::DateTime utc(utcTicks, platform::DateTimeKind::Utc);
        // The offset is the one in force at this instant, so daylight saving is counted when it
        // applies then.
        const int64_t offset = localTimeZone->GetUtcOffsetFromUtc(utcTicks).Ticks();
        int64_t local = 0;
        if (__builtin_add_overflow(utcTicks, offset, &local)) return false;
        // The sum only tests the range. At UTC+2 the last tick of 9999-12-31 plus 72,000,000,000
        // offset ticks falls past the maximum, so the result is false and storage keeps its
        // default.
        if (local < platform::DateTime::MinTicks || local > platform::DateTime::MaxTicks) return false;
        // Hands out the UTC value, not the shifted one; SetWindow passes it on with its Utc kind.
        storage = utc;
        return true;
    } catch (const platform::ArgumentException&) {
        return false;
    }
}

bool EventCycleRollbackRuntimeAdapter::TryGetCurrentWindow(const std::string& eventId,
                                                           EventCycleRollbackCycleIdentity& identity) {
    RequireEventId(eventId);
    identity = {};
    platform::DateTime start, end;
    int32_t version = 0;
    // A refusal by the service and a window that fails validation look the same to the caller:
    // false and an all-zero identity.
    if (!EventService::TryGetCycleWindow(eventId, start, end, version)) return false;
    return TryCreateIdentity(start, end, version, identity);
}

bool EventCycleRollbackRuntimeAdapter::TryReadRawPayload(const std::string& eventId, std::string& payloadJson) {
    RequireEventId(eventId);
    payloadJson.clear();
    auto* store = platform::Engine::CurrentStore();
    const std::string key = PayloadKey(eventId);
    if (!store || !store->HasKey(key)) return false;
    payloadJson = store->GetString(key);
    // A key that holds an empty text counts as no payload, matching WriteRawPayload, which refuses
    // to store one.
    return !payloadJson.empty();
}

bool EventCycleRollbackRuntimeAdapter::TryGetTargetWindow(const std::string& eventId, platform::DateTime resolvedNow,
                                                          EventCycleRollbackCycleIdentity& identity) {
    // Stands outside the try, so a blank id still throws, whereas exceptions from the lookup are
    // logged and become false.
    RequireEventId(eventId);
    identity = {};
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager) return false;
    try {
        platform::DateTime start, end;
        int32_t version = 0;
        if (!manager->TryGetConfiguredCycleWindowAt(eventId, resolvedNow, start, end, version)) return false;
        EventCycleRollbackCycleIdentity made;
        if (!TryCreateIdentity(start, end, version, made)) return false;
        const auto zone = platform::TimeZoneInfo::Local();
        platform::DateTime startStorage, endStorage;
        // Tries the same conversion SetWindow needs, so a target that has no local form is turned
        // down here with false rather than there with an exception.
        if (!TryCreateStorageDateTime(made.startUtcTicks, zone, startStorage) ||
            !TryCreateStorageDateTime(made.endUtcTicks, zone, endStorage))
            return false;
        identity = made;
        return true;
    } catch (const std::exception& e) {
        identity = {};
        LogTargetLookupFailure(eventId, resolvedNow, &e);
        return false;
    } catch (...) {
        identity = {};
        LogTargetLookupFailure(eventId, resolvedNow, nullptr);
        return false;
    }
}

void EventCycleRollbackRuntimeAdapter::SetWindow(const std::string& eventId,
                                                 const EventCycleRollbackCycleIdentity& identity) {
    RequireEventId(eventId);
    if (!identity.IsValid()) throw EventCycleRollbackText::Argument(kInvalidIdentity, "identity");
    const auto zone = platform::TimeZoneInfo::Local();
    platform::DateTime start, end;
    // Both ends are converted before the index is written, so a rejected identity leaves the
    // stored window as it was.
    if (!TryCreateStorageDateTime(identity.startUtcTicks, zone, start) ||
        !TryCreateStorageDateTime(identity.endUtcTicks, zone, end))
        throw EventCycleRollbackText::Argument(kNoRoundTrip, "identity");
    EventService::SetCycleWindow(eventId, start, end, identity.scheduleVersion);
    // Read what the store holds, not what the index keeps in memory.
    EventIndexStorage::Load();
    EventCycleRollbackCycleIdentity readBack;
    // Start, end and version must all match. The window has been written by now and is not put
    // back when this throws.
    if (!TryGetCurrentWindow(eventId, readBack) || !(readBack == identity))
        throw platform::InvalidOperationException("Event cycle window verification failed for eventId=" + eventId +
                                                  ".");
}

void EventCycleRollbackRuntimeAdapter::WriteRawPayload(const std::string& eventId, const std::string& payloadJson) {
    RequireEventId(eventId);
    if (payloadJson.empty())
        throw EventCycleRollbackText::Argument("Rollback payload JSON cannot be null or empty.", "payloadJson");
    auto* store = platform::Engine::CurrentStore();
    const std::string key = PayloadKey(eventId);
    if (store) store->SetString(key, payloadJson);
    // A missing store skips the write above and then fails here, so the caller gets an exception
    // rather than a lost payload.
    if (!store || !store->HasKey(key) || store->GetString(key) != payloadJson)
        throw platform::InvalidOperationException("Event payload write verification failed for eventId=" + eventId +
                                                  ".");
}

void EventCycleRollbackRuntimeAdapter::ResetPayload(const std::string& eventId) {
    RequireEventId(eventId);
    EventService::ResetPayload(eventId);
    auto* store = platform::Engine::CurrentStore();
    // Only the key's absence proves the reset; a key left with an empty text still fails. Without
    // a store there is nothing to check.
    if (store && store->HasKey(PayloadKey(eventId)))
        throw platform::InvalidOperationException("Event payload reset verification failed for eventId=" + eventId +
                                                  ".");
}

void EventCycleRollbackRuntimeAdapter::ResetPayloadCache(const std::string& eventId) {
    RequireEventId(eventId);
    EventPayloadStorage::ResetCache(eventId);
}

void EventCycleRollbackRuntimeAdapter::SavePrefs() {
    // A flush that did not take must not let the coordinator record the transaction as done: the
    // error keeps it resumable.
    auto* store = platform::Engine::CurrentStore();
    if (store && !store->Flush()) throw platform::IOException("The device store could not be flushed.");
}

void EventCycleRollbackRuntimeAdapter::MarkCycleJustStarted(const std::string& eventId) {
    RequireEventId(eventId);
    // Without a manager the mark is skipped and no error is raised.
    if (EventCycleManager* manager = EventCycleManager::Instance()) manager->MarkCycleJustStartedFromRollback(eventId);
}
