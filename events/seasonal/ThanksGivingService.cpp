/*
 * Runs a staged seasonal event for one player, from the start of an edition to the settlement
 * after its window ends. Gameplay hooks add to counters in a payload, claimed missions complete a
 * stage, and completing the last stage marks a final reward as pending until it is granted.
 * ProcessCycleOnHomeEnter begins editions by saving a fresh payload, and until one is saved the
 * methods that change progress do nothing. Reads work before that too, falling back on an unsaved
 * default record where they need one. The stored cycle window decides when an edition runs, and a
 * clock check comparing device time with trusted time can stop counting and opening.
 */
#include "events/seasonal/ThanksGivingService.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventBusMessages.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"

namespace {

// Built once, on the first call, so callers can pass the id by reference without creating a string
// each time.
const std::string& Id() {
    static const std::string id = ThanksGivingService::EventId;
    return id;
}

// Puts times of either kind on one scale before they are compared; a value already marked UTC is
// returned as it is.
platform::DateTime Utc(platform::DateTime time) {
    return time.Kind() == platform::DateTimeKind::Utc ? time : time.ToUniversalTime();
}

// The mission kinds a stage lists (its non-null entries).
std::vector<MissionType> ListedKinds(const ThanksGivingStage& stage) {
    std::vector<MissionType> kinds;
    for (const auto& mission : stage.GameMission)
        if (mission) kinds.push_back(mission->missionType);
    return kinds;
}

// An empty list must be refused explicitly: std::all_of is true on an empty range, so a stage
// without missions would count as complete with nothing claimed.
bool AllListedClaimed(const ThanksGivingPayload& payload, const ThanksGivingStage& stage) {
    const std::vector<MissionType> kinds = ListedKinds(stage);
    if (kinds.empty()) return false;
    return std::all_of(kinds.begin(), kinds.end(),
                       [&](MissionType kind) { return payload.IsMissionClaimedFlag(kind); });
}

std::optional<ThanksGivingStage> StageOf(const ThanksGivingPayload& payload, int32_t index) {
    const ThanksGivingConfig* config = ThanksGivingService::Config();
    if (!config) return std::nullopt;
    return config->GetStage(&payload, index);
}

// The effective final reward list; none without a configuration or a list.
std::optional<std::vector<Reward>> FinalRewards(const ThanksGivingPayload& payload) {
    const ThanksGivingConfig* config = ThanksGivingService::Config();
    if (!config) return std::nullopt;
    return config->GetFinalReward(&payload).rewards;
}

// An empty list ends here, so callers may pass a stage or final reward without entries and no
// grant request is made.
void Grant(const std::vector<Reward>& rewards, const std::string& placement) {
    if (rewards.empty()) return;
    RewardUtils::GrantRewards(rewards, ThanksGivingService::RewardReason, placement, /*doCard=*/true,
                              /*participatesInStampCard=*/false, /*showStampCardPopup=*/true);
}

// Set by InitPayload, so the cycle step can tell whether the framework's processing began an edition.
bool editionInitialised = false;

// A new participation in the analytics: every edition after the player's first one.
void TrackNewParticipation() {
    if (Metricove::Exists())
        ThanksGivingTrackingService::TrackCycleStarted(Metricove::Data().GetFeatureData(FeatureType::thanksgiving));
}

// The framework's cycle processing. An edition that follows an earlier window is a new cycle of the
// event and counts as a new participation; the player's first edition (no window before) is the
// participation the analytics record starts with.
void ProcessFrameworkCycle(EventCycleManager& cycles) {
    platform::DateTime start, end;
    int32_t version = 0;
    // Read before the cycle manager runs: afterwards a window could exist that this very call
    // produced, and a player's first edition would look like a follow-up.
    const bool hadWindow = EventIndexStorage::TryGetCycleWindow(Id(), start, end, version);
    // Needed because StartNewEditionFromRemote also calls InitPayload and leaves the flag set;
    // without this reset an earlier edition start would be counted again here.
    editionInitialised = false;
    cycles.ProcessCycleOnHomeEnter(Id(), &ThanksGivingService::InitPayload, false);
    if (hadWindow && editionInitialised) TrackNewParticipation();
    editionInitialised = false;
}

// Accepts a number only if it fills the whole text: "12" and "-3" pass, while "12x", " 12", "+12"
// and values outside int32 fail. After a failure value must not be used, since "12x" still writes
// 12 into it.
bool ParseInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The parts are views into text, so the text must outlive them. Empty parts are kept: splitting
// "a;;b" at ';' gives three parts, and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        // After a trailing separator start equals the text's size; find then reports npos and
        // substr still permits that position, giving a last, empty part.
        start = at + 1;
    }
}

}  // namespace

// ---- state ----

