/*
 * Works on one saved payload that holds two pairs of numbers: the total and stage earned, and the
 * total and stage the home bar has already animated. GrantTokens moves the first pair and the
 * catch-up methods bring the second after it: AdvanceAnimatedTotalBy stops at a stage's threshold
 * and ClaimAndGrantNextStage steps past it, so a caller runs them in turn. The predicates weigh
 * the payload against the joined cycle snapshot, while key type and double-key answers come from
 * the player record. Stage numbers in the payload count finished stages; those handed to screens
 * start at 1.
 */
#include "events/seasonal/TokenCollectionService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "events/StageThresholds.h"
#include "ads/RuzIRE.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"

namespace {

// Answers a reference, so the empty list is static to stay valid after the return. Without a
// configuration callers see a table of size 0 and must check for that before indexing or calling
// back().
const std::vector<int32_t>& CurrentThresholds() {
    static const std::vector<int32_t> none;
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    return config ? config->Thresholds() : none;
}

// The view of the stage numbered `stageIndex` (stages done) with `total` tokens; the claimed view
// never shows a negative progress.
TokenUIData StageView(int32_t stageIndex, int32_t total, bool clampProgress) {
    // Thresholds are cumulative, so the stage's own length is the difference to the one before.
    // With thresholds 10, 25, 45, one stage done and a total of 18: before is 10, and the view is
    // stage 2, progress 8 of 15.
    const std::vector<int32_t>& thresholds = CurrentThresholds();
    const auto count = static_cast<int32_t>(thresholds.size());
    TokenUIData view;
    if (stageIndex < 0) stageIndex = 0;
    // Past the last stage there is no next threshold to index. The view then names the last stage,
    // sets isMax and leaves required, progress and entry at their defaults; an empty table also
    // ends here, as stage 0.
    if (stageIndex >= count) {
        view.stage = count;
        view.isMax = true;
        return view;
    }
    const int32_t before = stageIndex == 0 ? 0 : thresholds[static_cast<size_t>(stageIndex - 1)];
    view.stage = stageIndex + 1;
    view.required = thresholds[static_cast<size_t>(stageIndex)] - before;
    view.progress = total - before;
    if (clampProgress) view.progress = std::max(0, view.progress);
    // Looked up by the 1-based number already in the view, not by stageIndex. The entry stays a
    // default one when there is no configuration or no such stage.
    if (const TokenCollectionConfig* config = TokenCollectionConfig::Instance())
        if (const TokenStageEntry* entry = config->GetStage(view.stage)) view.entry = *entry;
    return view;
}

// Whole seconds of UTC, the unit the double-key start and end times are compared in.
int64_t DeviceNowUnix() {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

}  // namespace

// ---------------------------------------------------------------- the saved record

std::shared_ptr<TokenPayload> TokenCollectionService::FindPayload() {
    return EventService::FindPayload<TokenPayload>(EventIds::TokenCollection);
}

std::shared_ptr<TokenPayload> TokenCollectionService::GetPayload() {
    return EventService::GetPayload<TokenPayload>(EventIds::TokenCollection);
}

void TokenCollectionService::SavePayload(std::shared_ptr<TokenPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[TokenCollection] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::TokenCollection, std::move(payload));
}

void TokenCollectionService::InitPayload() {
    auto payload = std::make_shared<TokenPayload>();
    // Stamped before saving so that the stored totals are read against the current table.
    payload->thresholdVersion = ThresholdVersion;
    SavePayload(std::move(payload));
}

// ---------------------------------------------------------------- stages

int32_t TokenCollectionService::ComputeStageFromTotal(int32_t total) {
    return StageThresholds::Reached(CurrentThresholds(), total);
}

int32_t TokenCollectionService::ThresholdAt(int32_t stage) {
    return StageThresholds::At(CurrentThresholds(), stage);
}

