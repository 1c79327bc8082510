#pragma once
// Swamp Quest's offers to the local-notification planner: per event, a reminder that a won prize
// waits to be claimed and an invitation to the next run when a window will be open. Candidates
// carry only catalogue ids, device-local time ranges and a once-key (one prize reminder per run,
// one invitation per window and previous run); the planner's catalogue holds the texts.
// Main thread only, as the events are.
#include <cstdint>
#include <string>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

class SwampQuestEvent;

class SwampQuestNotificationSource {
  public:
    static constexpr int32_t PrizeWindowDays = 2;
    static platform::TimeSpan PrizeWindow() { return platform::TimeSpan::FromDays(PrizeWindowDays); }

    // The candidates of every registered event, in order. exitLocal is the device local time the
    // planner plans from. One event's failure is logged and skips only that event.
    static void Collect(platform::DateTime exitLocal, std::vector<NotificationCandidate>& into);
    // One event's candidates: none while it is missing, switched off or locked, and no invitation
    // while a run is under way. The event's UTC times are placed relative to the exit:
    // local(u) = exitLocal + (u - now), kind Local.
    static void Collect(SwampQuestEvent* swampEvent, platform::DateTime exitLocal,
                        std::vector<NotificationCandidate>& into);
    // Appends a LiveOpsPush candidate unless until is at or before exitLocal or from.
    static void Add(std::vector<NotificationCandidate>& into, const std::string& id, platform::DateTime from,
                    platform::DateTime until, platform::DateTime eventEnd, std::string onceKey,
                    platform::DateTime exitLocal);
};
