#pragma once
// What the event cycle manager reaches above it, filled at boot: the rollback layer's say before
// the home-entry processing of an event, the features' own counts of the cycles they joined,
// and their time-cheat refreshes when the game regains focus.
#include <functional>
#include <string>

#include "framework/bases/Registry.h"

class EventCycleConfigSO;

struct EventCycleHooks {
    // True blocks the legacy home-entry processing for a retry; replayHomeProcessing runs that
    // processing again. Unset, the legacy processing always goes on.
    using BeforeHomeProcessing =
        std::function<bool(const std::string& eventId, const EventCycleConfigSO* cycleConfig,
                           std::function<void()> initPayload, std::function<void()> replayHomeProcessing)>;
    static inline BeforeHomeProcessing beforeHomeProcessing;

    // Event id -> the feature's count of its cycles, run at the end of the home-entry processing
    // of a cycle.
    static Registry<std::string, std::function<void()>>& CycleCounters();
    // Event id -> the feature's time-cheat refresh when the game regains focus with a player
    // record, in registration order, before the deadlines are rebuilt.
    static Registry<std::string, std::function<void()>>& FocusTimeCheatRefreshes();
};
