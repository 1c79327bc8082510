#pragma once
// The phone's local notification scheduler: the game registers a channel, hands over each
// notification with an id it chose and a fire time on the device's local clock, takes them back
// one by one or all at once, clears what is showing in the tray, and on start asks which
// notification (if any) opened the app, through the intent data it gave that notification.
//
// Main thread only. Calls may throw (a phone's scheduler can refuse); callers guard them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int32_t importance = 3;
};

struct ScheduledNotification {
    int32_t id = 0;
    std::string channelId;
    std::string title;
    std::string body;
    DateTime fireTime;  // on the device's local clock
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData;
};

class INotificationScheduler {
  public:
    virtual ~INotificationScheduler() = default;

    // Registering a channel again replaces its texts.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // A notification with an id already scheduled replaces it.
    virtual void Send(const ScheduledNotification& notification) = 0;
    // Unknown ids are ignored.
    virtual void Cancel(int32_t id) = 0;
    virtual void CancelAll() = 0;
    // Clears the tray; what is still scheduled stays scheduled.
    virtual void RemoveDisplayed() = 0;
    // The intent data of the notification that opened this start, if one did.
    virtual std::optional<std::string> LastOpenedIntentData() = 0;

    // Around a run of calls that replaces the schedule: a scheduler that keeps the schedule in a
    // store of its own may write it once, when the outermost run ends, instead of after each call.
    // Every call still takes effect (and is refused) at once. Runs nest; use ScheduleChanges.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}
};

// One run of changes (BeginChanges, then EndChanges when it goes out of scope, also on a throw).
class ScheduleChanges {
  public:
    explicit ScheduleChanges(INotificationScheduler& scheduler) : scheduler_(scheduler) { scheduler_.BeginChanges(); }
    ~ScheduleChanges() { scheduler_.EndChanges(); }
    ScheduleChanges(const ScheduleChanges&) = delete;
    ScheduleChanges& operator=(const ScheduleChanges&) = delete;

  private:
    INotificationScheduler& scheduler_;
};

}  // namespace platform