std::shared_ptr<ThanksGivingPayload> ThanksGivingService::GetPayLoad() {
    return EventService::GetPayload<ThanksGivingPayload>(Id());
}

// The result can be null, so callers test it before use.
std::shared_ptr<ThanksGivingPayload> ThanksGivingService::FindPayLoad() {
    return EventService::FindPayload<ThanksGivingPayload>(Id());
}

void ThanksGivingService::SavePayLoad(std::shared_ptr<ThanksGivingPayload> payload) {
    EventService::SavePayload<ThanksGivingPayload>(Id(), std::move(payload));
}

// Looks at the device store rather than at a payload in memory, because a read can leave a cached
// record before any edition has begun. Without a store the answer is false.
bool ThanksGivingService::HasSavedPayLoad() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && store->HasKey(EventPayloadStorage::Key(Id()));
}

// The gate for methods that change an existing edition: null means no edition has been saved, and
// they return without touching anything. InitPayload bypasses it, as it creates the record this
// looks for.
std::shared_ptr<ThanksGivingPayload> ThanksGivingService::EditionPayLoad() {
    return HasSavedPayLoad() ? FindPayLoad() : nullptr;
}

// Does not return null. Without a payload the caller gets a detached default record that is
// neither saved nor cached, and it is const so that progress cannot be written into an object
// nobody keeps.
std::shared_ptr<const ThanksGivingPayload> ThanksGivingService::ReadPayLoad() {
    if (auto payload = FindPayLoad()) return payload;
    return std::make_shared<const ThanksGivingPayload>(ThanksGivingPayload::CreateNew());
}

// An override, when set, takes the place of the shared instance for all lookups here. The result
// can be null, which callers treat as an event without stages or rewards.
const ThanksGivingConfig* ThanksGivingService::Config() {
    return configOverride_ ? configOverride_ : ThanksGivingConfig::Instance();
}

int32_t ThanksGivingService::StageCount() {
    const ThanksGivingConfig* config = Config();
    return config ? config->StageCount() : 0;
}

void ThanksGivingService::RaiseChanged() {
    GameConst::InvokeChangeThanksGiving(ChangeThanksGivingArgs{});
}

// ---- queries ----

std::optional<ThanksGivingStage> ThanksGivingService::GetCurrentStage() {
    const auto payload = ReadPayLoad();
    return StageOf(*payload, payload->currentStage);
}

// Joining is required both in the index storage and in the cycle snapshot, and a missing cycle
// manager or snapshot counts as inactive.
bool ThanksGivingService::IsActiveNow() {
    if (!EventService::IsThanksGivingEnable() || !EventIndexStorage::HasJoined(Id())) return false;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    return cycles && cycles->GetSnapshot(Id(), snapshot) && snapshot.joined && snapshot.isActiveNow;
}

// Not a pure read: asking refreshes the clock state, which can also change
// TempData::IsTimeSkipper.
bool ThanksGivingService::IsBlockedByTimeCheat() {
    return ThanksGivingTimeProvider::IsTimeInvalid();
}

// The clock is consulted only for an active event, so an inactive one returns without refreshing
// its state, unlike CanTrackProgress.
bool ThanksGivingService::CanOpen() {
    return IsActiveNow() && !ThanksGivingTimeProvider::IsTimeInvalid();
}

bool ThanksGivingService::CanTrackProgress() {
    // The clock's state is refreshed first (IsTimeInvalid refreshes it), whatever the event's state.
    const bool invalid = ThanksGivingTimeProvider::IsTimeInvalid();
    return IsActiveNow() && !invalid;
}

bool ThanksGivingService::AllStagesFinished(const ThanksGivingPayload& payload) {
    // Without stages there is nothing to finish (nor a final reward to earn).
    const int32_t count = StageCount();
    // currentStage is the zero-based index of the stage in play, so with 5 stages the value 4 is
    // the last one still open and 5 means all are finished.
    return count > 0 && payload.currentStage >= count;
}

bool ThanksGivingService::IsAllStageCompleted() {
    return AllStagesFinished(*ReadPayLoad());
}

bool ThanksGivingService::IsEventCompleted() {
    const auto payload = FindPayLoad();
    return payload && payload->claimedFinalReward && AllStagesFinished(*payload);
}

// The claimed flag wins over the pending one, so a reward already granted is not announced again
// even if the pending flag is still set.
bool ThanksGivingService::HasPendingFinalRewardPopup() {
    const auto payload = FindPayLoad();
    return payload && payload->pendingFinalRewardPopup && !payload->claimedFinalReward;
}

// Detects a stage whose missions are all claimed though currentStage has not moved on, for
// instance when the game stopped after ClaimMission saved the claim but before the stage was
// finished. TryCompleteCurrentStage can then complete it.
bool ThanksGivingService::HasStuckCompletedStage() {
    const auto payload = FindPayLoad();
    if (!payload || payload->currentStage >= StageCount()) return false;
    const auto stage = StageOf(*payload, payload->currentStage);
    return stage && AllListedClaimed(*payload, *stage);
}

