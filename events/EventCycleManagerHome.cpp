// The home-entry cycle processing of the cycle manager: a joined event's window moves forward
// only here, never in the middle of play. Each home entry makes sure a window is stored, moves an
// ended window to the cycle that holds the present, starts a new cycle after the device clock
// was set back (for events that allow it), applies the token collection's first-join grace, and
// on every new cycle counts it, stores the window, deletes the old payload, lets the caller's
// initialiser make a fresh one, raises the just-started flag, announces the change and re-arms
// the deadline. The framework never builds payloads itself.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/CycleSchedule.h"
#include "events/EventBusMessages.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleHooks.h"
#include "events/EventCycleRevertTimeBranch.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "framework/time/CalendarEnd.h"
#include "framework/util/LogUtils.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {

constexpr const char* kTokenCollectionId = "token_collection";
// This id switches on extra diagnostic lines only; the event takes the same path as the others.
constexpr const char* kWinStreakId = "win_streak";
// Bounds the step-by-step search in AdvanceWindow, so a schedule whose window end never passes the
// present ends in a false answer instead of an endless loop.
constexpr int kMaxSteps = 1024;

const platform::TimeSpan kOneSecond = platform::TimeSpan::FromTicks(platform::TimeSpan::TicksPerSecond);

// The window is half-open: one from 10:00 to 11:00 holds 10:00 but not 11:00. Of two windows that
// meet at 11:00, only the later one holds that moment.
bool Inside(platform::DateTime now, platform::DateTime start, platform::DateTime end) {
    return start <= now && now < end;
}

std::string WindowEndName() {
    return "[EventCycle] cycle window end";
}

// An end at or before the start would make a window that holds no moment, so Inside could never be
// true for it. Such a window gets a length of one second: start and end both at 10:00:00 become
// 10:00:00 to 10:00:01.
platform::DateTime Repaired(platform::DateTime start, platform::DateTime end) {
    return end <= start ? CalendarEnd::Add(start, kOneSecond, WindowEndName) : end;
}

// The same repair where an empty window is a fault of the schedule worth an error line.
platform::DateTime RepairedWithError(platform::DateTime start, platform::DateTime end, const std::string& error) {
    if (end > start) return end;
    platform::Debug::LogError(error);
    return CalendarEnd::Add(start, kOneSecond, WindowEndName);
}

std::string Text(platform::DateTime value) { return value.ToString(); }
std::string Round(platform::DateTime value) { return value.ToString("O"); }

void Log(const std::string& line) { platform::Debug::Log(line); }

// The message carries only the id, so a receiver that wants the window has to look it up. For that
// reason the callers store the window before they send.
void SendUpdate(const std::string& eventId) { platform::Bus::Send(CycleWindowUpdatedEvent{eventId}); }

// The caller may pass no initialiser; calling an empty std::function would throw.
void RunInit(const std::function<void()>& initPayload) {
    if (initPayload) initPayload();
}

// The time taken is cleared before the save, so both changes go into the same SaveData call.
void CountParticipation(FeatureType type, bool resetTimeTaken = false) {
    FeatureData* data = Metricove::Data().GetFeatureData(type);
    if (!data) return;  // no record of the feature yet: nothing to count on
    data->IncreaseParticipationIndex();
    if (resetTimeTaken) data->ResetTimeTaken();
    Metricove::SaveData();
}

}  // namespace

