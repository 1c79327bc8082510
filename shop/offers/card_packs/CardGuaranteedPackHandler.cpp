/*
 * Runs the timed offer windows of the gold and rainbow card packs and grants what is bought in
 * them. A home entry lets each handler close an expired window and then open today's cycle,
 * stamping start, end, tier and cycle key into the saved payload that the state queries read back.
 * A purchase is bound by BeginPurchase, given its transaction by ResolveVerifiedPurchase and
 * granted by BuyCurrentPackage, which also closes the window. A pending purchase or a popup's hold
 * keeps the window from being closed for time. ReadCardSeason supplies the card album's season
 * that limits it all.
 */
#include <cstdio>
#include <exception>

#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/DevLogExtensions.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

const char* TypeName(ECardGuaranteedPackType type) {
    return type == ECardGuaranteedPackType::Rainbow ? "Rainbow" : "Gold";
}

std::string Text(DateTime value) {
    return value.ToString("yyyy-MM-dd HH:mm:ss");
}
std::string Text(bool value) {
    return value ? "True" : "False";
}

// Two decimals for the log: 1.5 hours prints as "1.50".
std::string Fixed2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Kept in a function so it exists by its first use; while empty, the season is read from the real
// card configuration.
CardGuaranteedPackService::CardSeasonProbe& Probe() {
    static CardGuaranteedPackService::CardSeasonProbe probe;
    return probe;
}

}  // namespace

CardGuaranteedPackHandler::CardGuaranteedPackHandler(std::string eventId, std::string remoteLifecycleKey,
                                                     ECardGuaranteedPackType packType)
    : eventId_(std::move(eventId)), remoteLifecycleKey_(std::move(remoteLifecycleKey)), packType_(packType) {}

// Picks the event id, which names the saved payload, and the remote key of the cycle days, so the
// two packs never share a save or a schedule.
CardGuaranteedPackHandler::CardGuaranteedPackHandler(ECardGuaranteedPackType packType)
    : CardGuaranteedPackHandler(
          packType == ECardGuaranteedPackType::Gold ? CardGuaranteedPackService::GOLD_EVENT_ID
                                                    : CardGuaranteedPackService::RAINBOW_EVENT_ID,
          packType == ECardGuaranteedPackType::Gold ? CardGuaranteedPackService::GOLD_LIFECYCLE_REMOTE_KEY
                                                    : CardGuaranteedPackService::RAINBOW_LIFECYCLE_REMOTE_KEY,
          packType) {}

// The service's handlers are function statics, destroyed at program exit when the clock may
// already be gone; Exists is asked so that Instance is not called for a clock that is no longer
// there.
CardGuaranteedPackHandler::~CardGuaranteedPackHandler() {
    if (subscribedTrustedTime_ && TrustTimeProvider::Exists())
        TrustTimeProvider::Instance()->OnTrustedTime.Remove(this,
                                                            &CardGuaranteedPackHandler::OnTrustedTimeUpdated);
}

std::string CardGuaranteedPackHandler::Name() const {
    return std::string("[CardGuaranteedPack] ") + TypeName(packType_);
}

// ---- time and season ----

DateTime CardGuaranteedPackHandler::Now() const {
    // Start-up makes the run's trusted clock; a home screen without one (tools, screen tests) must
    // not create it from here, so the device clock stands in.
    if (!TrustTimeProvider::Exists()) return DateTime::Now();
    return TrustTimeProvider::Instance()->Now().LocalDateTime();
}

// The payload stores UTC seconds while the schedule works in local time, so the value is marked
// local before it is converted. At UTC+7, 1 January 1970 07:00:10 becomes 10. Fractions of a
// second are not kept.
int64_t CardGuaranteedPackHandler::ToUnix(DateTime local) {
    return DateTime::SpecifyKind(local, platform::DateTimeKind::Local).ToUniversalTime().ToUnixTimeSeconds();
}

DateTime CardGuaranteedPackHandler::FromUnix(int64_t unixSeconds) {
    try {
        return DateTime::FromUnixTimeSeconds(unixSeconds).ToLocalTime();
    } catch (const std::exception&) {
        // A stored value no calendar holds (a corrupt save) reads as a window long gone.
        return DateTime::MinValue();
    }
}

