/*
 * Keeps the offer's state in one stored payload and handles most changes as find, modify, save. A
 * cycle is joined first, then a payload is created inside the activation window, a session is
 * started on it at most once, and a purchase or an expiry closes it. The cycle manager, the card
 * configuration and the player record answer who may take part and when; the rules for dates,
 * clocks and purchase keys are left to the pure logic classes. The clock guard's time lives in the
 * same payload, so it is created, touched and saved along with the session.
 */
#include "shop/deals/card_treasures/BirthdayIap2Service.h"

#include <utility>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/CardConfig.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2StepSO.h"

namespace {

constexpr const char* Tag = "[BirthdayIap2] ";


}  // namespace

// ---- payload access ----

std::shared_ptr<BirthdayIap2Payload> BirthdayIap2Service::FindPayload() {
    // Null when nothing is stored, which callers here use to mean that the offer has not been set
    // up for this player. Use this for questions and conditional changes, so that asking does not
    // create a record.
    return EventService::FindPayload<BirthdayIap2Payload>(EventId);
}

std::shared_ptr<BirthdayIap2Payload> BirthdayIap2Service::GetPayload() {
    // Meant for the marks that must be written even when no record exists yet. The default record
    // becomes lasting only once the caller passes it to SavePayload.
    return EventService::GetPayload<BirthdayIap2Payload>(EventId);
}

void BirthdayIap2Service::SavePayload(std::shared_ptr<BirthdayIap2Payload> payload) {
    // A null payload is logged and dropped, so a failed lookup upstream cannot replace the stored
    // record with nothing.
    if (!payload) {
        platform::Debug::LogError(std::string(Tag) + "no payload to save");
        return;
    }
    EventService::SavePayload(EventId, std::move(payload));
}

// ---- eligibility and joining ----

bool BirthdayIap2Service::IsCardCollectionFeature(const CardConfigSO* cardConfig) {
    // A set probe replaces the whole test, including the null check, so it must cope with a null
    // configuration itself.
    if (cardCollectionFeatureProbe) return cardCollectionFeatureProbe(cardConfig);
    return cardConfig && cardConfig->IsCardEventEnabled() && cardConfig->IsInEvent();
}

bool BirthdayIap2Service::IsEligibleLevel() {
    const GameData* record = GameData::Instance();
    // With the constant at 30 the test is level > 29, so level 29 fails and level 30 is the first
    // to pass. No player record means not eligible.
    return record && record->Level() > CompletedLevel29UnlockLevel - 1;
}

bool BirthdayIap2Service::IsCardAlbumUnlocked(const CardConfigSO* cardConfig) {
    if (!cardConfig) return false;
    const GameData* record = GameData::Instance();
    if (!record) return false;
    // The running session is passed in so that a player already in the offer keeps access without
    // the free season start claimed. It replaces only that claim; the tutorial and the active card
    // feature are still required.
    return BirthdayIap2EligibilityLogic::IsCardAlbumUnlockedForBirthday(
        record->IsClaimFreeStartSeason(), record->IsShowTutDone(), IsCardCollectionFeature(cardConfig),
        HasRunningCycleSession());
}

bool BirthdayIap2Service::IsEligibleToEnterFeature(const CardConfigSO* cardConfig) {
    return IsEligibleLevel() && IsCardAlbumUnlocked(cardConfig);
}

bool BirthdayIap2Service::HasRunningCycleSession() {
    // Both halves are needed: a stored payload alone may belong to a cycle that has ended, and a
    // joined cycle alone may have no payload yet.
    if (!FindPayload()) return false;
    UserEventCycleSnapshot snapshot;
    return TryGetActiveJoinedSnapshot(snapshot);
}

bool BirthdayIap2Service::TryGetJoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    // Cleared before the early return, so a caller that reuses a snapshot does not read values
    // from an earlier query after a false answer.
    snapshot = UserEventCycleSnapshot{};
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return false;
    return cycles->TryGetJoinedSnapshot(EventId, snapshot);
}

bool BirthdayIap2Service::TryGetActiveJoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    return TryGetJoinedSnapshot(snapshot) && snapshot.isActiveNow;
}

