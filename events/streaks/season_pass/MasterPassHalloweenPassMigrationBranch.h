#pragma once
// The rule of the Halloween Pass migration as pure functions: a running main pass (skin 0) whose
// cycle window the month rule now gives the Halloween Pass, with its switch on, takes the Halloween skin.
// Other skins, and the main pass in any other window, are left as they are.
#include <cstdint>

struct MasterPassPayload;

enum class MasterPassHalloweenPassMigrationAction : int32_t { None = 0, OverrideEventId = 1 };

class MasterPassHalloweenPassMigrationBranch {
  public:
    static constexpr int32_t TargetEventId = 3;
    static constexpr const char* RemoteConfigKey = "halloweenpass_event";

    // OverrideEventId when the resolved skin is the target, the payload is on the main pass (0)
    // and the switch is on; else None.
    static MasterPassHalloweenPassMigrationAction Resolve(int32_t payloadEventId, bool remoteEnabled,
                                                   int32_t resolvedEventId);
    static bool Decide(int32_t payloadEventId, bool remoteEnabled, int32_t resolvedEventId) {
        return Resolve(payloadEventId, remoteEnabled, resolvedEventId) == MasterPassHalloweenPassMigrationAction::OverrideEventId;
    }
    // Writes the skin into the payload; nothing for none.
    static void Apply(MasterPassPayload* payload, int32_t eventId);
};