CardGuaranteedPackCardSeason CardGuaranteedPackHandler::Season() const {
    return CardGuaranteedPackService::ReadCardSeason();
}

DateTime CardGuaranteedPackHandler::GetSeasonStart() const {
    return Season().start;
}
DateTime CardGuaranteedPackHandler::GetSeasonEnd() const {
    return Season().end;
}

std::string CardGuaranteedPackHandler::GetLifecycleJson() const {
    // A remote key without a value reads as an empty lifecycle text.
    return CV_Data::GetStringData(remoteLifecycleKey_).value_or(std::string());
}

std::vector<CardGuaranteedPackCycleDay> CardGuaranteedPackHandler::GetAllCycleDays() const {
    const CardGuaranteedPackCardSeason season = Season();
    // Without the card configuration the season has no dates to lay the cycle days on.
    if (!season.configLoaded) return {};
    return CardGuaranteedPackSchedule::BuildCycleDays(GetLifecycleJson(), remoteLifecycleKey_, season.start,
                                                      season.end);
}

// Does not look at configLoaded itself: the caller checks it first, since the season's dates are
// unset without a card configuration.
bool CardGuaranteedPackHandler::TryGetTodayCycleDay(CardGuaranteedPackCycleDay& cycleDay) const {
    const CardGuaranteedPackCardSeason season = Season();
    return CardGuaranteedPackSchedule::TryGetCycleDayAt(GetLifecycleJson(), remoteLifecycleKey_, season.start,
                                                        season.end, Now(), cycleDay);
}

// ---- payload ----

std::shared_ptr<CardGuaranteedPackPayload> CardGuaranteedPackHandler::FindPayload() const {
    // Never answers null: a player without a save gets a fresh payload that is stored at once, so
    // callers may use the result unchecked. Even the const queries can therefore write a save on
    // their first call.
    if (auto payload = EventService::FindPayload<CardGuaranteedPackPayload>(eventId_, payloadMemo_)) return payload;
    auto fresh = std::make_shared<CardGuaranteedPackPayload>();
    SavePayLoad(fresh);
    return fresh;
}

void CardGuaranteedPackHandler::SavePayLoad(std::shared_ptr<CardGuaranteedPackPayload> payload) const {
    if (!payload) return;
    EventService::SavePayload(eventId_, std::move(payload));
}

// Ends the window but leaves the last cycle key, its season anchor and the last granted purchase
// in place. They stop the same cycle from opening again and the same transaction from being
// granted twice. The save comes before the event, so listeners that read the payload see the
// closed state.
void CardGuaranteedPackHandler::DeactivateKeepHistory(std::shared_ptr<CardGuaranteedPackPayload> payload) {
    if (!payload) return;
    payload->isActive = false;
    payload->activeStartUnixTime = 0;
    payload->activeEndUnixTime = 0;
    IsShowingForPurchase = false;
    SavePayLoad(payload);
    OnStateChanged.Invoke();
}

// Unlike DeactivateKeepHistory this drops the history as well, so a cycle already used can open
// again and an earlier transaction is no longer recognised.
void CardGuaranteedPackHandler::ClearPayload() {
    IsShowingForPurchase = false;
    pending_.reset();
    SavePayLoad(std::make_shared<CardGuaranteedPackPayload>());
    OnStateChanged.Invoke();
}

// ---- lifecycle ----

void CardGuaranteedPackHandler::InitService() {
    if (isInit_) return;
    // Without the clock there is nothing to listen to yet; the next home entry tries again.
    if (!TrustTimeProvider::Exists()) {
        ValidateActiveWindow();
        return;
    }
    // Set only once the clock exists, so the early return above leaves later calls free to
    // subscribe.
    isInit_ = true;
    TrustTimeProvider* trust = TrustTimeProvider::Instance();
    // Removed before it is added, so the handler is never listed twice and one clock update gives
    // one check.
    trust->OnTrustedTime.Remove(this, &CardGuaranteedPackHandler::OnTrustedTimeUpdated);
    trust->OnTrustedTime.Add(this, &CardGuaranteedPackHandler::OnTrustedTimeUpdated);
    subscribedTrustedTime_ = true;
    ValidateActiveWindow();
}