// Each step either finishes the work and returns or hands on to the next one, and the order
// matters: rollback hook, first-join grace, window creation, restart after grace, reverted clock,
// and last the ordinary cutover. An event without a configured schedule or a join does nothing,
// not even the hook.
void EventCycleManager::ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload,
                                                bool skipLegacyCycleProcessing) {
    const bool winStreak = eventId == kWinStreakId;
    const std::shared_ptr<EventCycleConfigSO> cfg = FindConfig(eventId);
    if (!cfg || !cfg->schedule) {
        if (winStreak)
            platform::Debug::LogWarning("[WinStreakRollbackDiag][EventCycle] ProcessCycle skipped: config missing.");
        return;
    }
    if (!EventIndexStorage::HasJoined(eventId)) {
        if (winStreak)
            platform::Debug::LogWarning(
                "[WinStreakRollbackDiag][EventCycle] ProcessCycle skipped: player has not joined.");
        return;
    }
    if (winStreak) {
        Log(std::string("[WinStreakRollbackDiag][EventCycle] ProcessCycleOnHomeEnter started. ") +
            "useTrustTime=" + LogUtils::ToText(cfg->useTrustTime) +
            "; resetOnRevert=" + LogUtils::ToText(cfg->resetPayloadOnRevertedTime) + "; " +
            "skipLegacy=" + LogUtils::ToText(skipLegacyCycleProcessing) +
            "; localNow=" + Round(platform::DateTime::Now()));
    }

    platform::DateTime start;
    platform::DateTime end;
    int32_t version = 0;
    // Read before the hook runs, because the hook may write a window itself. Further down, a
    // window that exists although hadWindow is false and created is false can only have come from
    // the hook.
    const bool hadWindow = EventIndexStorage::TryGetCycleWindow(eventId, start, end, version);

    // The rollback keeps the replay and runs it when trusted time arrives during the session; it
    // goes through the live manager then, since this one may be gone by that time.
    std::function<void()> replay = [eventId, initPayload, skipLegacyCycleProcessing] {
        if (EventCycleManager* manager = EventCycleManager::Instance())
            manager->ProcessCycleOnHomeEnter(eventId, initPayload, skipLegacyCycleProcessing);
    };
    // With no hook set the answer is false and processing goes on. The replay holds its own copies
    // of the id and the initialiser, so it can be kept after this call has returned.
    const bool blockLegacy =
        EventCycleHooks::beforeHomeProcessing &&
        EventCycleHooks::beforeHomeProcessing(eventId, cfg.get(), initPayload, std::move(replay));
    if (winStreak) {
        Log(std::string("[WinStreakRollbackDiag][EventCycle] Rollback hook returned ") +
            (blockLegacy ? "BlockLegacyForRetry" : "ContinueLegacy") + ". " +
            "hadWindowBeforeHook=" + LogUtils::ToText(hadWindow));
    }
    // The skip flag is tested only here, after the hook, so a caller that skips the legacy part
    // still gets the rollback processing.
    if (blockLegacy || skipLegacyCycleProcessing) return;

    // One reading of the clock serves all the checks below. Reading it again between them could
    // put the same entry before a window's end in one check and after it in the next.
    const platform::DateTime now = GetNow(eventId);
    // This must come before EnsureWindowInitialized, which would store the window that has already
    // ended; the grace step gives up as soon as it finds a stored window.
    if (TryInitializeTokenCollectionFirstJoinGapWindow(eventId, *cfg, now, initPayload)) return;

    const bool created = EnsureWindowInitialized(eventId, *cfg, now);
    // Read again because the hook or EnsureWindowInitialized may have written the window since the
    // first read.
    if (!EventIndexStorage::TryGetCycleWindow(eventId, start, end, version)) return;
    NormalizeCycleWindow(*cfg->schedule, start, end);
    if (winStreak) {
        Log("[WinStreakRollbackDiag][EventCycle] Legacy cycle processing. now=" + Round(now) + "; " +
            "created=" + LogUtils::ToText(created) + "; window=" + Round(start) + ".." + Round(end) + "/v" +
            std::to_string(version));
    }

    // The restart has to look at the pre-start flag before the next call clears it. In the other
    // order the real start of the cycle would go unnoticed and the grace progress would stay.
    if (TryRestartTokenCollectionCycleAfterGrace(eventId, now, start, end, initPayload)) return;
    ClearTokenCollectionPreStartAccessIfStarted(eventId, now, start);

    if (created) {
        // The stored window does not hold the present, so there is no cycle to announce yet. The
        // payload stays as it is and only the deadline is set.
        if (!Inside(now, start, end)) {
            SyncDeadline(eventId);
            return;
        }
        Log("[EventCycleManager] " + eventId + " FIRST-INIT now=" + Text(now) + " in (" + Text(start) + "→" +
            Text(end) + ") v" + std::to_string(version) + " → reset+init payload");
        // A first window does not go through HandleCycleStarted, so no participation is counted on
        // this path.
        EventService::ResetPayload(eventId);
    } else {
        // Asked before the plain end check: after the clock was set back, now lies before the end
        // as well, and the window would pass for one that is still running.
        if (TryProcessRevertTimeNewCycle(eventId, *cfg, now, start, end, initPayload)) return;
        if (!hadWindow) {
            // The rollback hook wrote the window: announce it, but this is not a new cycle of the
            // legacy path, so the payload is neither deleted nor made here.
            if (Inside(now, start, end)) {
                Log("[EventCycleManager] " + eventId + " FIRST-INIT (via rollback) now=" + Text(now) + " in (" +
                    Text(start) + "→" + Text(end) + ") v" + std::to_string(version));
                RiserJustStartedFlag(eventId);
                SendUpdate(eventId);
            }
            SyncDeadline(eventId);
            return;
        }
        // Also true when now lies before the start, so a window that is still ahead is left alone.
        if (now < end) {
            SyncDeadline(eventId);
            return;
        }
        // AdvanceWindow overwrites start and end, so the old values are kept for the log line.
        const platform::DateTime oldStart = start;
        const platform::DateTime oldEnd = end;
        // On false the local start and end may already have moved, but nothing has been stored.
        // The next home entry starts again from the old stored window.
        if (!AdvanceWindow(start, end, *cfg, now)) {
            SyncDeadline(eventId);
            return;
        }
        // The count and the new window are in place before the payload is deleted and the
        // initialiser runs, so an initialiser that reads either of them sees the new cycle.
        HandleCycleStarted(eventId);
        // Saved with the version of the present configuration, not with the one read from storage.
        EventIndexStorage::SetCycleWindow(eventId, start, end, cfg->scheduleVersion);
        Log("[EventCycleManager] " + eventId + " CUTOVER old=(" + Text(oldStart) + "→" + Text(oldEnd) + ") → new=(" +
            Text(start) + "→" + Text(end) + ") v" + std::to_string(cfg->scheduleVersion) + ", now=" + Text(now) +
            " → reset+init payload");
        EventService::ResetPayload(eventId);
        if (!Inside(now, start, end)) {
            SyncDeadline(eventId);
            return;
        }
    }

    AnnounceNewCycle(eventId, initPayload);
    SyncDeadline(eventId);
}

