/*
 * Classifies the player by level, ads and purchases, and keeps the last segment and tier in
 * file-level variables. The Get functions compute afresh from UserSegmentData and the live player
 * record, the Update functions store that result, and the Current functions return what was
 * stored. The ad-threshold checks use the stored segment, so an update has to run before they
 * reflect changed metrics. Separately, the daily coin-spend averages are computed here and written
 * into UserSegmentData's private fields, behind a flag that makes the work happen once until it is
 * cleared.
 */
#include "remote_config/UserSegmentUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentData.h"

namespace {

UserSegmentType currentSegment = UserSegmentType::NewUser;
UserSegmentTier currentTier = UserSegmentTier::F;
bool isSetUpAvgCoinSpend = false;

// The bounds are single-precision floats, as the stored prices are: 29.99f sits a little below
// 29.99, so a purchase of 29.99 stays a dolphin and one of 30.00 makes a whale.
constexpr float kWhaleHighest = 29.99f;
// Inclusive as a lower bound: a highest purchase of 9.99 makes a dolphin, while 9.98 stays a
// minnow unless the total lifts it.
constexpr float kDolphinHighest = 9.99f;
// Totals can promote a player who buys only small packs. At 4.99 each, five purchases (24.95) stay
// minnow, six (29.94) make a dolphin and eleven (54.89) a whale.
constexpr float kWhaleTotal = 50.f;
constexpr float kDolphinTotal = 25.f;
// Inclusive: 10 rewarded ads over 2 login days reach 5.0 and count as AdAddict; 9 ads give 4.5 and
// NonSpend.
constexpr float kAdAddictPerDay = 5.0f;

std::string JoinList(const std::vector<int32_t>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
    return text;
}

// Whether the threshold list applies to the current segment; `area` names the popup in the log.
bool ThresholdApplies(const std::vector<int32_t>& list, const char* area) {
    // Reads the stored segment rather than computing it, so the answer can lag behind the metrics
    // until UpdateUserSegmentType runs.
    const UserSegmentType segment = UserSegmentUtils::CurrentSegmentType();
    platform::Debug::Log(std::string(area) + " ads logic: " + std::string(ToString(segment)) + " : " +
                         JoinList(list));
    // An empty list, or one holding 0, switches the threshold off for everybody.
    if (list.empty() || std::find(list.begin(), list.end(), 0) != list.end()) return false;
    // The enum's numeric values are what the lists contain, so renumbering UserSegmentType would
    // change the meaning of configured lists. With {4,5} a PayerDolphin (5) passes and a
    // PayerWhale (6) does not; {0,5} has already been turned away above.
    const auto number = static_cast<int32_t>(segment);
    if (number < 1 || number > 6) {
        platform::Debug::Log(std::string(area) + " ads logic undefined");
        return false;
    }
    return std::find(list.begin(), list.end(), number) != list.end();
}

// Nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
int32_t RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    // fmod keeps the sign of its first argument, so an odd negative floor gives -1; comparing with
    // 0 handles both signs. For -2.5 the floor is -3, which is odd, and the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
    return static_cast<int32_t>(result);
}

}  // namespace

std::string_view ToString(UserSegmentType type) {
    switch (type) {
        case UserSegmentType::Undefined:
            return "Undefined";
        case UserSegmentType::NewUser:
            return "NewUser";
        case UserSegmentType::NonSpend:
            return "NonSpend";
        case UserSegmentType::AdAddict:
            return "AdAddict";
        case UserSegmentType::PayerMinnow:
            return "PayerMinnow";
        case UserSegmentType::PayerDolphin:
            return "PayerDolphin";
        case UserSegmentType::PayerWhale:
            return "PayerWhale";
    }
    // The returned view needs storage that outlives the call. It stays valid until the next
    // unknown segment value is converted on the same thread, so a caller that keeps the text must
    // copy it.
    static thread_local std::string number;
    number = std::to_string(static_cast<int32_t>(type));
    return number;
}

std::string_view ToString(UserSegmentTier tier) {
    switch (tier) {
        case UserSegmentTier::F:
            return "F";
        case UserSegmentTier::D:
            return "D";
        case UserSegmentTier::C:
            return "C";
        case UserSegmentTier::B:
            return "B";
        case UserSegmentTier::A:
            return "A";
        case UserSegmentTier::S:
            return "S";
        case UserSegmentTier::SS:
            return "SS";
    }
    // A separate buffer from the segment overload's, so converting an unknown segment does not
    // overwrite the text of an unknown tier.
    static thread_local std::string number;
    number = std::to_string(static_cast<int32_t>(tier));
    return number;
}

UserSegmentType UserSegmentUtils::GetUserSegment() {
    const PlayerFacts::Record* record = PlayerFacts::LiveRecord();
    const int32_t level = record ? record->Level() : 0;
    // Level 15 itself still gives NewUser; 16 is the first level at which ads and purchases
    // matter. A missing record reads as level 0 and ends here too.
    if (level <= LEVEL_START_CHECK_SEGMENT_BACK_HOME) return UserSegmentType::NewUser;
    if (UserSegmentData::IsNotPurchaseIAP())
        return UserSegmentData::AvgAdRewardPerDay() >= kAdAddictPerDay ? UserSegmentType::AdAddict
                                                                       : UserSegmentType::NonSpend;
    const float highest = UserSegmentData::HighestRevenueIAP();
    const float total = UserSegmentData::TotalRevenueIAP();
    // Tested from the top down, so either a single large purchase or a large total is enough for
    // the higher segment. A total of exactly 50 is taken here, before the dolphin test that would
    // also accept it.
    if (highest > kWhaleHighest || total >= kWhaleTotal) return UserSegmentType::PayerWhale;
    if ((highest >= kDolphinHighest && highest <= kWhaleHighest) ||
        (total >= kDolphinTotal && total <= kWhaleTotal))
        return UserSegmentType::PayerDolphin;
    if (highest < kDolphinHighest && total < kDolphinTotal) return UserSegmentType::PayerMinnow;
    // Only a price that is no number gets here.
    platform::Debug::LogError("error defined UserSegment!!!");
    return UserSegmentType::Undefined;
}

