/*
 * Runs the candy event's whole life: joining a cycle, earning candies, claiming stages, ending the
 * session and reporting progress. One stored record carries the state, and methods that change it
 * save it again through SavePayload. Time comes from the trusted provider when there is one, and a
 * static flag blocks earning after a clock rollback. On entering the home screen a record is made
 * from the joined cycle's window; the feature step then starts the session, candies raise the
 * stage, and claims are paid per stage. Closing needs trusted time past the stored end and leaves
 * unclaimed stages to the end step.
 */
#include "events/streaks/season_pass/HalloweenService.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>

#include "events/ClockRollbackReport.h"
#include "events/StageThresholds.h"
#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "home/profile/ProfileConfig.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "player_data/record/ResourceEvents.h"

namespace {

// The stored record last handed out, held so its pointer stays valid for the callers.
std::shared_ptr<HalloweenPayload>& HeldPayload() {
    static std::shared_ptr<HalloweenPayload> payload;
    return payload;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

// Looked for, never made: the provider is the boot's to start.
TrustTimeProvider* Provider() {
    return TrustTimeProvider::Exists() ? TrustTimeProvider::Instance() : platform::FindObjectOfType<TrustTimeProvider>();
}

// False both without a cycle manager and without a joined cycle; callers treat the two alike.
bool JoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->TryGetJoinedSnapshot(HalloweenService::EventId, snapshot);
}

// A snapshot time in the event's clock as Unix seconds; 0 for a time no calendar holds.
int64_t UnixOf(platform::DateTime time) {
    try {
        return time.ToUniversalTime().ToUnixTimeSeconds();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("hallo_ween: unreadable cycle time: ") + e.what());
        // As a cycle start, 0 makes IsWithinEventTime refuse, so an unreadable time earns no
        // candies.
        return 0;
    }
}

std::vector<int32_t> CurrentThresholds() {
    HalloweenConfig* config = HalloweenConfig::Instance();
    return config ? config->Thresholds() : std::vector<int32_t>{};
}

bool IsClaimed(const HalloweenPayload& payload, int32_t stage) {
    return std::find(payload.claimed.begin(), payload.claimed.end(), stage) != payload.claimed.end();
}

}  // namespace

// ---------------------------------------------------------------- record

HalloweenPayload* HalloweenService::FindPayload() {
    // Each call replaces the held record, so a pointer from an earlier call is covered only while
    // the store keeps handing out the same object.
    HeldPayload() = EventService::FindPayload<HalloweenPayload>(EventId);
    return HeldPayload().get();
}

void HalloweenService::SavePayload(const HalloweenPayload* payload) {
    if (!payload) return;
    std::shared_ptr<HalloweenPayload> stored = EventService::FindPayload<HalloweenPayload>(EventId);
    // A caller may pass a record of its own, as InitPayload does with a local variable. That one
    // is copied to the heap, so nothing keeps pointing into the caller's stack. The stored record
    // itself is passed on uncopied, which keeps existing pointers to it valid.
    if (!stored || stored.get() != payload) stored = std::make_shared<HalloweenPayload>(*payload);
    HeldPayload() = stored;
    EventService::SavePayload(EventId, std::move(stored));
}

// ---------------------------------------------------------------- time

platform::DateTimeOffset HalloweenService::TrustedNowOffset() {
    if (TrustTimeProvider* provider = Provider()) return provider->Now();
    // Falls back to the device clock. IsTrustedTime is false in that case, so decisions that must
    // not rest on the device clock have to ask it as well.
    return platform::DateTimeOffset::Now();
}

platform::DateTime HalloweenService::TrustedNow(bool useUtcTime) {
    const platform::DateTimeOffset now = TrustedNowOffset();
    return useUtcTime ? now.UtcDateTime() : now.LocalDateTime();
}

int64_t HalloweenService::TrustedNowUnix() { return TrustedNowOffset().ToUnixTimeSeconds(); }

bool HalloweenService::IsTrustedTime() {
    TrustTimeProvider* provider = Provider();
    return provider && provider->IsTrusted();
}