bool ThanksGivingService::CheckAnyMissionClaimableInCurrentStage() {
    const auto stage = GetCurrentStage();
    if (!stage) return false;
    // Null entries need no test here, since TryGetMissionStageId rejects a null mission and the
    // entry counts as not claimable.
    for (const auto& mission : stage->GameMission)
        if (IsMissionClaimable(mission.get())) return true;
    return false;
}

bool ThanksGivingService::TryGetMissionStageId(const ThanksGivingMission* mission, int32_t& stageId) {
    // On failure the id stays 0, which is also the value of currentStage in a new edition, so
    // callers must go by the returned bool and not by the id. Callers compare the id directly with
    // currentStage, so stage ids have to follow the zero-based stage order.
    stageId = 0;
    if (!mission) return false;
    const ThanksGivingConfig* config = Config();
    const ThanksGivingStage* stage = config ? config->GetStageFromMission(mission) : nullptr;
    if (!stage) {
        platform::Debug::LogError("[ThanksGiving] No stage lists the mission " + mission->missionId);
        return false;
    }
    stageId = stage->Id;
    return true;
}

// Claimable means that the mission belongs to the stage in play, its kind is not yet claimed and
// its counter has reached the target. With a target of 10, progress 9 is refused and 10 is
// accepted, until the claim flag is set.
bool ThanksGivingService::IsMissionClaimable(const ThanksGivingMission* mission) {
    int32_t stageId = 0;
    if (!TryGetMissionStageId(mission, stageId)) return false;
    const auto payload = ReadPayLoad();
    return stageId == payload->currentStage && !payload->IsMissionClaimedFlag(mission->missionType) &&
           payload->GetMissionProgress(mission->missionType) >= mission->targetAmount;
}

// A mission that no stage lists is reported as not locked, and likewise as neither claimable nor
// completed.
bool ThanksGivingService::IsMissionLocked(const ThanksGivingMission* mission) {
    int32_t stageId = 0;
    return TryGetMissionStageId(mission, stageId) && stageId > ReadPayLoad()->currentStage;
}

bool ThanksGivingService::IsMissionCompleted(const ThanksGivingMission* mission) {
    int32_t stageId = 0;
    if (!TryGetMissionStageId(mission, stageId)) return false;
    const auto payload = ReadPayLoad();
    // Claim flags are kept per mission kind and not per stage. For an earlier stage the flag may
    // therefore speak about the current stage's mission of the same kind, so the stage order alone
    // decides there.
    return stageId < payload->currentStage ||
           (stageId == payload->currentStage && payload->IsMissionClaimedFlag(mission->missionType));
}

int32_t ThanksGivingService::GetCurrentProgress(MissionType missionType) {
    return ReadPayLoad()->GetMissionProgress(missionType);
}

// Measures claimed missions, not how far their counters have come: with four missions, two claimed
// and a third at its target but unclaimed, the result is 0.5. Earlier stages are full and later
// ones empty.
float ThanksGivingService::GetStageProgressFillAmount(int32_t stageIndex) {
    const auto payload = ReadPayLoad();
    if (stageIndex < payload->currentStage) return 1.f;
    if (stageIndex > payload->currentStage) return 0.f;
    const auto stage = StageOf(*payload, stageIndex);
    if (!stage || stage->GameMission.empty()) return 0.f;
    int32_t claimed = 0;
    for (const auto& mission : stage->GameMission)
        if (mission && payload->IsMissionClaimedFlag(mission->missionType)) ++claimed;
    return static_cast<float>(claimed) / static_cast<float>(stage->GameMission.size());
}

std::string ThanksGivingService::StageRewardPlacement(int32_t stageIndex) {
    // Placements count from 1, so stage index 0 ends in "1". The sum is made in 64 bits because
    // adding 1 to the largest int32 would overflow.
    return StagePlacementPrefix + std::to_string(static_cast<int64_t>(stageIndex) + 1);
}

std::string ThanksGivingService::GetFinalRewardPlacement() {
    // Once five stages are finished currentStage is 5, so the final reward's placement ends in
    // "6", distinct from the "5" of the last stage.
    return StageRewardPlacement(ReadPayLoad()->currentStage);
}

bool ThanksGivingService::IsCardPackReward(const Reward* reward) {
    return reward && RewardUtils::IsRewardCardPack(reward->type);
}

bool ThanksGivingService::HasPendingCardPackRewards() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && !store->GetString(PendingCardPackRewardsKey).empty();
}

bool ThanksGivingService::ClaimedFinalReward() {
    const auto payload = FindPayLoad();
    return payload && payload->claimedFinalReward;
}

// ---- changes ----

