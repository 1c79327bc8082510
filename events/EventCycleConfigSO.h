#pragma once
// One event's cycle configuration (its id, whether it is on, which clock it runs on and its
// schedule) and the database asset that lists them.
//
// The database asset ("Configs/EventCycleDatabaseSO"): the ordered list of event
// configurations the cycle manager registers.
//
// Its file: {"events": [ {"eventId": "...", "enabled": true, "useTrustTime": false,
// "resetPayloadOnRevertedTime": false, "scheduleVersion": 1,
// "schedule": {"kind": "<schedule class name>", <that kind's fields>}}, ... ]}. Weekdays are
// numbers (Sunday 0 .. Saturday 6). An entry that cannot be read is logged and kept as a null
// entry (a missing configuration); an unknown or broken schedule is logged and the entry loads
// without one (the manager ignores it); the rest of the list loads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ScriptableObject.h"

class CycleSchedule;

class EventCycleConfigSO {
  public:
    std::string eventId;
    // A disabled configuration is ignored by the manager.
    bool enabled = true;
    // The event's clock is the trusted time.
    bool useTrustTime = false;
    // A device clock moved back to before the current window starts a new cycle.
    bool resetPayloadOnRevertedTime = false;
    // One of the schedule kinds; a configuration without one is ignored.
    std::shared_ptr<CycleSchedule> schedule;
    // Written with every stored window.
    int32_t scheduleVersion = 1;
};

class EventCycleDatabaseSO : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/EventCycleDatabaseSO";

    std::vector<std::shared_ptr<EventCycleConfigSO>> events;

    // Registers the asset type with its reader (idempotent).
    static void EnsureRegistered();
    // Loads (or answers the cached) asset from the resource folder; none when missing or unreadable.
    static EventCycleDatabaseSO* Load();

    // Reads the asset text into `target`. Throws on text that is not a JSON object (the resource
    // folder then logs it and answers none); entry-level faults are logged and tolerated.
    static void ReadJson(std::string_view json, EventCycleDatabaseSO& target);
};
