/*
 * Keeps a notification schedule in memory and mirrors it to one JSON file. Construction loads the
 * file and turns a marked tap into a pending intent. Each scripted operation passes through Begin,
 * which logs it and may throw, then changes the vectors in Impl and, where stored state changed,
 * calls Save. Save writes at once, or only notes the need while a run of changes is open, and
 * EndChanges then does the writing. Peek reads the same file without building an instance, so it
 * alters neither the file nor the mark.
 */
#include "platform/notifications/EmbeddedNotificationScheduler.h"

#include "platform/engine/Application.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/store/DeviceStoreSync.h"

namespace platform {

namespace {

nlohmann::json ToJson(const NotificationChannel& c) {
    return {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}};
}

nlohmann::json ToJson(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"channelId", n.channelId},
            {"title", n.title},
            {"body", n.body},
            {"fireTicks", n.fireTime.Ticks()},
            {"fireKind", static_cast<int>(n.fireTime.Kind())},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"intentData", n.intentData}};
}

// Missing keys fall back to defaults, so an entry with fewer fields still loads; the importance
// default of 3 matches the struct's own initializer. A key that is present with the wrong type
// throws, and Load then rejects the whole file.
NotificationChannel ChannelFrom(const nlohmann::json& j) {
    NotificationChannel c;
    c.id = j.value("id", std::string());
    c.name = j.value("name", std::string());
    c.description = j.value("description", std::string());
    c.importance = j.value("importance", 3);
    return c;
}

ScheduledNotification NotificationFrom(const nlohmann::json& j) {
    ScheduledNotification n;
    n.id = j.value("id", 0);
    n.channelId = j.value("channelId", std::string());
    n.title = j.value("title", std::string());
    n.body = j.value("body", std::string());
    // The time is stored as two numbers, ticks and kind, and both are needed to rebuild the same
    // DateTime. The keys must match those ToJson writes.
    n.fireTime = DateTime(j.value("fireTicks", int64_t{0}), static_cast<DateTimeKind>(j.value("fireKind", 0)));
    n.smallIcon = j.value("smallIcon", std::string());
    n.largeIcon = j.value("largeIcon", std::string());
    n.intentData = j.value("intentData", std::string());
    return n;
}

}  // namespace

// Only channels, scheduled, openOnNextStart and lastAnswered reach the file; the script, the call
// log, the stale switch and the counter start afresh with each instance.
struct EmbeddedNotificationScheduler::Impl {
    std::filesystem::path file;
    ServiceScript script;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    std::optional<int32_t> openOnNextStart;
    std::optional<std::string> pendingIntent;  // the tap that opened this start, not yet answered
    std::optional<std::string> lastAnswered;   // kept across starts, for a stale repeat
    bool repeatStale = false;
    std::vector<std::string> calls;
    int removeDisplayed = 0;

    void Load() {
        if (file.empty()) return;
        std::string error;
        const std::optional<std::string> text = detail::ReadTextFile(file, &error);
        if (!text) return;  // first start
        try {
            const nlohmann::json doc = nlohmann::json::parse(*text);
            // at() throws when the array is missing, so a document lacking either list counts as
            // unreadable rather than as empty.
            for (const auto& c : doc.at("channels")) channels.push_back(ChannelFrom(c));
            for (const auto& n : doc.at("scheduled")) scheduled.push_back(NotificationFrom(n));
            // Write stores null when no tap is marked, and the type check makes that null read
            // back as no mark.
            if (doc.contains("openOnNextStart") && doc["openOnNextStart"].is_number_integer())
                openOnNextStart = doc["openOnNextStart"].get<int32_t>();
            if (doc.contains("lastAnswered") && doc["lastAnswered"].is_string())
                lastAnswered = doc["lastAnswered"].get<std::string>();
        } catch (const std::exception& e) {
            Debug::LogError("[LocalNotifications] the schedule in " + file.string() +
                            " cannot be read (" + e.what() + "); starting with none");
            // Entries are appended while parsing, so a failure at the third notification leaves
            // two behind. Everything is dropped to start from a consistent empty state, and the
            // file is moved away before a later Write could replace it.
            channels.clear();
            scheduled.clear();
            openOnNextStart.reset();
            lastAnswered.reset();
            detail::MoveFileAside(file);
        }
    }

    // Runs of changes open (BeginChanges), and whether one of them changed what the file keeps.
    int changeRuns = 0;
    bool unsaved = false;