void ThanksGivingService::InitPayload() {
    auto payload = std::make_shared<ThanksGivingPayload>(ThanksGivingPayload::CreateNew());
    platform::DateTime start, end;
    int32_t version = 0;
    // The window has to be stored before this method runs, as its start becomes the edition's
    // start. Without a window the current time is used instead.
    payload->editionStartUnix = EventIndexStorage::TryGetCycleWindow(Id(), start, end, version)
                                    ? Utc(start).ToUnixTimeSeconds()
                                    : platform::DateTime::UtcNow().ToUnixTimeSeconds();
    // This save is what makes HasSavedPayLoad true, and with it the edition open to counting,
    // claims and rewards.
    SavePayLoad(payload);
    // The tutorial panel shows again in a new edition.
    if (GameData* data = GameData::Instance(); data && data->IsShowedThanksGivingTutorial())
        data->SetIsShowedThanksGivingTutorial(false);
    editionInitialised = true;
}

bool ThanksGivingService::ShouldStartNewEditionFromRemote(platform::DateTime now,
                                                          platform::DateTime persistedEnd,
                                                          platform::DateTime remoteStart,
                                                          platform::DateTime remoteEnd) {
    now = Utc(now);
    persistedEnd = Utc(persistedEnd);
    remoteStart = Utc(remoteStart);
    remoteEnd = Utc(remoteEnd);
    // A new edition needs a remote window that does not overlap the stored one and contains now,
    // with the start included and the end excluded. If the stored window ends on day 10 and now is
    // day 12, a remote window of days 10 to 20 starts an edition. One of days 9 to 20 does not: it
    // overlaps, and is left to ThanksGivingCycleWindowSync as a changed end.
    return remoteEnd > remoteStart && persistedEnd <= remoteStart && now >= remoteStart && now < remoteEnd;
}

bool ThanksGivingService::ShouldProcessPersistedCycle(platform::DateTime now,
                                                      platform::DateTime persistedEnd) {
    return Utc(now) >= Utc(persistedEnd);
}

void ThanksGivingService::StartNewEditionFromRemote(platform::DateTime remoteStart,
                                                    platform::DateTime remoteEnd, int32_t version) {
    platform::Debug::Log("thanks_giving: new edition from the remote window " + remoteStart.ToString("o") +
                         " .. " + remoteEnd.ToString("o"));
    // The window is stored first because InitPayload reads its start, and the old payload is reset
    // before the new one is created. Deadlines are rebuilt only after the new window is in place,
    // and observers are told last, when they can read the complete new edition.
    EventIndexStorage::SetCycleWindow(Id(), remoteStart, remoteEnd, version);
    EventService::ResetPayload(Id());
    InitPayload();
    TrackNewParticipation();
    if (EventCycleManager* cycles = EventCycleManager::Instance()) {
        cycles->MarkCycleJustStartedFromRollback(Id());
        cycles->RebuildAllDeadlines();
    }
    RaiseChanged();
}

void ThanksGivingService::ProcessCycleOnHomeEnter() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return;
    const platform::DateTime now = EventCycleManager::GetNowForEvent(Id());
    // A record only cached (a reader asked before the edition began) is no edition yet.
    if (HasSavedPayLoad()) {
        platform::DateTime persistedStart, persistedEnd;
        int32_t version = 0;
        // A saved payload without a stored window gives no end to compare with, so it is left as
        // it is.
        if (!EventIndexStorage::TryGetCycleWindow(Id(), persistedStart, persistedEnd, version)) return;
        platform::DateTime remoteStart, remoteEnd;
        // Tried before the framework's processing: when the stored window has ended and a new
        // remote one is running, both conditions can hold, and the remote window is to define the
        // new edition.
        if (EventCycleManager::FindCycleRemote(Id(), remoteStart, remoteEnd) &&
            ShouldStartNewEditionFromRemote(now, persistedEnd, remoteStart, remoteEnd)) {
            StartNewEditionFromRemote(remoteStart, remoteEnd, version);
            return;
        }
        // While the stored window is still running nothing happens, so entering the home screen
        // again does not disturb the edition in play.
        if (ShouldProcessPersistedCycle(now, persistedEnd)) ProcessFrameworkCycle(*cycles);
        return;
    }
    UserEventCycleSnapshot snapshot;
    // With no saved edition, processing starts only inside the snapshot's window, here with both
    // ends included. Outside it the player simply has no edition yet.
    if (cycles->GetSnapshot(Id(), snapshot) && Utc(now) >= Utc(snapshot.cycleStartLocal) &&
        Utc(now) <= Utc(snapshot.cycleEndLocal)) {
        platform::Debug::Log("thanks_giving: call init_session");
        ProcessFrameworkCycle(*cycles);
    }
}

