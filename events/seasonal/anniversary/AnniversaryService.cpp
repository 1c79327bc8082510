/*
 * Runs a seasonal board event in which won levels earn pickaxes and pickaxes break blocks stage by
 * stage. A typical operation reads the progress record from the device store, looks up the current
 * stage's layout, lets a module alter the local record, saves it, and only then raises events and
 * sends analytics. The session payload travels separately through the event module and decides
 * whether the event is shown or earns anything. Since a record in hand is just a snapshot, a
 * method that calls another saving method has to read again afterwards, or its own save would undo
 * the other's. The year locks are the one part of the record that outlives a session.
 */
#include "events/seasonal/anniversary/AnniversaryService.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/ResourceEvents.h"

namespace {

// The flag belongs to the caller, so each asset type reports its own absence once per run. Absence
// is not remembered: the check repeats on each call, and an asset that turns up later is loaded.
template <class Asset>
const Asset* LoadAsset(bool& reported) {
    const char* path = Asset::Path;
    // Asked only when the file is there, so a build without the board says so once, not on every
    // poll of the home icon.
    if (platform::Resources::IsCached(path) || std::filesystem::exists(platform::Resources::FileFor(path)))
        return Asset::Load();
    if (!reported) {
        reported = true;
        platform::Debug::LogError(std::string("birthday_box: no configuration at ") + path);
    }
    return nullptr;
}

// True only when the whole text is one number in range. from_chars takes no leading space or plus
// sign, so " 12", "+12" and an empty text all fail. "12x" fails too but has already written 12, so
// the value means something only after a true result.
bool ParseInt32(const std::string& text, int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Same whole-text rule as ParseInt32; for an unsigned target from_chars also refuses a minus sign.
bool ParseUInt64(const std::string& text, uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseInt64(const std::string& text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The bit of a year, or -1 for a year the mask cannot hold.
int32_t YearBit(int32_t year) {
    // 2026 gives 0, 2057 gives 31 and 2058 gives -1. The range keeps later shifts within 32 bits,
    // and callers must rule out -1 before shifting.
    if (year < AnniversaryService::LockedYearBase || year > AnniversaryService::LockedYearLast) return -1;
    return year - AnniversaryService::LockedYearBase;
}

// The shift is done unsigned because bit 31 is the sign bit of the stored field: locking 2057
// makes the mask negative, which is still a valid mask. For example, mask 1 with bit 2 becomes 5,
// meaning 2026 and 2028 are locked.
int32_t WithBit(int32_t mask, int32_t bit) {
    return static_cast<int32_t>(static_cast<uint32_t>(mask) | (1u << bit));
}

// No payload counts as not live. Whether the session has started is not asked here; callers that
// need it test startedSession themselves.
bool IsLive(const AnniversaryPayload* payload) {
    return payload && !payload->endedSession && !payload->finishSession;
}

// The result can be null, and each caller tests for that before using it.
FeatureData* AnniversaryFeature() {
    return Metricove::Data().GetFeatureData(FeatureType::birthday_box);
}

// The unreadable text last reported, so a poll does not repeat it every second.
std::string lastUnreadableProgress;

}  // namespace

// ---------------------------------------------------------------- configuration

const AnniversaryConfig* AnniversaryService::Config() {
    static bool reported = false;
    return LoadAsset<AnniversaryConfig>(reported);
}

const AnniversaryLayoutConfig* AnniversaryService::LayoutConfig() {
    static bool reported = false;
    return LoadAsset<AnniversaryLayoutConfig>(reported);
}

// Null when the layouts are not available or the lookup finds none. Callers treat null as having
// no board to work on, so it must be tested before the layout goes to the board module.
const AnniversaryLayout* AnniversaryService::CurrentLayout(const AnniversaryProgressData& progress) {
    const AnniversaryLayoutConfig* layouts = LayoutConfig();
    return layouts ? layouts->GetLayout(progress.LayoutSet, progress.CurrentStage) : nullptr;
}

// ---------------------------------------------------------------- the progress record

AnniversaryProgressData AnniversaryService::GetProgressData() {
    AnniversaryProgressData progress;
    bool read = false;
    if (const platform::DeviceStore* store = platform::Engine::CurrentStore(); store && store->HasKey(ProgressKey)) {
        const std::string text = store->GetString(ProgressKey);
        try {
            // Parsed into a separate record, so an exception halfway through leaves the outer one
            // at its defaults instead of half filled.
            AnniversaryProgressData parsed;
            platform::JsonUtility::FromJsonOverwrite(text, parsed);
            progress = std::move(parsed);
            read = true;
        } catch (const std::exception& e) {
            if (text != lastUnreadableProgress) {
                lastUnreadableProgress = text;
                platform::Debug::LogWarning(std::string("birthday_box: the saved progress does not read (") +
                                            e.what() + "); a new board of " + std::to_string(StartingPickaxes) +
                                            " pickaxes stands in until the next save");
            }
        }
    }
    // Covers no store, no saved key and text that does not parse. A record that reads with 0
    // pickaxes keeps its 0, so spending the last one does not bring the starting 5 back.
    if (!read) progress.Pickaxes = StartingPickaxes;
    // Runs after the parse so that old locks join the loaded mask instead of being overwritten by
    // it. When something is merged the record is saved here, so this getter can write to the
    // store, even for a record that was just made up from defaults.
    ApplyLegacyLockMigration(progress);
    return progress;
}

// Without a current store the change is dropped silently, and the next read starts from a default
// record again.
void AnniversaryService::SaveProgress(const AnniversaryProgressData& progress) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(ProgressKey, platform::JsonUtility::ToJson(progress));
    store->Flush();
}

// Folds two older lock keys into the mask of the record the caller is about to use. Each key is
// deleted whether or not its text could be read, so the work happens once and later reads leave at
// the early return. Bits are only ever added, so a lock already in the record cannot be lost here.
void AnniversaryService::ApplyLegacyLockMigration(AnniversaryProgressData& progress) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    const bool hasMask = store->HasKey(LegacyLockedYearMaskKey);
    const bool hasCycleEnd = store->HasKey(LegacyLockedCycleEndUnixKey);
    if (!hasMask && !hasCycleEnd) return;
    bool merged = false;
    if (hasMask) {
        const std::string text = store->GetString(LegacyLockedYearMaskKey);
        int32_t mask = 0;
        uint64_t wide = 0;
        // The mask may have been written as a signed or an unsigned number, so both readings are
        // tried. "-2147483648" parses as signed; "2147483648" is too large for that and takes the
        // second branch. Both end as bit 31 alone, the year 2057.
        if (ParseInt32(text, mask)) {
            progress.lockedYearMask |= mask;
            merged = true;
        } else if (ParseUInt64(text, wide)) {
            // Keeps the low 32 bits and reinterprets them as signed; higher bits have no year and
            // are dropped.
            progress.lockedYearMask |= static_cast<int32_t>(static_cast<uint32_t>(wide & 0xFFFFFFFFu));
            merged = true;
        }
        store->DeleteKey(LegacyLockedYearMaskKey);
    }
    if (hasCycleEnd) {
        const std::string text = store->GetString(LegacyLockedCycleEndUnixKey);
        // Deleted before parsing, so a text that is unreadable, zero or negative is not tried
        // again on the next read.
        store->DeleteKey(LegacyLockedCycleEndUnixKey);
        int64_t endUnix = 0;
        if (ParseInt64(text, endUnix) && endUnix > 0) {
            try {
                // The year is taken in local time, so an end close to New Year can set a different
                // bit on devices in different time zones. A year outside the mask's range yields
                // -1 and locks nothing.
                const int32_t bit = YearBit(platform::DateTime::FromUnixTimeSeconds(endUnix).ToLocalTime().Year());
                if (bit >= 0) {
                    progress.lockedYearMask = WithBit(progress.lockedYearMask, bit);
                    merged = true;
                }
            } catch (const std::exception&) {
                // A time the calendar cannot hold locks nothing.
            }
        }
    }
    // SaveProgress flushes by itself, which also covers the deletions above. With nothing merged,
    // the deletions still need a flush of their own.
    if (merged)
        SaveProgress(progress);
    else
        store->Flush();
}

// ---------------------------------------------------------------- queries

bool AnniversaryService::IsEnabled() {
    return events_.IsEventEnabled();
}

std::shared_ptr<AnniversaryPayload> AnniversaryService::FindPayload() {
    return events_.GetPayload();
}

// No payload counts as ended. A session that is only finished does not, although IsEventActive is
// false for it.
bool AnniversaryService::IsSessionEnded() {
    const auto payload = FindPayload();
    return !payload || payload->endedSession;
}

bool AnniversaryService::IsEventActive() {
    if (!IsEnabled()) return false;
    const auto payload = FindPayload();
    return IsLive(payload.get());
}

bool AnniversaryService::CanShowMinigame() {
    if (!IsEnabled()) return false;
    const auto payload = FindPayload();
    // Stricter than IsEventActive: a session that exists but has not started does not open the
    // board.
    return IsLive(payload.get()) && payload->startedSession;
}

bool AnniversaryService::CanShowStartPopup() {
    if (!CanShowMinigame()) return false;
    // Relies on CanShowMinigame having just found a payload. StartMinigameSession sets the flag,
    // so the popup is offered only until the board is first started.
    return !FindPayload()->startedMinigame;
}

bool AnniversaryService::JoinedSnapshotActive() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    return cycles && cycles->TryGetJoinedSnapshot(EventId, snapshot) && snapshot.isActiveNow;
}