// The window may have been judged by an earlier clock reading, so it is checked again with the
// trusted time.
void CardGuaranteedPackHandler::OnTrustedTimeUpdated() {
    platform::Debug::Log(Name() + ": trusted time arrived, checking the window");
    ValidateActiveWindow();
}

// Closes an active window that the current time lies outside of. It can be called at any moment:
// an inactive payload, a held window and one still open all return without a change.
void CardGuaranteedPackHandler::ValidateActiveWindow() {
    auto payload = FindPayload();
    if (!payload->isActive) return;
    // A purchase on its way keeps the window the same way the open popup does: the shop has no
    // popup, and its buyer must not lose what the store is charging for.
    if (IsShowingForPurchase || IsPurchasePending()) return;
    const DateTime now = Now();
    if (CardGuaranteedPackSchedule::IsActiveWindowOpen(FromUnix(payload->activeStartUnixTime),
                                                       FromUnix(payload->activeEndUnixTime), now))
        return;
    LogUtils::Log(Name() + ": now " + Text(now) +
                      " is outside the window, closing it and keeping the cycle " +
                      payload->lastActivatedCycleKey,
                  platform::Color::red());
    DeactivateKeepHistory(payload);
}

// Answers true only when this call opened a window; one that was open already gives false. The
// checks run from the general to the particular: remote switch, card season, no active window, a
// cycle day today, and that cycle not used yet.
bool CardGuaranteedPackHandler::TryActivateOnHomeEnter() {
    InitService();
    // Done before the checks below, so a window that ran out is closed first and a new cycle can
    // open on the same home entry.
    ValidateActiveWindow();
    const CardGuaranteedPackCardSeason season = Season();
    const DateTime now = Now();
    platform::Debug::Log(Name() + ": now " + Text(now) + ", season " + Text(season.start) + " → " +
                         Text(season.end));
    if (!IsRemoteEnabled()) {
        platform::Debug::Log(Name() + ": remote switch off (" + remoteLifecycleKey_ + ")");
        return false;
    }
    if (!season.configLoaded || !season.cardCollectionFeature) {
        platform::Debug::Log(Name() + ": card collection locked (cardConfig " +
                             (season.configLoaded ? "loaded" : "missing") +
                             ", card_collection_feature=" + Text(season.cardCollectionFeature) +
                             ", turnOnCardEvent=" + Text(season.turnOnCardEvent) + ")");
        return false;
    }
    auto payload = FindPayload();
    // A running window is never replaced, even when today belongs to another cycle.
    if (payload->isActive) {
        platform::Debug::Log(Name() + ": already active, cycle " + payload->lastActivatedCycleKey +
                             ", window " + Text(FromUnix(payload->activeStartUnixTime)) + " → " +
                             Text(FromUnix(payload->activeEndUnixTime)));
        return false;
    }
    CardGuaranteedPackCycleDay cycleDay;
    if (!TryGetTodayCycleDay(cycleDay)) {
        std::string line = Name() + ": no cycle day today";
        // The lifecycle text is remote configuration: only development builds print it.
        if constexpr (DevLogExtensions::kEnabled) {
            std::string days;
            for (const CardGuaranteedPackCycleDay& day : GetAllCycleDays()) {
                if (!days.empty()) days += ", ";
                days += day.Key() + ":" + Text(day.ActivationStart) + "→" + Text(day.ActivationEnd) +
                        " dur=" + day.Duration.ToString();
            }
            line += ", lifecycle " + GetLifecycleJson() + ", cycle days [" + days + "]";
        }
        platform::Debug::Log(line);
        return false;
    }
    // The cycle key is judged together with the month anchor of its season, the pair ActivatePack
    // stored when the last window opened.
    if (!CardGuaranteedPackSchedule::CanActivateCycleDay(cycleDay, payload->lastActivatedCycleKey,
                                                         payload->lastActivatedSeasonAnchorTicks,
                                                         season.start)) {
        platform::Debug::Log(
            Name() + ": cycle " + cycleDay.Key() + " already used (anchor " +
            std::to_string(payload->lastActivatedSeasonAnchorTicks) + ", season anchor " +
            std::to_string(CardGuaranteedPackSchedule::GetSeasonMonthAnchor(season.start).Ticks()) + ")");
        return false;
    }
    platform::Debug::Log(Name() + ": activating cycle " + cycleDay.Key());
    return ActivatePack(payload, cycleDay, season.start);
}

