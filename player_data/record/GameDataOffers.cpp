// The player record's offer and event state: the chain offer's pending tier, the out-of-coin
// window, the special deal's window and last chance, the hard-level kit windows, the week pivot of
// the recurring offers, the once-a-day popup marks and the rewards that may not be claimed again.
//
// The windows run on the device's local clock, as the screens that open and count them down do;
// the day marks and "bought today" follow the device-local calendar day.
#include <algorithm>
#include <optional>
#include <string>

#include "framework/events/GameConst.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "framework/time/WeekRotationService.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

constexpr const char* DayMarkFormat = "yyyyMMdd";

std::string TodayMark() {
    return DateTime::Now().ToString(DayMarkFormat);
}

// start + seconds, held at the largest date-time: a start stored near the end of the calendar must
// not make every countdown read throw.
DateTime AddSecondsClamped(DateTime start, int64_t seconds) {
    const int64_t room = DateTime::MaxTicks - start.Ticks();
    if (seconds > 0 && seconds >= room / TimeSpan::TicksPerSecond) return DateTime::MaxValue();
    if (seconds < 0 && -seconds >= start.Ticks() / TimeSpan::TicksPerSecond) return DateTime::MinValue();
    return start.AddTicks(seconds * TimeSpan::TicksPerSecond);
}

constexpr UserSegmentTier AllTiers[] = {UserSegmentTier::F, UserSegmentTier::D, UserSegmentTier::C,
                                        UserSegmentTier::B, UserSegmentTier::A, UserSegmentTier::S,
                                        UserSegmentTier::SS};

}  // namespace

// ---- chain offer ----

std::optional<UserSegmentTier> GameData::ChainOfferTier() const {
    if (chainOfferTier.empty()) return std::nullopt;
    for (const UserSegmentTier tier : AllTiers)
        if (ToString(tier) == chainOfferTier) return tier;
    return std::nullopt;
}

void GameData::SetChainOfferTier(std::optional<UserSegmentTier> tier) {
    chainOfferTier = tier ? std::string(ToString(*tier)) : std::string();
    Save(true);
}

// ---- out-of-coin window ----

TimeSpan GameData::CoinOffersTimeSpan() {
    const DateTime start = StartCoinOffersTime();
    const TimeSpan span = DateTime::Now() - start;
    // Only a running window is finished here. A finished one already starts at the minimum and
    // always reads as past its 5 minutes: finishing it again would save and raise the finish
    // event on every read, and the home countdown reads this every frame.
    if (start != DateTime::MinValue() && span > TimeSpan::FromSeconds(CoinOffersWindowSeconds))
        FinishCoinOffers();
    return span;
}

void GameData::FinishCoinOffers() {
    SetStartCoinOffersTime(DateTime::MinValue());
    GameConst::InvokeFinishCoinOffers(FinishCoinOffersArgs{});
}

bool GameData::CheckResetStartCoinOffersTime() {
    const DateTime now = DateTime::Now();
    if (now - StartCoinOffersTime() <= TimeSpan::FromSeconds(CoinOffersWindowSeconds)) return false;
    startCoinOffersTime = now.ToString("o");
    coinOfferCycleCount = SaturatingAdd(coinOfferCycleCount, 1);
    Save(true);
    return true;
}

// ---- special deal ----

void GameData::SetSpecialDealStartTime(DateTime start) {
    _specialDealTimeStart = start.ToString("o");
    _isNewSpecialDealLogic = RecordHooks::IsStarterPackIapEnabled && RecordHooks::IsStarterPackIapEnabled();
    Save(true);
}

int64_t GameData::SpecialDealDurationSeconds() const {
    if (_isNewSpecialDealLogic) return NewSpecialDealSeconds;
    return CV_Data::GetIntData(SpecialDealDurationKey);
}

namespace {

// Whether the special deal may be shown now: the starter pack's rule, false without it.
bool CanShowSpecialDeal() {
    return RecordHooks::CanShowSpecialDeal && RecordHooks::CanShowSpecialDeal();
}

// The last-chance step of the special deal. Saved only when the flag changes: the deal's screens
// read the window all the time, and a save that changed nothing would still stamp the local save
// clock, making this copy look newer than real progress elsewhere.
void EnterSpecialLastChance(GameData& data, bool raise) {
    if (!data.IsSpecialLastChance()) data.SetSpecialLastChance(true);
    if (raise) GameConst::InvokeBuySpecialDeal(SpecialDealArgs{});
}

}  // namespace

DateTime GameData::TryGetSpecialDealStartTime() {
    DateTime start;
    if (!_specialDealTimeStart.empty() && DateTime::TryParse(_specialDealTimeStart, start)) return start;
    if (CanShowSpecialDeal()) {
        const DateTime now = DateTime::Now();
        SetSpecialDealStartTime(now);
        return now;
    }
    EnterSpecialLastChance(*this, true);
    return DateTime::MinValue();
}