bool AnniversaryService::CanShowHomeIcon() {
    if (!IsEnabled() || !EventService::HasJoined(EventId)) return false;
    const auto payload = FindPayload();
    if (!IsLive(payload.get()) || !payload->startedSession || !JoinedSnapshotActive()) return false;
    AnniversaryTimeProvider::RefreshTimeState();
    // The icon goes one second before the end is reached: with an end of 1000 it last shows at
    // 998.
    return AnniversaryTimeProvider::ToUnixSeconds(platform::DateTime::Now()) < payload->endEventUnixTime - 1;
}

// Stages below CurrentStage count as completed, and the current one is added when its board is
// done but the player has not moved on. With 5 stages and CurrentStage 2, a finished board gives
// 3, so stages 0, 1 and 2 can be claimed; an unfinished one gives 2. No record or no configuration
// gives 0.
int32_t AnniversaryService::GetCompletedStageCountForRewardClaim(const AnniversaryProgressData* progress) {
    const AnniversaryConfig* config = Config();
    if (!progress || !config) return 0;
    const int32_t count = config->GetMaxStage();
    int32_t completed = std::clamp(progress->CurrentStage, 0, count);
    if (const AnniversaryLayout* layout = CurrentLayout(*progress)) {
        // The board module takes a mutable record, so it gets a copy and the caller's const record
        // stays as it was.
        AnniversaryProgressData copy = *progress;
        if (board_.IsStageCompleted(&copy, layout)) completed = progress->CurrentStage + 1;
    }
    // Clamped again because the addition above starts from the raw CurrentStage; a layout found
    // beyond the last stage must not produce a stage that has no reward.
    return std::clamp(completed, 0, count);
}