// Joins the cycle when the feature is on and the player is eligible. While a cycle manager exists,
// IsInsideActivationWindow accepts only a joined, active cycle, so this has to succeed before
// EnsureHomePayload or TryStartSession can create a payload.
void BirthdayIap2Service::EnsureJoinEvent(CardConfigSO* cardConfig) {
    if (!EventService::IsBirthdayIap2Enabled()) return;
    if (!IsEligibleLevel() || !IsCardAlbumUnlocked(cardConfig)) return;
    // Makes repeated calls harmless: a player who has joined is not sent to the manager again.
    if (EventService::HasJoined(EventId)) return;
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->EnsureJoined(EventId);
}

// ---- activation window ----

bool BirthdayIap2Service::IsInsideActivationWindow() {
    UserEventCycleSnapshot snapshot;
    if (TryGetActiveJoinedSnapshot(snapshot)) return true;
    // With a manager present, a missing or inactive snapshot is a firm no, even on a date inside
    // the built-in window. The built-in dates only stand in for an absent manager.
    if (!EventCycleManager::Instance())
        return BirthdayIap2SessionLogic::IsInsideGlobalActivationWindow(platform::DateTime::UtcNow());
    return false;
}

// Asks three sources in order of authority: the joined snapshot, then the configured cycle window,
// then the built-in dates when there is no manager. If none can answer, the result is false, so an
// unknown window does not cause a payload to be finalized.
bool BirthdayIap2Service::IsAfterActivationWindow() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (cycles && TryGetJoinedSnapshot(snapshot)) return snapshot.isFinishedByTime;
    platform::DateTime start;
    platform::DateTime end;
    int32_t version = 0;
    // The end is exclusive here: a clock reading exactly the end time already counts as after the
    // window.
    if (EventService::TryGetCycleWindow(EventId, start, end, version))
        return platform::DateTime::Now().Ticks() >= end.Ticks();
    if (!cycles) return BirthdayIap2SessionLogic::IsAfterGlobalActivationWindow(platform::DateTime::UtcNow());
    return false;
}

// ---- payload life ----

void BirthdayIap2Service::InitPayload() {
    // Starts from a new record rather than the stored one, so calling this over an existing
    // payload discards its purchase, session and popup marks. The guard time is touched before the
    // save so that both reach storage together.
    auto payload = std::make_shared<BirthdayIap2Payload>();
    payload->SetOfferSet(BirthdayIap2OfferSetResolver::Resolve(UserSegmentUtils::CurrentSegmentTier()));
    TouchLastSeenLocalTime(*payload);
    SavePayload(std::move(payload));
}

// A pure choice, kept apart from the storage work. A payload that never started, was not bought
// and is not finalized is closed once the window has passed; one that did start is only touched,
// because its expiry belongs to the session state. For example, payload present, after the window
// and start missing gives FinalizeExisting, while the same with purchased set gives TouchExisting.
BirthdayIap2HomePayloadAction BirthdayIap2Service::DecideEnsureHomePayloadAction(bool hasPayload,
                                                                                 bool isAfterActivationWindow,
                                                                                 bool isInsideActivationWindow,
                                                                                 bool isStartMarkerMissing,
                                                                                 bool purchased, bool finalized) {
    if (hasPayload) {
        if (isAfterActivationWindow && isStartMarkerMissing && !purchased && !finalized)
            return BirthdayIap2HomePayloadAction::FinalizeExisting;
        return BirthdayIap2HomePayloadAction::TouchExisting;
    }
    return isInsideActivationWindow ? BirthdayIap2HomePayloadAction::Initialize : BirthdayIap2HomePayloadAction::None;
}

