/*
 * Holds the win streak's rules and storage steps: the pure clock and capture decisions, the live
 * payload, the login-time check, the pending-end copy, the reward ledger and the claim flows. A
 * typical change finds the live payload, has ValidateAndTouchLoginTime accept the clock, edits the
 * payload and saves it. A finished cycle lives on as one separate pending-end copy with its own
 * identity, kept in static members and in storage, and hydrated before it is judged. In the ledger
 * and claim methods a null payload argument means the live payload, and only that one is saved.
 * Claims and grants run inside one player-record transaction.
 */
#include "events/streaks/win_streak/WinStreakService.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>

#include "events/ClockRollbackReport.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackCoordinator.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakRollbackReconcileLogic.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// An empty text counts as blank, since all_of is true for an empty range. The character is taken
// as unsigned because isspace is undefined for negative values, which bytes of non-ASCII text can
// have.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ", ") + id;
    return out;
}

// Also the stored form of the pending-end identity: start, end and version joined by bars, such as
// "100|200|3". TryLoadPendingEndIdentity splits exactly this form, so a change here makes
// identities already on the device unreadable.
std::string IdentityText(const EventCycleRollbackCycleIdentity& id) {
    return std::to_string(id.startUtcTicks) + "|" + std::to_string(id.endUtcTicks) + "|" +
           std::to_string(id.scheduleVersion);
}

// Accepts a text only when the whole of it is one number that fits: "12" passes, "12x" and an
// empty text do not. The output is left as it was on a failure.
bool ParseInt64(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure of this call.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
}

// Records a milestone's claim and grants its rewards as one step: the player record's reward
// transaction holds every save (the payload's too) until both are done, and a failure restores
// the payload as well as the record, so a claim is never kept without its grant or the reverse.
// live: the payload is the stored one and is saved back on a failure.
void RecordAndGrant(WinStreakPayLoad* payload, bool live, const std::function<void()>& apply) {
    GameData* record = GameData::Instance();
    // Without a player record there is no transaction to join: the step runs directly and an
    // exception goes straight to the caller.
    if (!record) {
        apply();
        return;
    }
    // A full copy by value, because the claim edits the payload in place. A null payload leaves
    // nothing to restore.
    const std::optional<WinStreakPayLoad> before =
        payload ? std::optional<WinStreakPayLoad>(*payload) : std::nullopt;
    try {
        record->CommitRewardMutation(apply);
    } catch (...) {
        // Written back into the same object rather than swapped for a new one, so whoever shares
        // the pointer sees the old ledger again.
        if (before) {
            *payload = *before;
            if (live) WinStreakService::SavePayLoad(WinStreakService::FindPayLoad());
        }
        // The caller must not go on as if the claim had worked: ClaimReward then shows no popup,
        // and the claim-all loop stops with the milestones before this one already committed.
        throw;
    }
}

}  // namespace

// Text for the log only, not a saved form: fields such as lastValidLoginUnixTime and
// useCardAlbumRewards are not in it.
std::string WinStreakPayLoad::ToString() const {
    return "WinStreakPayLoad{ oldFirstWinDate='" + oldFirstWinDate + "', completeEvent=" +
           (completeEvent ? "True" : "False") + ", completeFirstTime=" + (completeFirstTime ? "True" : "False") +
           ", currentStreak=" + std::to_string(currentStreak) + ", previousStreak=" + std::to_string(previousStreak) +
           ", unReClaimableRewards=[" + Join(unReClaimableRewards) + "], claimedRewards=[" + Join(claimedRewards) +
           "], claimableRewards=[" + Join(claimableRewards) + "], sessionCompleted=" +
           (sessionCompleted ? "True" : "False") + ", strategyId=" + std::to_string(strategyId) + " }";
}

// ---- pure logic ----

bool WinStreakClockRollbackLogic::IsObservationValid(int64_t baseline, int64_t now, bool isTrusted,
                                                     int64_t toleranceSeconds) {
    // A baseline below 1 means no login time has been recorded yet, so there is nothing to fall
    // behind. Trusted time passes even when it is earlier than the baseline, because the baseline
    // is the value in doubt then.
    if (baseline < 1 || isTrusted) return true;
    // With a baseline of 1000 and a tolerance of 60, an untrusted 940 still passes and 939 is
    // refused. A negative tolerance counts as 0.
    return now >= baseline - std::max<int64_t>(0, toleranceSeconds);
}

// Only trusted time can lower the baseline. From 1000, a reading of 950 gives 950 when trusted and
// 1000 when not, so small backward steps within the tolerance cannot add up over repeated checks.
int64_t WinStreakClockRollbackLogic::ResolveNextBaseline(int64_t baseline, int64_t now, bool isTrusted) {
    return isTrusted ? now : std::max(baseline, now);
}

// The key is the player's local calendar date, in the same format IsSameLocalDate tries first.
std::string WinStreakClockRollbackLogic::BuildLocalDateKey(platform::DateTimeOffset observation) {
    return observation.LocalDateTime().ToString(StableDateFormat);
}

bool WinStreakClockRollbackLogic::IsSameLocalDate(const std::string& storedValue, platform::DateTimeOffset observation) {
    if (Blank(storedValue)) return false;
    platform::DateTime parsed;
    // The exact format is tried first, then a general parse, so a date saved in another form is
    // still recognised. A text that neither can read is not the same date, and the win then counts
    // as the day's first.
    if (!platform::DateTime::TryParseExact(storedValue, StableDateFormat, platform::DateTimeStyles::None, parsed) &&
        !platform::DateTime::TryParse(storedValue, parsed, platform::DateTimeStyles::AllowWhiteSpaces))
        return false;
    // Only the dates are compared: 23:59 and 00:01 two minutes later are different days.
    return parsed.Date() == observation.LocalDateTime().Date();
}

bool WinStreakRollbackCaptureLogic::IsCachedPayloadStale(const EventCycleRollbackCycleIdentity& cached,
                                                         const EventCycleRollbackCycleIdentity& finishing) {
    // Without a valid finishing cycle there is nothing to measure the copy against, so it is kept.
    if (!finishing.IsValid()) return false;
    // A copy whose own cycle is unknown cannot be shown to belong to the finishing one, so it
    // counts as stale against a valid cycle.
    if (!cached.IsValid()) return true;
    return !(cached == finishing);
}

bool WinStreakRollbackCaptureLogic::ShouldCaptureFinishingCycle(bool isFinishedByTime, bool hasCachedPayload,
                                                                const EventCycleRollbackCycleIdentity& cached,
                                                                const EventCycleRollbackCycleIdentity& finishing) {
    // A cycle still running is not captured, and a finished one without a copy is captured. Only a
    // finished cycle that meets an existing copy needs the stale test below.
    if (!isFinishedByTime || !hasCachedPayload) return isFinishedByTime;
    return IsCachedPayloadStale(cached, finishing);
}