namespace {

// Without a configuration the answer is false, so a configuration that fails to load never looks
// like a finished event.
bool AllStagesCompleted(const AnniversaryProgressData& progress, const AnniversaryConfig* config) {
    return config && progress.CurrentStage >= config->GetMaxStage();
}

// Checks stages 0 up to, but not including, the given count; a count of 0 means nothing is
// unclaimed.
bool AnyUnclaimed(const AnniversaryProgressData& progress, int32_t completedForClaim) {
    for (int32_t stage = 0; stage < completedForClaim; ++stage)
        if (!progress.IsStageClaimed(stage)) return true;
    return false;
}

}  // namespace

bool AnniversaryService::HasHomeNotification() {
    if (!CanShowHomeIcon()) return false;
    const AnniversaryProgressData progress = GetProgressData();
    const bool unclaimed = AnyUnclaimed(progress, GetCompletedStageCountForRewardClaim(&progress));
    // With all stages done, leftover pickaxes have nothing to break, so only an unclaimed reward
    // may still light the dot.
    if (AllStagesCompleted(progress, Config()) && !unclaimed) return false;
    return progress.Pickaxes >= 1 || unclaimed;
}

bool AnniversaryService::HasCompletedAllStages() {
    return AllStagesCompleted(GetProgressData(), Config());
}

