#pragma once
// The Umbrella event ("party_duties"): missions played during its window. Least form: only what
// the home screen asks. The switch is the event service's; the session payload, its missions,
// the home icon and the session end come with the seasonal events, so no session is ever stored,
// the event is not active, its icon is not shown and there is no session to end.
#include "events/EventService.h"

class UmbrellaService {
  public:
    static bool IsEnable() { return EventService::IsUmbrellaEnable(); }
    static bool IsActive() { return false; }
    static bool HasPayload() { return false; }
    static bool CanShowHomeIcon() { return false; }
    static void InitPayload() {}
    static void CheckEndSession() {}
};

// Counts the Umbrella missions across scenes once the event is active. Least form: the missions
// come with the event; the tracker exists (made on first use, kept for the run) and counts nothing.
class UmbrellaMissionTracker {
  public:
    static UmbrellaMissionTracker& Instance() {
        static UmbrellaMissionTracker tracker;
        return tracker;
    }

  private:
    UmbrellaMissionTracker() = default;
};
