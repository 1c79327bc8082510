/*
 * Runs the rules of the umbrella missions over one saved record: whether the event is open, what
 * can be claimed, and how a session starts, advances and ends. Queries work from GetPayLoad, which
 * completes the record first; changes are made on that shared record and written by SavePayload.
 * Claimed missions fill a stage, FinishStage moves currentStage on, and ClaimAllAvailableRewards
 * pays the boxes of full or passed stages. MarkSessionEnded wipes the record but keeps the mask of
 * played years, which IsActive and InitPayload consult before a session can run.
 */
#include "events/seasonal/umbrella/UmbrellaService.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"
#include "framework/util/LogUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"

namespace {

// Built on the first call, so it does not depend on the order in which globals are initialised.
const std::string& Id() {
    static const std::string id = EventIds::Umbrella;
    return id;
}

constexpr const char* RewardReason = "reward";
// A record claiming more passed stages than any row could hold is damaged; the back-fill of its
// opened boxes stops here rather than growing without bound.
constexpr int32_t MaxBackFilledStages = 1024;

// The bit of a year, or -1 for a year the mask cannot hold.
int32_t YearBit(int32_t year) {
    // With the mask's range of 2026 to 2057, 2026 gives bit 0, 2057 gives bit 31, and 2058 gives
    // -1.
    if (year < UmbrellaService::LockedYearBase || year > UmbrellaService::LockedYearLast) return -1;
    return year - UmbrellaService::LockedYearBase;
}

// The -1 of YearBit is ruled out before the shift, since a negative shift is undefined. The test
// is done unsigned because bit 31 is the sign bit of the stored mask.
bool HasBit(int32_t mask, int32_t bit) { return bit >= 0 && (static_cast<uint32_t>(mask) & (1u << bit)) != 0; }

// The whole text must be the number: "12a" fails because parsing stops before the end, and empty
// text fails too. The value may have been written even on failure, so use it only after a true
// result.
bool ParseInt32(const std::string& text, int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// On false the snapshot must not be read as a cycle: there is no cycle manager or no joined cycle.
bool JoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->TryGetJoinedSnapshot(Id(), snapshot);
}

const UmbrellaConfigSO* Config() { return UmbrellaConfigSO::Instance(); }

// The mission's entry without making one (queries leave the record as it is).
const MissionProgressData* FindProgress(const UmbrellaPayload& payload, int32_t missionId) {
    for (const MissionProgressData& entry : payload.progresses)
        if (entry.missionId == missionId) return &entry;
    return nullptr;
}

void Grant(const std::vector<Reward>& rewards, const std::string& placement) {
    if (rewards.empty()) return;
    RewardUtils::GrantRewards(rewards, RewardReason, placement, /*doCard=*/true,
                              /*participatesInStampCard=*/false, /*showStampCardPopup=*/true);
}

// Fills what a record written by an older version lacks. Runs before anything can save the
// cached record: the writer has no text for a missing list and writes it empty, so a save before
// the back-fill would lose the passed stages' boxes and the legacy claims for good.
void BackFill(UmbrellaPayload& payload) {
    if (!payload.claimedStageRewards) {
        payload.claimedStageRewards.emplace();
        // A currentStage of 3 marks boxes 0, 1 and 2 as opened, so they are not paid again; a
        // negative stage marks none.
        const int32_t passed = std::clamp(payload.currentStage, 0, MaxBackFilledStages);
        for (int32_t stage = 0; stage < passed; ++stage) payload.claimedStageRewards->push_back(stage);
    }
    for (MissionProgressData& entry : payload.progresses) {
        // A list that is present is left alone, even when empty, so running this on each read and
        // save changes nothing after the first time.
        if (entry.claimedStages) continue;
        entry.claimedStages.emplace();
        // The flag speaks for the current stage alone. Earlier stages need no entry, since
        // IsMissionCompleted accepts passed stages by their index.
        if (entry.isClaimed) entry.claimedStages->push_back(payload.currentStage);
    }
}

// The mask an older version kept under its own device key: folded in (and saved) once, the key
// deleted whether or not it read.
void MigrateLegacyMask(const std::shared_ptr<UmbrellaPayload>& payload) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    // Without a store the key is not touched, and a later read of the record tries again.
    if (!store || !store->HasKey(UmbrellaService::LegacyLockedYearMaskKey)) return;
    int32_t mask = 0;
    if (ParseInt32(store->GetString(UmbrellaService::LegacyLockedYearMaskKey), mask) && mask != 0) {
        // The two masks are joined bit by bit, so years locked in either stay locked: 5 and 2 give
        // 7. Repeating the merge would change nothing.
        payload->lockedYearMask = static_cast<int32_t>(static_cast<uint32_t>(payload->lockedYearMask) |
                                                       static_cast<uint32_t>(mask));
        // Saved before the key is deleted, so the locked years are in the record by the time their
        // old source goes.
        EventService::SavePayload<UmbrellaPayload>(Id(), payload);
    }
    store->DeleteKey(UmbrellaService::LegacyLockedYearMaskKey);
    store->Flush();
}