DateTime GameData::TryGetSpecialDealEndTime() {
    if (CanShowSpecialDeal()) {
        GameData* live = Instance();
        GameData& record = live ? *live : *this;
        const DateTime start = record.TryGetSpecialDealStartTime();
        return AddSecondsClamped(start, record.SpecialDealDurationSeconds());
    }
    EnterSpecialLastChance(*this, true);
    return DateTime::MinValue();
}

DateTime GameData::GetSpecialDealStartTime() {
    DateTime start;
    if (!_specialDealTimeStart.empty() && DateTime::TryParse(_specialDealTimeStart, start)) return start;
    EnterSpecialLastChance(*this, false);
    return DateTime::MinValue();
}

DateTime GameData::GetSpecialDealEndTime() {
    const DateTime start = GetSpecialDealStartTime();
    return AddSecondsClamped(start, SpecialDealDurationSeconds());
}

// ---- hard-level kits ----

int32_t GameData::PackIndexForTier(UserSegmentTier tier) {
    switch (tier) {
        case UserSegmentTier::C:
        case UserSegmentTier::B:
            return 2;
        case UserSegmentTier::A:
            return 3;
        case UserSegmentTier::S:
        case UserSegmentTier::SS:
            return 4;
        default:
            return 1;
    }
}

void GameData::UpdateCurrentPackIndex() {
    currentPackIndex = PackIndexForTier(UserSegmentUtils::GetUserSegmentTier());
    Save(true);
}

void GameData::SetHardLevelKitStartTime(DateTime start) {
    hardLevelKitStartTime = start.ToString("o");
    UpdateCurrentPackIndex();
    SetHardLevelKitEndTime(AddSecondsClamped(start, Configs::HardLevelKitDuration(currentPackIndex)));
}

void GameData::SetSuperHardLevelKitStartTime(DateTime start) {
    superHardLevelKitStartTime = start.ToString("o");
    UpdateCurrentPackIndex();
    SetSuperHardLevelKitEndTime(AddSecondsClamped(start, Configs::HardLevelKitDuration(currentPackIndex)));
}

namespace {

bool KitActive(DateTime start, DateTime end, DateTime lastBuy) {
    const DateTime now = DateTime::Now();
    return start <= now && now <= end && lastBuy.Date() != DateTime::Today();
}

}  // namespace

bool GameData::CheckHardLevelKitActive() {
    return KitActive(HardLevelKitStartTime(), HardLevelKitEndTime(), LastBuyHardLevelKitDate());
}

bool GameData::CheckSuperHardLevelKitActive() {
    return KitActive(SuperHardLevelKitStartTime(), SuperHardLevelKitEndTime(),
                     LastBuySuperHardLevelKitDate());
}

int32_t GameData::LastShowLevelKitType() {
    const DateTime hard = HardLevelKitStartTime();
    const DateTime superHard = SuperHardLevelKitStartTime();
    if (hard == superHard) return 0;
    return hard > superHard ? 1 : 2;
}

// ---- recurring offers and the starter pack ----

int64_t GameData::RecurringOneForAllOddWeekPivotTimeUnix() {
    if (recurringOneForAllOddWeekPivotTimeUnix == 0) {
        recurringOneForAllOddWeekPivotTimeUnix =
            WeekRotationService::GetStartOfWeekUnixUtc(DefaultWeekPivotUnix);
        Save(true);
    }
    return recurringOneForAllOddWeekPivotTimeUnix;
}

int32_t GameData::MinLevelWhenUpdateStarterPackIapLogic() {
    if (_minLevelWhenUpdateStarterPackIapLogic <= 0) {
        _minLevelWhenUpdateStarterPackIapLogic = level;
        Save(true);
    }
    return _minLevelWhenUpdateStarterPackIapLogic;
}

// ---- once-a-day marks ----

bool GameData::HasShownPurchaseBonusFirstTimeInDay() const {
    return lastShownPurchaseBonus == TodayMark();
}

bool GameData::HasShownAnniversary1Plus2FirstTimeInDay() const {
    return lastShownAnniversary1Plus2 == TodayMark();
}

bool GameData::HasShownBirthdayIap2FirstTimeInDay() const {
    return lastShownBirthdayIap2 == TodayMark();
}

void GameData::MarkShownPurchaseBonusFirstTimeInDay() {
    lastShownPurchaseBonus = TodayMark();
    Save(true);
}

void GameData::MarkShownAnniversary1Plus2FirstTimeInDay() {
    lastShownAnniversary1Plus2 = TodayMark();
    Save(true);
}

void GameData::MarkShownBirthdayIap2FirstTimeInDay() {
    lastShownBirthdayIap2 = TodayMark();
    Save(true);
}

// ---- rewards not to be claimed again ----

void GameData::MarkUnReClaimableReward(const std::string& rewardId) {
    if (IsUnReClaimableReward(rewardId)) return;
    unReClaimableRewards.push_back(rewardId);
    Save(true);
}

bool GameData::IsUnReClaimableReward(const std::string& rewardId) const {
    return std::find(unReClaimableRewards.begin(), unReClaimableRewards.end(), rewardId) !=
           unReClaimableRewards.end();
}