bool WinStreakRollbackCaptureLogic::ShouldCaptureFinishedCycle(bool hasCachedPayload,
                                                               const EventCycleRollbackCycleIdentity& cached,
                                                               const EventCycleRollbackCycleIdentity& source,
                                                               const EventCycleRollbackCycleIdentity& target,
                                                               platform::DateTimeOffset trustedNow) {
    // A copy that already belongs to the source cycle is left alone; a stale one does not stand in
    // the way. Unlike ShouldCaptureFinishingCycle, the end of the cycle is judged from the
    // identities and trusted time, not from a flag.
    if (hasCachedPayload && !IsCachedPayloadStale(cached, source)) return false;
    return IsLaterBegunCycle(source, target, trustedNow);
}

bool WinStreakRollbackCaptureLogic::IsLaterBegunCycle(const EventCycleRollbackCycleIdentity& source,
                                                      const EventCycleRollbackCycleIdentity& target,
                                                      platform::DateTimeOffset trustedNow) {
    if (!source.IsValid() || !target.IsValid() || source == target) return false;
    const int64_t t = trustedNow.UtcTicks();
    // The end is exclusive, so time equal to it is already past the source. With a source of
    // 100-200 and a target of 200-300, 200 passes and 199 does not. A target of 150-250 overlaps
    // the source and fails at any time.
    return t >= source.endUtcTicks && t >= target.startUtcTicks && target.startUtcTicks >= source.endUtcTicks;
}

// ---- storage, joining ----

WinStreakService::PayloadPtr WinStreakService::FindPayLoad() {
    // Can be null when there is no payload. Callers here test for that or pass the pointer on to
    // code that handles null, while GetPayLoad's result is used directly.
    return EventService::FindPayload<WinStreakPayLoad>(EventId);
}

WinStreakService::PayloadPtr WinStreakService::GetPayLoad() {
    return EventService::GetPayload<WinStreakPayLoad>(EventId);
}

void WinStreakService::SavePayLoad(PayloadPtr payload) {
    if (!payload) return;
    EventService::SavePayload<WinStreakPayLoad>(EventId, std::move(payload));
}

// Saves only when the argument is the very object the event service hands out, compared by
// address. A clone, such as the pending-end copy, returns false and so cannot overwrite the
// running cycle's payload.
bool WinStreakService::SaveIfLive(WinStreakPayLoad* payload) {
    PayloadPtr live = FindPayLoad();
    if (!live || live.get() != payload) {
        PayloadPtr cached = GetPayLoad();
        if (cached.get() != payload) return false;
        live = cached;
    }
    SavePayLoad(live);
    return true;
}

void WinStreakService::JoinEvent() {
    // An event already joined keeps its payload; going on would replace the progress with a new,
    // empty one.
    if (EventService::HasJoined(EventId)) return;
    // Must come before InitPayload, which chooses the strategy from the joined cycle's snapshot
    // and falls back to strategy 1 without one.
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->EnsureJoined(EventId);
    InitPayload();
}

// Joins only through a manager that already exists and reports the streak as available; without
// one the call does nothing.
void WinStreakService::EnsureJoinEvent() {
    WinStreakManager* manager = WinStreakManager::Existing();
    if (EventService::IsWinStreakEnabled() && manager && manager->IsWinStreakAvailable()) JoinEvent();
}

void WinStreakService::InitPayload() {
    platform::DateTimeOffset now;
    bool trusted = false;
    TryResolveLoginClock(now, trusted);
    platform::Debug::Log("[WinStreakRollbackDiag][Service] InitPayload at " + now.ToString("o") +
                         (trusted ? " (trusted)" : " (untrusted)"));
    auto payload = std::make_shared<WinStreakPayLoad>();
    const GameData* record = GameData::Instance();
    // Taken from the player record alone. Whether the card season is running is looked at later,
    // by EnsureCardAlbumRewardState, which corrects the flag if needed.
    payload->useCardAlbumRewards = record && record->IsClaimFreeStartSeason();
    // The first baseline is the current reading, trusted or not; a later trusted reading may lower
    // it.
    payload->lastValidLoginUnixTime = now.ToUnixTimeSeconds();
    payload->strategyId = ResolveStrategyIdForCurrentCycle();
    SavePayLoad(payload);
}

// The strategy follows the start of the joined cycle and a remote switch, not the present time.
// InitPayload writes the result into the payload, so the choice is made once as the payload is
// created.
int32_t WinStreakService::ResolveStrategyIdForCurrentCycle() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->TryGetJoinedSnapshot(EventId, snapshot) || !snapshot.joined) return 1;
    const int32_t id = WinStreakThemeService::ResolveStrategyId(
        snapshot.cycleStartLocal, CV_Data::GetBoolData(WinStreakThemeService::HalloweenRemoteKey));
    platform::Debug::Log("[WinStreakService] Strategy for the cycle starting " + snapshot.cycleStartLocal.ToString("o") +
                         ": " + std::to_string(id));
    return id;
}

// ---- login time ----

bool WinStreakService::TryResolveLoginClock(platform::DateTimeOffset& resolvedNow, bool& isTrusted) {
    // The order is an injected clock, then the trusted-time provider, then the device clock, which
    // is reported as untrusted. Each path gives a time and returns true, which is why callers in
    // this file ignore the result.
    if (clockSource_) {
        clockSource_(resolvedNow, isTrusted);
        return true;
    }
    if (TrustTimeProvider::Exists()) {
        if (TrustTimeProvider* provider = TrustTimeProvider::Instance()) {
            resolvedNow = provider->Now();
            isTrusted = provider->IsTrusted();
            return true;
        }
    }
    resolvedNow = platform::DateTimeOffset::Now();
    isTrusted = false;
    return true;
}

// Checks without moving the baseline; use ValidateAndTouchLoginTime when an accepted reading
// should also be recorded.
bool WinStreakService::IsValidLoginTime(const WinStreakPayLoad* payload) {
    if (!payload) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] IsValidLoginTime: no payload.");
        return false;
    }
    platform::DateTimeOffset now;
    bool trusted = false;
    TryResolveLoginClock(now, trusted);
    const bool valid = WinStreakClockRollbackLogic::IsObservationValid(
        payload->lastValidLoginUnixTime, now.ToUnixTimeSeconds(), trusted,
        WinStreakClockRollbackLogic::RollbackToleranceSeconds);
    if (!valid) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] IsValidLoginTime: the clock is behind the baseline.");
        ReportClockRollbackOnce();
    }
    return valid;
}

bool WinStreakService::IsValidLoginTime() {
    PayloadPtr payload = FindPayLoad();
    return IsValidLoginTime(payload.get());
}