// Shared path for all counters; the member pointer selects the field and the prefix names its
// analytics event. Nothing is counted while the event is inactive, the clock is invalid or no
// edition is saved.
void ThanksGivingService::AddToCounter(int32_t ThanksGivingPayload::*counter, const char* eventPrefix,
                                       int32_t amount) {
    if (!CanTrackProgress()) return;
    const auto payload = EditionPayLoad();
    if (!payload) return;
    ThanksGivingPayload& p = *payload;
    // The edition's first counted action.
    if (p.currentStage == 0 && p.tokenStepCollected == 0 && p.boosterUsed == 0 &&
        p.hardLevelsCompleted == 0 && p.coinsCollected == 0 && p.winLevelFirstTryCount == 0)
        RuzIRE::AddTrackingEventFirebase("thanksgiving_event_start");
    // Saturating: a counter that overflowed would unreach every target.
    const int64_t total = static_cast<int64_t>(p.*counter) + amount;
    // The sum is made in 64 bits and then limited: 2147483000 plus 1000 is stored as 2147483647,
    // and a negative sum becomes 0.
    p.*counter = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
    // The event name carries the new total, not the amount: adding 3 tokens to 4 sends only
    // "thanksgiving_event_step_7", with no events for 5 and 6.
    RuzIRE::AddTrackingEventFirebase(eventPrefix + std::to_string(p.*counter));
    RaiseChanged();
    SavePayLoad(payload);
    ThanksGivingTrackingService::SyncStageProgress();
}

// This hook and the ones after it only pair a counter with its event prefix; the conditions, the
// limit and the saving are in AddToCounter, so a change there affects them all.
void ThanksGivingService::OnAddToken(int32_t amount) {
    AddToCounter(&ThanksGivingPayload::tokenStepCollected, "thanksgiving_event_step_", amount);
}
void ThanksGivingService::OnUseBooster(int32_t amount) {
    AddToCounter(&ThanksGivingPayload::boosterUsed, "thanksgiving_event_booster_", amount);
}
void ThanksGivingService::OnCompleteHardLevel(int32_t amount) {
    AddToCounter(&ThanksGivingPayload::hardLevelsCompleted, "thanksgiving_event_level_", amount);
}
void ThanksGivingService::OnCollectCoins(int32_t amount) {
    AddToCounter(&ThanksGivingPayload::coinsCollected, "thanksgiving_event_coin_", amount);
}
void ThanksGivingService::OnWinLevelFirstTry(int32_t amount) {
    AddToCounter(&ThanksGivingPayload::winLevelFirstTryCount, "thanksgiving_event_first_try_", amount);
}

// Whether the target is reached and the stage is the current one is a precondition, answered by
// IsMissionClaimable; here only a missing mission or edition stops the claim.
void ThanksGivingService::ClaimMission(const ThanksGivingMission* mission, StageCompletion& completion) {
    // Cleared before any return, so a caller reusing the object does not see the result of an
    // earlier claim.
    completion = {};
    const auto payload = EditionPayLoad();
    if (!mission || !payload) return;
    payload->SetMissionClaimedFlag(mission->missionType, true);
    RaiseChanged();
    // The claim is saved before completion is attempted. An interruption in between keeps it, and
    // the state is then the one HasStuckCompletedStage recognises.
    SavePayLoad(payload);
    TryCompleteCurrentStage(completion);
}

bool ThanksGivingService::TryCompleteCurrentStage(StageCompletion& completion) {
    completion = {};
    const auto payload = EditionPayLoad();
    if (!payload || payload->currentStage >= StageCount()) return false;
    const auto stage = StageOf(*payload, payload->currentStage);
    if (!stage || !AllListedClaimed(*payload, *stage)) return false;
    completion.completed = true;
    // Index, rewards and placement are taken before FinishStage, which moves currentStage on. For
    // the first stage the index is 0 and the placement ends in "1"; read afterwards, both would
    // describe the second stage.
    completion.stageIndex = payload->currentStage;
    completion.rewards = stage->reward.rewards.value_or(std::vector<Reward>{});
    completion.placement = StageRewardPlacement(payload->currentStage);
    FinishStage();
    // FinishStage fetches the payload by itself, so its advance is visible here only because both
    // pointers refer to the same shared object. If FindPayLoad handed out copies, the last stage
    // would not be noticed here.
    if (AllStagesFinished(*payload) && !payload->claimedFinalReward) MarkPendingFinalRewardPopup(true);
    // Granted after the advance has been saved, so another call meets the next stage and cannot
    // pay this one twice.
    Grant(completion.rewards, completion.placement);
    return true;
}

// Advances without checking any mission; the callers decide that the stage is done. The settlement
// calls it once for each stage it completes.
void ThanksGivingService::FinishStage() {
    const auto payload = EditionPayLoad();
    if (!payload) return;
    payload->currentStage += 1;
    payload->ResetStage();
    RaiseChanged();
    SavePayLoad(payload);
    ThanksGivingTrackingService::SyncStageProgress();
}