bool AnniversaryService::HasUnclaimedRewards() {
    const AnniversaryProgressData progress = GetProgressData();
    return AnyUnclaimed(progress, GetCompletedStageCountForRewardClaim(&progress));
}

int32_t AnniversaryService::GetTokenBalance() {
    const AnniversaryProgressData progress = GetProgressData();
    return tokens_.GetTokens(&progress);
}

bool AnniversaryService::ShouldShowFirstTutorial() {
    const AnniversaryProgressData progress = GetProgressData();
    return !progress.TutorialSeen && !AllStagesCompleted(progress, Config());
}

// Not a pure query: the board is initialised before it is judged, and the record is saved whatever
// the answer.
bool AnniversaryService::IsCurrentStageCompleted() {
    AnniversaryProgressData progress = GetProgressData();
    const AnniversaryLayout* layout = CurrentLayout(progress);
    if (!layout) return false;
    board_.EnsureBoardInitialized(&progress, layout);
    const bool completed = board_.IsStageCompleted(&progress, layout);
    SaveProgress(progress);
    return completed;
}

// The bypass wins over the time-skip flag, so while it is on nothing that asks here is refused.
bool AnniversaryService::IsBlockedByTimeCheat() {
    return TempData::IsTimeSkipper && !AnniversaryTimeProvider::IsBypassingTimeCheat();
}

// ---------------------------------------------------------------- year lock

bool AnniversaryService::IsCycleLocked(const UserEventCycleSnapshot& snapshot) {
    // Zero ticks mean the date is unset. A cycle from 28 December 2026 to 4 January 2027 is judged
    // by 2026, the same year LockCurrentCycle sets when the start is known.
    const int32_t year = snapshot.cycleStartLocal.Ticks() > 0 ? snapshot.cycleStartLocal.Year()
                         : snapshot.cycleEndLocal.Ticks() > 0 ? snapshot.cycleEndLocal.Year()
                                                              : platform::DateTime::Now().Year();
    const int32_t bit = YearBit(year);
    // The range test comes first because shifting by -1 is undefined. A year the mask cannot hold
    // always reads as unlocked.
    return bit >= 0 && (static_cast<uint32_t>(GetProgressData().lockedYearMask) & (1u << bit)) != 0;
}

// Saves the progress record itself, so a caller holding an earlier copy must read it again before
// saving.
void AnniversaryService::LockCurrentCycle(const AnniversaryPayload& payload) {
    // The lock is tested on the year a cycle starts in, so it is set on that year too: a cycle
    // running over New Year must lock the year it began in, not the next one.
    int32_t year = 0;
    platform::DateTime start, end;
    int32_t version = 0;
    if (EventService::TryGetCycleWindow(EventId, start, end, version) && start.Ticks() > 0) {
        year = start.Year();
    } else if (payload.endEventUnixTime > 0) {
        // Without a stored window the start is unknown; the session's last second is the
        // nearest known moment of the cycle (the end itself is exclusive).
        try {
            // With an end of 1798761600, midnight UTC at the start of 2027, a device on UTC locks
            // 2026; without the subtraction it would lock 2027.
            year = platform::DateTime::FromUnixTimeSeconds(payload.endEventUnixTime - 1).ToLocalTime().Year();
        } catch (const std::exception&) {
            return;
        }
    } else {
        return;
    }
    const int32_t bit = YearBit(year);
    if (bit < 0) return;
    AnniversaryProgressData progress = GetProgressData();
    progress.lockedYearMask = WithBit(progress.lockedYearMask, bit);
    SaveProgress(progress);
}

