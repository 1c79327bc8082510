#include "events/rollback/EventCycleRollbackSnapshotStorage.h"

#include <cctype>
#include <exception>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Record.h"

namespace {

constexpr const char* kMalformed = "Event cycle rollback journal is malformed.";

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string MalformedLine(const std::string& message) {
    return message.empty() ? std::string(kMalformed) : std::string(kMalformed) + " " + message;
}

void WarnQuietly(const std::string& line) {
    try {
        platform::Debug::LogWarning(line);
    } catch (...) {
        // A warning that cannot be written must not cost the journal.
    }
}

}  // namespace

EventCycleRollbackSnapshotStorage::EventCycleRollbackSnapshotStorage()
    : preferences_(std::make_shared<DeviceStorePreferences>()) {}

EventCycleRollbackSnapshotStorage::EventCycleRollbackSnapshotStorage(
    std::shared_ptr<IEventCycleRollbackPreferences> preferences)
    : preferences_(std::move(preferences)) {
    if (!preferences_) throw platform::ArgumentNullException("preferences");
}

std::string EventCycleRollbackSnapshotStorage::Serialize(const EventCycleRollbackJournal& journal) {
    return platform::JsonUtility::ToJson(journal);
}

EventCycleRollbackSnapshotStorage::ParseOutcome EventCycleRollbackSnapshotStorage::Parse(
    const std::string& text) {
    ParseOutcome outcome;
    outcome.journal = std::make_unique<EventCycleRollbackJournal>();
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return outcome;

    auto malformed = [&](const std::string& message) {
        outcome.journal = std::make_unique<EventCycleRollbackJournal>();
        outcome.warning = MalformedLine(message);
        outcome.keepAside = true;
        return std::move(outcome);
    };
    // "null" is a JSON text but no journal.
    if (trimmed == "null") return malformed("");
    if (trimmed.front() != '{' || trimmed.back() != '}') return malformed("");

    auto journal = std::make_unique<EventCycleRollbackJournal>();
    platform::RecordReadCheck check;
    try {
        check = platform::JsonUtility::FromJsonOverwriteChecked(trimmed, *journal);
    } catch (const std::exception& error) {
        return malformed(error.what());
    }
    if (journal->schemaVersion != EventCycleRollbackJournal::CurrentSchemaVersion) {
        outcome.warning = "Event cycle rollback journal has unsupported schema version " +
                          std::to_string(journal->schemaVersion) + ".";
        // A journal of a newer build is no garbage: keep it for that build rather than let the next
        // save erase it.
        outcome.keepAside = true;
        return outcome;
    }
    if (!check.misfit.empty() && !check.forgiven) {
        // The lenient read kept defaults where values did not fit; the next save would write those
        // defaults over the stored values, so the original text is kept first.
        outcome.warning = "Event cycle rollback journal holds a value of the wrong type at " + check.misfit +
                          "; the rest was read.";
        outcome.keepAside = true;
    }
    outcome.journal = std::move(journal);
    return outcome;
}

std::unique_ptr<EventCycleRollbackJournal> EventCycleRollbackSnapshotStorage::Load() {
    const std::string text = preferences_->GetString(Key, "");
    ParseOutcome outcome = Parse(text);
    if (!outcome.warning.empty()) WarnQuietly(outcome.warning);
    if (outcome.keepAside) {
        // The text goes under a key of its own before any save can overwrite it; the journal key then
        // holds what was read (a new journal, or the sound part), so later loads do not keep the same
        // text aside again. That rewrite is no progress: the local save clock stays as it was.
        try {
            const std::string kept = preferences_->KeepAside(CorruptKeyPrefix, text);
            WarnQuietly("[EventCycleRollback] Kept the unreadable journal text under \"" + kept + "\".");
            preferences_->SetString(Key, Serialize(*outcome.journal));
            preferences_->Save();
        } catch (const std::exception& error) {
            try {
                platform::Debug::LogError(
                    std::string("[EventCycleRollback] Could not keep the journal text aside: ") +
                    error.what());
            } catch (...) {
            }
        }
    }
    return std::move(outcome.journal);
}

bool EventCycleRollbackSnapshotStorage::Save(const EventCycleRollbackJournal* journal) {
    if (!journal) throw platform::ArgumentNullException("journal");
    const std::string text = Serialize(*journal);
    if (preferences_->GetString(Key, "") == text) return false;
    preferences_->SetString(Key, text);
    preferences_->TouchLocalSaveClock();
    preferences_->Save();
    return true;
}