// The callers have stored the window and deleted the old payload by now. The initialiser runs
// first, so that whoever reacts to the flag or the message finds the payload of the new cycle.
void EventCycleManager::AnnounceNewCycle(const std::string& eventId, const std::function<void()>& initPayload) {
    RunInit(initPayload);
    RiserJustStartedFlag(eventId);
    SendUpdate(eventId);
}

// True means that this call wrote the window. A stored window is left untouched whatever its
// version and even if it has ended; moving it on is the work of the later steps.
bool EventCycleManager::EnsureWindowInitialized(const std::string& eventId, const EventCycleConfigSO& cfg,
                                                platform::DateTime now) {
    platform::DateTime storedStart;
    platform::DateTime storedEnd;
    int32_t storedVersion = 0;
    if (EventIndexStorage::TryGetCycleWindow(eventId, storedStart, storedEnd, storedVersion)) return false;
    const CycleSchedule& schedule = *cfg.schedule;
    const platform::DateTime start = schedule.SnapStartAtOrBefore(now);
    const platform::DateTime end = RepairedWithError(start, schedule.GetCycleEnd(start),
                                                     "[EventCycleManager] Invalid initial window for " + eventId);
    // Stored even when now is not inside (a schedule with gaps, or a first start ahead).
    EventIndexStorage::SetCycleWindow(eventId, start, end, cfg.scheduleVersion);
    Log("[EventCycleManager] " + eventId + " INIT window (" + Text(start) + " → " + Text(end) + ") v" +
        std::to_string(cfg.scheduleVersion) + ", now=" + Text(now));
    return true;
}

