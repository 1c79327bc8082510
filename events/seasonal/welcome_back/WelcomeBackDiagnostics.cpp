/*
 * Keeps a bounded, in-memory history of property sets, each stored with its clock readings and a
 * text dump of the welcome-back state at that moment. A recorded value passes through the time
 * readings and StateText into Append, which writes it to a ring and then tells the listeners. The
 * ring, its counters and the listener list share one static object, which is emptied when the
 * engine is destroyed. The remaining functions build the rich-text dump from a GameData record and
 * change nothing in it.
 */
#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

namespace {

constexpr const char* kWarning = "[WelcomeBack debug] ";
constexpr int64_t kSecondsPerDay = WelcomeBackRules::SecondsPerDay;

// next is the slot the following record goes into. Until the ring is full it equals count; after
// that it points at the oldest record, which is the one overwritten. totalSets keeps growing past
// the capacity.
struct History {
    std::array<WelcomeBackDiagnostics::PropertySet, WelcomeBackDiagnostics::Capacity> ring;
    size_t next = 0;
    size_t count = 0;
    int64_t totalSets = 0;
    WelcomeBackDiagnostics::Listeners changed;
};

History& TheHistory() {
    static History history;
    return history;
}

// The history belongs to one run: a new engine starts with none and without the last run's
// panels listening.
void ResetWithTheEngine() {
    // The static initializer runs once, so repeated calls add a single handler to the engine's
    // event.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&WelcomeBackDiagnostics::ResetSession);
        return true;
    }();
    (void)watching;
}

void Warn(const std::string& message) { platform::Debug::LogWarning(kWarning + message); }

void Notify() {
    // A copy: a panel that subscribes or leaves during the raise counts from the next one.
    for (const auto& callback : TheHistory().changed.Snapshot()) {
        // Each callback has its own try, so one that throws is logged and the remaining listeners
        // still hear of the change.
        try {
            callback();
        } catch (const std::exception& e) {
            Warn(e.what());
        } catch (...) {
            Warn("unknown error");
        }
    }
}

void Append(WelcomeBackDiagnostics::PropertySet record) {
    History& history = TheHistory();
    ++history.totalSets;
    // Taken after the increment, so the first record is number 1 and the newest one's number
    // equals totalSets, even when older records have been overwritten.
    record.sequence = history.totalSets;
    history.ring[history.next] = std::move(record);
    history.next = (history.next + 1) % WelcomeBackDiagnostics::Capacity;
    history.count = std::min(history.count + 1, WelcomeBackDiagnostics::Capacity);
    Notify();
}

std::string Line(const std::string& label, const std::string& value) { return label + ": " + value + "\n"; }
std::string Line(const std::string& label, int64_t value) { return Line(label, std::to_string(value)); }

// The switch has no default: a stored number outside the enum falls through to the end and is
// shown as that number.
std::string TierName(WelcomeBackTier tier) {
    switch (tier) {
        case WelcomeBackTier::None: return "None";
        case WelcomeBackTier::Short: return "Short";
        case WelcomeBackTier::Long: return "Long";
    }
    return std::to_string(static_cast<int32_t>(tier));
}

std::string Section(const std::string& heading) { return WelcomeBackDiagnostics::Heading(heading) + "\n"; }

}  // namespace

// Exceptions end here as a warning, so a failed diagnostic doesn't interrupt the caller. Append
// comes last: if a clock reading or the dump throws, the history stays as it was.
void WelcomeBackDiagnostics::RecordPropertySet(const std::string& value) {
    try {
        ResetWithTheEngine();
        PropertySet record;
        record.value = value;
        record.recordedUtc = platform::DateTimeOffset::UtcNow();
        record.trusted = WelcomeBackService::IsTimeTrusted();
        record.providerUtc = WelcomeBackService::Now();
        // Uses the time already stored in the record, so the dump's day and step values agree with
        // providerUtc.
        record.snapshot = StateText(GameData::Instance(), record.providerUtc);
        Append(std::move(record));
    } catch (const std::exception& e) {
        Warn(e.what());
    } catch (...) {
        Warn("unknown error");
    }
}

size_t WelcomeBackDiagnostics::Count() { return TheHistory().count; }

int64_t WelcomeBackDiagnostics::TotalSets() { return TheHistory().totalSets; }

// Index 0 is the newest record. The reference points into the ring, so a later append or clear can
// change what it shows; copy the record to keep it.
const WelcomeBackDiagnostics::PropertySet& WelcomeBackDiagnostics::Newest(size_t index) {
    const History& history = TheHistory();
    if (index >= history.count) throw std::out_of_range("index");
    // Capacity is added before subtracting so the unsigned sum can't wrap below zero. With 4 slots
    // and 5 appends, next is 1: index 0 gives (1+4-1-0)%4 = 0, the fifth record, and index 3 gives
    // slot 1, the second and oldest.
    return history.ring[(history.next + Capacity - 1 - index) % Capacity];
}

// Listeners stay subscribed and are notified; numbering restarts, so the next record is 1 again.
void WelcomeBackDiagnostics::ClearHistory() {
    History& history = TheHistory();
    history.ring.fill(PropertySet{});
    history.next = 0;
    history.count = 0;
    history.totalSets = 0;
    Notify();
}