bool HalloweenService::IsBeforeEventStart() {
    UserEventCycleSnapshot snapshot;
    // Without a joined cycle the answer is false, so this gate holds back only players whose cycle
    // is known and still to come.
    return JoinedSnapshot(snapshot) && IsBeforeCycleStart(snapshot.isActiveNow, snapshot.isFinishedByTime);
}

bool HalloweenService::IsEventTimeOver() {
    UserEventCycleSnapshot snapshot;
    return JoinedSnapshot(snapshot) && snapshot.remainingTime <= platform::TimeSpan::Zero();
}

bool HalloweenService::IsUnlockFeature() {
    const HalloweenPayload* payload = FindPayload();
    if (!payload) return false;
    if (IsBeforeEventStart()) {
        platform::Debug::Log("hallo_ween: chua toi gio start cua chu ky, an event");
        return false;
    }
    // A session whose time has run out but which has not been ended still counts as active here.
    // Callers that care also ask IsEventTimeOver, as the notice dot does.
    const bool active = payload->startedSession && !payload->endedSession;
    const bool remote = EventService::IsHalloWeenEnabled();
    platform::Debug::Log(platform::Format("hallo_ween: unlock event. active={0} [{1}:{2}:{3}], remote={4}", Bool(active),
                                          Bool(payload->joinedSession), Bool(payload->startedSession),
                                          Bool(payload->endedSession), Bool(remote)));
    return active && remote;
}

bool HalloweenService::HasCompletedProgress() {
    const std::vector<int32_t> thresholds = CurrentThresholds();
    // An event without stages counts as completed, which keeps the daily popup quiet.
    if (thresholds.empty()) return true;
    const HalloweenPayload* payload = FindPayload();
    if (!payload) return false;
    // Compares sizes only, relying on claimed starting as {0} and on each stage being added once.
    // With stages 0 to 3 there are four thresholds, and claimed reaches four entries as {0, 1, 2,
    // 3}.
    return payload->claimed.size() >= thresholds.size();
}

bool HalloweenService::HasEventFinished() {
    UserEventCycleSnapshot snapshot;
    if (!JoinedSnapshot(snapshot)) return false;
    // Claiming everything finishes the event for the player even while the cycle still has time
    // left.
    return snapshot.isFinishedByTime || HasCompletedProgress();
}

bool HalloweenService::IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t trustedNowUnix, int64_t deviceNowUnix,
                                             bool isTrustedTime) {
    // On trusted time a stored login that lies ahead is not held against the player.
    if (isTrustedTime) return false;
    // The smaller clock decides, so either one falling behind is enough. With a last login of
    // 10000 and clocks at 9500 and 9000, this is a rollback if 9000 plus the tolerance is still
    // below 10000.
    return std::min(trustedNowUnix, deviceNowUnix) + TimeCheatToleranceSeconds < lastLoginUnixTime;
}

bool HalloweenService::RefreshTimeCheatState(HalloweenPayload* payload) {
    // Without an initialized record there is no login time to compare, so the last verdict stands.
    if (!payload || !payload->isInitialized) return _isTimeSkipper;
    const int64_t trusted = TrustedNowUnix();
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    if (!IsLoginTimeRolledBack(payload->lastLoginUnixTime, trusted, device, IsTrustedTime())) {
        _isTimeSkipper = false;
        if (trusted != payload->lastLoginUnixTime) {
            // Follows the trusted clock in both directions once the check has passed, so a stamp
            // slightly ahead is pulled back. CanEndSession and CheckEndSession read this value as
            // the current time.
            payload->lastLoginUnixTime = trusted;
            SavePayload(payload);
        }
        return false;
    }
    ClockRollbackReport::SendOnce();
    // The stored login time is deliberately left unchanged on this path: replacing it with the
    // earlier time would make the next check pass. The flag falls again once the clocks catch up
    // or time becomes trusted.
    _isTimeSkipper = true;
    platform::Debug::LogError(platform::Format("hallo_ween: time manipulation detected. last_login={0}",
                                               std::to_string(payload->lastLoginUnixTime)) +
                              platform::Format(", current={0}", std::to_string(trusted)));
    return true;
}