// Opens the window for one cycle day and saves it; all conditions except the remaining season time
// must have been checked by the caller.
bool CardGuaranteedPackHandler::ActivatePack(std::shared_ptr<CardGuaranteedPackPayload> payload,
                                             const CardGuaranteedPackCycleDay& cycleDay,
                                             DateTime seasonStart) {
    const DateTime activatedAt = Now();
    const DateTime end =
        CardGuaranteedPackSchedule::GetActiveEnd(activatedAt, cycleDay.Duration, GetSeasonEnd());
    // With no time left to sell, the payload is not touched, so the cycle does not count as used.
    if (end <= activatedAt) {
        platform::Debug::Log(Name() + ": cycle " + cycleDay.Key() + " skipped, the card season has ended");
        return false;
    }
    const UserSegmentTier tier = UserSegmentUtils::GetUserSegmentTier();
    payload->isActive = true;
    payload->activeStartUnixTime = ToUnix(activatedAt);
    payload->activeEndUnixTime = ToUnix(end);
    // The tier is fixed for the whole window: GetCurrentUserSegmentTier reads it back, so the
    // package on offer stays the same if the player's segment changes meanwhile.
    payload->packageUserSegment = static_cast<int32_t>(tier);
    // Key and anchor go into the same save as the window, so the cycle is marked as used from the
    // moment it opens, bought or not.
    payload->lastActivatedCycleKey = cycleDay.Key();
    payload->lastActivatedSeasonAnchorTicks =
        CardGuaranteedPackSchedule::GetSeasonMonthAnchor(seasonStart).Ticks();
    // Both belong to one window and start over with it, while hasShownPopUpEver is left as it is.
    payload->currentNumberShowPopUp = 0;
    payload->purchasedInCurrentCycle = false;
    SavePayLoad(payload);
    platform::Debug::Log(Name() + ": activated until " + Text(end) + " (segment " +
                         std::string(ToString(tier)) + ")");
    // Raised after the save, so listeners find the new window in the payload.
    OnStateChanged.Invoke();
    return true;
}

// ---- state ----

bool CardGuaranteedPackHandler::IsRemoteEnabled() const {
    return packType_ == ECardGuaranteedPackType::Rainbow ? EventService::IsRainbowCardPackEnabled()
                                                         : EventService::IsGoldCardPackEnabled();
}

bool CardGuaranteedPackHandler::IsCardCollectionUnlocked() const {
    // Asks for the flags without the season's dates, which are not needed here.
    const CardGuaranteedPackCardSeason season = CardGuaranteedPackService::ReadCardSeason(false);
    return season.configLoaded && season.cardCollectionFeature;
}

// Tests the stored window against the current time, so it turns false the moment time runs out,
// even before ValidateActiveWindow has closed the payload.
bool CardGuaranteedPackHandler::IsActiveWindowOpen() const {
    auto payload = FindPayload();
    return payload->isActive &&
           CardGuaranteedPackSchedule::IsActiveWindowOpen(FromUnix(payload->activeStartUnixTime),
                                                          FromUnix(payload->activeEndUnixTime), Now());
}

// Looks at the flag alone: a window whose time is over but which a purchase still holds counts as
// active, so that purchase can go through.
bool CardGuaranteedPackHandler::IsEventActive() const {
    return FindPayload()->isActive;
}

bool CardGuaranteedPackHandler::IsEventAvailableToShow() const {
    return IsCardCollectionUnlocked() && IsActiveWindowOpen();
}