// ---------------------------------------------------------------- session and board

void AnniversaryService::ResetFeatureFirstOpenTime() {
    if (FeatureData* feature = AnniversaryFeature()) feature->ResetTimeTaken();
}

void AnniversaryService::InitPayload(const UserEventCycleSnapshot& snapshot) {
    // Checked before anything is touched, so a refused cycle leaves the existing payload and the
    // feature's timer as they were.
    if (IsCycleLocked(snapshot)) {
        platform::Debug::Log("birthday_box: the cycle's year is locked, no new session");
        return;
    }
    events_.InitPayload(snapshot);
    ResetFeatureFirstOpenTime();
}

// The first call for a payload replaces the progress with a new board and the starting pickaxes.
// Later calls only make sure the board is set up, so reopening the event keeps what the player
// has.
void AnniversaryService::StartMinigameSession() {
    const auto payload = FindPayload();
    if (!payload) return;
    if (payload->startedMinigame) {
        EnsureBoardInitialized();
        return;
    }
    // Saved before the progress is replaced. This flag is what stops a second call from wiping the
    // board and granting the 5 pickaxes again.
    payload->startedMinigame = true;
    events_.SavePayload(payload);
    AnniversaryProgressData fresh;
    fresh.Pickaxes = StartingPickaxes;
    // Only the year locks carry over. Blocks, gifts, claimed stages, the stage number and both
    // tutorial flags start again from their defaults.
    fresh.lockedYearMask = GetProgressData().lockedYearMask;
    if (const AnniversaryLayout* layout = CurrentLayout(fresh)) board_.EnsureBoardInitialized(&fresh, layout);
    SaveProgress(fresh);
    // The starting pickaxes are written straight into the record rather than through AddPickaxes,
    // so their earning has to be reported here.
    TrackPickaxeEarnMetricove(StartingPickaxes, InitialPickaxePlacement);
    AnniversaryEvents::InvokeChangePickaxes();
}

void AnniversaryService::EnsureBoardInitialized() {
    AnniversaryProgressData progress = GetProgressData();
    const AnniversaryLayout* layout = CurrentLayout(progress);
    if (!layout) return;
    board_.EnsureBoardInitialized(&progress, layout);
    SaveProgress(progress);
}

HitBlockResult AnniversaryService::HitBlock(int32_t blockId) {
    AnniversaryProgressData progress = GetProgressData();
    const AnniversaryLayout* layout = CurrentLayout(progress);
    // The spend stands last because it alters the record: a block already broken, or no layout,
    // must not cost a pickaxe. Any refusal returns an empty result with nothing saved and no event
    // raised.
    if (!layout || !progress.HasRemainingBlock(blockId) || !tokens_.SpendPickaxes(&progress, 1)) return {};
    const HitBlockResult result = board_.HitBlock(blockId, &progress, layout);
    SaveProgress(progress);
    // Raised once the spend is saved, so a listener reading the balance sees the new one.
    AnniversaryEvents::InvokeChangePickaxes();
    AnniversaryAnalytics::TrackPickaxeSpend(1);
    TrackPickaxeSpendMetricove(1, progress.CurrentStage);
    AnniversaryEvents::InvokeSpendPickaxes(1);
    return result;
}

std::vector<int32_t> AnniversaryService::AutoBreakRemainingBlocksForCompletedStage() {
    AnniversaryProgressData progress = GetProgressData();
    const AnniversaryLayout* layout = CurrentLayout(progress);
    if (!layout) return {};
    std::vector<int32_t> broken = board_.AutoBreakRemainingBlocks(&progress, layout);
    // With nothing broken the record is unchanged, so the write and flush are skipped.
    if (!broken.empty()) SaveProgress(progress);
    return broken;
}