// Adds in 64 bits and stops at the 32-bit limits: 2147483647 plus 5 stays 2147483647 instead of
// wrapping to a negative count.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string UmbrellaService::StagePlacement(int32_t stageIndex) {
    // Stages count from 0 in code and from 1 in the placement: index 0 gives
    // "party_duties_stage_1".
    return "party_duties_stage_" + std::to_string(stageIndex + 1);
}

// ---------------------------------------------------------------- activity

bool UmbrellaService::IsEnable() { return EventService::IsUmbrellaEnable(); }

// More than a query: it refreshes the time state and may clear endedSession and save the record.
bool UmbrellaService::IsActive() {
    if (!IsEnable()) return false;
    const GameData* data = GameData::Instance();
    if (!data || data->Level() < UnlockLevel) return false;
    if (!EventService::HasJoined(Id())) return false;
    UmbrellaTimeProvider::RefreshTimeState();
    UserEventCycleSnapshot snapshot;
    if (!JoinedSnapshot(snapshot) || !snapshot.isActiveNow) return false;
    const auto payload = GetPayLoad();
    // A joined player without a record counts as active; InitPayload is what makes the record.
    if (!payload) return true;
    // Tested before endedSession is cleared. The other order would reopen a finished session
    // within the year that MarkSessionEnded has just locked.
    if (IsCycleYearLocked(payload.get(), snapshot)) return false;
    if (payload->endedSession) {
        // A cycle of a year not yet played: the wiped record serves the new session.
        payload->endedSession = false;
        SavePayload();
    }
    return true;
}

// IsActive does not look at the clock's validity itself, so an event can be active and still not
// open.
bool UmbrellaService::CanOpen() { return IsActive() && !UmbrellaTimeProvider::IsTimeInvalid(); }

bool UmbrellaService::IsBlockedByTimeCheat() { return UmbrellaTimeProvider::IsTimeInvalid(); }

// ---------------------------------------------------------------- the record

std::shared_ptr<UmbrellaPayload> UmbrellaService::GetPayLoad() {
    auto payload = EventService::FindPayload<UmbrellaPayload>(Id());
    if (!payload) return nullptr;
    // Must come before the mask migration, which may save the record.
    BackFill(*payload);
    MigrateLegacyMask(payload);
    return payload;
}

// A plain lookup: unlike GetPayLoad it neither completes the record nor migrates the mask.
bool UmbrellaService::HasPayload() { return EventService::FindPayload<UmbrellaPayload>(Id()) != nullptr; }

// Finds the record again instead of taking one, so callers edit the shared record from GetPayLoad,
// not a copy. Without a record nothing is written.
void UmbrellaService::SavePayload() {
    if (auto payload = EventService::FindPayload<UmbrellaPayload>(Id())) {
        // Repeated here because this path does not pass through GetPayLoad.
        BackFill(*payload);
        EventService::SavePayload<UmbrellaPayload>(Id(), payload);
    }
}

