#pragma once
// The anniversary ("birthday box") event. Only what the common reward path and the home screen call is here;
// the event's switch, payload and period come with the seasonal events.
#include <cstdint>
#include <string>

#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/LevelModeType.h"

class AnniversaryService {
  public:
    // Enabled and its event period neither ended nor finished. The period lives in the event's
    // payload, which comes with the seasonal events: false until then.
    static bool IsEventActive() { return false; }
    // The pickaxes a level win grants (by the level's mode and order level), added to the payload.
    // Without the event's payload there is nothing to grant to: 0.
    static int32_t GrantPickaxesFromLevelWin(LevelModeType /*mode*/, int32_t /*orderLevel*/) { return 0; }
    // Whether a won level of this number would earn pickaxes now. Until the event's payload is
    // stored there is no active event: false.
    static bool CanEarnPickaxesFromLevelWin(int32_t /*playerLevel*/) { return false; }
    // The pickaxes a won level of this mode earns: Hard 2, VeryHard 3, any other mode 1.
    static int32_t GetPickaxesRewardForLevelMode(LevelModeType levelMode) {
        if (levelMode == LevelModeType::Hard) return 2;
        if (levelMode == LevelModeType::VeryHard) return 3;
        return 1;
    }
    // Adds pickaxes to the event's payload, saves and tracks. Without a payload: nothing.
    static void AddPickaxes(int32_t, const std::string&) {}

    // What the home screen asks. Least form: the switch is the event service's; the session
    // payload, its initialiser and the home icon come with the seasonal events, so no session is
    // ever stored, the icon is not shown and there is no session to end.
    static bool IsEnabled() { return EventService::IsAnniversaryEnabled(); }
    static bool HasPayload() { return false; }
    static bool IsSessionEnded() { return true; }
    static void InitPayload(const UserEventCycleSnapshot& /*snapshot*/) {}
    static bool CanShowHomeIcon() { return false; }
    static void CheckEndSession() {}
};