// Creates, refreshes or closes the stored payload according to the decision above. It does not
// start a session; TryStartSession does that.
void BirthdayIap2Service::EnsureHomePayload(CardConfigSO* cardConfig) {
    if (!EventService::IsBirthdayIap2Enabled()) return;
    if (!IsEligibleLevel() || !IsCardAlbumUnlocked(cardConfig)) return;
    auto payload = FindPayload();
    const bool hasPayload = static_cast<bool>(payload);
    // The two window questions exclude each other: the end matters only for an existing payload
    // and the inside test only for a missing one, so just the needed one is asked.
    const bool after = hasPayload && IsAfterActivationWindow();
    const bool inside = !hasPayload && IsInsideActivationWindow();
    const BirthdayIap2HomePayloadAction action = DecideEnsureHomePayloadAction(
        hasPayload, after, inside, hasPayload && !payload->HasStarted(), hasPayload && payload->purchased,
        hasPayload && payload->finalized);
    switch (action) {
        case BirthdayIap2HomePayloadAction::FinalizeExisting:
            payload->finalized = true;
            SavePayload(std::move(payload));
            break;
        case BirthdayIap2HomePayloadAction::TouchExisting:
            // The touch result is ignored and the payload is saved either way, unlike the overload
            // without arguments, which saves only when the guard time moved.
            TouchLastSeenLocalTime(*payload);
            SavePayload(std::move(payload));
            break;
        case BirthdayIap2HomePayloadAction::Initialize:
            InitPayload();
            break;
        case BirthdayIap2HomePayloadAction::None:
            break;
    }
}

// Opens the session by stamping the start time and answers true only when it did so. A payload
// that is finalized, bought or already started is refused, so a second call cannot restart the
// countdown.
bool BirthdayIap2Service::TryStartSession(BirthdayIap2OfferSet offerSet, const CardConfigSO* cardConfig) {
    if (!IsEligibleLevel() || !IsCardAlbumUnlocked(cardConfig)) return false;
    auto payload = FindPayload();
    // The window is tested only when a payload has to be created; an existing unstarted one goes
    // on without that test. The payload is looked up again after InitPayload because that call
    // returns nothing.
    if (!payload) {
        if (!IsInsideActivationWindow()) return false;
        InitPayload();
        payload = FindPayload();
        if (!payload) return false;
    }
    if (payload->finalized || payload->purchased || payload->HasStarted()) return false;
    // The caller's offer set overrides the one InitPayload chose from the spender tier. It is also
    // part of the purchase key, so it should not change while a purchase of this session is in
    // progress.
    payload->SetOfferSet(offerSet);
    payload->SetStartShowPopupTime(platform::DateTime::Now());
    // A new session: the previous session's grant no longer guards anything.
    payload->processedPurchaseKey.clear();
    payload->pendingFinishedOnHome = false;
    TouchLastSeenLocalTime(*payload);
    SavePayload(std::move(payload));
    return true;
}

// The minimum date doubles as the "not started" marker in GetCycleSessionState and
// BuildPurchaseKey, so a missing payload needs no separate handling there.
platform::DateTime BirthdayIap2Service::GetStartShowTime() {
    const auto payload = FindPayload();
    return payload ? payload->StartShowPopupTime() : platform::DateTime::MinValue();
}

// Records the purchase and cancels a waiting finish. With finalize false the state reads Bought;
// with true it reads Finalized, because that flag is checked first. The flag is assigned, not
// merged, so passing false also clears an earlier finalization.
void BirthdayIap2Service::MarkBought(const std::string& productId, bool finalize) {
    auto payload = GetPayload();
    payload->purchased = true;
    payload->purchasedProductId = productId;
    payload->pendingFinishedOnHome = false;
    payload->finalized = finalize;
    SavePayload(std::move(payload));
}

void BirthdayIap2Service::MarkPendingFinishedOnHome(bool pending) {
    auto payload = GetPayload();
    payload->pendingFinishedOnHome = pending;
    SavePayload(std::move(payload));
}

void BirthdayIap2Service::FinalizeExpired() {
    auto payload = GetPayload();
    // Cleared together with setting finalized, so a closed session does not also ask for a finish
    // on home.
    payload->pendingFinishedOnHome = false;
    payload->finalized = true;
    SavePayload(std::move(payload));
}

void BirthdayIap2Service::IncrementEventCycleCounter() {
    GameData* record = GameData::Instance();
    if (!record) {
        platform::Debug::LogError(std::string(Tag) + "no player record: cycle counter not raised");
        return;
    }
    // A plain read and add of one with no duplicate check, so the caller must call it once per
    // cycle.
    record->SetBirthdayIap2CycleCount(record->BirthdayIap2CycleCount() + 1);
}

// ---- clock-rollback guard ----