bool HalloweenService::IsNewDayForDailyPopup(int64_t lastDailyPopupUnixTime, platform::DateTime nowLocal) {
    // A stamp below 1 means no showing has been recorded yet.
    if (lastDailyPopupUnixTime < 1) return true;
    try {
        const platform::DateTime shown = platform::DateTime::FromUnixTimeSeconds(lastDailyPopupUnixTime).ToLocalTime();
        // Calendar dates are compared, not elapsed hours: shown at 23:50, the popup is due again
        // at 00:05. A clock that now reads an earlier date does not make a new day.
        return shown.Date() < nowLocal.Date();
    } catch (const std::exception& e) {
        // A stamp no calendar holds counts as a new day, so the showing stamps it afresh.
        platform::Debug::LogError("hallo_ween: unreadable daily stamp " + std::to_string(lastDailyPopupUnixTime) +
                                  ": " + e.what());
        return true;
    }
}

bool HalloweenService::IsNewDayForDailyPopup(const HalloweenPayload* payload) {
    return payload && IsNewDayForDailyPopup(payload->lastDailyPopupUnixTime, TrustedNow(false));
}

void HalloweenService::MarkDailyPopupShown(HalloweenPayload* payload) {
    if (!payload) return;
    payload->lastDailyPopupUnixTime = TrustedNowUnix();
    SavePayload(payload);
}

// ---------------------------------------------------------------- stages and candies

int32_t HalloweenService::ThresholdAt(int32_t stage) {
    return StageThresholds::At(CurrentThresholds(), stage);
}

int32_t HalloweenService::ConvertToStage(int32_t candies) {
    const std::vector<int32_t> thresholds = CurrentThresholds();
    int32_t stage = 0;
    // The last threshold that is met wins, and its index is the stage. With thresholds 0, 10 and
    // 25, 12 candies give stage 1 and 25 give stage 2. An empty table gives 0.
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (thresholds[i] <= candies) stage = static_cast<int32_t>(i);
    return stage;
}

int32_t HalloweenService::CurrentStage() {
    const HalloweenPayload* payload = FindPayload();
    const int32_t stage = payload ? ConvertToStage(payload->candies) : 0;
    // Reading the stage also reports it, so GetUnclaimedStages and everything built on it reach
    // analytics too. TrackStage sends only when SetLastStage agrees.
    TrackStage(stage);
    return stage;
}

std::vector<int32_t> HalloweenService::GetUnclaimedStages() {
    std::vector<int32_t> stages;
    const int32_t current = CurrentStage();
    const HalloweenPayload* payload = FindPayload();
    if (!payload) return stages;
    // Starts at 1 because stage 0 is the starting point and has no pumpkin to claim.
    for (int32_t stage = 1; stage <= current; ++stage)
        if (!IsClaimed(*payload, stage)) stages.push_back(stage);
    return stages;
}

bool HalloweenService::IsWithinEventTime(int64_t startUnix, int64_t endUnix, int64_t trustedUnix, int64_t deviceUnix,
                                         bool isTrusted) {
    // A missing start, an empty or reversed window, or a trusted time before the opening refuses
    // at once. The start is included, the end is not.
    if (startUnix < 1 || startUnix >= endUnix || trustedUnix < startUnix) return false;
    // Untrusted time takes the later clock, so setting one clock back does not reopen the event.
    // For a window of 100 to 200 with clocks at 150 and 210, trusted time gives 150 and passes,
    // while untrusted time gives 210 and fails.
    const int64_t now = isTrusted ? trustedUnix : std::max(trustedUnix, deviceUnix);
    return now < endUnix;
}