void AnniversaryService::AdvanceToNextStage() {
    AnniversaryProgressData progress = GetProgressData();
    board_.AdvanceToNextStage(&progress);
    // The layout is chosen by the record's CurrentStage, so it has to be looked up after the
    // advance. If there is none, the advanced record is saved without a board being set up.
    if (const AnniversaryLayout* layout = CurrentLayout(progress)) board_.EnsureBoardInitialized(&progress, layout);
    SaveProgress(progress);
}

std::optional<std::vector<Reward>> AnniversaryService::ClaimStageReward(int32_t stageId) {
    if (IsBlockedByTimeCheat()) return std::nullopt;
    AnniversaryProgressData progress = GetProgressData();
    // The module works on the local record, so what it writes there lasts only through the save
    // below. A refused claim saves nothing and raises no event.
    std::optional<std::vector<Reward>> claimed = rewards_.ClaimStageReward(&progress, Config(), stageId);
    if (claimed) {
        SaveProgress(progress);
        AnniversaryEvents::InvokeChangePickaxes();
    }
    return claimed;
}

// The completed count is fixed before the loop, and all claims share one record and one save. With
// 3 completed and stage 1 already claimed, stages 0 and 2 are tried. A stage that yields nothing
// does not stop the rest. The callback runs after the save, even when nothing was claimed.
std::vector<Reward> AnniversaryService::ClaimAllAvailableRewards(const std::function<void()>& onCompleted) {
    AnniversaryProgressData progress = GetProgressData();
    const int32_t completed = GetCompletedStageCountForRewardClaim(&progress);
    const AnniversaryConfig* config = Config();
    std::vector<Reward> all;
    for (int32_t stage = 0; stage < completed; ++stage) {
        if (progress.IsStageClaimed(stage)) continue;
        if (auto claimed = rewards_.ClaimStageReward(&progress, config, stage))
            all.insert(all.end(), claimed->begin(), claimed->end());
    }
    SaveProgress(progress);
    AnniversaryEvents::InvokeChangePickaxes();
    if (onCompleted) onCompleted();
    return all;
}

// Records the latest time seen and logs what is left; despite its name it does not call
// MarkSessionEnded.
void AnniversaryService::CheckEndSession() {
    const int64_t now = AnniversaryTimeProvider::NowUnix();
    const auto payload = FindPayload();
    // The stored time only moves forward, so a device clock set back does not lower it. The strict
    // comparison also avoids a second save within the same second.
    if (payload && payload->isInitialized && payload->lastLoginUnixTime < now) {
        payload->lastLoginUnixTime = now;
        events_.SavePayload(payload);
    }
    if (payload && IsEnabled() && payload->startedSession && !payload->endedSession && !payload->EndSessionByTime()) {
        // Measured from the stored time, not from now, so setting the clock back does not lengthen
        // the logged remainder.
        const platform::TimeSpan remaining = platform::TimeSpan::FromSeconds(
            static_cast<double>(payload->endEventUnixTime - payload->lastLoginUnixTime));
        platform::Debug::Log("birthday_box: the event remaining time: " + remaining.ToString());
    }
}

// Rewards have to be claimed before this call, because the blank record forgets the stage reached
// and the stages claimed.
void AnniversaryService::MarkSessionEnded() {
    const auto payload = FindPayload();
    if (!payload) return;
    ResetFeatureFirstOpenTime();
    LockCurrentCycle(*payload);
    events_.MarkSessionEnded(payload);
    AnniversaryProgressData blank;
    // Read after LockCurrentCycle has saved; a mask taken earlier would lack the new bit, and
    // saving the blank record would then erase the lock. The blank record holds 0 pickaxes, and as
    // it is a readable record, later reads return 0 and not the starting 5.
    blank.lockedYearMask = GetProgressData().lockedYearMask;
    SaveProgress(blank);
    AnniversaryEvents::InvokeChangePickaxes();
}