void BirthdayIap2Service::ResolveLoginClock(int64_t& nowUnix, bool& isTrusted) {
    // Existence is tested before Instance is asked for. Even an existing provider can report its
    // time as untrusted, and the tolerance then applies just as it does to the device clock.
    if (TrustTimeProvider::Exists()) {
        TrustTimeProvider* provider = TrustTimeProvider::Instance();
        nowUnix = provider->Now().ToUnixTimeSeconds();
        isTrusted = provider->IsTrusted();
        return;
    }
    nowUnix = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    isTrusted = false;
}

bool BirthdayIap2Service::IsValidLoginTime(const BirthdayIap2Payload* payload) {
    // Without a payload there is no earlier time to compare with, so nothing can have been rolled
    // back.
    if (!payload) return true;
    int64_t now = 0;
    bool trusted = false;
    ResolveLoginClock(now, trusted);
    return BirthdayIap2ClockRollbackLogic::IsValid(payload->lastValidLoginUnixTime, now, trusted,
                                                   ClockRollbackToleranceSeconds);
}

bool BirthdayIap2Service::IsValidLoginTime() { return IsValidLoginTime(FindPayload().get()); }

// With 1000 stored and an untrusted clock, 1200 moves the guard to 1200, 800 is within tolerance
// but leaves 1000, and 600 is invalid and changes nothing. A trusted 600 is stored as it is, even
// though it is earlier.
bool BirthdayIap2Service::TouchLastSeenLocalTime(BirthdayIap2Payload& payload) {
    int64_t now = 0;
    bool trusted = false;
    ResolveLoginClock(now, trusted);
    // While the clock reads behind the guard the stored time stays, so the guard holds until the
    // clock comes back or trusted time arrives.
    if (now < 1 ||
        !BirthdayIap2ClockRollbackLogic::IsValid(payload.lastValidLoginUnixTime, now, trusted,
                                                 ClockRollbackToleranceSeconds))
        return false;
    const int64_t next = BirthdayIap2ClockRollbackLogic::ResolveNextLastSeenUnixTime(
        payload.lastValidLoginUnixTime, now, trusted, ClockRollbackToleranceSeconds);
    if (next == payload.lastValidLoginUnixTime) return false;
    payload.lastValidLoginUnixTime = next;
    return true;
}

void BirthdayIap2Service::TouchLastSeenLocalTime() {
    auto payload = FindPayload();
    if (!payload) return;
    // Both values are read out before the save because the payload pointer is moved into that
    // call. The flush state is static, so it is shared by every call in this process.
    const int64_t before = payload->lastValidLoginUnixTime;
    if (!TouchLastSeenLocalTime(*payload)) return;
    static EventService::ClockGuardFlushes flushes;
    const int64_t after = payload->lastValidLoginUnixTime;
    EventService::SaveGuardMove(EventId, std::move(payload), before, after, flushes);
}

// Sets the guard to trusted time in either direction. If the device clock had pushed it to 5000
// and trusted time is 2000, an untrusted 2100 would fail against 4700; after the rebase it passes.
void BirthdayIap2Service::RebaseLastSeenToTrustedTime(platform::DateTime trustedNow) {
    auto payload = FindPayload();
    if (!payload) return;
    const int64_t trusted = trustedNow.ToUnixTimeSeconds();
    if (trusted <= 0 || trusted == payload->lastValidLoginUnixTime) return;
    payload->lastValidLoginUnixTime = trusted;
    SavePayload(std::move(payload));
}

// ---- automatic popup and the just-started flag ----

bool BirthdayIap2Service::ShouldAutoPopupToday() {
    auto payload = FindPayload();
    // An invalid login time blocks the popup, so a clock set back to another date does not earn an
    // extra one.
    if (!payload || !IsValidLoginTime(payload.get()) || payload->purchased || payload->finalized) return false;
    const platform::DateTime localNow = platform::DateTime::Now();
    // Must run before the comparison: a popup recorded only in the player record is turned into
    // today's date key, and the check below then answers false. This query can therefore write to
    // storage.
    MigrateLegacyDailyPopup(*payload, localNow);
    return BirthdayIap2SessionLogic::ShouldAutoPopupOnLocalDate(payload->lastAutoPopupLocalDate, localNow);
}