bool HalloweenService::CanEarnCandiesNow(const HalloweenPayload* payload) {
    if (!payload || !payload->startedSession || payload->endedSession) return false;
    if (!EventService::IsHalloWeenEnabled() || _isTimeSkipper) return false;
    UserEventCycleSnapshot snapshot;
    if (!JoinedSnapshot(snapshot)) return false;
    const int64_t start = UnixOf(snapshot.cycleStartLocal);
    // The end comes from the record and the start from the cycle snapshot, so both a record and a
    // joined cycle are needed to earn.
    const int64_t end = payload->endEventUnixTime;
    if (!IsWithinEventTime(start, end, TrustedNowUnix(), platform::DateTime::UtcNow().ToUnixTimeSeconds(),
                           IsTrustedTime())) {
        platform::Debug::Log(platform::Format("hallo_ween: ngoai khung event, khong cong keo. start={0}, end={1}",
                                              std::to_string(start), std::to_string(end)));
        return false;
    }
    return true;
}

bool HalloweenService::CanTakeCandies() {
    // CanEarnCandiesNow holds the record, session, switch and rollback gates; the opening is the
    // only one it leaves.
    const HalloweenPayload* payload = FindPayload();
    return !IsBeforeEventStart() && CanEarnCandiesNow(payload);
}

bool HalloweenService::TryAddCandies(int32_t number, const std::string& placement) {
    if (!CanTakeCandies()) return false;
    // Fetched after the gates, because they look the record up themselves and replace the held
    // one.
    HalloweenPayload* payload = FindPayload();
    if (!payload) return false;
    if (number <= 0) {
        // A reward of no candies (or a negative one) is a content fault; it never takes any away.
        platform::Debug::LogWarning("hallo_ween: ignored a grant of " + std::to_string(number) + " candies (" +
                                    placement + ")");
        return false;
    }
    CreditCandies(payload, number, placement);
    return true;
}

// Has no gates of its own: session, time and the sign of the amount are checked in TryAddCandies,
// so a direct caller must have settled them already.
void HalloweenService::CreditCandies(HalloweenPayload* payload, int32_t amount, const std::string& placement) {
    if (!payload) {
        platform::Debug::LogError("hallo_ween: no record to credit " + std::to_string(amount) + " candies (" +
                                  placement + ")");
        return;
    }
    const int32_t before = payload->candies;
    // Added in 64 bits, because an int32 overflow would be undefined. A balance of 2147483640 plus
    // 100 is stored as 2147483647.
    const int64_t sum = static_cast<int64_t>(before) + amount;
    payload->candies = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    ResourceEvents::PushEventResourceEarn(ResourceType::item, RESOURCE_NAME_CANDY, amount, RESOURCE_REASON_FREE,
                                          placement);
    // Needs the balance from both sides of the change, which is why the old one is read first.
    TrackCandySteps(before, payload->candies);
    SavePayload(payload);
}

// ---------------------------------------------------------------- claims

bool HalloweenService::IsProfileReward(const Reward& reward) {
    return reward.type == Reward::Type::Avatar || reward.type == Reward::Type::Frame;
}

bool HalloweenService::IsCardPackReward(const Reward& reward) { return RewardUtils::IsRewardCardPack(reward.type); }

std::string HalloweenService::StagePlacement(int32_t stage) {
    return platform::Format("halloween_pinata_stage_{0}", std::to_string(stage));
}