void UmbrellaService::ResetAnalyticsTimeTaken() {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::party_duties)) feature->ResetTimeTaken();
}

void UmbrellaService::InitPayload() {
    // A year already played gets no fresh record, so callers must expect that none exists
    // afterwards.
    if (IsCurrentCycleYearLocked()) return;
    const auto existing = GetPayLoad();
    auto payload = std::make_shared<UmbrellaPayload>(UmbrellaPayload::CreateNew());
    // The mask is the one field carried over; dropping it would unlock the years already played.
    // Reading the old record through GetPayLoad has also folded in the mask from the device key.
    payload->lockedYearMask = existing ? existing->lockedYearMask : 0;
    EventService::SavePayload<UmbrellaPayload>(Id(), payload);
    ResetAnalyticsTimeTaken();
    // Registered here as well as in the tracker's Start: a tracker that started while the event
    // was inactive holds no listeners. Doing it twice is harmless because registration clears
    // first.
    if (UmbrellaMissionTracker* tracker = UmbrellaMissionTracker::Instance()) tracker->RegisterListeners();
}

// ---------------------------------------------------------------- missions and stages

const UmbrellaStageConfig* UmbrellaService::GetCurrentStage() {
    const auto payload = GetPayLoad();
    const UmbrellaConfigSO* config = Config();
    if (!payload || !config) return nullptr;
    return config->GetStage(payload->currentStage);
}

// Completed means claimed, not merely that the counter has reached its target.
bool UmbrellaService::IsMissionCompleted(int32_t missionId, int32_t stageIndex) {
    const auto payload = GetPayLoad();
    if (!payload) return false;
    // Passed stages count as completed without a look at the claim list: at currentStage 2, stage
    // 1 is completed for each mission id.
    if (stageIndex < payload->currentStage) return true;
    const MissionProgressData* progress = FindProgress(*payload, missionId);
    return progress && progress->HasClaimedStage(stageIndex);
}

// True between reaching the target and claiming it. The stage may lie ahead of currentStage,
// because counters run on across stages: a counter of 30 meets a target of 10 now and one of 25 in
// the next stage.
bool UmbrellaService::IsMissionClaimable(int32_t missionId, int32_t stageIndex) {
    const auto payload = GetPayLoad();
    if (!payload || IsMissionCompleted(missionId, stageIndex)) return false;
    const UmbrellaConfigSO* config = Config();
    const UmbrellaStageConfig* stage = config ? config->GetStage(stageIndex) : nullptr;
    const UmbrellaMissionTarget* target = stage ? stage->GetTarget(missionId) : nullptr;
    if (!target) return false;
    const MissionProgressData* progress = FindProgress(*payload, missionId);
    // A mission without an entry counts as 0 progress, and no entry is made for asking.
    return (progress ? progress->currentAmount : 0) >= target->targetAmount;
}

// Records the claim and grants nothing itself; the rewards are paid per stage by
// ClaimAllAvailableRewards. It does not advance the stage either, which is left to FinishStage.
bool UmbrellaService::ClaimMission(int32_t missionId, int32_t stageIndex) {
    if (UmbrellaTimeProvider::IsTimeInvalid()) return false;
    if (!IsMissionClaimable(missionId, stageIndex)) return false;
    const auto payload = GetPayLoad();
    if (!payload) return false;
    MissionProgressData& progress = payload->GetProgress(missionId);
    // The list can be used without a check because GetProgress has made it present.
    if (!progress.HasClaimedStage(stageIndex)) progress.claimedStages->push_back(stageIndex);
    // Recomputed rather than set to true: claiming stage 3 while currentStage is 2 must leave the
    // flag off.
    progress.isClaimed = progress.HasClaimedStage(payload->currentStage);
    SavePayload();
    // Raised after the save, so listeners find the claim already in the record.
    UmbrellaEvents::InvokeClaimReward();
    return true;
}

