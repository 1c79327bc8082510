/*
 * Builds a record for each sent value and appends it to one in-memory deque, oldest first. The
 * first call also subscribes Clear to the engine's end. Failures while recording become log
 * warnings, so the caller carries on.
 */
#include "events/seasonal/WelcomeBackDiagnostics.h"

#include <exception>

#include "events/seasonal/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Record.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"

namespace {

std::deque<WelcomeBackDiagnosticRecord>& Trail() {
    static std::deque<WelcomeBackDiagnosticRecord> records;
    return records;
}

// The trail belongs to one run: dropped when the engine ends, like the run's singletons.
void ForgetWithTheEngine() {
    // The static initialiser runs once, so repeated calls do not subscribe Clear again.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&WelcomeBackDiagnostics::Clear);
        return true;
    }();
    (void)watching;
}

}  // namespace

void WelcomeBackDiagnostics::RecordPropertySet(const std::string& value) {
    try {
        ForgetWithTheEngine();
        // Filled locally and appended last, so an exception midway leaves no partial record in the
        // trail.
        WelcomeBackDiagnosticRecord record;
        record.value = value;
        record.deviceUtc = platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
        record.timeTrusted = TrustTimeProvider::Exists() && TrustTimeProvider::Instance() &&
                             TrustTimeProvider::Instance()->IsTrusted();
        // This can be device time when no trusted time is available; read it together with
        // timeTrusted.
        record.trustedUtc = WelcomeBackService::Now();
        if (GameData* data = GameData::Instance()) {
            record.stateSnapshot = platform::JsonUtility::ToJson(data->WelcomeBack());
        } else {
            record.stateSnapshot = "(no player record)";
        }
        auto& records = Trail();
        // With 50 records kept, the 51st push drops the first.
        records.push_back(std::move(record));
        while (records.size() > kKeep) records.pop_front();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[WelcomeBack debug] ") + e.what());
    } catch (...) {
        platform::Debug::LogWarning("[WelcomeBack debug] unknown error");
    }
}

const std::deque<WelcomeBackDiagnosticRecord>& WelcomeBackDiagnostics::Records() {
    // A live reference, not a copy: later records and Clear change what the caller sees.
    return Trail();
}

void WelcomeBackDiagnostics::Clear() {
    Trail().clear();
}