// Milder than MarkSessionEnded: the year is not locked and the progress stays, so completed stages
// can still be claimed. The session stops being live, which hides the home icon and ends earning.
void AnniversaryService::MarkSessionFinished() {
    const auto payload = FindPayload();
    if (!payload) return;
    ResetFeatureFirstOpenTime();
    payload->finishSession = true;
    events_.SavePayload(payload);
    AnniversaryEvents::InvokeChangePickaxes();
}

void AnniversaryService::MarkTutorialSeen() {
    AnniversaryProgressData progress = GetProgressData();
    progress.TutorialSeen = true;
    SaveProgress(progress);
}

void AnniversaryService::MarkHandTutorialConsumed() {
    AnniversaryProgressData progress = GetProgressData();
    progress.HandTutorialConsumed = true;
    SaveProgress(progress);
}

// ---------------------------------------------------------------- pickaxes

bool AnniversaryService::CanEarnPickaxesFromLevelWin(int32_t playerLevel) {
    if (!(playerLevel > MinLevelExclusive && !IsBlockedByTimeCheat() && IsEventActive() && JoinedSnapshotActive() &&
          !HasCompletedAllStages()))
        return false;
    // A session past its own end earns nothing more: until its end step settles it, a later
    // cycle's joined window would otherwise pour pickaxes into the finished session's board.
    const auto payload = FindPayload();
    // The end is exclusive: with an end of 1000, a win at 999 earns and one at 1000 does not.
    return payload && AnniversaryTimeProvider::NowUnix() < payload->endEventUnixTime;
}

int32_t AnniversaryService::GetPickaxesRewardForLevelMode(LevelModeType levelMode) {
    if (levelMode == LevelModeType::Hard) return 2;
    if (levelMode == LevelModeType::VeryHard) return 3;
    return 1;
}

// A VeryHard win that qualifies adds and returns 3. The result is the mode's reward, not a
// measured change of the balance.
int32_t AnniversaryService::GrantPickaxesFromLevelWin(LevelModeType levelMode, int32_t playerLevel) {
    if (!CanEarnPickaxesFromLevelWin(playerLevel)) return 0;
    const int32_t amount = GetPickaxesRewardForLevelMode(levelMode);
    AddPickaxes(amount, LevelWinPlacement);
    return amount;
}

// Makes no check of its own on whether the event is active; GrantPickaxesFromLevelWin does that
// first. The save precedes both events, so their listeners read the new balance. Both trackers
// skip amounts of 0 or less, while the events are raised for any amount.
void AnniversaryService::AddPickaxes(int32_t amount, const std::string& placement) {
    AnniversaryProgressData progress = GetProgressData();
    tokens_.AddPickaxes(&progress, amount);
    SaveProgress(progress);
    AnniversaryEvents::InvokeChangePickaxes();
    AnniversaryAnalytics::TrackPickaxeEarn(amount);
    AnniversaryEvents::InvokeEarnPickaxes(amount);
    TrackPickaxeEarnMetricove(amount, placement);
}

// Sets the field directly, so the removed pickaxes are not reported as spent.
void AnniversaryService::ResetPickaxes() {
    AnniversaryProgressData progress = GetProgressData();
    progress.Pickaxes = 0;
    SaveProgress(progress);
    AnniversaryEvents::InvokeChangePickaxes();
}

// ---------------------------------------------------------------- analytics

void AnniversaryService::TrackPickaxeEarnMetricove(int32_t amount, const std::string& placement) {
    if (amount <= 0) return;
    ResourceEvents::PushEventResourceEarn(ResourceType::item, PickaxeResourceName, amount, RewardReason, placement);
}

// The stage is 0-based here and 1-based in the report: stage 0 is sent as
// "birthday_box_pickaxes_stage_1".
void AnniversaryService::TrackPickaxeSpendMetricove(int32_t amount, int32_t stageId) {
    if (amount < 1) return;
    ResourceEvents::PushEventResourceSpend(ResourceType::item, PickaxeResourceName, amount, UseReason,
                                           PickaxeSpendPlacementPrefix + std::to_string(stageId + 1));
}