// Changes start and end in place and answers true only if the new window holds now. On false the
// two may be half-way values that must not be stored. The way forward depends on the schedule: a
// direct jump, single steps, or a calculated number of fixed periods.
bool EventCycleManager::AdvanceWindow(platform::DateTime& start, platform::DateTime& end,
                                      const EventCycleConfigSO& cfg, platform::DateTime now) {
    if (now < end) return false;
    const CycleSchedule& schedule = *cfg.schedule;
    const platform::DateTime next = schedule.GetNextCycleStart(start);
    // Between two cycles the ended window stays. With a window from day 0 to day 3 and the next
    // start on day 7, day 5 ends here and day 7 goes on.
    if (now < next) {
        Log("[EventCycleManager] " + cfg.eventId + " GAP now=" + Text(now) + ", nextStart=" + Text(next));
        return false;
    }
    const platform::DateTime oldStart = start;
    const platform::DateTime oldEnd = end;
    if (schedule.CanJumpDirectFromNow()) {
        // However many cycles were missed: one jump, one new cycle.
        start = schedule.SnapStartAtOrBefore(now);
        end = schedule.GetCycleEnd(start);
        Log("[EventCycleManager] " + cfg.eventId + " AdvanceWindow DIRECT old=(" + Text(oldStart) + "→" +
            Text(oldEnd) + "), now=" + Text(now) + ", new=(" + Text(start) + "→" + Text(end) + ")");
        return Inside(now, start, end);
    }
    platform::TimeSpan period;
    platform::TimeSpan duration;
    if (!schedule.TryGetFixedPeriod(period, duration)) {
        // Each turn looks up the cycle one second after the last end, which lies past the
        // half-open window just left. An empty window is repaired on the way.
        for (int i = 0; i < kMaxSteps && now >= end; ++i) {
            const platform::DateTime stepStart = start;
            const platform::DateTime stepEnd = end;
            start = schedule.SnapStartAtOrBefore(CalendarEnd::Add(
                end, kOneSecond, [&] { return "[EventCycle] " + cfg.eventId + " cycle step"; }));
            end = Repaired(start, schedule.GetCycleEnd(start));
            Log("[EventCycleManager] " + cfg.eventId + " AdvanceWindow STEP old=(" + Text(stepStart) + "→" +
                Text(stepEnd) + "), now=" + Text(now) + ", new=(" + Text(start) + "→" + Text(end) + ")");
            if (Inside(now, start, end)) return true;
        }
        return false;
    }
    // A period that is not positive cannot be stepped by; such a schedule answers false rather
    // than divide by zero.
    if (period.Ticks() <= 0) return false;
    // Counts the periods from the old end and adds one, since an ended window moves at least once.
    // Take a window from day 0 to 3 with a period of 7 days. On day 8, (8 - 3) / 7 + 1 = 1 gives
    // days 7 to 10, which hold now. On day 12, (12 - 3) / 7 + 1 = 2 gives days 14 to 17, still
    // ahead, so the answer is false.
    const int64_t quotient = (now - end).Ticks() / period.Ticks() + 1;
    const int32_t k = quotient > std::numeric_limits<int32_t>::max() ? 1 : static_cast<int32_t>(quotient);
    start = CalendarEnd::Add(start, platform::TimeSpan::FromTicks(period.Ticks() * k),
                             [&] { return "[EventCycle] " + cfg.eventId + " cycle start"; });
    // The end is built from the new start and the schedule's duration, not by shifting the old
    // end, so the length follows the present schedule.
    end = CalendarEnd::Add(start, duration, [&] { return "[EventCycle] " + cfg.eventId + " cycle end"; });
    Log("[EventCycleManager] " + cfg.eventId + " AdvanceWindow FIXED old=(" + Text(oldStart) + "→" + Text(oldEnd) +
        "), now=" + Text(now) + ", k=" + std::to_string(k) + ", new=(" + Text(start) + "→" + Text(end) + ")");
    return Inside(now, start, end);
}