void ThanksGivingService::MarkPendingFinalRewardPopup(bool value) {
    const auto payload = EditionPayLoad();
    // An unchanged value returns early and saves a needless write.
    if (!payload || payload->pendingFinalRewardPopup == value) return;
    payload->pendingFinalRewardPopup = value;
    SavePayLoad(payload);
}

bool ThanksGivingService::TryGrantFinalReward(std::optional<std::vector<Reward>>& rewards) {
    // The caller can tell two outcomes apart: no value means nothing was granted, while an empty
    // list means the final reward was claimed but holds no entries.
    rewards.reset();
    const auto payload = EditionPayLoad();
    if (!payload || payload->claimedFinalReward || !AllStagesFinished(*payload)) return false;
    rewards = FinalRewards(*payload).value_or(std::vector<Reward>{});
    payload->pendingFinalRewardPopup = false;
    payload->claimedFinalReward = true;
    // The claimed flag is saved before the grant, so a second call stops at the check above
    // instead of paying again.
    SavePayLoad(payload);
    Grant(*rewards, GetFinalRewardPlacement());
    RaiseChanged();
    return true;
}

// Works in one direction: the flag is set here and not cleared, so it lasts until a new edition
// replaces the payload. The stage at which it was set is stored beside it.
bool ThanksGivingService::TryLatchCardAlbumSeason(bool isCardCollectionFeature) {
    const auto payload = EditionPayLoad();
    if (!payload) return false;
    if (!ThanksGivingRewardSetResolver::ShouldLatch(isCardCollectionFeature, payload->isChangeByCardSeason))
        return false;
    payload->isChangeByCardSeason = true;
    payload->cardAlbumLatchStage = payload->currentStage;
    SavePayLoad(payload);
    return true;
}

void ThanksGivingService::CheckAndLatchCardAlbumSeason() {
    if (!EventService::IsThanksGivingEnable() || !EventIndexStorage::HasJoined(Id())) return;
    const ThanksGivingConfig* config = Config();
    // Without a configuration the feature counts as inactive. Unlike counting, this step asks
    // neither for a running window nor for a valid clock.
    TryLatchCardAlbumSeason(config && config->IsCardCollectionFeatureActive());
}

std::string ThanksGivingService::GetLegacyPendingCardPackPlacement(int32_t stageCount) {
    // Uses the last stage's placement: a count of 5 becomes index 4 and ends in "5".
    return StageRewardPlacement(stageCount - 1);
}

bool ThanksGivingService::TryGrantPendingCardPackRewards() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return false;
    const std::string text = store->GetString(PendingCardPackRewardsKey);
    if (text.empty()) return false;
    // The stored entries carry only type and amount, with no placement of their own, so one is
    // derived for the whole list.
    const std::string placement = GetLegacyPendingCardPackPlacement(StageCount());
    // Dropped before parsing: a text that does not read is not retried at every opening.
    store->DeleteKey(PendingCardPackRewardsKey);
    // Flushed before anything is granted, so that the same stored packs are not found and granted
    // again on a later start.
    store->Flush();
    std::vector<Reward> rewards;
    for (std::string_view entry : Split(text, PendingEntrySeparator)) {
        const std::vector<std::string_view> fields = Split(entry, PendingFieldSeparator);
        int32_t type = 0, amount = 0;
        // An entry must be exactly two integers, type and then amount: fields "3" and "2" give a
        // reward of type value 3 and amount 2. One bad entry is skipped without losing the others.
        if (fields.size() != 2 || !ParseInt(fields[0], type) || !ParseInt(fields[1], amount)) {
            // An empty entry, such as the one after a trailing separator, is normal and passes
            // without a warning.
            if (!entry.empty())
                platform::Debug::LogWarning("[ThanksGiving] Skipped a pending card pack entry: " +
                                            std::string(entry));
            continue;
        }
        rewards.emplace_back(static_cast<Reward::Type>(type), amount);
    }
    if (rewards.empty()) return false;
    Grant(rewards, placement);
    return true;
}

// ---- end-of-edition settlement ----

