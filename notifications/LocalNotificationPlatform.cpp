#include "notifications/LocalNotificationPlatform.h"

// Placeholders until the scheduling is written.
void LocalNotificationPlatform::EnsureChannel() { channelRegistered_ = true; }
void LocalNotificationPlatform::Schedule(const std::vector<PlannedNotification>&) {}
void LocalNotificationPlatform::CancelAll() {}
std::optional<std::string> LocalNotificationPlatform::ReadOpenedPayload() { return std::nullopt; }