bool WinStreakService::ValidateAndTouchLoginTime(WinStreakPayLoad* payload, bool saveChanges) {
    PayloadPtr found;
    if (!payload) {
        found = FindPayLoad();
        payload = found.get();
    }
    // Still null here means that no live payload exists either. Callers rely on this false as
    // their own null check before they use the payload.
    if (!payload) return false;
    platform::DateTimeOffset now;
    bool trusted = false;
    TryResolveLoginClock(now, trusted);
    return ValidateAndTouchLoginTime(payload, now, trusted, saveChanges);
}

// The shared gate in front of progress and claims. A refused reading leaves the payload untouched
// and is reported; an accepted one moves the baseline by ResolveNextBaseline. Taking the time as
// an argument lets a caller use one reading for this check and for its own work.
bool WinStreakService::ValidateAndTouchLoginTime(WinStreakPayLoad* payload, platform::DateTimeOffset resolvedNow,
                                                 bool isTrusted, bool saveChanges) {
    if (!payload) return false;
    const int64_t baseline = payload->lastValidLoginUnixTime;
    const int64_t now = resolvedNow.ToUnixTimeSeconds();
    const bool valid = WinStreakClockRollbackLogic::IsObservationValid(
        baseline, now, isTrusted, WinStreakClockRollbackLogic::RollbackToleranceSeconds);
    if (!valid) {
        platform::Debug::LogWarning(platform::Format(
            "[WinStreakRollbackDiag][Service] Login time refused: now={0}; baseline={1}; trusted={2}", now, baseline,
            isTrusted ? "True" : "False"));
        ReportClockRollbackOnce();
        return false;
    }
    const int64_t next = WinStreakClockRollbackLogic::ResolveNextBaseline(baseline, now, isTrusted);
    if (next != baseline) {
        payload->lastValidLoginUnixTime = next;
        platform::Debug::Log(platform::Format("[WinStreakRollbackDiag][Service] Baseline moved {0} -> {1}", baseline, next));
        // Small moves stay in memory and reach storage with the next save of the payload, which
        // avoids a write at each check. The absolute value matters because trusted time can move
        // the baseline back. SaveIfLive keeps a detached copy from being written as the live
        // payload.
        if (saveChanges && std::llabs(next - baseline) >= MinPersistIntervalSeconds) SaveIfLive(payload);
    }
    return true;
}

// Wanted only for the move of the baseline, so a refusal is dropped here; it has been logged and
// reported by then.
void WinStreakService::TouchLastValidLoginTime() {
    (void)ValidateAndTouchLoginTime(nullptr, true);
}

// For actions of the player: the same gate as elsewhere, but a refusal also shows a message
// instead of passing silently.
bool WinStreakService::ValidateInteractionTime() {
    if (ValidateAndTouchLoginTime(nullptr, true)) return true;
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"), 3.f);
    return false;
}

void WinStreakService::ReportClockRollbackOnce() {
    ClockRollbackReport::SendOnce();
}

// ---- session and flags ----

void WinStreakService::StartNewSession() {
    PayloadPtr payload = FindPayLoad();
    // Doubles as the null check: for a missing payload the gate looks for the live one again and
    // returns false when there is none, so the lines below can use the pointer.
    if (!ValidateAndTouchLoginTime(payload.get(), true)) return;
    payload->sessionCompleted = false;
    SavePayLoad(payload);
}

void WinStreakService::MarkSessionCompleted() {
    PayloadPtr payload = FindPayLoad();
    if (!ValidateAndTouchLoginTime(payload.get(), true)) return;
    payload->sessionCompleted = true;
    SavePayLoad(payload);
}

void WinStreakService::ConsumeSession() {
    MarkSessionCompleted();
}

bool WinStreakService::IsSessionNotCompleted() {
    return !GetPayLoad()->sessionCompleted;
}

// Null completes the live payload and saves it. A payload passed in is changed in memory only, and
// keeping it is up to the caller.
void WinStreakService::CompleteEvent(WinStreakPayLoad* usedPayload) {
    if (!EventService::IsWinStreakEnabled()) return;
    PayloadPtr live;
    WinStreakPayLoad* payload = usedPayload;
    if (!payload) {
        live = FindPayLoad();
        payload = live.get();
    }
    if (!ValidateAndTouchLoginTime(payload, usedPayload == nullptr)) return;
    // A repeated call ends here, so the save and the refresh of the UI happen only at the first
    // completion.
    if (payload->completeEvent) return;
    payload->completeEvent = true;
    if (live) SavePayLoad(live);
    if (WinStreakManager* manager = WinStreakManager::Existing()) manager->ForceUpdateUI();
}

// No payload counts as not completed.
bool WinStreakService::IsEventCompleted() {
    PayloadPtr payload = FindPayLoad();
    return payload && payload->completeEvent;
}

bool WinStreakService::ShouldShowStartPopup() {
    return GetPayLoad()->isShowStart;
}

// Like the checkpoint and fish-state setters below, this saves without the login-time gate, so a
// clock set back does not block what are display states rather than progress.
void WinStreakService::MarkShownStartPopup() {
    PayloadPtr payload = GetPayLoad();
    payload->isShowStart = false;
    SavePayLoad(payload);
}

int32_t WinStreakService::GetOpenCheckpointMilestoneId() {
    return GetPayLoad()->openCheckpointMilestoneId;
}

void WinStreakService::SetOpenCheckpointMilestoneId(int32_t milestoneId) {
    PayloadPtr payload = GetPayLoad();
    payload->openCheckpointMilestoneId = milestoneId;
    SavePayLoad(payload);
}

int32_t WinStreakService::GetSavedFishState() {
    return GetPayLoad()->savedFishState;
}

void WinStreakService::SetSavedFishState(int32_t state) {
    PayloadPtr payload = GetPayLoad();
    payload->savedFishState = state;
    SavePayLoad(payload);
}

bool WinStreakService::IsDayFirstWin() {
    platform::DateTimeOffset now;
    bool trusted = false;
    TryResolveLoginClock(now, trusted);
    PayloadPtr payload = FindPayLoad();
    return IsDayFirstWin(payload.get(), now);
}

// A missing payload, a blank date and a date other than today's all count as a first win. This
// only asks: the clock is not validated, and TryClaimFirstWin is what records the day.
bool WinStreakService::IsDayFirstWin(const WinStreakPayLoad* payload, platform::DateTimeOffset resolvedNow) {
    return !payload || Blank(payload->oldFirstWinDate) ||
           !WinStreakClockRollbackLogic::IsSameLocalDate(payload->oldFirstWinDate, resolvedNow);
}

