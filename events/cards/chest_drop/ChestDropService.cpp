/*
 * Keeps the day's progress in the saved payload and moves it with the level results. A win or loss
 * arrives through CommonHook, is dropped for a nightmare level or without a configuration, passes
 * the daily reset and the rejoin, and only then touches the win count. A win that completes a tier
 * saves the progress, reports the count, starts the draw session in StartDropChestRuntime and then
 * announces the chest. The home screen comes in through EnsureJoined instead. Queries that run the
 * reset can write the payload too, so reading a state may change it.
 */
#include "events/cards/chest_drop/ChestDropService.h"

#include <algorithm>

#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/chest_drop/ChestDropTrackingService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/cloud/EventIds.h"

using platform::DateTime;

namespace {

// The once-per-run marks belong to the engine they were set under.
bool& ClockBackWarned() {
    static bool warned = false;
    return warned;
}

void WatchTheEngine() {
    // The initialiser of this static runs once, so the listener is added a single time however
    // often the function is called.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&ChestDropService::ResetForTests);
        return true;
    }();
    (void)watching;
}

void Log(const std::string& message) {
    platform::Debug::Log(std::string(ChestDropService::LogTag) + " " + message);
}

}  // namespace

void ChestDropService::Bootstrap() {
    if (!FeatureEnabled) return;
    CommonHook::UnregisterOnWin(CommonHook::Callback(&ChestDropService::HandleWin));
    CommonHook::RegisterOnWin(CommonHook::Callback(&ChestDropService::HandleWin));
    CommonHook::UnregisterOnLose(CommonHook::Callback(&ChestDropService::HandleLose));
    CommonHook::RegisterOnLose(CommonHook::Callback(&ChestDropService::HandleLose));
}

void ChestDropService::Shutdown() {
    CommonHook::UnregisterOnWin(CommonHook::Callback(&ChestDropService::HandleWin));
    CommonHook::UnregisterOnLose(CommonHook::Callback(&ChestDropService::HandleLose));
}

void ChestDropService::ResetForTests() {
    _hasResolvedInterruptedSession = false;
    ClockBackWarned() = false;
}

std::shared_ptr<ChestDropPayload> ChestDropService::GetPayload() {
    return EventService::GetPayload<ChestDropPayload>(EventIds::ChestDrop);
}

void ChestDropService::SavePayload(const std::shared_ptr<ChestDropPayload>& payload) {
    EventService::SavePayload(EventIds::ChestDrop, payload);
}

bool ChestDropService::ParseResetDate(const std::string& text, DateTime& date) {
    if (text.empty()) return false;
    // Text without a zone is taken as UTC. The payload's default date has no "Z" and still parses,
    // to a day in year 1, so a new player's first check performs a reset.
    return DateTime::TryParse(text, date, platform::DateTimeStyles::AssumeUniversal |
                                              platform::DateTimeStyles::AdjustToUniversal);
}

void ChestDropService::CheckReset(const CardChestDropConfig& /*config*/) {
    const std::shared_ptr<ChestDropPayload> payload = GetPayload();
    const DateTime today = DateTime::UtcNow().Date();
    DateTime last;
    // An unreadable date counts as the earliest one: the reset goes ahead and writes a readable
    // date over it.
    if (!ParseResetDate(payload->lastResetDateUtc, last)) last = DateTime::MinValue();
    if (last.Date() == today) return;
    // A device clock set back to an earlier day is not a new day: resetting then would hand out
    // the day's chests again. The day's progress waits until the clock passes the last reset.
    if (last.Date() > today) {
        // Many queries come through here, so without the mark a clock set back would log the same
        // warning over and over.
        if (!ClockBackWarned()) {
            ClockBackWarned() = true;
            platform::Debug::LogWarning(std::string(LogTag) + " the device clock is before the last daily reset (" +
                                        payload->lastResetDateUtc + "): no reset");
        }
        return;
    }
    // However many days have passed, one reset is made and dated today: last reset on Monday, next
    // use on Thursday, and the saved date becomes Thursday's.
    payload->currentTierIndex = 0;
    payload->currentWinStreak = 0;
    payload->isLocked = false;
    payload->isJoined = false;
    payload->lastShownWinStreak = 0;
    payload->lastResetDateUtc = today.ToString("o");
    SavePayload(payload);
    ChestDropTrackingService::TrackDailyReset();
}