// The push names only the feature, so the open type and index must be on the shared feature data
// beforehand. The type set for the next open serves once and then falls back to Auto; if there is
// no feature data, it stays pending.
void AnniversaryService::TrackFeatureOpenMetricove() {
    FeatureData* feature = AnniversaryFeature();
    if (!feature) return;
    feature->SetOpenType(nextFeatureOpenType_);
    feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(FeatureType::birthday_box);
    nextFeatureOpenType_ = FeatureData::OpenTypeEnum::Auto;
}

void AnniversaryService::TrackFeatureCloseMetricove(FeatureAction action) {
    FeatureData* feature = AnniversaryFeature();
    if (!feature) return;
    feature->SetFirstAction(action);
    Metricove::PushFeatureClose(FeatureType::birthday_box);
}

void AnniversaryService::TrackFeatureFirstShowMetricove(FeatureAction action) {
    FeatureData* feature = AnniversaryFeature();
    if (!feature) return;
    // A first show is always reported as Auto. The earlier type is put back after the push, so
    // later reports of the same feature keep it.
    const FeatureData::OpenTypeEnum kept = feature->OpenType;
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->ResetFirstActionLock();
    feature->SetFirstAction(action);
    Metricove::PushFeatureFirstShow(FeatureType::birthday_box);
    feature->SetOpenType(kept);
}

void AnniversaryService::TrackFeatureProceedMetricove() {
    if (FeatureData* feature = AnniversaryFeature()) feature->SetFirstAction(FeatureAction::proceed);
}

void AnniversaryService::TrackFeatureInspectMetricove() {
    if (FeatureData* feature = AnniversaryFeature()) feature->SetInspect();
}

void AnniversaryService::TrackFeatureStageMetricove(int32_t stageId) {
    FeatureData* feature = AnniversaryFeature();
    if (!feature) return;
    // Stages are reported counting from 1, as in the other analytics.
    feature->SetStage(stageId + 1);
    Metricove::PushFeatureStage(FeatureType::birthday_box);
}

// An empty suffix sends nothing, so the bare prefix never goes out as an event.
// TrackPickaxeSpend(1) ends up here as "birthday_box_pickaxe_spend_1".
void AnniversaryAnalytics::Track(const std::string& suffix) {
    if (suffix.empty()) return;
    RuzIRE::AddTrackingEventFirebase(Prefix + suffix);
}

// ---------------------------------------------------------------- developer panel

void AnniversaryService::SetPickaxesForDevTool(int32_t amount) {
    AnniversaryProgressData progress = GetProgressData();
    // A negative amount becomes 0. The balance is replaced, not added to, and no earning is
    // reported.
    progress.Pickaxes = std::max(0, amount);
    SaveProgress(progress);
    AnniversaryEvents::InvokeChangePickaxes();
}

// Reveals the current stage's gifts without spending pickaxes. Only blocks listed over a gift are
// removed; others stay on the board. Returns how many were actually removed.
int32_t AnniversaryService::BreakAllCurrentStageItemBlocksForDevTool() {
    AnniversaryProgressData progress = GetProgressData();
    const AnniversaryLayout* layout = CurrentLayout(progress);
    if (!layout) return 0;
    // A stage not opened yet may have no blocks in the record, so the board is set up before any
    // are taken away.
    board_.EnsureBoardInitialized(&progress, layout);
    int32_t removed = 0;
    for (size_t index = 0; index < layout->anniversaryGifts.size(); ++index) {
        // A block already broken, or shared with an earlier gift and removed there, is no longer
        // found and so is not counted again.
        for (int32_t block : layout->anniversaryGifts[index].giftPosIds)
            if (progress.RemoveBlockId(block)) ++removed;
        // A gift's position in the layout list is its item id, so reordering that list would
        // change what saved ids refer to.
        progress.AddCollectedItem(static_cast<int32_t>(index));
    }
    SaveProgress(progress);
    AnniversaryEvents::InvokeChangePickaxes();
    return removed;
}