TokenProgressDelta TokenCollectionService::GrantTokens(int32_t amount, const std::string& placement) {
    // Leaves before a payload is made, an event is reported or anything is saved.
    if (amount == 0) return {};
    // A payload made here counts against the current thresholds, as the cycle's own would: one
    // made empty would read as an older table and be re-mapped at the next start.
    auto payload = FindPayload();
    if (!payload) {
        payload = GetPayload();
        payload->thresholdVersion = ThresholdVersion;
    }
    const std::vector<int32_t>& thresholds = CurrentThresholds();
    const int32_t last = thresholds.empty() ? 0 : thresholds.back();

    TokenProgressDelta delta;
    delta.OldTotal = payload->totalTokens;
    // Both stages are counted from totals with the same table, not taken from the saved
    // currentStage, so their difference reflects this grant alone.
    delta.OldStage = StageThresholds::Reached(thresholds, delta.OldTotal);
    // Added in 64 bits so that a large amount cannot overflow before the clamp. With a last
    // threshold of 100, 95 + 10 is stored as 100, and 5 - 10 as 0.
    const int64_t sum = static_cast<int64_t>(delta.OldTotal) + amount;
    delta.NewTotal = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, last));
    delta.NewStage = StageThresholds::Reached(thresholds, delta.NewTotal);
    payload->totalTokens = delta.NewTotal;
    payload->currentStage = delta.NewStage;

    // Passes the number of stages gained, not the stage reached: going from 2 to 4 passes 2.
    if (delta.HasStageUp()) ThanksGivingService::OnAddToken(delta.NewStage - delta.OldStage);
    ResourceEvents::PushEventResourceEarn(ResourceType::item, "token_key", amount, "reward", placement);
    SavePayload(payload);
    return delta;
}

TokenUIData TokenCollectionService::GetReachedUIData() {
    const auto payload = GetPayload();
    return StageView(payload->currentStage, payload->totalTokens, /*clampProgress=*/false);
}

// Built from the animated pair, so it trails the reached view until the home bar has caught up.
TokenUIData TokenCollectionService::GetClaimedUIData() {
    const auto payload = GetPayload();
    return StageView(payload->uiLastAnimatedStage, payload->uiLastAnimatedTotal, /*clampProgress=*/true);
}

// ---------------------------------------------------------------- the home bar's catch-up

bool TokenCollectionService::TryPeekHomeDelta(TokenProgressDelta& delta) {
    // Old is what the bar has shown, New what is saved. The stage is compared as well because the
    // totals can match while a reward still waits: with thresholds 10 and 25, a bar that has
    // filled to 25 but paid out only stage 1 still differs from a saved stage 2.
    const auto payload = GetPayload();
    delta.OldTotal = payload->uiLastAnimatedTotal;
    delta.OldStage = payload->uiLastAnimatedStage;
    delta.NewTotal = payload->totalTokens;
    delta.NewStage = payload->currentStage;
    return delta.OldTotal != delta.NewTotal || delta.OldStage != delta.NewStage;
}

// Can answer true with a delta of 0, when only the stages differ. Callers should go by the result,
// not by the number.
bool TokenCollectionService::TryPeekHomeDelta(int32_t& delta) {
    TokenProgressDelta progress;
    const bool differs = TryPeekHomeDelta(progress);
    delta = progress.NewTotal - progress.OldTotal;
    return differs;
}

int32_t TokenCollectionService::GetPendingFlyKeyCount(int32_t cap) {
    const auto payload = GetPayload();
    // Also covers an empty table, whose size of 0 is met by an animated stage of 0.
    if (payload->uiLastAnimatedStage >= static_cast<int32_t>(CurrentThresholds().size())) return 0;
    const int32_t pending = payload->totalTokens - payload->uiLastAnimatedTotal;
    // The saved total can lie below the animated one after tokens were taken away; no keys fly
    // then. Otherwise 30 pending with a cap of 10 gives 10.
    if (pending < 1) return 0;
    return std::min(pending, cap);
}

// Makes the bar halt at each threshold so that its reward can be paid. With thresholds 10 and 25,
// a saved total of 18 and no stage paid out, the target is 10; once stage 1 is claimed it becomes
// 18.
int32_t TokenCollectionService::GetCurrentAnimationTargetTotal() {
    const auto payload = GetPayload();
    if (payload->uiLastAnimatedStage >= payload->currentStage) return payload->totalTokens;
    return ThresholdAt(payload->uiLastAnimatedStage);
}

bool TokenCollectionService::AdvanceAnimatedTotalBy(int32_t step, bool persist) {
    const auto payload = GetPayload();
    const int32_t target = GetCurrentAnimationTargetTotal();
    // A step of 0 or less still moves by 1, so repeated calls always reach the target. The sum is
    // 64-bit to keep a large step from overflowing before it is capped.
    const int64_t moved = static_cast<int64_t>(payload->uiLastAnimatedTotal) + std::max(step, 1);
    payload->uiLastAnimatedTotal = static_cast<int32_t>(std::min<int64_t>(moved, target));
    if (persist) SavePayload(payload);
    // Tells the caller that a claim is due. From 8 with step 5 and target 10 the total stops at 10
    // and the answer is true if that stage is unpaid; reaching the saved total inside an
    // unfinished stage answers false.
    return moved >= target && payload->uiLastAnimatedStage < payload->currentStage;
}

