#pragma once
// The headless scheduler. Nothing fires: the schedule is kept in a JSON file in the data
// directory (owner-only), so it outlives the process as a phone's does, and a test or the host
// reads it back. A later start can be told it was opened from a notification ("open" an id: the
// next instance made on that directory answers its intent data once), or can be told to repeat
// an intent already answered (a stale intent, as some phones hand back on every resume).
//
// Script operations: "RegisterChannel", "Send", "Cancel", "CancelAll", "RemoveDisplayed",
// "LastOpenedIntentData"; a scripted failure makes the call throw and changes nothing.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/NotificationScheduler.h"
#include "platform/services/ServiceScript.h"

namespace platform {

class EmbeddedNotificationScheduler : public INotificationScheduler {
  public:
    static constexpr const char* kFileName = "local_notifications.json";

    // In the application's data directory (none: in memory).
    EmbeddedNotificationScheduler();
    // An empty directory keeps everything in memory.
    explicit EmbeddedNotificationScheduler(std::filesystem::path dataDir);
    ~EmbeddedNotificationScheduler() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const ScheduledNotification& notification) override;
    void Cancel(int32_t id) override;
    void CancelAll() override;
    void RemoveDisplayed() override;
    std::optional<std::string> LastOpenedIntentData() override;
    // Within a run of changes the file is written once, when the outermost run ends (a Peek or
    // another instance on the directory meanwhile reads the schedule as it stood before the run).
    void BeginChanges() override;
    void EndChanges() override;

    // --- for tests and the host
    ServiceScript& Script();
    // Scheduled notifications by fire time, then id.
    std::vector<ScheduledNotification> Scheduled() const;
    std::vector<NotificationChannel> Channels() const;
    // The schedule kept in dataDir, read without starting an instance (a tap marked for the next
    // start stays marked, an unreadable file stays where it is): by fire time, then id; empty
    // without a file; none with *error set when the file cannot be read.
    static std::optional<std::vector<ScheduledNotification>> Peek(const std::filesystem::path& dataDir,
                                                                  std::string* error);
    // Marks the scheduled notification as the one the player taps before the next start; answers
    // false (and marks nothing) when the id is not scheduled. The tap takes it off the schedule.
    bool OpenOnNextStart(int32_t id);
    // The last answered intent is answered again by LastOpenedIntentData (until cleared).
    void RepeatStaleIntent(bool repeat);
    // Every call, in order: "Send 101000", "Cancel 101003", "CancelAll", ... (failed ones too,
    // with " failed" appended).
    const std::vector<std::string>& Calls() const;
    int RemoveDisplayedCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