ThanksGivingEndEventCompensation::Input ThanksGivingService::BuildCompensationInput(
    const ThanksGivingPayload& payload) {
    using Compensation = ThanksGivingEndEventCompensation;
    // Gathers everything the evaluation needs without changing the payload, so the same input can
    // be built once to decide on showing the compensation and again to grant it.
    Compensation::Input input;
    input.totalStages = StageCount();
    input.currentStage = payload.currentStage;
    // Claim flags belong to the current stage but are stored per kind. Later stages pass false,
    // otherwise a kind already claimed now would also appear claimed in each later stage that
    // lists it.
    auto snapshots = [&](const ThanksGivingStage& stage, bool withClaims) {
        std::vector<Compensation::MissionSnapshot> missions;
        for (const auto& mission : stage.GameMission) {
            if (!mission) continue;
            Compensation::MissionSnapshot snapshot;
            snapshot.missionType = mission->missionType;
            snapshot.currentAmount = payload.GetMissionProgress(mission->missionType);
            snapshot.targetAmount = mission->targetAmount;
            snapshot.claimed = withClaims && payload.IsMissionClaimedFlag(mission->missionType);
            missions.push_back(snapshot);
        }
        return missions;
    };
    // When all stages are finished currentStage equals the total, so the current stage's part
    // stays empty and only the final reward can matter.
    if (input.currentStage >= 0 && input.currentStage < input.totalStages) {
        if (const auto stage = StageOf(payload, input.currentStage)) {
            input.currentStageMissions = snapshots(*stage, true);
            input.currentStageReward = stage->reward.rewards;
        }
    }
    // With 5 stages and currentStage 2 this visits 3 and 4; with currentStage 5 it visits none.
    // The lower limit of 0 keeps a negative currentStage from giving negative indexes.
    for (int32_t index = std::max(input.currentStage + 1, 0); index < input.totalStages; ++index) {
        Compensation::StageSnapshot later;
        if (const auto stage = StageOf(payload, index)) {
            later.missions = snapshots(*stage, false);
            later.reward = stage->reward.rewards;
        }
        // Added even when the stage could not be found, so that each entry's position still tells
        // how many stages it lies after the current one.
        input.laterStages.push_back(std::move(later));
    }
    input.claimedFinalReward = payload.claimedFinalReward;
    input.finalReward = FinalRewards(payload);
    return input;
}

bool ThanksGivingService::ShouldShowEndEventCompensation() {
    if (!EventIndexStorage::HasJoined(Id())) return false;
    const auto payload = FindPayLoad();
    if (!payload || payload->endEventCompensationDone || payload->IsLegacyEdition()) return false;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->GetSnapshot(Id(), snapshot) || !snapshot.joined || !snapshot.isFinishedByTime)
        return false;
    // Runs the same evaluation as the grant, so an ended edition with nothing to pay is not
    // offered.
    return ThanksGivingEndEventCompensation::Evaluate(BuildCompensationInput(*payload)).HasAnything();
}

// Evaluates the payload afresh instead of reusing an earlier result. That the window has ended is
// tested in ShouldShowEndEventCompensation and not here, so that check has to come first.
bool ThanksGivingService::TryGrantEndEventCompensationAndFinalize(
    std::optional<std::vector<Reward>>& rewards) {
    rewards.reset();
    const auto payload = EditionPayLoad();
    if (!payload || payload->endEventCompensationDone || payload->IsLegacyEdition()) return false;
    const auto result = ThanksGivingEndEventCompensation::Evaluate(BuildCompensationInput(*payload));
    if (!result.HasAnything()) return false;
    for (MissionType kind : result.compensatedMissions) payload->SetMissionClaimedFlag(kind, true);
    payload->endEventCompensationDone = true;
    // The done flag is saved before stages advance or rewards are paid, so a repeated call returns
    // false and the settlement is paid at most once.
    SavePayLoad(payload);
    // From currentStage 3 with two completed stages, two calls leave it at 5. This works on the
    // same shared payload object; with a copy, the later save would write the old stage back.
    for (int32_t stage = 0; stage < result.completedStages; ++stage) FinishStage();
    if (result.grantsFinalReward) {
        payload->pendingFinalRewardPopup = false;
        payload->claimedFinalReward = true;
        // Saved again because FinishStage's own saves came before the two final-reward flags were
        // set.
        SavePayLoad(payload);
    }
    rewards = result.rewards;
    Grant(result.rewards, CompensationPlacement);
    RaiseChanged();
    return true;
}

// ---- window end correction ----

bool ThanksGivingCycleWindowSync::ShouldSyncEnd(platform::DateTime persistedStart,
                                                platform::DateTime persistedEnd,
                                                platform::DateTime remoteStart, platform::DateTime remoteEnd,
                                                bool endEventCompensationDone) {
    // Once settled, the end is fixed: moving it later could reopen an edition whose remaining
    // rewards have already been paid.
    if (endEventCompensationDone) return false;
    persistedStart = Utc(persistedStart);
    persistedEnd = Utc(persistedEnd);
    remoteStart = Utc(remoteStart);
    remoteEnd = Utc(remoteEnd);
    // The windows must truly overlap and differ in their end. With days 1 to 10 stored, a remote
    // window of days 3 to 12 moves the end to 12. One of days 10 to 20 only touches the stored
    // window and is a new edition instead.
    return remoteEnd > remoteStart && remoteEnd > persistedStart && remoteStart < persistedEnd &&
           remoteEnd != persistedEnd;
}