bool WinStreakService::TryClaimFirstWin() {
    platform::DateTimeOffset now;
    bool trusted = false;
    // One reading serves the gate, the date test and the stored key, so midnight passing between
    // these steps cannot make them disagree.
    TryResolveLoginClock(now, trusted);
    PayloadPtr payload = FindPayLoad();
    // The gate comes before the date test: a device clock set back by a day gives a date other
    // than the stored one and would pass as a new day.
    if (!ValidateAndTouchLoginTime(payload.get(), now, trusted, true)) return false;
    if (!IsDayFirstWin(payload.get(), now)) return false;
    payload->oldFirstWinDate = WinStreakClockRollbackLogic::BuildLocalDateKey(now);
    SavePayLoad(payload);
    return true;
}

// ---- the pending-end payload ----

void WinStreakService::EnsureOldPayloadHydrated() {
    // Storage is read once per run. The flag is set before the read, so a run that finds no copy
    // does not look again.
    if (pendingEndPayloadLoaded_) return;
    pendingEndPayloadLoaded_ = true;
    // A copy already in memory wins over the stored one.
    if (oldPayLoad_) return;
    oldPayLoad_ = EventService::FindPayload<WinStreakPayLoad>(PendingEndPayloadEventId);
    EventCycleRollbackCycleIdentity identity;
    // When the stored identity is missing or unreadable the copy is still kept, with an invalid
    // identity. IsCachedPayloadStale then treats it as stale against a valid cycle.
    if (oldPayLoad_ && TryLoadPendingEndIdentity(identity)) oldCycleIdentity_ = identity;
}

bool WinStreakService::HasCachedOldPayload() {
    EnsureOldPayloadHydrated();
    return static_cast<bool>(oldPayLoad_);
}

EventCycleRollbackCycleIdentity WinStreakService::CachedOldCycleIdentity() {
    EnsureOldPayloadHydrated();
    return oldCycleIdentity_;
}

// Looks in memory and then in storage without hydrating, so asking does not change the cached
// state.
bool WinStreakService::HasPersistedPendingEndPayload() {
    return oldPayLoad_ || EventService::FindPayload<WinStreakPayLoad>(PendingEndPayloadEventId);
}

// The capture used outside a rollback: once the joined cycle is over by time, its live payload is
// set aside as the pending-end copy. No joined snapshot means no cycle to judge, and nothing
// changes.
void WinStreakService::StoreOldPayloadIfNotInCycleWindow() {
    EnsureOldPayloadHydrated();
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->TryGetJoinedSnapshot(EventId, snapshot)) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] StoreOldPayload skipped: no joined snapshot.");
        return;
    }
    oldSnapshot_ = snapshot;
    // Stays invalid when no cycle window is stored. An existing copy then never counts as stale,
    // and a first copy is saved without an identity.
    EventCycleRollbackCycleIdentity finishing;
    platform::DateTime start, end;
    int32_t version = 0;
    if (EventIndexStorage::TryGetCycleWindow(EventId, start, end, version)) {
        // Converted to UTC so that the ticks can be compared with trusted time and with the
        // identities of the rollback transaction.
        finishing.startUtcTicks = start.ToUniversalTime().Ticks();
        finishing.endUtcTicks = end.ToUniversalTime().Ticks();
        finishing.scheduleVersion = version;
    }
    const bool cached = static_cast<bool>(oldPayLoad_);
    const bool stale = cached && WinStreakRollbackCaptureLogic::IsCachedPayloadStale(oldCycleIdentity_, finishing);
    PayloadPtr live = FindPayLoad();
    platform::Debug::Log("[WinStreakRollbackDiag][Service] StoreOldPayload: cached=" + IdentityText(oldCycleIdentity_) +
                         "; finishing=" + IdentityText(finishing) + "; cachedPayload=" +
                         (cached ? oldPayLoad_->ToString() : std::string("<none>")) +
                         "; livePayload=" + (live ? live->ToString() : std::string("<none>")));
    // Finished with no copy captures; finished with a copy of the same cycle stops here; finished
    // with a copy of another cycle replaces it; a cycle still running stops here in each case.
    if (!WinStreakRollbackCaptureLogic::ShouldCaptureFinishingCycle(snapshot.isFinishedByTime, cached,
                                                                    oldCycleIdentity_, finishing) ||
        (cached && !stale))
        return;
    // Has to come before the capture: clearing wipes the same members and stored keys that
    // CapturePendingEnd then fills.
    if (stale) ClearOldPayloadCache();
    CapturePendingEnd(*GetPayLoad(), finishing);
}

void WinStreakService::CapturePendingEnd(const WinStreakPayLoad& live, const EventCycleRollbackCycleIdentity& identity) {
    // A clone, so later edits or a reset of the live payload do not reach the progress set aside
    // here.
    oldPayLoad_ = std::make_shared<WinStreakPayLoad>(live.Clone());
    EventService::SavePayload<WinStreakPayLoad>(PendingEndPayloadEventId, oldPayLoad_);
    // The payload is already stored at this point. Without a valid identity no label is kept with
    // it, and a later rollback clears such a copy, since ShouldPreserveOldPayload asks for a valid
    // one.
    if (!identity.IsValid()) return;
    oldCycleIdentity_ = identity;
    SavePendingEndIdentity(identity);
}

bool WinStreakService::TryGetOldPayload(PayloadPtr& oldPayload) {
    EnsureOldPayloadHydrated();
    // The cached object itself, not a clone: what the caller changes in it shows up in the cache
    // as well.
    oldPayload = oldPayLoad_;
    return static_cast<bool>(oldPayload);
}

bool WinStreakService::TryConsumeOldPayload(PayloadPtr& oldPayload) {
    EnsureOldPayloadHydrated();
    // The caller's pointer is taken before the cache is cleared and keeps the payload alive. This
    // makes it a one-time handover: a second call finds no copy and returns false.
    oldPayload = oldPayLoad_;
    if (!oldPayload) return false;
    // Must run before the clearing, because it reads the cached payload and identity.
    RecordSettledOldPayloadSnapshot();
    ClearOldPayloadCache();
    return true;
}

void WinStreakService::RecordSettledOldPayloadSnapshot() {
    // Only a completed payload whose cycle is known is passed on as settled; otherwise the copy is
    // consumed without a record.
    if (!oldPayLoad_ || !oldPayLoad_->completeEvent || !oldCycleIdentity_.IsValid()) return;
    EventCycleRollbackHooks::RecordSettledCyclePayload(EventId, oldCycleIdentity_,
                                                       platform::JsonUtility::ToJson(*oldPayLoad_));
}

// Empties memory and storage together. Removing the payload but leaving the identity key would let
// the old label attach to a later copy that was saved without one.
void WinStreakService::ClearOldPayloadCache() {
    oldPayLoad_.reset();
    oldSnapshot_ = {};
    oldCycleIdentity_ = {};
    // Nothing is left to load, so hydration is marked as done and does not go back to storage.
    pendingEndPayloadLoaded_ = true;
    EventService::ResetPayload(PendingEndPayloadEventId);
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->DeleteKey(PendingEndIdentityKey);
        store->Flush();
    }
}