void WelcomeBackDiagnostics::ResetSession() {
    // Listeners go first, so the notification inside ClearHistory reaches none of them.
    TheHistory().changed.Clear();
    ClearHistory();
}

void WelcomeBackDiagnostics::Listeners::Add(platform::Delegate<> callback) {
    if (callback) list_.push_back(std::move(callback));
}

// Searches from the back and removes one match: a callback added twice needs two removals, and an
// unknown one is ignored.
void WelcomeBackDiagnostics::Listeners::Remove(const platform::Delegate<>& callback) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
        if (*it == callback) {
            // A reverse iterator's base lies one element past it, hence the step before converting
            // to the forward iterator erase needs.
            list_.erase(std::next(it).base());
            return;
        }
    }
}

WelcomeBackDiagnostics::Listeners& WelcomeBackDiagnostics::Changed() {
    // Hooks the reset here too, so a panel that subscribes before anything is recorded is still
    // dropped with the engine.
    ResetWithTheEngine();
    return TheHistory().changed;
}

std::string WelcomeBackDiagnostics::StateText(const GameData* data, int64_t now) {
    if (!data) return "GameData not loaded.";
    const WelcomeBackState& state = data->welcomeBack;

    const int64_t previous = state.debugPreviousActivityUtc;
    const int64_t visit = state.debugVisitStartedUtc;
    // Zero when there is no previous activity or the visit isn't later than it, so the absence is
    // never negative. The day count below is whole days rounded down: three and a half days show
    // as 3, with the exact seconds beside it.
    const int64_t absence = previous > 0 && visit > previous ? visit - previous : 0;

    std::string text;
    text += Section("PREVIOUS VISIT — preserved before activity update");
    text += Line("Previous activity", Timestamp(previous));
    text += Line("Previous activity trusted", Flag(state.debugPreviousActivityTrusted));
    text += Line("Visit started", Timestamp(visit));
    text += Line("Source", state.debugPreviousActivityUsesLegacy ? "Legacy login (before first participation)"
                                                                 : "Welcome Back lastActiveUtc");
    text += Line("Absence", std::to_string(absence / kSecondsPerDay) + " days (" + std::to_string(absence) + " s)");

    text += "\n" + Section("USER_LAPSE — " + WelcomeBackRules::LapseValue(state, now));
    text += Line("Lapse initialized", Flag(state.lapseInitialized));
    text += Line("Lapse days", state.lapseDays);
    text += Line("Lapse day", state.lapseDayUtc);
    text += Line("Current day", WelcomeBackRules::UtcDay(now));

    text += "\n" + Section("EVENT PROGRESS");
    text += Line("Cycle", state.cycleId.empty() ? std::string("--") : state.cycleId);
    text += Line("Tier", TierName(state.tier));
    text += Line("Active", Flag(state.IsActive()));
    text += Line("Claimed", std::to_string(state.claimedSteps) + "/" + std::to_string(state.StepCount()));
    text += Line("Available step", WelcomeBackRules::AvailableStep(state, now));
    text += Line("Offline days", state.offlineDays);
    text += Line("Participation index", state.participationIndex);
    text += Line("Open index", state.trackingOpenIndex);
    text += Line("Stage index", state.trackingStageIndex);
    text += Line("Version", state.version);
    text += Line("Tracking cycle", state.trackingCycleId.empty() ? std::string("--") : state.trackingCycleId);

    text += "\n" + Section("CURRENT UTC TIMESTAMPS");
    text += Line("Last activity", Timestamp(state.lastActiveUtc));
    text += Line("Last activity trusted", Flag(state.lastActiveTrusted));
    text += Line("First shown", Timestamp(state.firstShownUtc));
    text += Line("Last claim", Timestamp(state.lastClaimUtc));
    text += Line("Legacy login", Timestamp(data->LastLoginUnixTime()));

    text += "\n" + Section("PENDING RETURN — temporary eligibility input");
    text += Line("Previous activity", Timestamp(state.pendingPreviousUtc));
    text += Line("Return", Timestamp(state.pendingReturnUtc));
    text += Line("Return (local)", Timestamp(state.pendingReturnLocalUtc));
    text += Line("Return trusted", Flag(state.pendingReturnTrusted));
    text += Line("Queued returns", static_cast<int64_t>(state.laterOfflineReturns.size()));
    return text;
}

// Zero means not set. Other values keep the raw seconds in brackets, so a number the date
// conversion rejects can still be read after "Invalid UTC".
std::string WelcomeBackDiagnostics::Timestamp(int64_t seconds) {
    if (seconds == 0) return "-- (0)";
    const std::string suffix = " [" + std::to_string(seconds) + "]";
    std::string formatted;
    try {
        formatted = platform::DateTime::FromUnixTimeSeconds(seconds).ToString("yyyy-MM-dd HH:mm:ss 'UTC'");
    } catch (const std::exception&) {
        return "Invalid UTC" + suffix;
    }
    return formatted + suffix;
}

std::string WelcomeBackDiagnostics::Heading(const std::string& text) {
    return "<color=#70E890><b>" + text + "</b></color>";
}

std::string WelcomeBackDiagnostics::Flag(bool value) {
    return value ? "<color=#70E890>True</color>" : "<color=#FFC66D>False</color>";
}