// Only a showing by the home flow sets the session mark, so a popup the player opened does not use
// up the automatic one.
bool CardGuaranteedPackHandler::ShouldShowPopUpThisSession() const {
    return !ShownPopUpThisSession && IsCardCollectionUnlocked() && IsActiveWindowOpen();
}

bool CardGuaranteedPackHandler::IsFirstPopUpEver() const {
    return !FindPayload()->hasShownPopUpEver;
}

void CardGuaranteedPackHandler::MarkPopUpShown(bool isAutoPopUpFromHomeFlow) {
    if (isAutoPopUpFromHomeFlow) ShownPopUpThisSession = true;
    auto payload = FindPayload();
    payload->hasShownPopUpEver = true;
    // Counts each showing in the current window, automatic or not; ActivatePack sets it back to 0.
    payload->currentNumberShowPopUp += 1;
    SavePayLoad(payload);
}

// Zero when inactive and never negative: an end 90 seconds ahead gives 90 seconds, an end 5
// seconds ago gives zero. A held window can thus be active with no time left.
TimeSpan CardGuaranteedPackHandler::GetRemainDuration() const {
    auto payload = FindPayload();
    if (!payload->isActive) return TimeSpan::Zero();
    const TimeSpan left = FromUnix(payload->activeEndUnixTime) - Now();
    return left > TimeSpan::Zero() ? left : TimeSpan::Zero();
}

double CardGuaranteedPackHandler::GetRemainDurationHours() const {
    const double hours = GetRemainDuration().TotalHours();
    return hours > 0 ? hours : 0;
}

UserSegmentTier CardGuaranteedPackHandler::GetCurrentUserSegmentTier() const {
    const int32_t stored = FindPayload()->packageUserSegment;
    // Tier 0 is a real stored value; only a negative one means that none was recorded, and then
    // the player's present tier is used.
    if (stored >= 0) return static_cast<UserSegmentTier>(stored);
    return UserSegmentUtils::GetUserSegmentTier();
}

const CardGuaranteedPackConfig* CardGuaranteedPackHandler::Config() const {
    const CardGuaranteedPackServiceConfig* config = CardGuaranteedPackServiceConfig::Instance();
    return config ? &config->Get(packType_) : nullptr;
}

// Null when the configuration is missing or no variant serves the tier. The pointer leads into the
// configuration, so whoever keeps the package longer takes a copy.
const UserSegmentRewardCardGuaranteedPack* CardGuaranteedPackHandler::GetCurrentPackage() const {
    const CardGuaranteedPackConfig* config = Config();
    return config ? config->GetRewardByUserSegment(GetCurrentUserSegmentTier()) : nullptr;
}

std::string CardGuaranteedPackHandler::PopupTemplateName() const {
    const CardGuaranteedPackConfig* config = Config();
    return config ? config->popupTemplateName : std::string();
}

// ---- purchases ----

bool CardGuaranteedPackHandler::BeginPurchase() {
    // Called at the tap, before the store dialog. It needs an active window and a package; a false
    // answer means nothing was bound and the purchase should not go on.
    auto payload = FindPayload();
    const UserSegmentRewardCardGuaranteedPack* package = GetCurrentPackage();
    if (!payload->isActive || !package) {
        platform::Debug::LogWarning(Name() +
                                    ": purchase not started, the offer is not active or has no package");
        return false;
    }
    // The package and cycle key are copied, so the player gets what was on offer at the tap
    // whatever happens to the window or configuration meanwhile. The transaction stays empty until
    // ResolveVerifiedPurchase fills it in. A second tap replaces the first binding.
    pending_ = PendingPurchase{*package, payload->lastActivatedCycleKey, {}};
    return true;
}

// Releases the binding of a store purchase that did not go through; without a binding it does
// nothing.
void CardGuaranteedPackHandler::CancelPurchase() {
    if (!pending_) return;
    pending_.reset();
    // The window may have run out while the store dialog was up; the popup's own hold still counts.
    ValidateActiveWindow();
}

