#pragma once
// Local notifications as the app's life cycle drives them. Entry and every resume (OnEnterGame)
// reconcile the history with what must have been shown meanwhile, report an open from one of the
// game's notifications, and take every scheduled and displayed notification back. Every pause
// (Rebuild) plans a fresh batch of up to 60 from the candidate sources, stores the plan in the
// history and, with the notification permission granted, hands it to the scheduler; quitting
// re-plans only when no rebuild succeeded since the last entry, so a pause followed by a quit
// plans once. None of the operations throws: each failure is logged.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "notifications/LocalNotificationHistory.h"
#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"

class LocalNotificationService {
  public:
    static constexpr const char* PrefHistory = "local_notification_history";
    static constexpr const char* LogPrefix = "[LocalNotification]";

    static void OnEnterGame();
    static void Rebuild();
    static void RebuildOnQuit();

    // Collects the candidates of every source and plans from them; changes nothing stored.
    static std::vector<PlannedNotification> BuildPlan(platform::DateTime exit, const LocalNotificationHistory& history);
    // The stored history (empty when absent or unreadable).
    static LocalNotificationHistory LoadHistory();
    // Stores the history and flushes the device store.
    static void SaveHistory(const LocalNotificationHistory& history);
    // Deletes the stored history, flushes, and draws a new session seed.
    static void ResetHistory();

    // The planner's seed for this process: drawn on first use, kept until ResetHistory.
    static int32_t SessionSeed();
    static int32_t NewSeed();
    static void RerollSessionSeed();

    // "[LocalNotification] " + message, to the engine log.
    static void Log(const std::string& message);
    // One multi-line record of a plan (the developer panel's; the rebuild path does not log it).
    static void LogPlan(platform::DateTime time, const std::vector<PlannedNotification>& plan);

    // The Swamp Quest event's source (it lives with that event; the boot wires it). Called with
    // the exit and the candidate list; none: the step offers nothing.
    using ExternalSource = std::function<void(platform::DateTime exit, std::vector<NotificationCandidate>& list)>;
    static void SetSwampQuestSource(ExternalSource source);
    static bool HasSwampQuestSource();

    // A rebuild succeeded since the last entry.
    static bool RebuiltSinceEnter() { return rebuiltSinceEnter_; }
    // Rebuilds attempted in this process, for the host and tests.
    static int32_t RebuildCount() { return rebuildCount_; }
    // Back to a fresh process: no seed, no rebuild counted, no channel registered, no Swamp
    // Quest source. For tests.
    static void ResetForTests();

  private:
    static inline bool rebuiltSinceEnter_ = false;
    static inline int32_t rebuildCount_ = 0;
    static inline std::optional<int32_t> sessionSeed_;
};