// The overloads without a stage ask about currentStage and answer false when there is no record.
bool UmbrellaService::IsMissionCompleted(int32_t missionId) {
    const auto payload = GetPayLoad();
    return payload && IsMissionCompleted(missionId, payload->currentStage);
}

bool UmbrellaService::IsMissionClaimable(int32_t missionId) {
    const auto payload = GetPayLoad();
    return payload && IsMissionClaimable(missionId, payload->currentStage);
}

bool UmbrellaService::ClaimMission(int32_t missionId) {
    const auto payload = GetPayLoad();
    return payload && ClaimMission(missionId, payload->currentStage);
}

float UmbrellaService::GetStageProgressFillAmount(int32_t stageIndex) {
    const auto payload = GetPayLoad();
    if (!payload) return 0.f;
    // Decided before the configuration is read, so a passed stage shows full even if its row is
    // missing.
    if (stageIndex < payload->currentStage) return 1.f;
    const UmbrellaConfigSO* config = Config();
    const UmbrellaStageConfig* stage = config ? config->GetStage(stageIndex) : nullptr;
    // An empty stage returns here, which also keeps the division below from dividing by zero.
    if (!stage || stage->missionTargets.empty()) return 0.f;
    const auto count = static_cast<int32_t>(stage->missionTargets.size());
    int32_t completed = 0;
    for (int32_t missionId = 0; missionId < count; ++missionId)
        if (IsMissionCompleted(missionId, stageIndex)) ++completed;
    // Counts claimed missions, not partial counters: two claimed out of three give about 0.67,
    // however far the third has come.
    return static_cast<float>(completed) / static_cast<float>(count);
}

int32_t UmbrellaService::GetClaimedMissionsCount(int32_t stageIndex) {
    const auto payload = GetPayLoad();
    const UmbrellaConfigSO* config = Config();
    const UmbrellaStageConfig* stage = config ? config->GetStage(stageIndex) : nullptr;
    if (!payload || !stage) return 0;
    const auto count = static_cast<int32_t>(stage->missionTargets.size());
    // A passed stage reports its full mission count; unlike the fill amount, this needs the
    // stage's row to exist.
    if (stageIndex < payload->currentStage) return count;
    int32_t completed = 0;
    for (int32_t missionId = 0; missionId < count; ++missionId)
        if (IsMissionCompleted(missionId, stageIndex)) ++completed;
    return completed;
}

bool UmbrellaService::CheckAnyMissionClaimableInCurrentStage() {
    const auto payload = GetPayLoad();
    const UmbrellaConfigSO* config = Config();
    if (!payload || !config) return false;
    // Later stages are searched too, since a running counter may already meet their targets. A
    // negative currentStage starts from 0 to keep the index within the rows.
    for (int32_t stageIndex = std::max(payload->currentStage, 0); stageIndex < config->StageCount(); ++stageIndex) {
        const auto count = static_cast<int32_t>(config->GetStage(stageIndex)->missionTargets.size());
        for (int32_t missionId = 0; missionId < count; ++missionId)
            if (IsMissionClaimable(missionId, stageIndex)) return true;
    }
    return false;
}

bool UmbrellaService::IsStageRewardClaimable(int32_t stageIndex) {
    const auto payload = GetPayLoad();
    const UmbrellaConfigSO* config = Config();
    if (!payload || !config || !config->GetStage(stageIndex)) return false;
    // Comes before the passed-stage test, which would otherwise offer an opened box again.
    if (payload->HasClaimedStageReward(stageIndex)) return false;
    if (stageIndex < payload->currentStage) return true;
    // The current stage needs all its missions claimed; 3 of 3 divides to exactly 1. A later stage
    // is refused even when its missions are already claimed.
    return stageIndex == payload->currentStage && GetStageProgressFillAmount(stageIndex) >= 1.f;
}