void WinStreakService::SavePendingEndIdentity(const EventCycleRollbackCycleIdentity& identity) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    // Without a device store the identity lives in memory for this run only.
    if (!store) return;
    store->SetString(PendingEndIdentityKey, IdentityText(identity));
    store->Flush();
}

bool WinStreakService::TryLoadPendingEndIdentity(EventCycleRollbackCycleIdentity& identity) {
    // Reset first, so a failed read does not leave the caller with an old identity.
    identity = {};
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(PendingEndIdentityKey)) return false;
    const std::string text = store->GetString(PendingEndIdentityKey);
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('|', from);
        // The last piece has no bar after it and runs to the end of the text. "100|200|3" gives
        // three parts; "100|200" gives two and is refused below.
        parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    int64_t start = 0, end = 0, version = 0;
    // The version is read as 64 bits and then narrowed, so it is checked against the 32-bit range
    // first; a larger number would otherwise turn into a different version.
    if (parts.size() != 3 || !ParseInt64(parts[0], start) || !ParseInt64(parts[1], end) ||
        !ParseInt64(parts[2], version) || version < INT32_MIN || version > INT32_MAX)
        return false;
    identity = {start, end, static_cast<int32_t>(version)};
    return identity.IsValid();
}

bool WinStreakService::TryMigratePendingEndPayload(const std::function<bool(WinStreakPayLoad&)>& migrate) {
    if (!migrate) return false;
    // Prefers the copy in memory, so that it and the stored one stay equal after the save. Without
    // one the stored copy is changed in place, and a later hydration reads the migrated form.
    PayloadPtr copy = oldPayLoad_ ? oldPayLoad_ : EventService::FindPayload<WinStreakPayLoad>(PendingEndPayloadEventId);
    // Written back only when the callback reports a change; false means that there was no copy or
    // nothing to migrate.
    if (!copy || !migrate(*copy)) return false;
    EventService::SavePayload<WinStreakPayLoad>(PendingEndPayloadEventId, copy);
    return true;
}

// ---- the clock-rollback transaction ----

void WinStreakService::StoreOldPayloadForFinishedCycle(const EventCycleRollbackCycleIdentity& identity) {
    // The stored copy has to be known before the decisions below, or one that this run has not
    // loaded yet would be overwritten without being compared.
    EnsureOldPayloadHydrated();
    if (!identity.IsValid()) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] Capture skipped: the finished cycle's identity is invalid.");
        return;
    }
    PayloadPtr live = FindPayLoad();
    if (!live) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] Capture skipped: no live payload. cycle=" +
                                    FormatCycleIdentity(identity));
        return;
    }
    if (oldPayLoad_) {
        // A copy of the same cycle stays as first captured; taking it again would replace it with
        // whatever the live payload holds now.
        if (!WinStreakRollbackCaptureLogic::IsCachedPayloadStale(oldCycleIdentity_, identity)) return;
        // A copy of an older cycle must not block the capture: kept, it would be cleared at the
        // completion anyway (its identity is not the source's), and the finished source cycle
        // would be lost with it. The home-entry capture replaces a stale copy the same way.
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] Dropping stale pending-end payload of " +
                                    FormatCycleIdentity(oldCycleIdentity_) + " for " + FormatCycleIdentity(identity));
        ClearOldPayloadCache();
    }
    // The transaction has not yet reset the live payload at this point, so it still holds the
    // finished cycle's progress.
    CapturePendingEnd(*live, identity);
    platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] Captured finished-cycle payload before rollback core. " +
                                FormatCycleIdentity(identity));
}

void WinStreakService::ReconcileOldPayloadAfterRollback(const EventCycleRollbackContext* context) {
    if (!context) return;
    // Read before deciding: a stored copy that this run never loaded would otherwise count as
    // none and be deleted unseen.
    EnsureOldPayloadHydrated();
    // Any claim-all presentation opened before this point no longer grants when it closes.
    NoteRollbackCompleted();
    const bool cached = static_cast<bool>(oldPayLoad_);
    // With a copy and source of 100-200 and a target of 200-300, trusted time 250 keeps the copy.
    // At 150 the source is not over and the copy is cleared, as is one labelled with any cycle
    // other than the source.
    const bool preserve = WinStreakRollbackReconcileLogic::ShouldPreserveOldPayload(
        cached, oldCycleIdentity_, context->sourceIdentity, context->targetIdentity, context->trustedNow);
    // A warning for a real rollback; a first window set from trusted time (no source) is routine.
    const std::string decision =
        std::string("[WinStreakRollbackDiag][Service] Pending-end payload after rollback: ") +
        (preserve ? "preserve" : "clear") + "; hasCached=" + (cached ? "True" : "False") +
        "; cached=" + FormatCycleIdentity(oldCycleIdentity_) + "; source=" + FormatCycleIdentity(context->sourceIdentity) +
        "; target=" + FormatCycleIdentity(context->targetIdentity) + "; trustedNow=" + context->trustedNow.ToString("O") +
        "; generation=" + std::to_string(rollbackGeneration_);
    if (context->sourceIdentity.IsValid())
        platform::Debug::LogWarning(decision);
    else
        platform::Debug::Log(decision);
    // Runs even when no copy was cached, which also removes an identity key left on its own.
    if (!preserve) ClearOldPayloadCache();
}

void WinStreakService::RebaseLastValidLoginTime(platform::DateTimeOffset trustedNow) {
    PayloadPtr live = FindPayLoad();
    if (!live) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Service] Rebase skipped because current payload is missing.");
        return;
    }
    const int64_t previous = live->lastValidLoginUnixTime;
    // Set without the validity gate, and it may go down. A baseline of 5000 from a fast device
    // clock becomes 3000 at trusted time 3000; an untrusted 3010 then passes, where 5000 would
    // refuse it under any tolerance below 1990.
    live->lastValidLoginUnixTime = trustedNow.ToUnixTimeSeconds();
    SavePayLoad(live);
    platform::Debug::Log(platform::Format("[WinStreakRollbackDiag][Service] Login baseline rebased on trusted time. "
                                          "previous={0}; next={1}",
                                          previous, live->lastValidLoginUnixTime));
}

std::string WinStreakService::FormatCycleIdentity(const EventCycleRollbackCycleIdentity& identity) {
    return EventCycleRollbackCoordinator::FormatIdentity(identity);
}

// Forgets what this run holds in memory but leaves storage alone. With the loaded flag false the
// next access reads the stored copy again, unlike after ClearOldPayloadCache, which deletes it.
void WinStreakService::ResetRunState() {
    oldPayLoad_.reset();
    oldSnapshot_ = {};
    oldCycleIdentity_ = {};
    pendingEndPayloadLoaded_ = false;
    rollbackGeneration_ = 0;
    clockSource_ = nullptr;
}

// ---- reward ledger ----