std::vector<Reward> HalloweenService::ClaimStageReward(int32_t stage) {
    HalloweenPayload* payload = FindPayload();
    // A stage that was already claimed gives an empty list, so a repeated call pays nothing.
    if (!payload || IsClaimed(*payload, stage)) return {};
    if (stage < 1 || stage > ConvertToStage(payload->candies)) {
        // Only a pumpkin the candies reached is paid.
        platform::Debug::LogWarning("hallo_ween: stage " + std::to_string(stage) + " is not reached; not claimed");
        return {};
    }
    // Recorded and saved before any grant: a grant that fails cannot pay the pumpkin twice.
    payload->claimed.push_back(stage);
    SavePayload(payload);

    HalloweenConfig* config = HalloweenConfig::Instance();
    const std::vector<Reward> rewards = config ? config->GetStage(stage).rewardPreview.rewards : std::vector<Reward>{};
    // A stage without rewards stays recorded as claimed and still counts towards
    // HasCompletedProgress.
    if (rewards.empty()) return {};

    const std::string placement = StagePlacement(stage);
    std::vector<Reward> plain;
    std::vector<Reward> cardPacks;
    for (const Reward& reward : rewards) {
        if (IsCardPackReward(reward))
            cardPacks.push_back(reward);
        else if (!IsProfileReward(reward))
            plain.push_back(reward);
    }
    // Grants run in three groups: plain rewards, then profile unlocks, then card packs. Within a
    // group the configured order is kept.
    RewardUtils::GrantRewards(plain, RESOURCE_REASON_FREE, placement, true, false, true);
    for (const Reward& reward : rewards)
        if (IsProfileReward(reward)) GrantProfileReward(reward, placement);
    RewardUtils::GrantRewards(cardPacks, RESOURCE_REASON_FREE, placement, true, false, true);
    // Has to follow the unlocks, since only an unlocked avatar or frame is put on.
    ApplyProfileRewards(rewards);
    // Holds every configured reward of the stage, including profile rewards and card packs, so
    // that the caller can show them.
    return rewards;
}

std::vector<Reward> HalloweenService::ClaimAllAvailableRewards() {
    std::vector<Reward> all;
    // The list is made before the first claim, so claiming does not disturb the loop. Stages are
    // paid in rising order, which lets a higher stage's avatar or frame replace a lower one's.
    for (int32_t stage : GetUnclaimedStages()) {
        std::vector<Reward> rewards = ClaimStageReward(stage);
        all.insert(all.end(), rewards.begin(), rewards.end());
    }
    return all;
}

void HalloweenService::GrantProfileReward(const Reward& reward, const std::string& placement) {
    GameData* record = GameData::Instance();
    if (!record) {
        platform::Debug::LogError("hallo_ween: no player record; the profile reward is not unlocked");
        return;
    }
    // For profile rewards the amount is the avatar or frame number, not a quantity. A number
    // outside the defined types unlocks nothing.
    if (reward.type == Reward::Type::Avatar && IsDefinedAvatarType(reward.amount))
        record->UnlockAvatar(reward.amount, RESOURCE_REASON_FREE, placement, RESOURCE_NAME_AVATAR);
    else if (reward.type == Reward::Type::Frame && IsDefinedFrameType(reward.amount))
        record->UnlockFrame(reward.amount, RESOURCE_REASON_FREE, placement, RESOURCE_NAME_FRAME);
}

void HalloweenService::ApplyProfileRewards(const std::vector<Reward>& rewards) {
    const Reward* avatar = nullptr;
    const Reward* frame = nullptr;
    bool anyProfile = false;
    for (const Reward& reward : rewards) {
        if (!IsProfileReward(reward)) continue;
        anyProfile = true;
        // A later match replaces an earlier one, so of two avatars in the same stage the last is
        // worn.
        if (reward.type == Reward::Type::Avatar && IsDefinedAvatarType(reward.amount)) avatar = &reward;
        if (reward.type == Reward::Type::Frame && IsDefinedFrameType(reward.amount)) frame = &reward;
    }
    if (!anyProfile) return;
    GameData* record = GameData::Instance();
    const ProfileConfig* profiles = ProfileConfig::Instance();
    if (record && avatar) {
        const auto type = static_cast<AvatarType>(avatar->amount);
        // An avatar that is already worn is skipped, so no change event is tracked for it.
        if (record->IsAvatarUnlock(type) && !record->IsAvatarSelected(type)) {
            record->SetCurrentAvatar(std::string(AvatarTypeName(type)));
            RuzIRE::AddTrackingEventFirebase("profile_change_avatar_" +
                                             std::to_string(profiles ? profiles->GetAvatarId(type) : 1));
        }
    }
    if (record && frame) {
        const auto type = static_cast<FrameType>(frame->amount);
        if (record->IsFrameUnlock(type) && !record->IsFrameSelected(type)) {
            record->SetCurrentFrame(std::string(FrameTypeName(type)));
            RuzIRE::AddTrackingEventFirebase("profile_change_frame_" +
                                             std::to_string(profiles ? profiles->GetFrameId(type) : 1));
        }
    }
    // Sent whenever the stage held a profile reward, even if nothing new was put on.
    GameConst::InvokeChangeProfile({});
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) home->RefreshProfile();
}