bool ChestDropService::IsFeatureUnlocked(const CardConfigSO* cardConfig) {
    return FeatureEnabled && cardConfig && cardConfig->IsCardCollectionFeature();
}

void ChestDropService::JoinTodayIfNeeded() {
    const std::shared_ptr<ChestDropPayload> payload = GetPayload();
    if (payload->isJoined) return;
    // Read before the mark is set below; afterwards a first join could no longer be told from a
    // later one.
    const bool first = !payload->hasEverParticipated;
    payload->isJoined = true;
    payload->hasEverParticipated = true;
    if (first) payload->firstParticipationTimeUtc = DateTime::UtcNow().ToString("o");
    SavePayload(payload);
    ChestDropTrackingService::TrackParticipation(first);
}

void ChestDropService::EnsureJoined(const CardChestDropConfig& config, const CardConfigSO* cardConfig) {
    EnsureInterruptedSessionResolvedOnce();
    CheckReset(config);
    if (IsFeatureUnlocked(cardConfig)) JoinTodayIfNeeded();
}

void ChestDropService::RejoinIfDayRolledOver(const CardChestDropConfig& config) {
    CheckReset(config);
    // The reset clears isJoined but leaves hasEverParticipated. Without this join, a returning
    // player's first results after midnight would not count until the home screen had joined the
    // day.
    if (GetPayload()->hasEverParticipated && IsFeatureUnlocked(ResolveCardConfig())) JoinTodayIfNeeded();
}

void ChestDropService::EnsureInterruptedSessionResolvedOnce() {
    WatchTheEngine();
    if (_hasResolvedInterruptedSession) return;
    // Set before the session is resolved, so a listener that comes back here during the draws
    // returns at once.
    _hasResolvedInterruptedSession = true;
    const CardChestDropConfig* config = ResolveChestDropConfig();
    CardConfigSO* cardConfig = ResolveCardConfig();
    if (!config || !cardConfig) return;
    StartDropChestRuntime::ResolveInterruptedSessionOnBoot(*config, cardConfig);
}

CardConfigSO* ChestDropService::ResolveCardConfig() {
    // The card configuration keeps the asset it loaded from CardConfigResourcePath.
    return CardConfig::Config();
}

const CardChestDropConfig* ChestDropService::ResolveChestDropConfig() {
    CardConfigSO* cardConfig = ResolveCardConfig();
    return cardConfig ? &cardConfig->chestDropConfig : nullptr;
}

bool ChestDropService::CanProgress(const CardChestDropConfig& config) {
    CheckReset(config);
    const std::shared_ptr<ChestDropPayload> payload = GetPayload();
    return payload->isJoined && !payload->isLocked;
}

bool ChestDropService::IsLocked(const CardChestDropConfig& config) {
    CheckReset(config);
    return GetPayload()->isLocked;
}

const StarDropChestData* ChestDropService::GetCurrentTierData(const CardChestDropConfig& config) {
    CheckReset(config);
    // Once all tiers are done the saved index equals the tier count, and the clamp brings it back
    // to the last tier: with 5 tiers, index 5 becomes 4 and star level 5 is looked up. With no
    // tiers the index is -1 and star level 0 is looked up.
    const int32_t index = std::min(GetPayload()->currentTierIndex, config.GetTierCount() - 1);
    return config.GetTierByStar(index + 1);
}

ChestDropTierState ChestDropService::GetTierState(const CardChestDropConfig& config, int32_t tierIndex) {
    CheckReset(config);
    const int32_t current = GetPayload()->currentTierIndex;
    // With the current tier at 2, tiers 0 and 1 are completed, 2 is in progress and 3 is locked.
    // After the last tier the current index is past them all, so each reads as completed.
    if (tierIndex < current) return ChestDropTierState::Completed;
    if (tierIndex == current) return ChestDropTierState::InProgress;
    return ChestDropTierState::Locked;
}