bool CardGuaranteedPackHandler::SellsProduct(const std::string& productId) const {
    if (productId.empty()) return false;
    // A bound purchase decides alone: while product A is pending, a question about B answers false
    // even if B is the package on offer now.
    if (pending_) return pending_->package.productIapId == productId;
    if (!IsEventActive()) return false;
    const UserSegmentRewardCardGuaranteedPack* package = GetCurrentPackage();
    return package && package->productIapId == productId;
}

// Grants the bound package, or the current one when nothing is bound, and closes the window.
// Returns the rewards given; an empty list means that nothing was granted, because there was no
// package or the transaction had been granted before.
std::vector<Reward> CardGuaranteedPackHandler::BuyCurrentPackage(const std::string& reason,
                                                                 const std::string& placement,
                                                                 const std::string& requestedTransactionId) {
    auto payload = FindPayload();
    std::optional<UserSegmentRewardCardGuaranteedPack> package;
    std::string cycleKey = payload->lastActivatedCycleKey;
    // A screen that does not know its transaction passes an empty id and gets the one
    // ResolveVerifiedPurchase put on the binding.
    const std::string transactionId =
        requestedTransactionId.empty() && pending_ ? pending_->transactionId : requestedTransactionId;
    if (pending_) {
        package = pending_->package;
        // The cycle of the tap, not the payload's, so the purchase key below stays the same if the
        // payload has moved on.
        cycleKey = pending_->cycleKey;
    } else if (payload->isActive) {
        if (const UserSegmentRewardCardGuaranteedPack* current = GetCurrentPackage()) package = *current;
    }
    if (!package || !package->rewards.rewards || package->rewards.rewards->empty()) {
        platform::Debug::LogError(Name() + ": no reward found to grant");
        return {};
    }
    // Cycle "C1" and transaction "T9" give "C1|T9". A second call with both the same stops here,
    // which lets the screen and the delayed grant both try. Without a transaction id there is
    // nothing to compare, so this check is passed over.
    const std::string purchaseKey = cycleKey + "|" + transactionId;
    if (!transactionId.empty() && payload->lastGrantedPurchaseKey == purchaseKey) {
        platform::Debug::LogWarning(Name() + ": purchase " + transactionId + " of cycle " + cycleKey +
                                    " was granted already");
        // The purchase is settled, so its binding must not go on holding the window open.
        pending_.reset();
        return {};
    }
    // A copy that outlives the package, for the grant and for the caller to present.
    const std::vector<Reward> rewards = *package->rewards.rewards;
    RewardUtils::GrantRewards(rewards, reason, placement, true, false, true);
    // Cleared before the window closes, so listeners of OnStateChanged no longer see a purchase on
    // its way.
    pending_.reset();
    // This flag and the purchase key must be set before DeactivateKeepHistory, whose save is what
    // stores them.
    payload->purchasedInCurrentCycle = true;
    if (!transactionId.empty()) payload->lastGrantedPurchaseKey = purchaseKey;
    DeactivateKeepHistory(payload);
    return rewards;
}

// Grants a paid product that no open window or tap accounts for. It finds the package by product
// id alone, whatever the player's tier, and leaves the window's state as it is. An empty list
// means this pack does not sell the product, has no rewards for it, or granted the transaction
// already.
std::vector<Reward> CardGuaranteedPackHandler::GrantUnheldPurchase(const std::string& productId,
                                                                   const std::string& transactionId) {
    const CardGuaranteedPackConfig* config = Config();
    if (!config || productId.empty()) return {};
    const UserSegmentRewardCardGuaranteedPack* package = nullptr;
    // The first variant in list order wins when several tiers share one product.
    for (const UserSegmentRewardCardGuaranteedPack& candidate : config->RewardsByTier())
        if (candidate.productIapId == productId) {
            package = &candidate;
            break;
        }
    if (!package || !package->rewards.rewards || package->rewards.rewards->empty()) return {};
    auto payload = FindPayload();
    // Keys are "<cycle or unheld>|<transaction>": a transaction granted through its window is not
    // granted again here.
    const std::string purchaseKey = "unheld|" + transactionId;
    const std::string& last = payload->lastGrantedPurchaseKey;
    // Compares only the end of the last key: for "T9" the suffix is "|T9", which matches both
    // "C1|T9" and "unheld|T9". The bar makes the whole id count, so "9" does not match "C1|T9".
    const std::string suffix = "|" + transactionId;
    if (!transactionId.empty() && last.size() >= suffix.size() &&
        last.compare(last.size() - suffix.size(), suffix.size(), suffix) == 0) {
        platform::Debug::LogWarning(Name() + ": purchase " + transactionId + " was granted already");
        return {};
    }
    const std::vector<Reward> rewards = *package->rewards.rewards;
    platform::Debug::LogWarning(Name() + ": purchase " + transactionId + " of " + productId +
                                " came with no open window; granting its package");
    RewardUtils::GrantRewards(rewards, "reward", package->GetPackageDisplayName(), true, false, true);
    // Without an id there is no key to remember, and nothing else in the payload has changed, so
    // no save is needed.
    if (!transactionId.empty()) {
        payload->lastGrantedPurchaseKey = purchaseKey;
        SavePayLoad(payload);
    }
    return rewards;
}