void BirthdayIap2Service::MigrateLegacyDailyPopup(BirthdayIap2Payload& payload, platform::DateTime localNow) {
    // An existing date key wins, so the older daily flag is carried over only while the payload
    // has no date of its own.
    if (!payload.lastAutoPopupLocalDate.empty()) return;
    const GameData* record = GameData::Instance();
    if (!record || !record->HasShownBirthdayIap2FirstTimeInDay()) return;
    payload.lastAutoPopupLocalDate = BirthdayIap2SessionLogic::BuildLocalDateKey(localNow);
    // The caller's payload is normally the cached instance; any other record is saved as a copy.
    auto stored = FindPayload();
    if (stored && stored.get() == &payload) {
        SavePayload(std::move(stored));
    } else {
        SavePayload(std::make_shared<BirthdayIap2Payload>(payload));
    }
}

void BirthdayIap2Service::MarkAutoPopupShownToday() {
    auto payload = FindPayload();
    if (!payload) return;
    payload->lastAutoPopupLocalDate = BirthdayIap2SessionLogic::BuildLocalDateKey(platform::DateTime::Now());
    SavePayload(std::move(payload));
}

// The flag is kept in the payload and mirrored in the player record. The payload is saved only
// when the value differs, while the mirror is set on each call so that the two agree again if they
// had drifted apart.
void BirthdayIap2Service::SetJustStartedSession(bool value) {
    if (auto payload = FindPayload(); payload && payload->sessionJustStarted != value) {
        payload->sessionJustStarted = value;
        SavePayload(std::move(payload));
    }
    if (GameData* record = GameData::Instance()) record->SetIsBirthdayIap2SessionJustStarted(value);
}

bool BirthdayIap2Service::IsJustStartedSession() {
    // The payload's answer is final when there is one, even if it is false; the mirror counts only
    // without a payload.
    if (const auto payload = FindPayload()) return payload->sessionJustStarted;
    const GameData* record = GameData::Instance();
    return record && record->IsBirthdayIap2SessionJustStarted();
}

// ---- purchases ----

bool BirthdayIap2Service::WasPurchaseProcessed(std::string_view purchaseKey) {
    // BuildPurchaseKey returns an empty key when the product or the start time is missing. Without
    // this check, such a key would match a payload that has processed nothing yet.
    if (purchaseKey.empty()) return false;
    const auto payload = FindPayload();
    return payload && payload->processedPurchaseKey == purchaseKey;
}

void BirthdayIap2Service::MarkPurchaseProcessed(const std::string& purchaseKey) {
    if (purchaseKey.empty()) return;
    auto payload = GetPayload();
    // Only the latest key is kept, so this guards against a repeat of the last grant and is not a
    // purchase history.
    payload->processedPurchaseKey = purchaseKey;
    SavePayload(std::move(payload));
}

bool BirthdayIap2Service::ContainsCardPackReward(const BirthdayIap2Package* package) {
    if (!package) return false;
    for (const Reward& reward : package->Rewards())
        if (RewardUtils::IsRewardCardPack(reward.type)) return true;
    return false;
}

void BirthdayIap2Service::GrantPurchasedPackage(const BirthdayIap2Package& package) {
    // The pack name labels the grant and the popup; the product id takes its place when the name
    // is empty.
    const std::string placement = package.packName.empty() ? package.productId : package.packName;
    RewardUtils::GrantRewards(package.Rewards(), "reward", placement, true, true, true);
    bool hasCoins = false;
    for (const Reward& reward : package.Rewards())
        if (reward.type == Reward::Type::Coins && reward.amount > 0) hasCoins = true;
    // The coin bar waits for the reward presentation when coins are among the rewards.
    TempData::IsPauseUpdateCoinBar = hasCoins;
    // Shown after the grant and after the coin bar flag is set, so the presentation starts with
    // both in place. The closing callback resumes the flow only if a home flow manager exists at
    // that moment.
    RewardUtils::ShowRewardSuccessfulPopup(
        package.Rewards(), PurchaseRewardPopupType(), nullptr, true,
        [] {
            if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<BirthdayIap2StepSO>("");
        },
        placement);
}