    // Call after every change to stored state. In a run holding CancelAll and three Sends, this is
    // reached four times, sets the flag each time, and the file is written once by EndChanges.
    void Save() {
        if (file.empty()) return;
        if (changeRuns > 0) {
            unsaved = true;
            return;
        }
        Write();
    }

    void Write() const {
        // Both lists are created as arrays up front, so an empty schedule is written as [] and
        // still satisfies the at() lookups on loading.
        nlohmann::json doc = {{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
        for (const auto& c : channels) doc["channels"].push_back(ToJson(c));
        for (const auto& n : scheduled) doc["scheduled"].push_back(ToJson(n));
        doc["openOnNextStart"] = openOnNextStart ? nlohmann::json(*openOnNextStart) : nlohmann::json(nullptr);
        doc["lastAnswered"] = lastAnswered ? nlohmann::json(*lastAnswered) : nlohmann::json(nullptr);
        std::string error;
        // Like the device stores: a scratch data directory does not wait for the disk on each call.
        if (!detail::WritePrivateFile(file, doc.dump(2), &error, false, DeviceStoresDurable()))
            Debug::LogError("[LocalNotifications] the schedule was not saved: " + error);
    }

    // Records the call and throws its scripted failure, if any.
    void Begin(std::string_view operation, std::string record) {
        // Must run before the caller touches any state: the throw then leaves the schedule as it
        // was. The failed call is logged first, since nothing after the throw runs.
        const ScriptStep step = script.Next(operation);
        if (step.failure) {
            calls.push_back(record + " failed");
            throw InvalidOperationException(*step.failure);
        }
        calls.push_back(std::move(record));
    }
};

EmbeddedNotificationScheduler::EmbeddedNotificationScheduler()
    : EmbeddedNotificationScheduler(Application::persistentDataPath()) {}

EmbeddedNotificationScheduler::EmbeddedNotificationScheduler(std::filesystem::path dataDir)
    : impl_(std::make_unique<Impl>()) {
    if (!dataDir.empty()) impl_->file = dataDir / kFileName;
    impl_->Load();
    if (impl_->openOnNextStart) {
        // The player tapped it while the game was away: it left the schedule and opened this start.
        const int32_t id = *impl_->openOnNextStart;
        auto& s = impl_->scheduled;
        const auto it = std::find_if(s.begin(), s.end(), [id](const auto& n) { return n.id == id; });
        if (it != s.end()) {
            // The intent is copied out before erase destroys the entry. If the id is no longer
            // scheduled, no intent becomes pending.
            impl_->pendingIntent = it->intentData;
            s.erase(it);
        }
        // Clearing and saving the mark here makes the tap count for this start only; otherwise the
        // next instance would look for the same id again.
        impl_->openOnNextStart.reset();
        impl_->Save();
    }
}

EmbeddedNotificationScheduler::~EmbeddedNotificationScheduler() {
    // A run of changes left open keeps nothing back.
    if (impl_->unsaved) {
        // However deep the open runs are nested, a depth of 1 makes the single EndChanges below
        // reach zero and write.
        impl_->changeRuns = 1;
        EndChanges();
    }
}

void EmbeddedNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    impl_->Begin("RegisterChannel", "RegisterChannel " + channel.id);
    auto& c = impl_->channels;
    const auto it = std::find_if(c.begin(), c.end(), [&](const auto& x) { return x.id == channel.id; });
    if (it != c.end()) {
        *it = channel;
    } else {
        c.push_back(channel);
    }
    impl_->Save();
}

void EmbeddedNotificationScheduler::Send(const ScheduledNotification& notification) {
    impl_->Begin("Send", "Send " + std::to_string(notification.id));
    auto& s = impl_->scheduled;
    // Removing before appending keeps ids unique, which the lookups by id rely on. A tap already
    // marked for this id stays, so the next start answers the new intent data.
    std::erase_if(s, [&](const auto& n) { return n.id == notification.id; });
    s.push_back(notification);
    impl_->Save();
}

void EmbeddedNotificationScheduler::Cancel(int32_t id) {
    impl_->Begin("Cancel", "Cancel " + std::to_string(id));
    bool changed = std::erase_if(impl_->scheduled, [id](const auto& n) { return n.id == id; }) > 0;
    // The mark goes with the notification; left in place, a later Send reusing the id would
    // inherit the tap. An empty optional never equals an id.
    if (impl_->openOnNextStart == id) {
        impl_->openOnNextStart.reset();
        changed = true;
    }
    // An unknown id leaves the file untouched, though the call is still logged.
    if (changed) impl_->Save();
}

// Channels, a pending intent and the last answered one survive; only the schedule and the tap mark
// are emptied.
void EmbeddedNotificationScheduler::CancelAll() {
    impl_->Begin("CancelAll", "CancelAll");
    impl_->scheduled.clear();
    impl_->openOnNextStart.reset();
    impl_->Save();
}

void EmbeddedNotificationScheduler::RemoveDisplayed() {
    impl_->Begin("RemoveDisplayed", "RemoveDisplayed");
    // Counts successful calls only, because a scripted failure has already thrown in Begin.
    ++impl_->removeDisplayed;
}

std::optional<std::string> EmbeddedNotificationScheduler::LastOpenedIntentData() {
    impl_->Begin("LastOpenedIntentData", "LastOpenedIntentData");
    if (impl_->pendingIntent) {
        impl_->lastAnswered = std::move(impl_->pendingIntent);
        // A moved-from optional still holds a value, so without this reset the next call would
        // answer again.
        impl_->pendingIntent.reset();
        impl_->Save();
        return impl_->lastAnswered;
    }
    if (impl_->repeatStale) return impl_->lastAnswered;
    return std::nullopt;
}

void EmbeddedNotificationScheduler::BeginChanges() {
    ++impl_->changeRuns;
}

void EmbeddedNotificationScheduler::EndChanges() {
    // An EndChanges without a matching BeginChanges is ignored, so the depth cannot go negative.
    if (impl_->changeRuns == 0) return;
    // With two runs open, the first call lowers the depth to 1 and returns; the second reaches 0
    // and writes, provided something changed.
    if (--impl_->changeRuns > 0 || !impl_->unsaved) return;
    impl_->unsaved = false;
    // Ends a scope, also one a throw leaves: a schedule that cannot be written is reported, as a
    // failed write is, rather than thrown.
    try {
        impl_->Write();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[LocalNotifications] the schedule was not saved: ") + e.what());
    }
}

ServiceScript& EmbeddedNotificationScheduler::Script() { return impl_->script; }

std::vector<ScheduledNotification> EmbeddedNotificationScheduler::Scheduled() const {
    std::vector<ScheduledNotification> out = impl_->scheduled;
    // Entries with ticks 500 and id 7, ticks 500 and id 3, ticks 200 and id 9 come out as ids 9,
    // 3, 7. The kind of the time plays no part. The sort works on a copy, so the stored order
    // stays as sent.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.fireTime.Ticks() != b.fireTime.Ticks() ? a.fireTime.Ticks() < b.fireTime.Ticks() : a.id < b.id;
    });
    return out;
}