// Called once for each new cycle, before its payload is made. Some ids differ from the name of
// their feature type, such as hallo_ween and halloween_pinata, so the pairs are spelled out. An id
// that is neither named here nor registered with the counters is not counted.
void EventCycleManager::HandleCycleStarted(const std::string& eventId) {
    if (eventId == "chain_offer") {
        CountParticipation(FeatureType::chain_offer);
    } else if (eventId == "birthday_box") {
        CountParticipation(FeatureType::birthday_box);
    } else if (eventId == "party_duties") {
        CountParticipation(FeatureType::party_duties);
    } else if (eventId == "hallo_ween") {
        CountParticipation(FeatureType::halloween_pinata);
    } else if (eventId == "master_pass") {
        // The only event here that also clears its time taken when a cycle starts.
        CountParticipation(FeatureType::master_pass, true);
    } else if (eventId == kTokenCollectionId) {
        CountParticipation(FeatureType::key_collection);
        if (GameData* data = GameData::Instance()) data->IncreaseTokenKeyTypeCount();
    } else if (eventId == "thanks_giving") {
        // The Thanksgiving cycle tracking (with the thanksgiving feature record) comes with that event.
    } else if (const std::function<void()>* count = EventCycleHooks::CycleCounters().Find(eventId)) {
        // The card treasures and the purchase bonus count their cycles themselves.
        if (*count) (*count)();
    }
}

// True means the entry is finished, deadline included, and the caller must stop. False leaves the
// stored window and the payload as they were, and the ordinary end check follows.
bool EventCycleManager::TryProcessRevertTimeNewCycle(const std::string& eventId, const EventCycleConfigSO& cfg,
                                                     platform::DateTime now, platform::DateTime storedStart,
                                                     platform::DateTime storedEnd,
                                                     const std::function<void()>& initPayload) {
    // A grace window is stored ahead of its start, which looks just like a clock that was set
    // back. Without this check the next home entry could replace it and throw away the grace
    // progress.
    if (ShouldBypassRevertTimeBranchForTokenCollectionGrace(eventId, now, storedStart)) return false;
    const std::optional<EventCycleRevertTimeDecision> decision = EventCycleRevertTimeBranch::TryCreateNewCycleDecision(
        cfg.resetPayloadOnRevertedTime, cfg.schedule.get(), storedStart, now);
    if (!decision) return false;
    HandleCycleStarted(eventId);
    EventIndexStorage::SetCycleWindow(eventId, decision->CycleStartLocal, decision->CycleEndLocal,
                                      cfg.scheduleVersion);
    Log(std::string("[EventCycleManager] ") + eventId + " REVERT-TIME-CUTOVER " + "old=(" + Text(storedStart) +
        "->" + Text(storedEnd) + ") " + "new=(" + Text(decision->CycleStartLocal) + "->" +
        Text(decision->CycleEndLocal) + ") " + "v" + std::to_string(cfg.scheduleVersion) + ", now=" + Text(now) +
        " -> reset+init payload");
    EventService::ResetPayload(eventId);
    AnnounceNewCycle(eventId, initPayload);
    SyncDeadline(eventId);
    return true;
}

// Both signs are needed: now before the stored start, and the flag that the first-join grace left
// in the payload. Without the flag, an early now counts as a reverted clock.
bool EventCycleManager::ShouldBypassRevertTimeBranchForTokenCollectionGrace(const std::string& eventId,
                                                                           platform::DateTime now,
                                                                           platform::DateTime storedStart) {
    if (eventId != kTokenCollectionId || !(now < storedStart)) return false;
    const std::shared_ptr<TokenPayload> payload = EventService::FindPayload<TokenPayload>(kTokenCollectionId);
    return payload && payload->allowPreStartAccess;
}

