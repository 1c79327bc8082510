#include "notifications/LocalNotificationOpenTracking.h"

// Placeholder: the payload and the open event.
std::string LocalNotificationOpenTracking::EncodePayload(const PlannedNotification&) { return {}; }
std::optional<LocalNotificationOpenTracking::Decoded> LocalNotificationOpenTracking::TryDecodePayload(std::string_view) {
    return std::nullopt;
}
bool LocalNotificationOpenTracking::ShouldTrack(std::string_view, std::string_view) { return false; }
std::string LocalNotificationOpenTracking::NotiName(std::string_view category, std::string_view id) {
    return std::string(category) + "_" + std::string(id);
}
std::optional<std::map<std::string, std::string>> LocalNotificationOpenTracking::BuildParams(
    std::string_view, const std::optional<std::string>&) {
    return std::nullopt;
}
void LocalNotificationOpenTracking::TrackIfOpened(std::string_view, platform::DateTime,
                                                  const LocalNotificationHistory&) {}