std::vector<NotificationChannel> EmbeddedNotificationScheduler::Channels() const { return impl_->channels; }

std::optional<std::vector<ScheduledNotification>> EmbeddedNotificationScheduler::Peek(
    const std::filesystem::path& dataDir, std::string* error) {
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::vector<ScheduledNotification>{};
    std::string why;
    const std::optional<std::string> text = detail::ReadTextFile(file, &why);
    std::vector<ScheduledNotification> out;
    try {
        // Throwing here sends a failed read through the same handler as a parse error, giving both
        // the same message form.
        if (!text) throw std::runtime_error(why);
        const nlohmann::json doc = nlohmann::json::parse(*text);
        for (const auto& n : doc.at("scheduled")) out.push_back(NotificationFrom(n));
    } catch (const std::exception& e) {
        if (error) *error = "the schedule in " + file.string() + " cannot be read (" + e.what() + ")";
        return std::nullopt;
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.fireTime.Ticks() != b.fireTime.Ticks() ? a.fireTime.Ticks() < b.fireTime.Ticks() : a.id < b.id;
    });
    return out;
}

// Holds one mark at a time: a second call replaces the first. It bypasses Begin, so it is neither
// logged nor open to scripted failure.
bool EmbeddedNotificationScheduler::OpenOnNextStart(int32_t id) {
    const auto& s = impl_->scheduled;
    if (std::none_of(s.begin(), s.end(), [id](const auto& n) { return n.id == id; })) return false;
    impl_->openOnNextStart = id;
    impl_->Save();
    return true;
}

void EmbeddedNotificationScheduler::RepeatStaleIntent(bool repeat) { impl_->repeatStale = repeat; }

// The reference points into this instance: it shows later calls as they are added and must not
// outlive the scheduler.
const std::vector<std::string>& EmbeddedNotificationScheduler::Calls() const { return impl_->calls; }

int EmbeddedNotificationScheduler::RemoveDisplayedCount() const { return impl_->removeDisplayed; }

}  // namespace platform