int32_t ChestDropService::GetWinStreakAtRisk() {
    const CardChestDropConfig* config = ResolveChestDropConfig();
    // CanProgress runs the daily reset, so the count read on the next line is today's and not a
    // streak left from yesterday.
    if (!config || !IsFeatureUnlocked(ResolveCardConfig()) || !CanProgress(*config)) return 0;
    return GetPayload()->currentWinStreak;
}

std::string ChestDropService::GetCurrentReviveIcon() {
    const CardChestDropConfig* config = ResolveChestDropConfig();
    if (!config) return {};
    const StarDropChestData* chest = GetCurrentTierData(*config);
    if (!chest) return {};
    return config->GetReviveIconForTier(chest->StarLevel() - 1);
}

void ChestDropService::HandleWin() {
    if (TempData::IsNightmareLevel) return;
    const CardChestDropConfig* config = ResolveChestDropConfig();
    if (!config) return;
    // The rejoin has to come first, since OnWinLevel ignores players who are not joined. A level
    // won just after midnight thus counts as the new day's first win.
    RejoinIfDayRolledOver(*config);
    OnWinLevel(*config);
}

void ChestDropService::HandleLose() {
    if (TempData::IsNightmareLevel) return;
    const CardChestDropConfig* config = ResolveChestDropConfig();
    if (!config) return;
    RejoinIfDayRolledOver(*config);
    OnLoseLevel(*config);
}

void ChestDropService::OnWinLevel(const CardChestDropConfig& config) {
    CheckReset(config);
    const std::shared_ptr<ChestDropPayload> payload = GetPayload();
    if (payload->isLocked || !payload->isJoined) return;
    payload->currentWinStreak += 1;
    // Tier and wins are copied before the payload moves on, because the events and the log speak
    // of the tier this win was played for, not of the next tier with its count of 0.
    const int32_t tier = payload->currentTierIndex;
    const int32_t wins = payload->currentWinStreak;
    const int32_t required = config.GetRequiredWinStreakForTier(tier);
    const StarDropChestData* startChest = config.GetTierByStar(tier + 1);
    if (!startChest) {
        // The win counts, but without a chest for this tier it can never complete.
        SavePayload(payload);
        OnStreakApplied.Invoke(tier, wins, required, true);
        return;
    }
    ChestDropTrackingService::TrackFeatureStep(tier, wins);
    // With a requirement of 3, the first and second win end here. The third goes on: the tier
    // index rises by one and the count starts again at 0.
    if (wins < required) {
        SavePayload(payload);
        OnStreakApplied.Invoke(tier, wins, required, true);
        return;
    }
    payload->currentTierIndex += 1;
    payload->currentWinStreak = 0;
    if (payload->currentTierIndex >= config.GetTierCount()) payload->isLocked = true;
    // The new tier is saved before listeners run and before StartSession, which fetches the
    // payload itself.
    SavePayload(payload);
    OnStreakApplied.Invoke(tier, wins, required, true);
    Log("tier " + std::to_string(tier + 1) + " completed: a chest of star level " +
        std::to_string(startChest->StarLevel()) + " opens" + (payload->isLocked ? "; every tier is done today" : ""));
    // A previous chest that is still unopened is finished inside this call, so
    // OnSessionFinishedSilently for the old chest is raised before OnTierCompleted for the new
    // one.
    StartDropChestRuntime::StartSession(config, startChest);
    OnTierCompleted.Invoke(*startChest);
}

void ChestDropService::OnLoseLevel(const CardChestDropConfig& config) {
    CheckReset(config);
    const std::shared_ptr<ChestDropPayload> payload = GetPayload();
    // A loss with no wins to lose neither saves nor raises the event. Tiers already completed are
    // kept in every case.
    if (payload->isLocked || !payload->isJoined || payload->currentWinStreak == 0) return;
    payload->currentWinStreak = 0;
    SavePayload(payload);
    const int32_t tier = payload->currentTierIndex;
    OnStreakApplied.Invoke(tier, 0, config.GetRequiredWinStreakForTier(tier), false);
}