// A player who joins between two cycles gets the window of the next cycle at once, with a flag
// that marks the time before its start. If cycles cover days 0 to 3 and 7 to 10, a first entry on
// day 5 stores days 7 to 10. The cycle is not counted here but in
// TryRestartTokenCollectionCycleAfterGrace, when it really starts.
bool EventCycleManager::TryInitializeTokenCollectionFirstJoinGapWindow(const std::string& eventId,
                                                                      const EventCycleConfigSO& cfg,
                                                                      platform::DateTime now,
                                                                      const std::function<void()>& initPayload) {
    if (eventId != kTokenCollectionId) return false;
    platform::DateTime storedStart;
    platform::DateTime storedEnd;
    int32_t storedVersion = 0;
    if (EventIndexStorage::TryGetCycleWindow(eventId, storedStart, storedEnd, storedVersion)) return false;
    const CycleSchedule& schedule = *cfg.schedule;
    const platform::DateTime start = schedule.SnapStartAtOrBefore(now);
    const platform::DateTime end =
        RepairedWithError(start, schedule.GetCycleEnd(start),
                          "[EventCycleManager] Invalid token collection initial gap window for " + eventId);
    std::shared_ptr<TokenPayload> payload = EventService::FindPayload<TokenPayload>(eventId);
    if (!ShouldInitializeTokenCollectionFirstJoinGrace(now, end, payload.get())) return false;
    const platform::DateTime graceStart = schedule.GetNextCycleStart(start);
    const platform::DateTime graceEnd =
        RepairedWithError(graceStart, schedule.GetCycleEnd(graceStart),
                          "[EventCycleManager] Invalid token collection grace window for " + eventId);
    EventIndexStorage::SetCycleWindow(eventId, graceStart, graceEnd, cfg.scheduleVersion);
    // A payload that already exists is kept with its progress; only a missing one is made.
    if (!payload) {
        EventService::ResetPayload(eventId);
        RunInit(initPayload);
        payload = EventService::GetPayload<TokenPayload>(eventId);
    }
    // Strictly before the start: at the very moment the cycle begins there is nothing left to wait
    // for.
    payload->allowPreStartAccess = now < graceStart;
    // Saved before the flag is raised and the message goes out, so that a receiver reads the
    // payload with its final access value.
    EventService::SavePayload(eventId, payload);
    RiserJustStartedFlag(eventId);
    SendUpdate(eventId);
    Log("[EventCycleManager] " + eventId + " FIRST-GRACE now=" + Text(now) + " using (" + Text(graceStart) + " → " +
        Text(graceEnd) + ") v" + std::to_string(cfg.scheduleVersion));
    SyncDeadline(eventId);
    return true;
}

// There is no grace while the window still runs. After its end, a missing payload, a grace already
// granted or a first popup not yet opened is enough. Once the popup has been opened, the player
// data must exist and hold the forced key collection feature.
bool EventCycleManager::ShouldInitializeTokenCollectionFirstJoinGrace(platform::DateTime now, platform::DateTime end,
                                                                     const TokenPayload* payload) {
    if (now < end) return false;
    if (!payload || payload->allowPreStartAccess || !payload->firstOpenPopup) return true;
    const GameData* data = GameData::Instance();
    return data && data->HasForced(Feature::KeyCollection);
}

// The first home entry inside the window after a grace turns the early access into a proper cycle.
// The stored window is already the right one, so only the payload is replaced. The flag goes with
// the old payload, which keeps a later entry from restarting the cycle again.
bool EventCycleManager::TryRestartTokenCollectionCycleAfterGrace(const std::string& eventId, platform::DateTime now,
                                                                platform::DateTime start, platform::DateTime end,
                                                                const std::function<void()>& initPayload) {
    if (eventId != kTokenCollectionId || !Inside(now, start, end)) return false;
    const std::shared_ptr<TokenPayload> payload = EventService::FindPayload<TokenPayload>(eventId);
    if (!payload || !payload->allowPreStartAccess) return false;
    Log("[EventCycleManager] " + eventId + " REAL-START after grace now=" + Text(now) + " in (" + Text(start) +
        " → " + Text(end) + ") → reset+init payload");
    HandleCycleStarted(eventId);
    // The progress of the grace period goes with the old payload.
    EventService::ResetPayload(eventId);
    AnnounceNewCycle(eventId, initPayload);
    return true;
}

// An entry inside the window was already handled by the restart, so a flag still set here belongs
// to a player who came back after the whole window had passed. Clearing it keeps the flag from
// outliving the wait it was set for.
void EventCycleManager::ClearTokenCollectionPreStartAccessIfStarted(const std::string& eventId,
                                                                   platform::DateTime now,
                                                                   platform::DateTime start) {
    if (eventId != kTokenCollectionId || now < start) return;
    const std::shared_ptr<TokenPayload> payload = EventService::FindPayload<TokenPayload>(eventId);
    if (!payload || !payload->allowPreStartAccess) return;
    payload->allowPreStartAccess = false;
    EventService::SavePayload(eventId, payload);
}
