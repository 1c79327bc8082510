#include "notifications/LocalNotificationPlatform.h"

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
    EnsureChannel();
    platform::INotificationScheduler& scheduler = platform::Services::Notifications();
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
    scheduler.CancelAll();
    // Each slot's id as well: some schedulers keep what another build of the app handed them.
    for (int32_t slot = 0; slot < MaxScheduled; ++slot) scheduler.Cancel(AndroidNotificationId(slot));
    scheduler.RemoveDisplayed();
}

std::optional<std::string> LocalNotificationPlatform::ReadOpenedPayload() {
    return platform::Services::Notifications().LastOpenedIntentData();
}
