/*
 * Runs a rotation of timed packages: one is live, a rest follows, then the next in the list goes
 * live. InitService comes first, as it sets the start index and step; then ProcessingEvent starts
 * the rotation or moves it on, and CheckEndCurrentEventByTime closes a package whose time is up.
 * EnablePack and ResetPack are the two ends of a package's life, and the state between them sits
 * in the payload saved under the event ids. Store purchases come in through BuyProduct, which
 * matches a product id to a package and lets the type's extension apply its rules.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "framework/time/TimeCheatingDetector.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/offers/rotation/RotationRandomBoostPackExtensions.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

constexpr const char* Tag = "[RotationRandomBoostPack] ";

int64_t Now() { return OfferLoginDay::NowUnixSeconds(); }

// Hours to whole seconds, truncated; a negative, NaN or huge value is refused as 0 with an error.
int64_t HoursToSeconds(double hours, const std::string& what) {
    const double seconds = hours * 3600.0;
    // The upper limit is ten years of 365 days, or 87,600 hours. The check has to come before the
    // cast, because casting a NaN or a double too large for int64_t is undefined. 1.5 hours passes
    // and gives 5400.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 10.0 * 365 * 24 * 3600) {
        platform::Debug::LogError(std::string(Tag) + what + " of " + std::to_string(hours) +
                                  " hours is out of range: taken as 0");
        return 0;
    }
    return static_cast<int64_t>(seconds);
}

std::string DateText(int64_t unixSeconds) {
    // LogCurrentStatus passes 0 when there is no payload. A time that fails to convert gives the
    // same text, so one bad stored value doesn't cost the whole status log.
    if (unixSeconds <= 0) return "No Data";
    try {
        return platform::DateTime::FromUnixTimeSeconds(unixSeconds).ToLocalTime().ToString();
    } catch (...) {
        return "No Data";
    }
}

RotationPopupOpener& Opener() {
    // One opener serves all handlers. As a function static it is built on first use, so it can be
    // set at any point of start-up.
    static RotationPopupOpener opener;
    return opener;
}

}  // namespace

RotationRandomBoostPackHandler::RotationRandomBoostPackHandler(int32_t startLevelToShowPack, std::string eventIds,
                                                               RotationIAPRandomConfig config)
    : startLevelToShowPack_(startLevelToShowPack), eventIds_(std::move(eventIds)), repoConfig_(std::move(config)) {}

RotationRandomBoostPackHandler::~RotationRandomBoostPackHandler() = default;

void RotationRandomBoostPackHandler::SetExtension(std::shared_ptr<IRotationRandomBoostPackExtension> extension) {
    // May be null: showing and BuyCurrentEvent then refuse, while BuyProduct still grants the
    // plain rewards of a matched product.
    extension_ = std::move(extension);
}

void RotationRandomBoostPackHandler::SetPopupOpener(RotationPopupOpener opener) { Opener() = std::move(opener); }
const RotationPopupOpener& RotationRandomBoostPackHandler::PopupOpener() { return Opener(); }

// ------------------------------------------------------------------------------- payload

std::shared_ptr<RotationRandomBoostPackPayload> RotationRandomBoostPackHandler::FindPayload() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    if (payload) return payload;
    // Nothing is stored yet, so a default payload is created and saved: this read has a side
    // effect although the method is const. Queries that must not leave a payload behind call
    // EventService::FindPayload themselves.
    payload = std::make_shared<RotationRandomBoostPackPayload>();
    EventService::SavePayload(eventIds_, payload);
    return payload;
}

void RotationRandomBoostPackHandler::SavePayLoad(const std::shared_ptr<RotationRandomBoostPackPayload>& payload) const {
    if (!payload) return;
    EventService::SavePayload(eventIds_, payload);
}

// ------------------------------------------------------------------------------- lifecycle

void RotationRandomBoostPackHandler::InitService(bool isEnable, int32_t startIndexEvent, int32_t stepIndex) {
    // The first call wins: later ones change neither the switch nor the start index and step.
    if (isInit_) return;
    TimeCheatingDetector::Initilize();
    if (stepIndex < 1) {
        platform::Debug::LogError(std::string(Tag) + eventIds_ + ": step " + std::to_string(stepIndex) +
                                  " refused, taken as 1");
        // The step is a divisor in IsNextIndexAvailable and TryToEnableNextPack, where 0 would be
        // undefined behaviour.
        stepIndex = 1;
    }
    startIndexEvent_ = startIndexEvent;
    stepIndexEvent_ = stepIndex;
    isEnable_ = isEnable;
    isInit_ = true;
    if (!EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_)) {
        // Called for its side effect of creating and saving the payload.
        FindPayload();
        platform::Debug::Log("<color=green>Init rotation iap service succesfull</color>");
    }
    // A package that ran out while the game was closed is ended here, with its rest counted from
    // the planned end.
    CheckEndCurrentEventByTime();
}

void RotationRandomBoostPackHandler::ProcessingEvent() {
    // isActive goes on with the first package and ResetPack leaves it on through the rests, so
    // from then on each call looks for the next package.
    if (FindPayload()->isActive)
        TryToEnableNextPack();
    else
        TryStartEvent();
}

void RotationRandomBoostPackHandler::TryStartEvent() {
    platform::Debug::Log("Try to start Rotation Random Boost Pack Event");
    auto payload = FindPayload();
    if (payload->isActive || IsCheatingTimeBackward()) return;
    platform::Debug::Log("Check user satisfy condition to start event");
    // The level must be above the limit: with a limit of 10 the rotation can start from level 11.
    if (!IsUserOverLevel(startLevelToShowPack_)) return;
    platform::Debug::Log("User satisfy condition, start event Rotation");
    // A list without the start index leaves the rotation unstarted, so a mended list starts it.
    if (!EnablePack(repoConfig_.GetPackageAtIndex(startIndexEvent_), startIndexEvent_)) return;
    // Set after EnablePack has succeeded, so a refused first package is tried again at the next
    // ProcessingEvent. This payload was fetched before EnablePack filled its own, so both must be
    // the same object for this save to keep that data.
    payload->isActive = true;
    SavePayLoad(payload);
}

void RotationRandomBoostPackHandler::TryToEnableNextPack() {
    auto payload = FindPayload();
    // Waits until no package is live and the rest is over. A clock that was set back holds the
    // rotation where it is.
    if (!payload->isActive || !IsSatisfiedToShowNextPack() || IsCheatingTimeBackward()) return;
    // A stored index past a list that has since shrunk wraps like the list's own next index.
    int32_t next = repoConfig_.GetIndexAvailable(payload->nextActivePackageIndex);
    // Example with start 1, step 2 and four packages: after package 1 the stored next is 2, (2 -
    // 1) % 2 is 1, so it moves on by 1 to 3. After 3 the index wraps to 0, which moves on by 1 to
    // 1 again. A step of 1 accepts every index from 0 up.
    if (next >= 0 && !IsNextIndexAvailable(next)) {
        // The remainder takes the dividend's sign: from start 1 a wrapped 0 gives -1, skipped by 1.
        next = repoConfig_.GetIndexAvailable(next + std::abs(next - startIndexEvent_) % stepIndexEvent_);
        payload->nextActivePackageIndex = next;
    }
    EnablePack(repoConfig_.GetPackageAtIndex(next), next);
}

bool RotationRandomBoostPackHandler::EnablePack(const RotationIAPPackage* package, int32_t index) {
    // Both refusals come before the first write, so a missing package or entry leaves the stored
    // state as it was.
    if (!package) {
        platform::Debug::LogError(std::string(Tag) + eventIds_ + ": the list (" +
                                  std::to_string(repoConfig_.packages.size()) + " packages) has no package at " +
                                  std::to_string(index) + "; the offer stays unavailable");
        return false;
    }
    const UserSegmentTier tier = UserSegmentUtils::GetUserSegmentTier();
    const UserSegmentRewardRotationPackage* entry = package->GetRewardByUserSegment(tier);
    if (!entry) {
        platform::Debug::LogError(std::string(Tag) + eventIds_ + ": package " + std::to_string(index) +
                                  " has no entry for tier " + std::to_string(static_cast<int>(tier)) +
                                  "; the offer stays unavailable");
        return false;
    }
    platform::Debug::Log("Enable Pack " + std::to_string(static_cast<int>(package->PackageType())) + " index " +
                         std::to_string(index));
    const int64_t now = Now();
    auto payload = FindPayload();
    // The tier is fixed for the life of this package: later lookups use the stored value, so a
    // player whose tier changes meanwhile keeps the same products and durations.
    payload->packageUserSegment = static_cast<int32_t>(tier);
    payload->currentActivePackageIndex = index;
    payload->startTimeActiveEvent = now;
    // This is the plain next index; the step rule is applied later, when TryToEnableNextPack uses
    // it.
    payload->nextActivePackageIndex = repoConfig_.GetIndexAvailable(index + 1);
    payload->endCurrentPackageUnixTime = now + HoursToSeconds(entry->EventDurationHours(), "eventDurationHours");
    // UpdateIAPPlacement tells the first show of a package by this count, so it starts again with
    // each one.
    payload->currentNumberShowPopUp = 0;
    SavePayLoad(payload);
    // Must run after the save, because extensions find the live entry through the stored index and
    // tier. Run earlier, they could read the previous package's values.
    if (extension_) extension_->OnEnablePackage(package->PackageType(), *package, index);
    return true;
}

void RotationRandomBoostPackHandler::CheckEndCurrentEventByTime() {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    if (!payload || !payload->isActive || payload->currentActivePackageIndex < 0) return;
    // Either purchase flag keeps the package live past its end, so a payment under way still meets
    // it. The package is then closed by a later check.
    if (Now() < payload->endCurrentPackageUnixTime || isShowingForPurchase_ || IsPurchasePending()) return;
    platform::Debug::Log("<color=red>Rotation Event End</color>");
    ResetPack(true);
}

// Ends the live package and starts its rest. With no live package it returns at once, so a second
// call can't push the rest further out.
void RotationRandomBoostPackHandler::ResetPack(bool isCalculateFromEndPackageTime) {
    auto payload = FindPayload();
    if (payload->currentActivePackageIndex < 0) return;
    isShowingForPurchase_ = false;
    // Example with a rest of one hour and a planned end at 1000: if the end is noticed at 3000,
    // the rest still runs to 4600, because it counts from 1000. After a purchase at 900 that ends
    // the package, it runs to 4500.
    const int64_t start = isCalculateFromEndPackageTime ? payload->endCurrentPackageUnixTime : Now();
    int64_t rest = 0;
    // The entry is found through the live index, so it has to be read before that index becomes -1
    // below.
    if (const UserSegmentRewardRotationPackage* entry = GetCurrentUserSegmentReward())
        rest = HoursToSeconds(entry->EventResetDurationHours(), "eventResetDurationHours");
    else
        platform::Debug::LogError(std::string(Tag) + eventIds_ + ": the live package has no entry for its tier; "
                                  "the rest is taken as 0");
    payload->endUserResetTime = start + rest;
    payload->currentActivePackageIndex = -1;
    SavePayLoad(payload);
}

// ------------------------------------------------------------------------------- showing

bool RotationRandomBoostPackHandler::TryToShowPopUpPackage(bool isShowFromHome, std::function<void()> onClose,
                                                           bool isShowFromIconHome, bool isShowFromBannerShop) {
    // The early refusals here leave onClose uncalled, so a caller that gets false must carry on by
    // itself.
    if (!IsEventAvailableToShow()) return false;
    const RotationIAPPackage* package = GetCurrentPackage();
    if (!package || !extension_) return false;
    platform::Debug::Log(platform::Format("Show Pop up with Type: {0} Concept: {1} ",
                                          static_cast<int>(package->PackageType()),
                                          static_cast<int>(package->Concept())));
    auto payload = FindPayload();
    // Raised before the placement is chosen, since a count of 1 marks the first show. A popup that
    // then fails to open has been counted too.
    payload->currentNumberShowPopUp += 1;
    UpdateIAPPlacement(*payload, isShowFromHome, isShowFromIconHome, isShowFromBannerShop);
    SavePayLoad(payload);
    return extension_->OnShowPopUp(package->PackageType(), *package, isShowFromHome, std::move(onClose));
}

void RotationRandomBoostPackHandler::UpdateIAPPlacement(RotationRandomBoostPackPayload& payload, bool isShowFromHome,
                                                        bool isShowIconHome, bool isShowBannerShop) const {
    // The first match wins: the first show is reach_level whatever the flags say, and later home
    // comes before icon, and icon before shop. home_popup remains for a show with no flag set
    // outside the Gameplay scene.
    IAPPlacement placement = IAPPlacement::home_popup;
    if (payload.currentNumberShowPopUp <= 1)
        placement = IAPPlacement::reach_level;
    else if (isShowFromHome)
        placement = IAPPlacement::home_auto_popup;
    else if (isShowIconHome)
        placement = IAPPlacement::home_icon_pack;
    else if (isShowBannerShop)
        placement = IAPPlacement::home_shop;
    else if (platform::SceneManager::GetActiveScene().name == "Gameplay")
        placement = IAPPlacement::ingame_popup;
    // The value goes to shared analytics data, not to the payload, so it must be set before the
    // popup opens if events sent from there are to carry it.
    Metricove::Data().IAPPlacement = placement;
}

// ------------------------------------------------------------------------------- buying

std::optional<std::vector<Reward>> RotationRandomBoostPackHandler::BuyCurrentEvent(const std::string& reason,
                                                                                   const std::string& placement) {
    // Sells the step that is live now, with no product id to compare. The rewards pointer leads
    // into the config, so it stays valid when the extension ends the package during the call.
    const RotationIAPPackage* package = GetCurrentPackage();
    const std::vector<RewardRotationPackage>* rewards = GetCurrentPackageReward();
    if (!package || !rewards || !extension_) return std::nullopt;
    auto payload = FindPayload();
    return extension_->OnBuyPackageEvent(package->PackageType(), *rewards, *payload, reason, placement);
}

void RotationRandomBoostPackHandler::BeginPurchase(const std::string& productId) {
    auto payload = FindPayload();
    pendingProductId_ = productId;
    // Remembers the package and tier the purchase began on, so FindProduct can still match it if
    // the rotation moves on before the payment arrives. They are fields of the handler, not of the
    // payload, so a restart loses them and the search through the whole list takes over.
    heldPackageIndex_ = payload->currentActivePackageIndex;
    heldTier_ = payload->packageUserSegment;
}

// BuyProduct runs this too, as soon as it has looked for its match, whether or not it found one.
void RotationRandomBoostPackHandler::CancelPurchase() {
    pendingProductId_.clear();
    heldPackageIndex_ = -1;
    heldTier_ = -1;
}

// The match holds pointers into the config plus the package and product index. A match without an
// entry means that nothing in the list sells the id.
RotationRandomBoostPackHandler::Match RotationRandomBoostPackHandler::FindProduct(
    const std::string& productId, const RotationRandomBoostPackPayload& payload) const {
    const auto inEntry = [&](int32_t packageIndex, const UserSegmentRewardRotationPackage* entry) -> Match {
        if (!entry) return {};
        const RotationIAPPackage* package = repoConfig_.GetPackageAtIndex(packageIndex);
        // The ladder may sell one product at each step: the step the live package sells now wins.
        const int32_t preferred = package && package->PackageType() == ERotationIAPPackage::SamePriceBiggerPrize &&
                                          packageIndex == payload.currentActivePackageIndex
                                      ? payload.currentStreakIndexBuy
                                      : 0;
        // Example: if all three steps share one product id and the step is 1, a plain search would
        // return product 0 again, while this returns product 1. A finished ladder has step -1,
        // fails the range check and falls through to the search.
        if (preferred >= 0 && preferred < static_cast<int32_t>(entry->rewards.size()) &&
            entry->rewards[static_cast<size_t>(preferred)].productIapId == productId)
            return {package, entry, packageIndex, preferred};
        for (size_t i = 0; i < entry->rewards.size(); ++i)
            if (entry->rewards[i].productIapId == productId)
                return {repoConfig_.GetPackageAtIndex(packageIndex), entry, packageIndex, static_cast<int32_t>(i)};
        return {};
    };
    const auto tierEntry = [&](int32_t packageIndex, int32_t tier) -> const UserSegmentRewardRotationPackage* {
        const RotationIAPPackage* package = repoConfig_.GetPackageAtIndex(packageIndex);
        return package ? package->GetRewardByUserSegment(static_cast<UserSegmentTier>(tier)) : nullptr;
    };
    // The live package first, then the one the purchase was started from, then any entry of the list.
    if (Match m = inEntry(payload.currentActivePackageIndex,
                          tierEntry(payload.currentActivePackageIndex, payload.packageUserSegment));
        m.entry)
        return m;
    // Reached when the live package doesn't sell the id, for example because the package ended
    // while the payment was under way.
    if (Match m = inEntry(heldPackageIndex_, tierEntry(heldPackageIndex_, heldTier_)); m.entry) return m;
    // The last resort takes the first match in list order, so that order decides when several
    // entries share an id.
    for (size_t p = 0; p < repoConfig_.packages.size(); ++p)
        for (const UserSegmentRewardRotationPackage& entry : repoConfig_.packages[p].rewardsByTier)
            if (Match m = inEntry(static_cast<int32_t>(p), &entry); m.entry) return m;
    return {};
}

std::optional<std::vector<Reward>> RotationRandomBoostPackHandler::GrantEntry(const RewardRotationPackage& product,
                                                                              const std::string& reason,
                                                                              const std::string& placement) {
    // An empty list is refused like a missing one, so the caller doesn't get a success with
    // nothing in it.
    if (!product.rewards.rewards || product.rewards.rewards->empty()) {
        platform::Debug::LogError(std::string(Tag) + "product " + product.productIapId + " holds no rewards");
        return std::nullopt;
    }
    // Passes the same flags as the extensions' GrantEntry, so a late purchase is granted in the
    // same way as a live one. The payload is not touched.
    RewardUtils::GrantRewards(*product.rewards.rewards, reason, placement, true, false, true);
    return *product.rewards.rewards;
}

bool RotationRandomBoostPackHandler::SellsProduct(const std::string& productId) const {
    // Without this check an empty id would match an entry whose own product id is empty.
    if (productId.empty()) return false;
    // Looks through every package and tier, not just the live one, because a payment can arrive
    // after its package has ended. These are the same entries that FindProduct searches last.
    for (const RotationIAPPackage& package : repoConfig_.packages)
        for (const UserSegmentRewardRotationPackage& entry : package.rewardsByTier)
            for (const RewardRotationPackage& product : entry.rewards)
                if (product.productIapId == productId) return true;
    return false;
}

std::optional<std::vector<Reward>> RotationRandomBoostPackHandler::BuyProduct(const std::string& productId,
                                                                              const std::string& reason,
                                                                              const std::string& placement) {
    auto payload = FindPayload();
    // The match has to be made before CancelPurchase, which clears the held package and tier that
    // FindProduct reads.
    const Match match = productId.empty() ? Match{} : FindProduct(productId, *payload);
    CancelPurchase();
    if (!match.entry || !match.package) {
        platform::Debug::LogError(std::string(Tag) + eventIds_ + ": no package sells " + productId +
                                  "; nothing granted, the purchase is left unconfirmed");
        return std::nullopt;
    }
    const RewardRotationPackage& product = match.entry->rewards[static_cast<size_t>(match.rewardIndex)];
    const std::string where = placement.empty() ? product.GetPackageName() : placement;
    // Read before the extension runs, since a sale may end the package and set the live index to
    // -1.
    const bool live = match.packageIndex == payload->currentActivePackageIndex;
    // The product the type would sell now goes through its rules (counters, rest); a product of
    // another package or step was paid for all the same, so its rewards are granted as they stand.
    const bool typeStep = match.package->PackageType() == ERotationIAPPackage::SamePriceBiggerPrize
                              ? match.rewardIndex == payload->currentStreakIndexBuy
                              : match.rewardIndex == 0;
    // Example with three different ids and the ladder at step 1: product 1 goes through the
    // extension and moves the step to 2, while a late payment for product 0 is granted below and
    // the step stays at 1.
    if (live && typeStep && extension_) {
        auto granted = extension_->OnBuyPackageEvent(match.package->PackageType(), match.entry->rewards, *payload,
                                                     reason, where);
        // None means that the extension granted nothing, for instance because the type is not
        // mapped, so the grant below doesn't pay out twice.
        if (granted) return granted;
    }
    platform::Debug::LogWarning(std::string(Tag) + eventIds_ + ": " + productId + " is not the live step of the " +
                                "rotation; its rewards are granted without moving the rotation");
    return GrantEntry(product, reason, where);
}

// ------------------------------------------------------------------------------- queries

const RotationIAPPackage* RotationRandomBoostPackHandler::GetCurrentPackage() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    // Null without a payload or when the list has no package at the stored index, so callers must
    // check the result.
    return payload ? repoConfig_.GetPackageAtIndex(payload->currentActivePackageIndex) : nullptr;
}

const UserSegmentRewardRotationPackage* RotationRandomBoostPackHandler::GetCurrentUserSegmentReward() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    const RotationIAPPackage* package = GetCurrentPackage();
    platform::Debug::Log(platform::Format("Is null Package " + std::string(package ? "False" : "True") +
                                              " package index : {0}",
                                          payload ? payload->currentActivePackageIndex : -1));
    // A package implies a payload, since GetCurrentPackage needs one, so the dereference below
    // needs no check of its own.
    if (!package) return nullptr;
    return package->GetRewardByUserSegment(static_cast<UserSegmentTier>(payload->packageUserSegment));
}

const std::vector<RewardRotationPackage>* RotationRandomBoostPackHandler::GetCurrentPackageReward() const {
    const UserSegmentRewardRotationPackage* entry = GetCurrentUserSegmentReward();
    // The result points into the config and is not a copy, so it must not be kept across a change
    // of the package list.
    return entry ? &entry->rewards : nullptr;
}

// A rotation that is switched off still counts as enabled while a package is live, so that package
// can run to its end.
bool RotationRandomBoostPackHandler::IsEventEnable() const { return isEnable_ || IsCurrentPackEnable(); }

bool RotationRandomBoostPackHandler::IsCurrentPackEnable() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    // Looks at the index alone: a package whose time is up still counts as live until ResetPack
    // sets -1.
    return payload && payload->currentActivePackageIndex >= 0;
}

bool RotationRandomBoostPackHandler::IsEventActive() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    return payload && payload->isActive;
}

bool RotationRandomBoostPackHandler::IsUserOverLevel(int32_t level) {
    const GameData* record = GameData::Instance();
    // A missing record counts as not over the level, so the rotation doesn't start before the
    // player data exists.
    return record && record->Level() > level;
}

bool RotationRandomBoostPackHandler::IsCurrentPackageEventEndTime() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    // The end second itself counts as over, which fits the strict comparison used for showing.
    // Without a payload the end is 0 and the answer is yes.
    return Now() >= (payload ? payload->endCurrentPackageUnixTime : 0);
}

bool RotationRandomBoostPackHandler::IsCurrentResetTimeOver() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    return Now() >= (payload ? payload->endUserResetTime : 0);
}

bool RotationRandomBoostPackHandler::IsSatisfiedToShowNextPack() const {
    // Both parts are needed: EnablePack leaves the old rest time in the payload, so during a live
    // package the rest alone could read as over.
    return !IsCurrentPackEnable() && IsCurrentResetTimeOver();
}

bool RotationRandomBoostPackHandler::IsNextIndexAvailable(int32_t next) const {
    // With start 1 and step 2, index 3 fits (2 % 2 is 0), while 2 and 0 don't (1 and -1). The step
    // must be at least 1, which InitService sees to.
    return next >= 0 && (next - startIndexEvent_) % stepIndexEvent_ == 0;
}

bool RotationRandomBoostPackHandler::IsEventAvailableToShowWithoutCheckCheatingTime() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    // The package is looked up besides the index because the list may have become shorter since
    // the index was stored. The time check hides a package that has run out but is not reset yet,
    // as happens while a purchase is pending.
    return payload && payload->isActive && payload->currentActivePackageIndex >= 0 && GetCurrentPackage() &&
           Now() < payload->endCurrentPackageUnixTime;
}

bool RotationRandomBoostPackHandler::IsEventAvailableToShow() const {
    return IsEventAvailableToShowWithoutCheckCheatingTime() && !IsCheatingTimeBackward();
}

bool RotationRandomBoostPackHandler::IsCheatingTimeBackward() const {
    // Find, not the creating read: a guard button asking must leave no payload behind.
    const auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    const int64_t start = payload ? payload->startTimeActiveEvent : 0;
    const int64_t now = Now();
    // A time before the package's start means that the clock went back: start 1000 and now 900
    // gives true. Without a payload the start is 0, which leaves the answer to the detector.
    const bool cheating = now < start || TimeCheatingDetector::IsCheatingTimeBackward();
    platform::Debug::Log(platform::Format("Now Seconds: {0} Start Time Active Event: {1} Is Cheating Time Backward: {2}",
                                          now, start, cheating));
    return cheating;
}

bool RotationRandomBoostPackHandler::IsMatchCurrentPackageType(ERotationIAPPackage type) const {
    const RotationIAPPackage* package = GetCurrentPackage();
    return package && package->PackageType() == type;
}

bool RotationRandomBoostPackHandler::IsMatchCurrentPackageTypeAndConcept(ERotationIAPPackage type,
                                                                         EConcept conceptType) const {
    const RotationIAPPackage* package = GetCurrentPackage();
    return package && package->PackageType() == type && package->Concept() == conceptType;
}

double RotationRandomBoostPackHandler::GetResetCurrentEventRemainDuration() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    const int64_t end = payload ? payload->endUserResetTime : 0;
    // In hours, and 0 once the time is past: 5400 seconds left give 1.5.
    return static_cast<double>(std::max<int64_t>(0, end - Now())) / 3600.0;
}

double RotationRandomBoostPackHandler::GetEndCurrentEventRemainDuration() const {
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    const int64_t end = payload ? payload->endCurrentPackageUnixTime : 0;
    // Measures to the planned end, which ResetPack doesn't change, so after an early sale this can
    // be above 0 while no package is live.
    return static_cast<double>(std::max<int64_t>(0, end - Now())) / 3600.0;
}

std::string RotationRandomBoostPackHandler::LogCurrentStatus() const {
    // Reads without creating, so logging the status leaves no payload behind. Without one the
    // payload's flags read False and the times read No Data.
    auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    const RotationIAPPackage* package = GetCurrentPackage();
    const auto yes = [](bool b) { return std::string(b ? "True" : "False"); };
    std::string text = "Rotation IAP Status: " + eventIds_ + "\n";
    text += "Is enable: " + yes(isEnable_) + "\n";
    text += "IsActive: " + yes(payload && payload->isActive) + "\n";
    text += "Is Current Package Enable: " + yes(IsCurrentPackEnable()) + " \n";
    text += "Current Package Type: " +
            (package ? std::to_string(static_cast<int>(package->PackageType())) : std::string("No Package")) + "\n";
    text += "Current Concept: " +
            (package ? std::to_string(static_cast<int>(package->Concept())) : std::string("No Concept")) + "\n";
    text += "End package Time: " + DateText(payload ? payload->endCurrentPackageUnixTime : 0) + "\n";
    text += "End Reset Time: " + DateText(payload ? payload->endUserResetTime : 0) + "\n";
    text += platform::Format("Duration to Reset Time: {0}", GetResetCurrentEventRemainDuration()) + "\n";
    // Leaves out the clock test, so this can say True while TryToShowPopUpPackage refuses because
    // the clock was set back.
    text += "Is Event Available to Show: " + yes(IsEventAvailableToShowWithoutCheckCheatingTime());
    platform::Debug::Log(text);
    return text;
}