bool WinStreakService::IsClaimable(const WSReward& reward, const WinStreakPayLoad* usedPayload) {
    PayloadPtr live;
    if (!usedPayload) {
        live = GetPayLoad();
        usedPayload = live.get();
    }
    // Reads the claimable list alone; whether the reward has been claimed since is a separate
    // question for IsClaimed.
    return Contains(usedPayload->claimableRewards, reward.rewardId);
}

void WinStreakService::MarkClaimableReward(const WSReward& reward) {
    PayloadPtr payload = FindPayLoad();
    if (!ValidateAndTouchLoginTime(payload.get(), true)) return;
    payload->claimableRewards.push_back(reward.rewardId);
    SavePayLoad(payload);
}

bool WinStreakService::IsClaimed(const WSReward& reward, const WinStreakPayLoad* usedPayload) {
    PayloadPtr live;
    if (!usedPayload) {
        live = GetPayLoad();
        usedPayload = live.get();
    }
    // An entry with a fallback chain is claimed when its whole chain is owned, or when this
    // payload already lists the entry's own id. Without the second test one cycle could claim a
    // link after another.
    if (reward.HasFallbackChain())
        return reward.AreAllFallbackMembersClaimed(usedPayload) || Contains(usedPayload->claimedRewards, reward.rewardId);
    if (Contains(usedPayload->claimedRewards, reward.rewardId)) return true;
    const GameData* record = GameData::Instance();
    // A one-time reward also counts as claimed when the player record has it, whichever cycle gave
    // it. A reclaimable reward depends on this payload only, so it can be earned again in a new
    // cycle.
    return !reward.isReclaimable && record && record->IsUnReClaimableReward(reward.rewardId);
}

// Where a claim is noted depends on the kind of reward: a chain entry goes into the payload and
// its current link into the player record, a reclaimable reward into the payload, a one-time
// reward into the player record.
void WinStreakService::MarkClaimReward(const WSReward& reward, WinStreakPayLoad* usedPayload) {
    PayloadPtr live;
    WinStreakPayLoad* payload = usedPayload;
    if (!payload) {
        live = FindPayLoad();
        payload = live.get();
    }
    if (!ValidateAndTouchLoginTime(payload, usedPayload == nullptr)) return;
    GameData* record = GameData::Instance();
    if (reward.HasFallbackChain()) {
        // Resolved before either ledger changes, so the answer describes the state before this
        // claim. With no link to resolve, only the entry's own id is noted.
        const WSFallbackReward* link = reward.ResolveFallback(payload);
        const std::string linkId = link ? link->rewardId : std::string();
        payload->claimedRewards.push_back(reward.rewardId);
        if (link && record) record->MarkUnReClaimableReward(linkId);
    } else if (reward.isReclaimable) {
        payload->claimedRewards.push_back(reward.rewardId);
    } else {
        if (record) record->MarkUnReClaimableReward(reward.rewardId);
        // The payload's claims did not change on this path, so there is nothing to save.
        return;
    }
    if (live) SavePayLoad(live);
}

// Judges from the payload's own lists and not from the player record, so the answer for a given
// payload depends on what it held when last synchronised. One unclaimed reward, a blank id or an
// empty milestone makes the answer false.
bool WinStreakService::IsMilestoneClaimedFromPayload(const WSMilestone& milestone, const WinStreakPayLoad& payload) {
    if (milestone.rewards.empty()) return false;
    for (const WSReward& reward : milestone.rewards) {
        if (Blank(reward.rewardId)) return false;
        if (reward.HasFallbackChain()) {
            // Either the whole chain is in the payload's one-time list, or the entry itself was
            // claimed in this cycle.
            const bool linksOwned =
                std::all_of(reward.fallbackRewards.begin(), reward.fallbackRewards.end(), [&](const WSFallbackReward& l) {
                    return !Blank(l.rewardId) && Contains(payload.unReClaimableRewards, l.rewardId);
                });
            if (!linksOwned && !Contains(payload.claimedRewards, reward.rewardId)) return false;
            continue;
        }
        if (Contains(payload.claimedRewards, reward.rewardId)) continue;
        // Reclaimable rewards are only in the payload's claims; one-time ones in its snapshot.
        const auto& list = reward.isReclaimable ? payload.claimedRewards : payload.unReClaimableRewards;
        if (!Contains(list, reward.rewardId)) return false;
    }
    return true;
}

bool WinStreakService::AreAllRewardIdsClaimable(const WSMilestone& milestone, const std::vector<std::string>& ids) {
    // Needed because all_of is true for an empty list, which would make a milestone without
    // rewards look earned.
    if (milestone.rewards.empty()) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(),
                       [&](const WSReward& r) { return !Blank(r.rewardId) && Contains(ids, r.rewardId); });
}

// Copies into the payload which of the strategy's one-time rewards the player already owns, so
// that IsMilestoneClaimedFromPayload can do without the record. It only adds ids; none is removed.
bool WinStreakService::SyncNonReclaimableRewardSnapshot(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload) {
    const GameData* record = GameData::Instance();
    if (!record || !strategy || !payload || strategy->MilestoneCount() == 0) return false;
    bool changed = false;
    auto add = [&](const std::string& id) {
        if (Blank(id) || !record->IsUnReClaimableReward(id) || Contains(payload->unReClaimableRewards, id)) return;
        payload->unReClaimableRewards.push_back(id);
        changed = true;
    };
    for (int32_t i = 0; i < strategy->MilestoneCount(); ++i) {
        // Both tables are walked whichever is in use, since the payload can switch between them
        // during a cycle.
        for (const WSMilestone* milestone : {&strategy->GetBaseMilestone(i), &strategy->GetCardAlbumMilestone(i)}) {
            for (const WSReward& reward : milestone->rewards) {
                if (reward.HasFallbackChain()) {
                    for (const WSFallbackReward& link : reward.fallbackRewards) add(link.rewardId);
                } else if (!reward.isReclaimable) {
                    add(reward.rewardId);
                }
            }
        }
    }
    return changed;
}

// ---- card-album reward mode ----

bool WinStreakService::IsCardAlbumSeasonActive() {
    const CardConfigSO* config = CardConfig::Config();
    // Without a card configuration the season counts as active, so the player's own season claim
    // decides alone.
    return !config || config->IsInEvent();
}

bool WinStreakService::SynchronizeCardAlbumRewardMode(const WinStreakStrategySO* strategy) {
    const GameData* record = GameData::Instance();
    PayloadPtr payload = FindPayLoad();
    if (!record || !strategy || !payload) return false;
    // Both are needed: the player has claimed the season's free start and the season is running.
    const bool shouldUse = record->IsClaimFreeStartSeason() && IsCardAlbumSeasonActive();
    if (!SynchronizeCardAlbumRewardMode(strategy, payload.get(), shouldUse)) return false;
    SavePayLoad(payload);
    return true;
}

