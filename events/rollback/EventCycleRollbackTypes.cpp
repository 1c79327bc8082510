/*
 * Supplies the behaviour behind the journal's value types: names for diagnostics, range checks on
 * stored enumeration integers, validity and hash rules, and the reader for the configuration
 * asset. The rules build on each other: a snapshot is restorable only if its identity is valid,
 * and a window state's hash starts from its identity's. EnsureRegistered has to run before the
 * type registry knows the asset's reader.
 */
#include "events/rollback/EventCycleRollbackTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"

namespace {

// Wrapping 32-bit arithmetic, done on unsigned values so the overflow is defined.
uint32_t HashTicks(int64_t ticks) {
    const auto bits = static_cast<uint64_t>(ticks);
    // For ticks 0x100000002 the low half is 2 and the high half 1, giving 3.
    return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
}

uint32_t Mix(uint32_t h, uint32_t next) {
    // With h = 3 and next = 5 this is 1191 ^ 5 = 1186; order matters, so swapping start and end
    // normally changes the hash.
    return (h * 397u) ^ next;
}

struct ConfigFile {
    std::string eventId;
    bool enableRollback = false;
    int32_t maxStoredSnapshots = 5;
};
PLATFORM_RECORD(ConfigFile, eventId, enableRollback, maxStoredSnapshots)

}  // namespace

std::string ToString(EventCycleRollbackActivity value) {
    switch (value) {
        case EventCycleRollbackActivity::Unknown:
            return "Unknown";
        case EventCycleRollbackActivity::Inactive:
            return "Inactive";
        case EventCycleRollbackActivity::Active:
            return "Active";
    }
    // Reached by integers read from a journal that match no enumerator; 7 prints as "7".
    return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(EventCycleRollbackClockSource value) {
    switch (value) {
        case EventCycleRollbackClockSource::LegacyLocal:
            return "LegacyLocal";
        case EventCycleRollbackClockSource::TrustFallback:
            return "TrustFallback";
        case EventCycleRollbackClockSource::TrustedServer:
            return "TrustedServer";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(EventCycleRollbackResult value) {
    switch (value) {
        case EventCycleRollbackResult::RestoredSnapshot:
            return "RestoredSnapshot";
        case EventCycleRollbackResult::InitializedFallback:
            return "InitializedFallback";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(EventCycleRollbackTransactionPhase value) {
    switch (value) {
        case EventCycleRollbackTransactionPhase::Prepared:
            return "Prepared";
        case EventCycleRollbackTransactionPhase::CoreApplied:
            return "CoreApplied";
        case EventCycleRollbackTransactionPhase::Completed:
            return "Completed";
    }
    return std::to_string(static_cast<int32_t>(value));
}

bool IsDefined(EventCycleRollbackActivity value) {
    const auto v = static_cast<int32_t>(value);
    // The bounds rely on the enumerators running from 0 to 2 without gaps; a new enumerator needs
    // the upper bound moved.
    return v >= 0 && v <= 2;
}

bool IsDefined(EventCycleRollbackResult value) {
    const auto v = static_cast<int32_t>(value);
    return v >= 0 && v <= 1;
}

bool EventCycleRollbackCycleIdentity::IsValid() const {
    // The end may equal the maximum, but start 5 with end 5 fails, and so does the all-zero
    // identity.
    return startUtcTicks > 0 && startUtcTicks < endUtcTicks &&
           endUtcTicks <= kEventCycleRollbackMaxUtcTicks && scheduleVersion > 0;
}

int32_t EventCycleRollbackCycleIdentity::Hash() const {
    uint32_t h = HashTicks(startUtcTicks);
    h = Mix(h, HashTicks(endUtcTicks));
    h = Mix(h, static_cast<uint32_t>(scheduleVersion));
    return static_cast<int32_t>(h);
}

int32_t EventCycleRollbackWindowState::Hash() const {
    return static_cast<int32_t>(Mix(static_cast<uint32_t>(identity.Hash()), static_cast<uint32_t>(activity)));
}

bool EventCycleRollbackSnapshot::IsRestorable() const {
    // The payload is only tested for being non-empty, so "{}" passes; its content is not parsed.
    return identity.IsValid() && activity == EventCycleRollbackActivity::Active && !payloadJson.empty();
}

void EventCycleRollbackConfigSO::ReadJson(std::string_view json, EventCycleRollbackConfigSO& target) {
    // Parsing into a fresh record means a missing member resets the target's field to the default,
    // and a parse that throws leaves the target untouched.
    ConfigFile file;
    platform::JsonUtility::FromJsonOverwrite(json, file);
    target.eventId = std::move(file.eventId);
    target.enableRollback = file.enableRollback;
    target.maxStoredSnapshots = file.maxStoredSnapshots;
}

void EventCycleRollbackConfigSO::EnsureRegistered() {
    // The static's initializer runs on the first call only, so later calls register nothing.
    static const bool registered = [] {
        platform::TypeRegistry::Register<EventCycleRollbackConfigSO>(
            [](std::string_view json, platform::Object& target) {
                // The cast is unchecked and relies on the registry passing an object of the type
                // registered here.
                ReadJson(json, static_cast<EventCycleRollbackConfigSO&>(target));
            });
        return true;
    }();
    (void)registered;
}