void CardGuaranteedPackHandler::LogCurrentStatus() const {
    auto payload = FindPayload();
    platform::Debug::Log(std::string("[CardGuaranteedPack] ") + TypeName(packType_) +
                         " | remoteEnabled=" + Text(IsRemoteEnabled()) + " " + "| cardCollection=" +
                         Text(IsCardCollectionUnlocked()) + " | active=" + Text(payload->isActive) + " " +
                         "| cycle=" + payload->lastActivatedCycleKey +
                         " | segment=" + std::to_string(payload->packageUserSegment) + " " +
                         "| remainHours=" + Fixed2(GetRemainDurationHours()) +
                         " | shownThisSession=" + Text(ShownPopUpThisSession));
}

// Puts the run-time state back to that of a new handler and drops all listeners. The saved payload
// is not touched; ClearPayload does that.
void CardGuaranteedPackHandler::ResetForTests() {
    if (subscribedTrustedTime_ && TrustTimeProvider::Exists())
        TrustTimeProvider::Instance()->OnTrustedTime.Remove(this,
                                                            &CardGuaranteedPackHandler::OnTrustedTimeUpdated);
    subscribedTrustedTime_ = false;
    isInit_ = false;
    ShownPopUpThisSession = false;
    IsShowingForPurchase = false;
    pending_.reset();
    OnStateChanged.Clear();
}

// ---- service ----

CardGuaranteedPackHandler& CardGuaranteedPackService::GoldHandler() {
    // Built on first use and kept until the program ends, so references to it stay valid
    // throughout the run.
    static CardGuaranteedPackHandler handler{ECardGuaranteedPackType::Gold};
    return handler;
}

CardGuaranteedPackHandler& CardGuaranteedPackService::RainbowHandler() {
    static CardGuaranteedPackHandler handler{ECardGuaranteedPackType::Rainbow};
    return handler;
}

void CardGuaranteedPackService::ProcessOnHomeEnter() {
    platform::Debug::Log("[CardGuaranteedPack] ProcessOnHomeEnter");
    GoldHandler().TryActivateOnHomeEnter();
    RainbowHandler().TryActivateOnHomeEnter();
}

// Closes windows whose time is over without opening new ones, which is left to ProcessOnHomeEnter.
void CardGuaranteedPackService::CheckEventEndSession() {
    GoldHandler().ValidateActiveWindow();
    RainbowHandler().ValidateActiveWindow();
}

void CardGuaranteedPackService::TriggerNewSession() {
    GoldHandler().TriggerNewSession();
    RainbowHandler().TriggerNewSession();
}

