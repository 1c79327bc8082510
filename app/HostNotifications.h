#pragma once
// The host's side of local notifications: the phone's notification permission for a launch (set
// with --permission, else as the phone kept it from the last launch in the data directory), how
// the player answers the system's dialog (--permission-answer), a notification tapped before the
// launch (--open-notification) and `tanglory notifications`, which lists what the phone has
// scheduled. The home flow's don't-miss-out prompt is answered by the home visit
// (DontMissOutAnswer).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/notifications/NotificationScheduler.h"

class FrameBase;
namespace platform {
class Button;
}

namespace tanglory {

// "granted", "denied", "blocked", "undetermined".
std::optional<NativePermissionState> ParsePermission(const std::string& text, std::string* error);
const char* PermissionName(NativePermissionState state);
// "grant-after:S", "deny-after:S" (S seconds of real time, 0 to 119: the game waits 120 s), "never".
std::optional<NativePermissionAnswer> ParsePermissionAnswer(const std::string& text, std::string* error);

// The permission of one launch: the given state, else the one the phone kept in the data
// directory (not determined on a first launch), and the player's answer to the dialog. The state is
// kept for the next launch whenever it changes (Poll, each frame) and on the way out, after which
// the platform is back at its defaults.
class PermissionLaunch {
  public:
    static constexpr const char* kFileName = "notification_permission";
    PermissionLaunch(std::filesystem::path dataDir, std::optional<NativePermissionState> state,
                     std::optional<NativePermissionAnswer> answer);
    ~PermissionLaunch();
    PermissionLaunch(const PermissionLaunch&) = delete;
    PermissionLaunch& operator=(const PermissionLaunch&) = delete;
    void Poll();

  private:
    std::filesystem::path file_;
    std::optional<NativePermissionState> kept_;  // what the file holds
};

// Marks the scheduled notification `id` as the one the player tapped to open this launch; false
// with *error when the phone has no such notification scheduled.
bool OpenNotificationOnLaunch(const std::filesystem::path& dataDir, int32_t id, std::string* error);

// One line of the schedule: "101000 2026-03-02 08:00 Morning morning_2 <title>".
std::string ScheduleLine(const platform::ScheduledNotification& notification);
// `tanglory notifications`: the schedule kept in the data directory, one line each, or
// "notifications: none scheduled". 1 when the schedule cannot be read.
int PrintNotifications(const std::filesystem::path& dataDir);

// The don't-miss-out prompt of the home flow: the player asks to be notified.
class DontMissOutAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // The notify-me button's platform button, when it shows; none otherwise.
    static platform::Button* NotifyMe(FrameBase& popup);
};

}  // namespace tanglory