// ---------------------------------------------------------------- cycle

void HalloweenService::TryInitCycleOnHomeEnter() {
    if (!EventService::IsHalloWeenEnabled()) return;
    const HalloweenPayload* payload = FindPayload();
    platform::Debug::Log(platform::Format("hallo_ween: check init event. lpl={0}", Bool(payload != nullptr)));
    // A joined record stops here, so the resync below does not move the window of a session in
    // progress. An ended record has joinedSession cleared and goes on to the next cycle.
    if (payload && payload->joinedSession) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!EventService::HasJoined(EventId)) {
        const GameData* record = GameData::Instance();
        // The level requirement applies only to a player who has not joined yet.
        if (!record || record->Level() < UnlockLevel || !cycles) return;
        cycles->EnsureJoined(EventId);
    }
    // Comes before the cycle is processed, so a record made by InitPayload can take its end from
    // the updated window.
    ResyncPendingWindowWithRemote(EventId);
    platform::Debug::Log("hallo_ween: call init_session");
    if (cycles) cycles->ProcessCycleOnHomeEnter(EventId, [] { InitPayload(); });
    // Covers a cycle that is already running but for which the call above produced no record.
    TryInitPayloadInsidePersistedWindow();
}

void HalloweenService::InitPayload() {
    platform::Debug::Log("hallo_ween: init payload data");
    UserEventCycleSnapshot snapshot;
    if (!JoinedSnapshot(snapshot)) {
        // Without a joined window the record would carry no end: none is made.
        platform::Debug::LogWarning("hallo_ween: no joined cycle; no payload made");
        return;
    }
    HalloweenPayload payload;
    payload.isInitialized = true;
    payload.joinedSession = true;
    // Stage 0 counts as claimed from the start, which makes the size comparison in
    // HasCompletedProgress come out even.
    payload.claimed = {0};
    payload.lastLoginUnixTime = TrustedNowUnix();
    // The end is copied into the record; earning and closing both read this copy, so a window
    // changed later does not move it.
    payload.endEventUnixTime = UnixOf(snapshot.cycleEndLocal);
    SavePayload(&payload);
}

void HalloweenService::TryInitPayloadInsidePersistedWindow() {
    if (FindPayload()) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->GetSnapshot(EventId, snapshot)) return;
    // Only a window that is open now gets a record here; one still to come waits for a later visit
    // to the home screen.
    if (!snapshot.isActiveNow || snapshot.isFinishedByTime) return;
    platform::Debug::Log(platform::Format("hallo_ween: window da persist truoc khi event mo ({0}",
                                          snapshot.cycleStartLocal.ToString()) +
                         platform::Format(" -> {0}), init payload bu", snapshot.cycleEndLocal.ToString()));
    EventService::ResetPayload(EventId);
    InitPayload();
}

bool HalloweenService::ShouldResyncPendingWindow(platform::DateTime persistedStart, platform::DateTime persistedEnd,
                                                 platform::DateTime remoteStart, platform::DateTime remoteEnd) {
    // A remote window without a positive length is ignored and the stored one stays.
    if (remoteEnd <= remoteStart) return false;
    try {
        // Compared as UTC ticks, so the same instant written in two time zones is not taken for a
        // new schedule.
        return persistedStart.ToUniversalTime().Ticks() != remoteStart.ToUniversalTime().Ticks() ||
               persistedEnd.ToUniversalTime().Ticks() != remoteEnd.ToUniversalTime().Ticks();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("hallo_ween: window times cannot be compared: ") + e.what());
        return false;
    }
}

