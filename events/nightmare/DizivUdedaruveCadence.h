#pragma once
// Pure rules on the saved Nightmare state and the configuration: when the next level is a
// nightmare, which one comes next, the upcoming home level path, the next revive's price and the
// join bookkeeping. No clocks, storage or network: the service loads, calls these and saves.
// Every rule treats a missing payload or configuration as nothing to do (false, 0, no change).
#include <cstdint>
#include <vector>

#include "events/nightmare/DizivUdedaruveConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "home/widgets/LevelHomeNightmare.h"  // DizivUdedaruveHomeSlot, the slot the home path draws


class DizivUdedaruveCadence {
  public:
    using Payload = DizivUdedaruvePayload;
    using Config = DizivUdedaruveConfig;

    // Joined, no nightmare in progress, and the normal wins reached the threshold of the next one.
    static bool IsNextLevelNightmare(const Payload* payload, const Config* config);
    // Counts a normal win while joined, no nightmare runs and none is due yet (the count stops at
    // the threshold).
    static void OnNormalLevelWon(Payload* payload, const Config* config);
    // When a nightmare is due: opens it (index = nightmares played so far) and resets the win and
    // revive counts. False with index 0 otherwise.
    static bool TryStartNightmare(Payload* payload, const Config* config, int32_t& nightmareIndex);
    static bool TryGetInProgressNightmare(const Payload* payload, int32_t& nightmareIndex);
    static void FinishNightmare(Payload* payload);
    // Clears a run left open by an interrupted run; true when there was one.
    static bool RecoverInterruptedNightmare(Payload* payload);
    static int32_t GetNextReviveCost(const Payload* payload, const Config* config);
    static void OnRevived(Payload* payload);
    // The level template of a nightmare: index modulo the pool; 0 for a negative index or an
    // empty pool.
    static int32_t GetLevelSlot(int32_t nightmareIndex, int32_t poolSize);
    // A provisional join at the time and level, resetting the run counters; false when joined.
    static bool TryJoin(Payload* payload, int64_t nowUtcUnix, int32_t currentLevel);
    static bool IsProvisionalJoin(const Payload* payload);
    static bool ConfirmJoin(Payload* payload, int64_t serverUtcUnix);
    // None unless joined and unconfirmed; Confirm when the service's phase is Active; else Discard.
    static DizivUdedaruveProvisionalJoinDecision DecideProvisionalJoin(const Payload* payload,
                                                                      DizivUdedaruvePhase serverPhase);
    // The next `count` slots from the current level (empty for count <= 0; all normal when not
    // joined). With the default cadence, nothing played yet, at level 120:
    // Nightmare, 120, 121, Nightmare, 122, 123, 124, Nightmare, ...
    static std::vector<DizivUdedaruveHomeSlot> BuildHomeSlots(const Payload* payload, const Config* config,
                                                              int32_t currentLevel, int32_t count);
};