bool UmbrellaService::CheckAnyStageRewardClaimable() {
    const UmbrellaConfigSO* config = Config();
    if (!config) return false;
    // Starts at 0 rather than currentStage, because a stage can be passed with its box still
    // unopened.
    for (int32_t stageIndex = 0; stageIndex < config->StageCount(); ++stageIndex)
        if (IsStageRewardClaimable(stageIndex)) return true;
    return false;
}

bool UmbrellaService::IsAllStageCompleted() {
    const auto payload = GetPayLoad();
    const UmbrellaConfigSO* config = Config();
    // currentStage ends one past the last index: with 5 stages, indices 0 to 4, all are completed
    // at 5.
    return payload && config && payload->currentStage >= config->StageCount();
}

// Does not test that the stage is full, so the caller must have decided that. Each call moves on
// by one, so call it once per finished stage.
void UmbrellaService::FinishStage() {
    if (UmbrellaTimeProvider::IsTimeInvalid()) return;
    const auto payload = GetPayLoad();
    if (!payload) return;
    const UmbrellaConfigSO* config = Config();
    // Looked up before the increment, because ResetStage needs the targets of the stage being
    // left.
    const UmbrellaStageConfig* previous = config ? config->GetStage(payload->currentStage) : nullptr;
    ++payload->currentStage;
    payload->ResetStage(previous);
    SavePayload();
    UmbrellaEvents::InvokeStageComplete();
}

// Only marks the final reward as taken; granting it along with the mark is done in
// ClaimAllAvailableRewards.
void UmbrellaService::ClaimFinalReward() {
    const auto payload = GetPayLoad();
    if (!payload) return;
    payload->claimedFinalReward = true;
    SavePayload();
}

// Grants what is open and returns the same rewards for the caller's use. Null means no record or
// configuration; an empty list means no rewards were handed out.
std::unique_ptr<std::vector<Reward>> UmbrellaService::ClaimAllAvailableRewards() {
    const auto payload = GetPayLoad();
    const UmbrellaConfigSO* config = Config();
    if (!payload || !config) return nullptr;
    auto result = std::make_unique<std::vector<Reward>>();
    bool changed = false;
    for (int32_t stageIndex = 0; stageIndex < config->StageCount(); ++stageIndex) {
        // At currentStage 2 with box 0 opened and stage 2 full, boxes 1 and 2 are paid.
        if (!IsStageRewardClaimable(stageIndex)) continue;
        if (const auto& rewards = config->GetStage(stageIndex)->reward.rewards) {
            result->insert(result->end(), rewards->begin(), rewards->end());
            Grant(*rewards, StagePlacement(stageIndex));
        }
        // Marked even when the stage has no reward list, so the box does not stay claimable and
        // hold up CheckEndSession. GetPayLoad has made the list present.
        payload->claimedStageRewards->push_back(stageIndex);
        changed = true;
    }
    // Paid once, after currentStage has passed the last stage; a full last stage is not enough
    // until FinishStage has run.
    if (IsAllStageCompleted() && !payload->claimedFinalReward) {
        if (const auto& rewards = config->finalReward.rewards) {
            result->insert(result->end(), rewards->begin(), rewards->end());
            Grant(*rewards, FinalRewardPlacement);
        }
        payload->claimedFinalReward = true;
        changed = true;
    }
    // One write covers the boxes and the final reward, and a call that found nothing open writes
    // nothing.
    if (changed) SavePayload();
    return result;
}

// ---------------------------------------------------------------- the end of a session

void UmbrellaService::CheckEndSession() {
    if (!IsEnable()) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    // Goes on only for a cycle that ran out of time; completing the stages early does not end the
    // session here.
    if (!cycles || !cycles->GetSnapshot(Id(), snapshot) || !snapshot.isFinishedByTime) return;
    const auto payload = GetPayLoad();
    // An ended session stops here, so repeated calls do not reset the analytics time or wipe the
    // record again.
    if (!payload || payload->endedSession) return;
    // What is still open is handed out by the end step, which then ends the session itself.
    if (CheckAnyStageRewardClaimable()) return;
    if (IsAllStageCompleted() && !payload->claimedFinalReward) return;
    ResetAnalyticsTimeTaken();
    MarkSessionEnded();
    LogUtils::Log("UmbrellaEvent: close the event (by time)");
}