void HalloweenService::ResyncPendingWindowWithRemote(const std::string& eventId) {
    platform::DateTime persistedStart;
    platform::DateTime persistedEnd;
    int32_t version = 0;
    if (!EventService::TryGetCycleWindow(eventId, persistedStart, persistedEnd, version)) return;
    platform::DateTime remoteStart;
    platform::DateTime remoteEnd;
    if (!EventCycleManager::FindCycleRemote(eventId, remoteStart, remoteEnd)) return;
    if (!ShouldResyncPendingWindow(persistedStart, persistedEnd, remoteStart, remoteEnd)) return;
    platform::Debug::Log(platform::Format("{0}: remote doi lich ({1} -> {2}) => ({3} -> {4}), cap nhat window", eventId,
                                          persistedStart.ToString(), persistedEnd.ToString(), remoteStart.ToString(),
                                          remoteEnd.ToString()));
    // The version read above is written back as it was; only the times change.
    EventService::SetCycleWindow(eventId, remoteStart, remoteEnd, version);
}

void HalloweenService::CheckEndSession() {
    HalloweenPayload* payload = FindPayload();
    if (!payload) return;
    // Runs first because the comparison with the end below reads the login time this call moves
    // forward.
    RefreshTimeCheatState(payload);
    if (!EventService::IsHalloWeenEnabled() || !payload->startedSession || payload->endedSession) return;
    if (payload->lastLoginUnixTime < payload->endEventUnixTime) {
        platform::Debug::Log(platform::Format("hallo_ween: the event remaining time: {0}",
                                              std::to_string(payload->endEventUnixTime - payload->lastLoginUnixTime)));
        return;
    }
    // A detected rollback stops here at the latest, since it is only ever reported on untrusted
    // time.
    if (!IsTrustedTime()) return;
    UserEventCycleSnapshot snapshot;
    EventCycleManager* cycles = EventCycleManager::Instance();
    // The general snapshot stands in when the cycle is no longer joined.
    if (!JoinedSnapshot(snapshot) && !(cycles && cycles->GetSnapshot(EventId, snapshot))) return;
    // Both the cycle's end and the record's own end must have passed, so a window extended after
    // joining keeps the session open.
    if (!(TrustedNow(false) > snapshot.cycleEndLocal) || payload->endEventUnixTime >= TrustedNowUnix()) return;
    // Closing now would lose the reached pumpkins, because the end step refuses an ended session.
    // That step claims them, shows them and closes the session itself.
    if (!GetUnclaimedStages().empty()) {
        platform::Debug::Log("hallo_ween: cho end step tra thuong bu truoc khi dong session");
        return;
    }
    EndSession(payload);
    TryInitCycleOnHomeEnter();
}

void HalloweenService::EndSession(HalloweenPayload* payload) {
    if (!payload) return;
    payload->endedSession = true;
    // Clearing this lets TryInitCycleOnHomeEnter get past its check for a joined record and set up
    // the next cycle.
    payload->joinedSession = false;
    SavePayload(payload);
    EventIndexStorage::Remove(EventId);
    platform::Debug::Log("hallo_ween: the event ended");
}

// ---------------------------------------------------------------- analytics

std::vector<HalloweenService::CandyStep> HalloweenService::BuildCandyFeatureSteps(
    const std::vector<int32_t>& thresholds, int32_t before, int32_t after) {
    std::vector<CandyStep> steps;
    // Reuses the master pass's step calculation and only converts the result to this service's
    // type.
    for (const auto& step : MasterPassService::BuildTokenFeatureSteps(&thresholds, before, after))
        steps.push_back({step.Stage, step.Step});
    return steps;
}