// Settles a verified store purchase in one of three ways. A pack with a tap bound to the product
// leaves the grant to its screen, a pack whose active window sells it grants at once, and
// otherwise the package is looked up by product in both packs. In each step gold is asked before
// rainbow. With leftToScreen set, granted is empty because the rewards are still to come.
CardGuaranteedPackResolution CardGuaranteedPackService::ResolveVerifiedPurchase(const std::string& productId,
                                                                                const std::string& transactionId) {
    CardGuaranteedPackResolution resolution;
    for (CardGuaranteedPackHandler* handler : {&GoldHandler(), &RainbowHandler()}) {
        if (!handler->SellsProduct(productId)) continue;
        if (handler->pending_) {
            // Stored before the screen's completion runs, so the screen's grant and the delayed
            // one build the same purchase key.
            handler->pending_->transactionId = transactionId;
            // The screen grants on its store completion (the popup a frame later, the shop page at
            // once). A screen gone meanwhile (the shop closed during the store dialog) never will,
            // so two frames on, a binding still waiting on this transaction is granted here.
            const ECardGuaranteedPackType type = handler->PackType();
            // The callback captures the pack type and a copy of the id, not this function's
            // references, which are gone when it runs.
            CoroutineManagerUtils::StartNew(CoroutineUtils::WaitNextFrameIE(
                [type, transactionId] {
                    CardGuaranteedPackHandler& held = GetHandler(type);
                    // No binding means that the screen has granted; another transaction means that
                    // a newer purchase has taken its place. Both are left alone.
                    if (!held.pending_ || held.pending_->transactionId != transactionId) return;
                    // Taken before the grant, which clears the binding that the name is read from.
                    const std::string placement = held.pending_->package.GetPackageDisplayName();
                    held.BuyCurrentPackage("reward", placement, transactionId);
                },
                2));
            resolution.leftToScreen = true;
            return resolution;
        }
        // No tap is bound, but the active window sells this very product, so it is granted as the
        // current package and the window closes.
        const UserSegmentRewardCardGuaranteedPack* package = handler->GetCurrentPackage();
        const std::string placement = package ? package->GetPackageDisplayName() : std::string();
        resolution.granted = handler->BuyCurrentPackage("reward", placement, transactionId);
        return resolution;
    }
    // Paid, but no open window or tap accounts for it: the player still gets what was bought.
    for (CardGuaranteedPackHandler* handler : {&GoldHandler(), &RainbowHandler()}) {
        resolution.granted = handler->GrantUnheldPurchase(productId, transactionId);
        if (!resolution.granted.empty()) return resolution;
    }
    platform::Debug::LogError("[CardGuaranteedPack] no pack sells " + productId);
    return resolution;
}

// Replaces the card season's source; an empty probe brings back the real configuration.
void CardGuaranteedPackService::SetCardSeasonProbe(CardSeasonProbe probe) {
    Probe() = std::move(probe);
}

CardGuaranteedPackCardSeason CardGuaranteedPackService::ReadCardSeason(bool withDates) {
    // The probe's answer is taken whole, dates included, whatever withDates says.
    if (Probe()) return Probe()();
    CardGuaranteedPackCardSeason season;
    const CardConfigSO* card = CardConfig::Config();
    // The season goes back with configLoaded false, which callers read as a locked card
    // collection.
    if (!card) return season;
    season.configLoaded = true;
    season.turnOnCardEvent = CV_Data::GetBoolData("turn_on_card_album");
    // Three conditions together: the remote switch, the album's event enabled, and the present
    // time within it. turnOnCardEvent is only reported in the log and decides nothing here.
    season.cardCollectionFeature =
        CV_Data::GetBoolData("card_collection_feature") && card->IsCardEventEnabled() && card->IsInEvent();
    if (!withDates) return season;
    // The packs sell inside the album's own season, its first second to its last, read as the
    // local date and time the album's clock gives.
    season.start = DateTime::SpecifyKind(card->GetStartTimeEvent(), platform::DateTimeKind::Local);
    season.end = DateTime::SpecifyKind(card->GetEndTimeEvent(), platform::DateTimeKind::Local);
    return season;
}

// Resets what both handlers and the season source hold in memory, and empties the schedule's cache
// so the next test starts from its own lifecycle text.
void CardGuaranteedPackService::ResetForTests() {
    GoldHandler().ResetForTests();
    RainbowHandler().ResetForTests();
    Probe() = nullptr;
    CardGuaranteedPackSchedule::ClearCache();
}
