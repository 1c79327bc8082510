/*
 * Carries the notification permission from one launch to the next in a one-word file, turns option
 * text into permission values, and reads or marks the phone's schedule. A PermissionLaunch sets
 * the platform's state and answer when built, writes changes out from Poll, and saves once more
 * before restoring the defaults when destroyed. It therefore has to exist before the game asks for
 * the permission. The words accepted as options are also those stored in the file, so renaming one
 * makes files kept under the old word unreadable.
 */
#include "HostNotifications.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "HostSupport.h"
#include "notifications/DontMissOutPopup.h"
#include "notifications/LocalNotificationOpenTracking.h"
#include "platform/engine/GameObject.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {

namespace {

// An answer must come while the game still waits for it.
constexpr double kLongestAnswerSeconds = NotificationPermissionPlatform::kRequestBoundSeconds - 1;

struct Named {
    const char* name;
    NativePermissionState state;
};
// One table serves both directions, so what PermissionName writes, ParsePermission reads back. A
// state without a row here would be written as "undetermined".
constexpr Named kStates[] = {{"granted", NativePermissionState::Granted},
                             {"undetermined", NativePermissionState::NotDetermined},
                             {"denied", NativePermissionState::Denied},
                             {"blocked", NativePermissionState::Blocked}};

}  // namespace

// The match is exact, case included: "Granted" is refused. The error pointer may be null, as when
// the kept file is read.
std::optional<NativePermissionState> ParsePermission(const std::string& text, std::string* error) {
    for (const Named& named : kStates)
        if (text == named.name) return named.state;
    if (error) *error = "must be granted, denied, blocked or undetermined, not \"" + text + "\"";
    return std::nullopt;
}

const char* PermissionName(NativePermissionState state) {
    for (const Named& named : kStates)
        if (named.state == state) return named.name;
    return "undetermined";
}

// "grant-after:2.5" gives GrantAfter with 2.5 seconds. "grant-after:", "grant-after:5s" and
// "deny-after:120" all fail: no number, text left over, and past the longest answer of 119.
std::optional<NativePermissionAnswer> ParsePermissionAnswer(const std::string& text, std::string* error) {
    if (text == "never") return NativePermissionAnswer{NativePermissionAnswer::Kind::Never, 0};
    for (const auto& [prefix, kind] : {std::pair{std::string("grant-after:"), NativePermissionAnswer::Kind::GrantAfter},
                                       std::pair{std::string("deny-after:"), NativePermissionAnswer::Kind::DenyAfter}}) {
        if (!text.starts_with(prefix)) continue;
        const std::string number = text.substr(prefix.size());
        double seconds = -1;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        // The end check refuses trailing text. The finite check is needed because from_chars also
        // reads "nan", which would pass both range comparisons. A refused number breaks out to the
        // shared error message below.
        if (ec != std::errc() || end != number.data() + number.size() || number.empty() || !std::isfinite(seconds) ||
            seconds < 0 || seconds > kLongestAnswerSeconds)
            break;
        return NativePermissionAnswer{kind, seconds};
    }
    if (error)
        *error = fmt::format("must be grant-after:S, deny-after:S (S seconds, 0 to {:g}: the game waits {:g} s for "
                             "an answer) or never, not \"{}\"",
                             kLongestAnswerSeconds, NotificationPermissionPlatform::kRequestBoundSeconds, text);
    return std::nullopt;
}

// A given state wins over the kept one and leaves kept_ empty, so the first Poll writes it to the
// file even if the game does not change it.
PermissionLaunch::PermissionLaunch(std::filesystem::path dataDir, std::optional<NativePermissionState> state,
                                   std::optional<NativePermissionAnswer> answer)
    : file_(std::move(dataDir) / kFileName) {
    if (!state) {
        // The phone keeps what the player last decided; a first launch was never asked.
        std::ifstream in(file_);
        std::string word;
        // A missing or empty file fails this read and leaves the state unset. An unknown word
        // leaves kept_ empty too, so the first Poll replaces it.
        if (in >> word) {
            state = ParsePermission(word, nullptr);
            if (state)
                kept_ = *state;
            else
                Print("tanglory: " + file_.string() + ": not a permission (\"" + word + "\"); not determined");
        }
    }
    NotificationPermissionPlatform::SetState(state.value_or(NativePermissionState::NotDetermined));
    if (answer) NotificationPermissionPlatform::SetAnswer(*answer);
}

void PermissionLaunch::Poll() {
    const NativePermissionState state = NotificationPermissionPlatform::GetState();
    // An empty kept_ differs from every state, which is what forces the first write.
    if (kept_ == state) return;
    // Kept as soon as it changes, through a rename: a launch killed later keeps it, as a phone does.
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is moved only after its
        // buffered text has been handed over.
        std::ofstream out(temp, std::ios::trunc);
        out << PermissionName(state) << '\n';
        if (!out) {
            Print("tanglory: the notification permission was not kept in " + file_.string());
            return;
        }
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters because the destructor
    // runs this code too.
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        Print("tanglory: the notification permission was not kept in " + file_.string() + ": " + ec.message());
        return;
    }
    // Set only once the rename has succeeded; after a failure the next Poll finds the difference
    // again and retries.
    kept_ = state;
}

PermissionLaunch::~PermissionLaunch() {
    // Must come before the reset below, or the file would receive "undetermined" in place of the
    // player's decision.
    Poll();
    NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
    NotificationPermissionPlatform::SetAnswer({});
}

bool OpenNotificationOnLaunch(const std::filesystem::path& dataDir, int32_t id, std::string* error) {
    platform::EmbeddedNotificationScheduler phone(dataDir);
    if (phone.OpenOnNextStart(id)) return true;
    if (error) *error = fmt::format("no notification {} is scheduled in {}", id, dataDir.string());
    return false;
}

// A payload that cannot be decoded still gets its line, with "?" for both the tier and the id.
std::string ScheduleLine(const platform::ScheduledNotification& notification) {
    std::string tier = "?", id = "?";
    if (auto decoded = LocalNotificationOpenTracking::TryDecodePayload(notification.intentData)) {
        tier = ToString(decoded->tier);
        id = decoded->id;
    }
    return fmt::format("{} {} {} {} {}", notification.id, notification.fireTime.ToString("yyyy-MM-dd HH:mm"), tier,
                       id, notification.title);
}

int PrintNotifications(const std::filesystem::path& dataDir) {
    std::string error;
    const auto scheduled = platform::EmbeddedNotificationScheduler::Peek(dataDir, &error);
    // No value means the schedule could not be read and gives exit code 1; an empty schedule is a
    // valid answer and gives 0.
    if (!scheduled) {
        Print("tanglory: notifications: " + error);
        return 1;
    }
    if (scheduled->empty()) Print("notifications: none scheduled");
    for (const auto& notification : *scheduled) Print(ScheduleLine(notification));
    return 0;
}

bool DontMissOutAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<DontMissOutPopup>(popup);
}

// The cast relies on the type check just before it. A missing or inactive button gives null, so
// the caller can look again once the popup shows it.
platform::Button* DontMissOutAnswer::NotifyMe(FrameBase& popup) {
    if (!Answers(popup)) return nullptr;
    KitButton* kit = platform::detail::AsKnown<DontMissOutPopup>(&popup)->btnNotifyMe.Get();
    return kit && kit->gameObject().activeInHierarchy() ? kit->gameObject().GetComponent<platform::Button>() : nullptr;
}

}  // namespace tanglory