std::vector<HalloweenService::CandyStep> HalloweenService::BuildCandyEarnSteps(const std::vector<int32_t>& thresholds,
                                                                               int32_t before, int32_t after) {
    std::vector<CandyStep> merged;
    for (const CandyStep& step : BuildCandyFeatureSteps(thresholds, before, after)) {
        // Neighbouring steps of one stage become a single entry with the largest step: (1, 3), (1,
        // 7), (2, 4) becomes (1, 7), (2, 4).
        if (!merged.empty() && merged.back().stage == step.stage)
            merged.back().step = std::max(merged.back().step, step.step);
        else
            merged.push_back(step);
    }
    return merged;
}

bool HalloweenService::IsStageCompletedByStep(const std::vector<int32_t>& thresholds, int32_t stage, int32_t step) {
    const int32_t count = static_cast<int32_t>(thresholds.size());
    // Stage 0 has no previous threshold to subtract, and a stage past the table has none of its
    // own.
    if (stage < 1 || stage >= count) return false;
    // The step counts candies within the stage. With thresholds 0, 10 and 25, stage 2 is complete
    // at step 15, while step 14 is not enough.
    return step >= thresholds[static_cast<size_t>(stage)] - thresholds[static_cast<size_t>(stage - 1)];
}

void HalloweenService::TrackCandySteps(int32_t candiesBeforeEarn, int32_t candiesAfterEarn) {
    const std::vector<int32_t> thresholds = CurrentThresholds();
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::halloween_pinata);
    const platform::DateTime now = TrustedNow(false);
    const platform::DateTime last = feature ? feature->TimeLastFeatureStep : platform::DateTime::MinValue();
    const int32_t hours = StepTimeTakenHours(last, now);
    bool first = true;
    for (const CandyStep& step : BuildCandyEarnSteps(thresholds, candiesBeforeEarn, candiesAfterEarn)) {
        // Only the first step of an earning carries the elapsed hours; the others carry 0, so the
        // same time is not counted twice.
        Metricove::PushFeatureStep(FeatureType::halloween_pinata, std::to_string(step.stage), step.step,
                                   FeatureStepOverride{first ? hours : 0});
        first = false;
        if (IsStageCompletedByStep(thresholds, step.stage, step.step)) TrackStage(step.stage);
    }
    // Written after the loop, so the elapsed hours above were measured from the previous earning.
    if (FeatureData* data = Metricove::Data().GetFeatureData(FeatureType::halloween_pinata))
        data->TimeLastFeatureStep = NextLastStepTime(last, now);
}

void HalloweenService::TrackStage(int32_t stage) {
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::halloween_pinata);
    if (!feature) return;
    // Set before SetLastStage, whose answer decides whether anything is pushed.
    feature->Stage = stage;
    if (!feature->SetLastStage()) return;
    FeatureStageOverride stageOverride;
    stageOverride.TimeTakenOverride = StepTimeTakenHours(feature->TimeFirstOpenPopup, platform::DateTime::Now());
    Metricove::PushFeatureStage(FeatureType::halloween_pinata, stageOverride);
}

int32_t HalloweenService::RoundHours(double hours) {
    const double rounded = std::round(hours);  // halves away from zero
    // NaN is the only value unequal to itself; it becomes 0, as it has no integer value.
    if (!(rounded == rounded)) return 0;
    // Clamped before the cast, because converting a double outside the int32 range is undefined.
    return static_cast<int32_t>(std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

int32_t HalloweenService::StepTimeTakenHours(platform::DateTime last, platform::DateTime now) {
    // An unset or later previous time gives 0, so a clock set back does not report negative hours.
    // Ninety minutes are 1.5 hours and give 2.
    if (FeatureData::IsUnset(last) || now <= last) return 0;
    return RoundHours((now - last).TotalHours());
}

int32_t HalloweenService::FeatureShowTimeHours(int64_t firstShowUnixTime, int64_t nowUnixTime) {
    if (firstShowUnixTime <= 0 || nowUnixTime <= firstShowUnixTime) return 0;
    // Divided as a double to keep the fraction for rounding: 5400 seconds give 2 hours, 1700
    // seconds give 0.
    return RoundHours(static_cast<double>(nowUnixTime - firstShowUnixTime) / 3600.0);
}