bool WinStreakService::SynchronizeCardAlbumRewardMode(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload,
                                                      bool shouldUse) {
    if (!payload || !strategy) return false;
    // Album mode is refused for a strategy without a full album table; switching it off is not
    // held to that. Only the flag changes here: claimable ids are carried over by
    // ReconcileCardAlbumRewardState.
    if (shouldUse && !strategy->HasValidCardAlbumMilestones()) return false;
    if (payload->useCardAlbumRewards == shouldUse) return false;
    payload->useCardAlbumRewards = shouldUse;
    return true;
}

bool WinStreakService::EnsureCardAlbumRewardState(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload,
                                                  bool saveChanges) {
    if (!payload || !strategy) return false;
    // Goes before the reconcile step, which reads the one-time list to tell which milestones are
    // already claimed.
    bool changed = SyncNonReclaimableRewardSnapshot(strategy, payload);
    if (strategy->HasValidCardAlbumMilestones()) {
        const GameData* record = GameData::Instance();
        const bool unlocked = record && record->IsClaimFreeStartSeason() && IsCardAlbumSeasonActive();
        // The compound assignment still calls the reconcile step when the snapshot has already
        // changed; a short-circuit "or" would skip it.
        changed |= ReconcileCardAlbumRewardState(strategy, payload, unlocked);
    }
    if (changed && saveChanges) SaveIfLive(payload);
    return changed;
}

bool WinStreakService::EnsureCardAlbumRewardState(const WinStreakStrategySO* strategy) {
    PayloadPtr payload = FindPayLoad();
    if (!payload || !strategy) return false;
    // Saving is turned off in the inner call because this overload holds the live pointer and
    // saves it once itself.
    const bool changed = EnsureCardAlbumRewardState(strategy, payload.get(), false);
    if (changed) SavePayLoad(payload);
    return changed;
}

void WinStreakService::SynchronizeCardAlbumRewardState() {
    if (WinStreakManager* manager = WinStreakManager::Existing()) EnsureCardAlbumRewardState(manager->CurrentStrategy());
}

bool WinStreakService::ReconcileCardAlbumRewardState(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload,
                                                     bool isCardAlbumUnlocked) {
    if (!strategy || !payload || !strategy->HasValidCardAlbumMilestones()) return false;
    // Neither in album mode nor entitled to it: the base table stays in use and nothing has to
    // move.
    if (!payload->useCardAlbumRewards && !isCardAlbumUnlocked) return false;
    bool changed = false;
    for (int32_t i = 0; i < strategy->MilestoneCount(); ++i) {
        const WSMilestone& base = strategy->GetBaseMilestone(i);
        const WSMilestone& album = strategy->GetCardAlbumMilestone(i);
        // A milestone claimed in either table is done. Without this, a switch of tables would
        // offer its rewards a second time under the other ids.
        if (IsMilestoneClaimedFromPayload(base, *payload) || IsMilestoneClaimedFromPayload(album, *payload)) continue;
        // The table being left and the table being moved to.
        const WSMilestone& used = isCardAlbumUnlocked ? base : album;
        const WSMilestone& target = isCardAlbumUnlocked ? album : base;
        // A milestone is carried over when the streak reaches it now or when its rewards were
        // earned before. For a milestone at 10, a streak of 10 carries it over; a streak of 4 does
        // so only if all ids of the table being left are claimable, as after a streak that was
        // reached and then lost.
        if (payload->currentStreak < base.streakRequired && !AreAllRewardIdsClaimable(used, payload->claimableRewards))
            continue;
        for (const WSReward& reward : target.rewards) {
            // Skipping ids already listed makes repeated runs harmless: a second pass adds nothing
            // and reports no change.
            if (Blank(reward.rewardId) || Contains(payload->claimableRewards, reward.rewardId)) continue;
            payload->claimableRewards.push_back(reward.rewardId);
            changed = true;
        }
    }
    // A changed flag has to be saved even when no id was added, so this reports a change by
    // itself.
    if (payload->useCardAlbumRewards != isCardAlbumUnlocked) {
        payload->useCardAlbumRewards = isCardAlbumUnlocked;
        return true;
    }
    return changed;
}

// ---- claiming ----

BigRewardType WinStreakService::ResolveBigRewardType(bool isHalloweenTheme, bool isGrandFinale) {
    if (isHalloweenTheme) return isGrandFinale ? BigRewardType::WinStreakHalloween : BigRewardType::WinStreakHalloweenCommon;
    return isGrandFinale ? BigRewardType::WinStreak : BigRewardType::WinStreakCommon;
}

std::string WinStreakService::ResolveAvatarSprite(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) {
        // For an avatar reward the amount names which avatar it is, not how many; values that name
        // none are passed over.
        if (reward.type != Reward::Type::Avatar || !IsDefinedAvatarType(reward.amount)) continue;
        if (std::optional<std::string> sprite = RewardUtils::GetProfileRewardSprite(&reward)) return *sprite;
        platform::Debug::LogError(platform::Format(
            "[WinStreakService] AvatarType.{0} is missing from ProfileConfig.listAvatarRewards - it cannot be displayed "
            "and GameData.UnlockAvatar will silently no-op for it.",
            std::string(AvatarTypeName(static_cast<AvatarType>(reward.amount)))));
        // The first avatar with a defined type decides. An empty result makes the callers leave
        // out the extra popup item.
        return {};
    }
    return {};
}

// Adds up amounts by type and keeps the order of first appearance: A 100, B 1, A 50 becomes A 150,
// B 1. It serves the popup only; the grants use each milestone's own list.
std::vector<Reward> WinStreakService::Aggregate(const std::vector<Reward>& rewards) {
    std::vector<Reward> out;
    for (const Reward& reward : rewards) {
        auto it = std::find_if(out.begin(), out.end(), [&](const Reward& r) { return r.type == reward.type; });
        if (it == out.end())
            out.push_back(reward);
        else
            it->amount += reward.amount;
    }
    return out;
}