// Pays out one stage per call, so a caller repeats it until it answers false. With thresholds 10
// and 25, a saved total of 30 and nothing paid out, the calls give stage 1 (animated total 10),
// stage 2 (animated total 25), then false.
bool TokenCollectionService::ClaimAndGrantNextStage(int32_t& stage, const TokenStageEntry*& entry) {
    stage = 0;
    entry = nullptr;
    const auto payload = GetPayload();
    if (payload->uiLastAnimatedStage >= payload->currentStage) return false;
    const int32_t threshold = ThresholdAt(payload->uiLastAnimatedStage);
    // The saved stage alone is not enough: the total must also cover the threshold under the
    // current table.
    if (payload->totalTokens < threshold) return false;
    payload->uiLastAnimatedTotal = threshold;
    payload->uiLastAnimatedStage += 1;
    // Saved before the stage is handed back, so the stage already counts as paid out when the
    // caller grants its rewards.
    SavePayload(payload);

    stage = payload->uiLastAnimatedStage;
    // May leave entry null although the method answers true, so the caller has to check it before
    // granting.
    if (const TokenCollectionConfig* config = TokenCollectionConfig::Instance()) entry = config->GetStage(stage);
    platform::Debug::Log("claim xong stage " + std::to_string(stage));
    const auto count = static_cast<int32_t>(CurrentThresholds().size());
    // The order decides which single event is sent: in a table of 25, stage 25 reports the
    // completion and not a fifth-stage event, and stage 1 reports the start even if it is the only
    // stage. Stages such as 2 or 7 send none.
    if (stage == 1)
        RuzIRE::AddTrackingEventFirebase("key_collection_start");
    else if (stage == count)
        RuzIRE::AddTrackingEventFirebase("key_collection_complete");
    else if (stage % 5 == 0)
        RuzIRE::AddTrackingEventFirebase("key_collection_stage_" + std::to_string(stage));
    return true;
}

// Moves only the total. The animated stage stays, so an unpaid stage can still be claimed
// afterwards, and that claim sets the animated total back to its own threshold.
void TokenCollectionService::FinalizeHomeAnimation() {
    const auto payload = GetPayload();
    payload->uiLastAnimatedTotal = payload->totalTokens;
    SavePayload(payload);
}

// ---------------------------------------------------------------- predicates

bool TokenCollectionService::TryGetSnapshot(UserEventCycleSnapshot& snapshot) {
    EventCycleManager* manager = EventCycleManager::Instance();
    return manager && manager->TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot);
}

// The join is checked on its own because HasEventFinished answers false for a cycle that was never
// joined.
bool TokenCollectionService::IsEventAvailable() {
    return EventService::IsTokenCollectionEnabled() && EventService::HasJoined(EventIds::TokenCollection) &&
           !HasEventFinished();
}

bool TokenCollectionService::HasEventFinished() {
    UserEventCycleSnapshot snapshot;
    if (!TryGetSnapshot(snapshot)) return false;
    // Progress counts as complete when there are no thresholds, so a joined event without a table
    // is finished, and IsEventAvailable then answers false.
    return snapshot.isFinishedByTime || IsProgressComplete();
}

bool TokenCollectionService::IsTimeExpired() {
    UserEventCycleSnapshot snapshot;
    return TryGetSnapshot(snapshot) && snapshot.isFinishedByTime;
}

bool TokenCollectionService::IsGraceDisplayFinished() {
    UserEventCycleSnapshot snapshot;
    // A cycle finished by time is left to IsTimeExpired; ShouldShowFinishedUi joins the two
    // answers.
    if (!TryGetSnapshot(snapshot) || !snapshot.joined || snapshot.isFinishedByTime) return false;
    const auto payload = FindPayload();
    if (!payload || !payload->allowPreStartAccess) return false;
    // The window is in the event's own clock (device-local for this event's schedule).
    const platform::DateTime now = EventCycleManager::GetNowForEvent(EventIds::TokenCollection);
    // The start belongs to the window and the end does not.
    return snapshot.cycleStartLocal <= now && now < snapshot.cycleEndLocal;
}

bool TokenCollectionService::ShouldShowFinishedUi() {
    return IsTimeExpired() || IsGraceDisplayFinished();
}

bool TokenCollectionService::HasCompletedProgress() {
    const std::vector<int32_t>& thresholds = CurrentThresholds();
    if (thresholds.empty()) return true;
    return GetPayload()->currentStage >= static_cast<int32_t>(thresholds.size());
}