bool ThanksGivingCycleWindowSync::TrySyncEndWithRemote() {
    if (!EventIndexStorage::HasJoined(Id())) return false;
    platform::DateTime persistedStart, persistedEnd, remoteStart, remoteEnd;
    int32_t version = 0;
    if (!EventIndexStorage::TryGetCycleWindow(Id(), persistedStart, persistedEnd, version)) return false;
    if (!EventCycleManager::FindCycleRemote(Id(), remoteStart, remoteEnd)) return false;
    const auto payload = ThanksGivingService::FindPayLoad();
    // A missing payload counts as not settled, so the end may still be corrected.
    const bool settled = payload && payload->endEventCompensationDone;
    if (!ShouldSyncEnd(persistedStart, persistedEnd, remoteStart, remoteEnd, settled)) return false;
    platform::Debug::Log("thanks_giving: window end " + persistedEnd.ToString("o") + " -> " +
                         remoteEnd.ToString("o") + ", start kept " + persistedStart.ToString("o"));
    // Only the end is taken from the remote window. The start stays, in agreement with the
    // editionStartUnix that InitPayload derived from it.
    EventIndexStorage::SetCycleWindow(Id(), persistedStart, remoteEnd, version);
    // Deadlines follow once the new window is stored and before the two notifications, so
    // listeners do not react to the new end with old deadlines.
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->RebuildAllDeadlines();
    platform::Bus::Send(CycleWindowUpdatedEvent{Id()});
    GameConst::InvokeChangeThanksGiving(ChangeThanksGivingArgs{});
    return true;
}

// ---- clock ----

bool ThanksGivingTimeCheatEvaluator::IsCheating(const Input& input) {
    if (input.isBypassing) return false;
    // Without trusted time only a device clock behind the reference by more than the tolerance
    // counts, and running ahead is accepted. With trusted time a drift in either direction counts,
    // and a difference exactly equal to the tolerance still passes.
    if (!input.hasTrustedTime)
        return input.deviceUtcUnix < input.trustTimeUtcUnix - BackwardJumpToleranceSeconds;
    return std::llabs(input.deviceUtcUnix - input.trustTimeUtcUnix) > TrustedDriftToleranceSeconds;
}

// Outside development builds the stored switch is ignored, even if it is set to 1.
bool ThanksGivingTimeProvider::IsBypassingTimeCheat() {
    if (!platform::Application::isDevelopmentBuild()) return false;
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && store->GetInt(BypassTimeCheatPrefsKey, 0) == 1;
}

void ThanksGivingTimeProvider::SetBypassTimeCheat(bool on) {
    if (!platform::Application::isDevelopmentBuild()) return;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->SetInt(BypassTimeCheatPrefsKey, on ? 1 : 0);
        store->Flush();
    }
    // Switching on clears both flags at once. Switching off leaves them alone, and the next
    // RefreshTimeState evaluates the clock again.
    if (on) {
        isTimeInvalid_ = false;
        TempData::IsTimeSkipper = false;
    }
}

void ThanksGivingTimeProvider::RefreshTimeState() {
    // With the bypass on or no time provider there is nothing to compare, so the clock counts as
    // valid; TempData::IsTimeSkipper is left unchanged on this path.
    if (IsBypassingTimeCheat() || !TrustTimeProvider::Exists()) {
        isTimeInvalid_ = false;
        return;
    }
    TrustTimeProvider* trusted = TrustTimeProvider::Instance();
    ThanksGivingTimeCheatEvaluator::Input input;
    input.hasTrustedTime = trusted->IsTrusted();
    input.deviceUtcUnix = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    input.trustTimeUtcUnix = trusted->Now().ToUnixTimeSeconds();
    isTimeInvalid_ = ThanksGivingTimeCheatEvaluator::IsCheating(input);
    // The skipper flag is set on any detected cheat but cleared only with trusted time. An
    // unremarkable result without it is too weak to lift an earlier finding, so the flag then
    // keeps its value.
    if (isTimeInvalid_)
        TempData::IsTimeSkipper = true;
    else if (input.hasTrustedTime)
        TempData::IsTimeSkipper = false;
}

bool ThanksGivingTimeProvider::IsTimeInvalid() {
    // Refreshed on every question, so the answer reflects the clock now and not at some earlier
    // check.
    RefreshTimeState();
    return isTimeInvalid_;
}

// Gives local time on both paths, and falls back on the device clock when there is no time
// provider.
platform::DateTime ThanksGivingTimeProvider::Now() {
    if (!TrustTimeProvider::Exists()) return platform::DateTime::Now();
    return TrustTimeProvider::Instance()->Now().LocalDateTime();
}

int64_t ThanksGivingTimeProvider::NowUnix() {
    return Now().ToUnixTimeSeconds();
}
