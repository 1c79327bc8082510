#include "notifications/LocalNotificationPlatform.h"

#include <exception>

#include <algorithm>

#include "notifications/LocalNotificationOpenTracking.h"
#include "platform/notifications/NotificationScheduler.h"
#include "platform/services/Services.h"

void LocalNotificationPlatform::EnsureChannel() {
    if (channelRegistered_) return;
    platform::NotificationChannel channel;
    channel.id = AndroidChannelId;
    channel.name = AndroidChannelName;
    channel.description = AndroidChannelDescription;
    channel.importance = AndroidChannelImportance;
    platform::Services::Notifications().RegisterChannel(channel);
    // Only once the scheduler took it: a refused registration is tried again on the next schedule.
    channelRegistered_ = true;
}

void LocalNotificationPlatform::Schedule(const std::vector<PlannedNotification>& plan) {
    platform::INotificationScheduler& scheduler = platform::Services::Notifications();
    // Up to MaxScheduled sends: the phone's store takes the new schedule once, not after each.
    const platform::ScheduleChanges changes(scheduler);
    EnsureChannel();
    const size_t count = std::min(plan.size(), static_cast<size_t>(MaxScheduled));
    for (size_t i = 0; i < count; ++i) {
        const PlannedNotification& item = plan[i];
        platform::ScheduledNotification notification;
        notification.id = AndroidNotificationId(static_cast<int32_t>(i));
        notification.channelId = AndroidChannelId;
        notification.title = item.title;
        notification.body = item.body;
        notification.fireTime = item.FireTime();
        notification.smallIcon = AndroidSmallIconId;
        notification.largeIcon = AndroidLargeIconId;
        notification.intentData = LocalNotificationOpenTracking::EncodePayload(item);
        scheduler.Send(notification);
    }
}

void LocalNotificationPlatform::CancelAll() {
    platform::INotificationScheduler& scheduler = platform::Services::Notifications();
    // Each call on its own: a refused bulk cancel still leaves the cancels by id and the tray to
    // take everything back (nothing may fire during play); the first refusal is raised at the end.
    std::exception_ptr first;
    const auto attempt = [&first](auto&& call) {
        try {
            call();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    const platform::ScheduleChanges changes(scheduler);
    attempt([&] { scheduler.CancelAll(); });
    // Each slot's id as well: some schedulers keep what another build of the app handed them.
    for (int32_t slot = 0; slot < MaxScheduled; ++slot)
        attempt([&] { scheduler.Cancel(AndroidNotificationId(slot)); });
    attempt([&] { scheduler.RemoveDisplayed(); });
    if (first) std::rethrow_exception(first);
}

std::optional<std::string> LocalNotificationPlatform::ReadOpenedPayload() {
    return platform::Services::Notifications().LastOpenedIntentData();
}