bool TokenCollectionService::HasCompletedProgressAndRewarded() {
    const std::vector<int32_t>& thresholds = CurrentThresholds();
    if (thresholds.empty()) return true;
    // Compares the animated stage, which only a claim moves on, where HasCompletedProgress
    // compares the earned one. Between the last grant and the last claim the two answers differ.
    return GetPayload()->uiLastAnimatedStage >= static_cast<int32_t>(thresholds.size());
}

bool TokenCollectionService::TryGetCyclePresentationState(TokenCollectionCycleState& state) {
    state = TokenCollectionCycleState::Unavailable;
    UserEventCycleSnapshot snapshot;
    if (!TryGetSnapshot(snapshot) || !snapshot.joined) return false;
    const bool complete = HasCompletedProgress();
    // Asked before isActiveNow: a run-out pre-start access is shown as ended even if the snapshot
    // still calls the cycle active.
    if (!IsGraceDisplayFinished()) {
        if (snapshot.isActiveNow) {
            state = complete ? TokenCollectionCycleState::ActiveComplete : TokenCollectionCycleState::Active;
            return true;
        }
        // Neither running nor over: state keeps the Unavailable set at the top.
        if (!snapshot.isFinishedByTime) return false;
    }
    state = complete ? TokenCollectionCycleState::EndedComplete : TokenCollectionCycleState::EndedIncomplete;
    return true;
}

// ---------------------------------------------------------------- key types

int32_t TokenCollectionService::GetCurrentKeyIconState() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const GameData* record = GameData::Instance();
    if (!config || !record) return 0;
    const int32_t count = static_cast<int32_t>(config->KeyTypes().size());
    if (count == 0) return 0;
    // With 3 key types a count of 7 gives 1. The C++ remainder keeps the sign, so -1 gives -1 and
    // is lifted to 2 below.
    const int32_t state = record->TokenKeyTypeCount() % count;
    return state < 0 ? state + count : state;  // a count mended below 0 still names a key type
}

// The state is a position in the list and the id is the value stored there, so the two need not
// match. The size check keeps an empty list from being indexed.
int32_t TokenCollectionService::GetCurrentKeyId() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const int32_t state = GetCurrentKeyIconState();
    return config && state < static_cast<int32_t>(config->KeyTypes().size())
               ? config->KeyTypes()[static_cast<size_t>(state)].id
               : state;
}

std::string TokenCollectionService::GetCurrentKeyIconPoolId() {
    return TokenCollectionConfig::GetKeyTokenPoolKey(GetCurrentKeyId());
}

platform::GameObject* TokenCollectionService::GetCurrentKeyVfxHomePrefab() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    return config ? config->GetKeyVfxHomePrefab(GetCurrentKeyId()) : nullptr;
}

// ---------------------------------------------------------------- the double-key window

bool TokenCollectionService::IsDoubleKeyActive() {
    const GameData* record = GameData::Instance();
    if (!record) return false;
    const int64_t start = record->GetDoubleKeyStartTime();
    const int64_t end = record->GetDoubleKeyEndTime();
    // A start below 1 or an empty span means no window. The end second is already outside: a
    // window from 100 to 160 is active at 159 and not at 160.
    if (start < 1 || start >= end) return false;
    const int64_t now = DeviceNowUnix();
    return start <= now && now < end;
}

bool TokenCollectionService::TryGetDoubleKeyRemainingTime(platform::TimeSpan& remaining) {
    remaining = platform::TimeSpan();
    const GameData* record = GameData::Instance();
    if (!record) return false;
    const int64_t start = record->GetDoubleKeyStartTime();
    const int64_t end = record->GetDoubleKeyEndTime();
    const int64_t now = DeviceNowUnix();
    // Since now must be before the end, a true answer comes with at least one second left.
    if (start <= 0 || start >= end || now >= end) return false;
    remaining = platform::TimeSpan::FromSeconds(static_cast<double>(end - now));
    return true;
}

void TokenCollectionService::ActivateDoubleKey(int32_t seconds, const std::string& reason,
                                               const std::string& placement) {
    if (seconds < 1) return;
    // Without a player record there is nowhere to keep the window, and the call does nothing.
    if (GameData* record = GameData::Instance()) record->IncreaseDoubleKeyTime(seconds, reason, placement);
}

void TokenCollectionService::ActivateDoubleKey(platform::TimeSpan duration, const std::string& reason,
                                               const std::string& placement) {
    const double total = std::trunc(duration.TotalSeconds());
    // Clamped before the cast because converting a double outside the int32 range is undefined in
    // C++. 90.9 seconds become 90, and a negative span becomes 0, which the seconds form ignores.
    const double capped = std::clamp(total, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
    ActivateDoubleKey(static_cast<int32_t>(capped), reason, placement);
}