// Goes by the average price per purchase and has no level gate, so a NewUser who has paid can
// already hold a high tier. Purchases of 4.99 and 9.99 average 7.49 and give B.
UserSegmentTier UserSegmentUtils::GetUserSegmentTier() {
    if (UserSegmentData::IsNotPurchaseIAP()) return UserSegmentTier::F;
    const float average = UserSegmentData::AvgRevenueIAP();
    // The only strict bound besides the one at 0: an average of exactly 25 is S, not SS.
    if (average > 25.f) return UserSegmentTier::SS;
    if (average >= 15.f) return UserSegmentTier::S;
    if (average >= 10.f) return UserSegmentTier::A;
    if (average >= 5.f) return UserSegmentTier::B;
    if (average >= 3.f) return UserSegmentTier::C;
    if (average > 0.f) return UserSegmentTier::D;
    // Reached by a payer whose purchases were all counted at price 0.
    return UserSegmentTier::F;
}

void UserSegmentUtils::UpdateUserSegmentType() {
    const UserSegmentType next = GetUserSegment();
    if (next == currentSegment) return;
    // Logged before the assignment, while currentSegment still holds the old value.
    platform::Debug::Log("<color=green>change user_segment: " + std::string(ToString(currentSegment)) +
                         " -> " + std::string(ToString(next)) + "</color>");
    currentSegment = next;
}

// Independent of the segment update: after a purchase both have to run, or one of the two stored
// values stays behind.
void UserSegmentUtils::UpdateUserSegmentTier() {
    const UserSegmentTier next = GetUserSegmentTier();
    if (next == currentTier) return;
    platform::Debug::Log("<color=green>change user_segment_tier: " + std::string(ToString(currentTier)) +
                         " -> " + std::string(ToString(next)) + "</color>");
    currentTier = next;
}

UserSegmentType UserSegmentUtils::CurrentSegmentType() {
    return currentSegment;
}
// Bypasses the rules and the change log; the next UpdateUserSegmentType replaces the value if the
// metrics say otherwise.
void UserSegmentUtils::SetCurrentSegmentType(UserSegmentType type) {
    currentSegment = type;
}
UserSegmentTier UserSegmentUtils::CurrentSegmentTier() {
    return currentTier;
}
void UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier tier) {
    currentTier = tier;
}

std::vector<int32_t> UserSegmentUtils::ParseThresholdList(std::string_view text) {
    return Configs::ParseCoinThresholds(text);
}

bool UserSegmentUtils::CanApplyReviveAdThresholdForCurrentUserSegmentType() {
    return ThresholdApplies(Configs::ArrayReviveAdCoinThreshold(), "revive");
}

bool UserSegmentUtils::CanApplyBoosterAdThresholdForCurrentUserSegmentType() {
    return ThresholdApplies(Configs::ArrayBoosterAdCoinThreshold(), "booster");
}

int32_t UserSegmentUtils::AverageCoinSpendLastDays(int32_t days) {
    // Also keeps the division below from dividing by zero.
    if (days < 1) return 0;
    const PlayerFacts::Record* record = PlayerFacts::LiveRecord();
    if (!record) return 0;
    // The history is kept by local "yyyy-MM-dd" dates, so the days are counted back from today's
    // local date: just after local midnight east of UTC, today's UTC date is still yesterday's.
    const platform::DateTime today = platform::DateTime::Today();
    // Summed in 64 bits so that several large daily amounts cannot overflow before the division.
    int64_t sum = 0;
    // Starts at 1 because today is still incomplete. Three days with 10, 0 and 15 coins sum to 25,
    // and 25 / 3 = 8.33 rounds to 8; a day without spending still counts in the divisor.
    for (int32_t back = 1; back <= days; ++back) {
        sum += record->CoinsSpentOn(today.AddDays(-back).ToString("yyyy-MM-dd"));
    }
    return RoundHalfToEven(static_cast<double>(sum) / days);
}

void UserSegmentUtils::SetUpAvgCoinSpend() {
    // The three averages take 1 + 3 + 7 = 11 history lookups, which this flag spares every later
    // read.
    if (isSetUpAvgCoinSpend) return;
    UserSegmentData::avgCoinSpendLast1Day = AverageCoinSpendLastDays(1);
    UserSegmentData::avgCoinSpendLast3Days = AverageCoinSpendLastDays(3);
    UserSegmentData::avgCoinSpendLast7Days = AverageCoinSpendLastDays(7);
    isSetUpAvgCoinSpend = true;
}

void UserSegmentUtils::LoadAvgCoinSpendTierData() {
    isSetUpAvgCoinSpend = false;
    SetUpAvgCoinSpend();
}

bool UserSegmentUtils::IsSetUpAvgCoinSpend() {
    return isSetUpAvgCoinSpend;
}
// Passing false makes the next average getter compute again; passing true keeps whatever averages
// are held now.
void UserSegmentUtils::SetIsSetUpAvgCoinSpend(bool value) {
    isSetUpAvgCoinSpend = value;
}
