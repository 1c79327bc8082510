#pragma once
// The game's side of the phone's notification scheduler (platform::Services::Notifications()):
// one channel registered once per process, every planned notification sent with an id of its
// slot, all of them taken back at once, and the intent data of the notification that opened the
// app. Calls may throw when the scheduler refuses; the service guards them.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notifications/NotificationRecords.h"

class LocalNotificationPlatform {
  public:
    static constexpr const char* AndroidChannelId = "quellwick_default";
    static constexpr const char* AndroidChannelName = "General";
    static constexpr const char* AndroidChannelDescription = "Game reminders";
    static constexpr int32_t AndroidChannelImportance = 3;
    static constexpr const char* AndroidSmallIconId = "noti_small_icon";
    static constexpr const char* AndroidLargeIconId = "app_icon";
    static constexpr int32_t MaxScheduled = 61;
    static constexpr int32_t AndroidBaseId = 101000;

    static bool IsIos() { return false; }
    static int32_t AndroidNotificationId(int32_t slot) { return AndroidBaseId + slot; }
    static void EnsureChannel();
    // The first MaxScheduled items, item i with the id AndroidBaseId + i.
    static void Schedule(const std::vector<PlannedNotification>& plan);
    // Everything scheduled, then each id of the slots one by one, then the displayed ones.
    static void CancelAll();
    static std::optional<std::string> ReadOpenedPayload();

    // Back to a fresh process (the channel registers again). For tests.
    static void ResetForTests() { channelRegistered_ = false; }

  private:
    static inline bool channelRegistered_ = false;
};
