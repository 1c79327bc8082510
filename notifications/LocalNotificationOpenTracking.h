#pragma once
// Each planned notification travels with a payload text ("id|tier|ticks[|trackingName]"); when the
// player opens the game from one, the payload is read back and "noti_game_open" is sent once per
// payload. The payload is outside input (any app can hand the game crafted intent data): it is
// capped before it is stored, and an open is reported only for a notification the history holds
// as delivered.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"

class LocalNotificationHistory;

class LocalNotificationOpenTracking {
  public:
    static constexpr const char* EventName = "noti_game_open";
    static constexpr const char* PrefLastTrackedPayload = "local_notification_last_opened";
    static constexpr char Separator = '|';
    static constexpr const char* NotiNameParam = "noti_name";
    // Longest payload looked at and stored, in characters.
    static constexpr size_t MaxPayloadLength = 512;
    // Longest tracking name sent.
    static constexpr size_t MaxTrackingNameLength = 100;

    struct Decoded {
        std::string id;
        NotificationTier tier = NotificationTier::Random;
        int64_t fireTimeTicks = 0;
        std::optional<std::string> trackingName;
    };

    static std::string EncodePayload(const PlannedNotification& planned);
    // Strict: 3 or 4 pieces, a non-empty id, a defined tier, ticks in the calendar's range.
    static std::optional<Decoded> TryDecodePayload(std::string_view payload);
    // Not empty and not the payload handled last.
    static bool ShouldTrack(std::string_view payload, std::string_view lastTracked);
    // category + "_" + id, each trimmed, lower-cased (invariant), spaces as "_".
    static std::string NotiName(std::string_view category, std::string_view id);
    // At most 100 characters and no control character: the names an open may report.
    static bool IsSendableTrackingName(std::string_view name);
    // {"noti_name": name}; none for an id the catalogue lacks when no tracking name is given, and
    // for a tracking name that is not sendable.
    static std::optional<std::map<std::string, std::string>> BuildParams(
        std::string_view id, const std::optional<std::string>& trackingName = std::nullopt);
    // Sends the open event once per payload, only for a notification `delivered` holds as
    // delivered (the history just merged at this entry). The time is not consulted.
    static void TrackIfOpened(std::string_view payload, platform::DateTime now,
                              const LocalNotificationHistory& delivered);
};