bool WinStreakService::ClaimReward(int32_t milestoneIndex) {
    if (!ValidateAndTouchLoginTime(nullptr, true)) return false;
    WinStreakManager* manager = WinStreakManager::Existing();
    const WinStreakStrategySO* strategy = manager ? manager->CurrentStrategy() : nullptr;
    PayloadPtr payload = FindPayLoad();
    if (!manager || !strategy || !payload) return false;
    // Checked before the index is used to look up a milestone.
    if (milestoneIndex < 0 || milestoneIndex >= manager->ActiveMilestoneCount()) return false;
    // May switch between the base and album tables, so it has to run before the milestone is
    // resolved.
    EnsureCardAlbumRewardState(strategy, payload.get(), true);
    const WSMilestone milestone = manager->GetEffectiveMilestone(milestoneIndex, payload.get());
    if (milestone.rewards.empty()) return false;
    // Taken before the claim, so one-time rewards not yet owned are still in.
    const std::vector<Reward> rewards = milestone.GetRewardsAsModel();
    const std::string placement = platform::Format("win_streak_{0}", milestoneIndex);
    // The claim and the grant are one step: a failure keeps neither, a kill cannot keep one alone.
    auto apply = [&] {
        // Null makes the manager work on the live payload, the same one RecordAndGrant restores on
        // a failure.
        manager->ClaimMilestone(milestone, nullptr);
        RewardUtils::GrantRewards(rewards, "reward", placement, true, false, true);
    };
    RecordAndGrant(payload.get(), true, apply);
    FrameManager* frames = FrameManager::Instance();
    // Presentation only: claim and grant are already committed, so a missing frame manager or
    // popup still returns true.
    if (PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr) {
        // Read after the claim, so this milestone counts as taken. The grand look needs all
        // milestones finished and nothing left to claim.
        const bool grand = manager->IsFinishedAllMilestones() && !manager->HasRewardToClaim(nullptr);
        const std::string avatar = ResolveAvatarSprite(rewards);
        if (!avatar.empty()) popup->AddCustomItem(avatar, 0);
        popup->Init(rewards, ResolveBigRewardType(strategy->Id() == 2, grand), nullptr, false, nullptr, placement,
                    false, false);
    }
    return true;
}

// Shows one popup for all open milestones and grants when it is hidden. The payload is held by
// shared pointer, so a pending-end copy stays alive across the wait. The callback is told false on
// the early exits and the real outcome at the end.
platform::Routine WinStreakService::ClaimAllAvailableRewards(PayloadPtr usedPayload, std::function<void(bool)> done) {
    auto finish = [&done](bool granted) {
        if (done) done(granted);
    };
    if (!ValidateAndTouchLoginTime(usedPayload.get(), usedPayload == nullptr)) {
        finish(false);
        co_return;
    }
    WinStreakManager* manager = WinStreakManager::Existing();
    const WinStreakStrategySO* strategy = manager ? manager->GetStrategyFor(usedPayload.get()) : nullptr;
    if (!manager || !strategy) {
        finish(false);
        co_return;
    }
    // A payload passed in is brought up to date in memory only; the live one is also saved.
    if (usedPayload)
        EnsureCardAlbumRewardState(strategy, usedPayload.get(), false);
    else
        EnsureCardAlbumRewardState(strategy);
    const int32_t streak = usedPayload ? usedPayload->currentStreak : manager->StreakLevel();
    // Noted before the popup opens and compared when it closes, which shows whether a rollback
    // came in between.
    const int32_t snapshotGeneration = rollbackGeneration_;
    std::vector<Reward> total;
    auto grants = std::make_shared<std::vector<MilestoneGrant>>();
    for (int32_t i = 0; i < strategy->MilestoneCount(); ++i) {
        const WSMilestone& milestone = manager->GetEffectiveMilestone(i, usedPayload.get());
        if (milestone.rewards.empty()) continue;
        const bool available = manager->IsMileStoneAvailable(i, usedPayload.get());
        const bool reached = streak >= strategy->GetBaseMilestone(i).streakRequired;
        // A milestone counts when its rewards are available or the streak has reached it, so one
        // that was never marked claimable is still paid out. Claimed ones are left out.
        if ((!available && !reached) || manager->IsMilestoneClaimed(i, usedPayload.get())) continue;
        MilestoneGrant grant{i, milestone, milestone.GetRewardsAsModel()};
        total.insert(total.end(), grant.rewards.begin(), grant.rewards.end());
        grants->push_back(std::move(grant));
    }
    const std::vector<Reward> aggregated = Aggregate(total);
    TempData::IsPauseUpdateCoinBar = false;
    FrameManager* frames = FrameManager::Instance();
    // Shared between the coroutine and the hide callback, which writes the result that is read
    // after the wait.
    auto granted = std::make_shared<bool>(false);
    if (!frames) {
        // No presentation can show: the rewards stay claimable rather than pass unseen.
        finish(false);
        co_return;
    }
    const BigRewardType big = strategy->Id() == 2 ? BigRewardType::WinStreakHalloween : BigRewardType::WinStreak;
    // Captured by value because the callbacks run later, once the popup has been created and again
    // when it hides.
    std::function<void(PurchaseSuccessPopup*)> onPushed = [aggregated, big, grants, usedPayload, snapshotGeneration,
                                                           granted](PurchaseSuccessPopup* popup) {
        if (!popup) return;
        const std::string avatar = ResolveAvatarSprite(aggregated);
        if (!avatar.empty()) popup->AddCustomItem(avatar, 0);
        popup->Init(aggregated, big, nullptr, false, nullptr, "", false, false);
        // The grant waits for the popup to be hidden. Until then nothing is claimed, so closing
        // the app while it is open leaves the rewards claimable.
        popup->onHidden = [grants, usedPayload, snapshotGeneration, granted](FrameBase*) {
            *granted = ClaimAndGrantRewardsInAllMilestones(*grants, usedPayload.get(), snapshotGeneration);
        };
    };
    co_await frames->PushAndWait<PurchaseSuccessPopup>(std::move(onPushed));
    finish(*granted);
}

bool WinStreakService::ClaimAndGrantRewardsInAllMilestones(const std::vector<MilestoneGrant>& rewards,
                                                           WinStreakPayLoad* usedPayload, int32_t snapshotGeneration) {
    if (snapshotGeneration != rollbackGeneration_) {
        platform::Debug::Log(
            "[WinStreakService] Skipping deferred reward grant: a rollback happened while the success popup was open, "
            "so this snapshot no longer matches the active payload.");
        return false;
    }
    // Checked again because the popup may have been open for a long time and the clock can have
    // changed meanwhile.
    if (!ValidateAndTouchLoginTime(usedPayload, usedPayload == nullptr)) return false;
    WinStreakManager* manager = WinStreakManager::Existing();
    if (!manager) return false;
    bool granted = false;
    // Each milestone is its own transaction: if the third fails, the first two keep both claim and
    // grant, and the exception ends the loop.
    for (const MilestoneGrant& grant : rewards) {
        const std::string placement = platform::Format("win_streak_{0}", grant.index);
        auto apply = [&] {
            manager->ClaimMilestone(grant.milestone, usedPayload);
            RewardUtils::GrantRewards(grant.rewards, "reward", placement, true, false, true);
        };
        PayloadPtr live = usedPayload ? nullptr : FindPayLoad();
        // On a failure a payload passed in is restored in memory only; the live one is restored
        // and saved.
        RecordAndGrant(usedPayload ? usedPayload : live.get(), usedPayload == nullptr, apply);
        granted = granted || !grant.rewards.empty();
    }
    // True once a milestone with rewards has been processed; an empty list gives false.
    return granted;
}