void UmbrellaService::MarkSessionEnded() {
    const auto payload = GetPayLoad();
    if (!payload) return;
    payload->endedSession = true;
    LockCurrentCycleYear(*payload);
    // The progress is wiped for the next session, while lockedYearMask stays: it is how IsActive
    // tells a played year from a new one.
    payload->currentStage = 0;
    payload->claimedFinalReward = false;
    payload->claimedStageRewards.emplace();
    // The counters go with the entries, so missions count from 0 in the next session.
    payload->progresses.clear();
    SavePayload();
}

// ---------------------------------------------------------------- the year lock

int32_t UmbrellaService::ResolveCycleYear(const UserEventCycleSnapshot& snapshot) {
    // The start decides the year of a cycle that crosses New Year: 28 December 2026 to 4 January
    // 2027 counts as 2026. Zero ticks mean a date that is not set; the end and then the current
    // date stand in.
    if (snapshot.cycleStartLocal.Ticks() > 0) return snapshot.cycleStartLocal.Year();
    if (snapshot.cycleEndLocal.Ticks() > 0) return snapshot.cycleEndLocal.Year();
    return platform::DateTime::Now().Year();
}

// Changes the mask in memory only; the caller saves it.
void UmbrellaService::LockCurrentCycleYear(UmbrellaPayload& payload) {
    UserEventCycleSnapshot window;
    int32_t version = 0;
    if (!EventService::TryGetCycleWindow(Id(), window.cycleStartLocal, window.cycleEndLocal, version)) {
        // Cleared so that dates from the failed lookup cannot mix with the joined snapshot.
        window = {};
        if (!JoinedSnapshot(window)) return;
    }
    const int32_t bit = YearBit(ResolveCycleYear(window));
    // A year outside the mask's range is not recorded, so it never reads as locked.
    if (bit < 0) return;
    // With 2026 as bit 0, ending 2028 sets bit 2 and turns a mask of 1 into 5.
    payload.lockedYearMask = static_cast<int32_t>(static_cast<uint32_t>(payload.lockedYearMask) | (1u << bit));
}

bool UmbrellaService::IsCycleYearLocked(const UmbrellaPayload* payload, const UserEventCycleSnapshot& snapshot) {
    if (!payload) return false;
    return HasBit(payload->lockedYearMask, YearBit(ResolveCycleYear(snapshot)));
}

bool UmbrellaService::IsCurrentCycleYearLocked() {
    UserEventCycleSnapshot snapshot;
    // Without a joined cycle there is no year to test, so it counts as unlocked and InitPayload
    // may go ahead.
    if (!JoinedSnapshot(snapshot)) return false;
    const auto payload = GetPayLoad();
    return payload && IsCycleYearLocked(payload.get(), snapshot);
}

// ---------------------------------------------------------------- developer panel

void UmbrellaService::AddProgressForDevTool(int32_t missionId, int32_t amount) {
    // Joins the player and makes the record when needed, so the panel works before the event was
    // opened.
    if (!EventService::HasJoined(Id())) EventService::EnsureJoined(Id());
    auto payload = GetPayLoad();
    if (!payload) {
        InitPayload();
        payload = GetPayLoad();
        // InitPayload makes nothing for a locked year, so the record can still be missing.
        if (!payload) return;
    }
    MissionProgressData& progress = payload->GetProgress(missionId);
    // Applied without the activity and clock checks the tracker makes for played progress. A
    // negative amount lowers the counter.
    progress.currentAmount = SaturatingAdd(progress.currentAmount, amount);
    SavePayload();
    UmbrellaEvents::InvokeMissionUpdate(missionId);
}
