#pragma once
// The developer tools' side of local notifications: a compressed-time flag (a schedule squeezed so
// that one hour becomes one minute), an armed test notification (a copy of one planned
// notification meant to arrive a few seconds after the game goes to the background), and the texts
// that show planned notifications in the developer panel and the log.
//
// The test mode is switched off in this build: IsAvailable is false, Compressed reads false (its
// setter still stores the flag), and the two hooks the service passes every plan through (Apply,
// the two-argument WithArmedTest) hand the plan back unchanged, so neither a compressed schedule
// nor an armed test reaches the scheduler. The armed test is still stored, shown and cleared, and
// Compress and the three-argument WithArmedTest work for the panel. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

class LocalNotificationDebug {
  public:
    static constexpr const char* PrefCompressed = "local_notification_debug_compressed";
    static constexpr const char* PrefArmedTest = "local_notification_debug_armed";
    static constexpr int32_t CompressFactor = 60;
    static constexpr platform::TimeSpan TestDelay =
        platform::TimeSpan::FromTicks(5 * platform::TimeSpan::TicksPerSecond);

    static bool IsAvailable() { return false; }
    // Always false while the test mode is off.
    static bool Compressed() { return false; }
    // Stores 1 or 0 under PrefCompressed and saves the device store.
    static void SetCompressed(bool value);

    // The hooks of every new plan: the same plan while the test mode is off.
    static std::vector<PlannedNotification> Apply(std::vector<PlannedNotification> plan,
                                                  platform::DateTime exit);
    static std::vector<PlannedNotification> WithArmedTest(std::vector<PlannedNotification> plan,
                                                          platform::DateTime now);
    // The plan with the test made from armed added, in fire-time order (the test after planned
    // items of the same tick); the plan itself when there is no armed item.
    static std::vector<PlannedNotification> WithArmedTest(std::vector<PlannedNotification> plan,
                                                          const std::optional<PlannedNotification>& armed,
                                                          platform::DateTime now);
    // Copies whose fire times are exit + (fire time - exit) / factor, on ticks, truncated.
    static std::vector<PlannedNotification> Compress(const std::vector<PlannedNotification>& plan,
                                                     platform::DateTime exit, int32_t factor);
    // A copy of source firing TestDelay after now, without a once key.
    static std::optional<PlannedNotification> MakeTest(const std::optional<PlannedNotification>& source,
                                                       platform::DateTime now);
    static PlannedNotification Clone(const PlannedNotification& p) { return p; }

    // Stores a copy of source (its JSON text) under PrefArmedTest and saves the device store.
    static void Arm(const PlannedNotification& source);
    // Deletes the stored test, saving the store, when there is one.
    static void ClearArmed();
    // The stored test; none when absent, unreadable or without an id.
    static std::optional<PlannedNotification> LoadArmed();

    // The index to select in a fresh preview: -1 for none, else the item most like previous.
    static int32_t SelectIndex(const std::vector<PlannedNotification>* preview,
                               const std::optional<PlannedNotification>& previous);
    static std::string FormatPlan(const std::vector<PlannedNotification>& plan);
    static std::string FormatItem(const PlannedNotification& p);
    static std::string FormatLogLine(const PlannedNotification& p);
};
