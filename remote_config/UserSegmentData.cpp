/*
 * Records ads watched, login days and store purchases in persistent kit values, and derives the
 * totals and averages that UserSegmentUtils turns into a segment and a tier. The counting methods
 * write their values first and raise OnChangeData last, so a listener that recomputes from them
 * reads the finished state. Times travel as text: GetUnixTime makes the seconds, ReadSeconds
 * parses them back and FromUnixTime turns them into a date-time again. The purchase date and the
 * special-deal time are stored without raising the event.
 */
#include "remote_config/UserSegmentData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "framework/kit/KitFloat.h"
#include "framework/kit/KitInt.h"
#include "framework/kit/KitString.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

using platform::DateTime;

// The ten values, made on first use so they register after the kit's registry exists.
KitString& LastTimeSuggestSpecialDeal() {
    static KitString value{UserSegmentData::LastSuggestPopupKey};
    return value;
}
KitString& LastPlayingTime() {
    static KitString value{UserSegmentData::LastPlayingKey};
    return value;
}
KitInt& CountAdReward() {
    static KitInt value{UserSegmentData::CountAdRewardKey, 0};
    return value;
}
KitInt& CountAdInter() {
    static KitInt value{UserSegmentData::CountAdInterKey, 0};
    return value;
}
KitInt& CountDayLogin() {
    static KitInt value{UserSegmentData::CountDayKey, 0};
    return value;
}
KitFloat& TotalIap() {
    static KitFloat value{UserSegmentData::TotalIapKey, 0.f};
    return value;
}
KitFloat& HighestIap() {
    static KitFloat value{UserSegmentData::HighestIapKey, 0.f};
    return value;
}
KitFloat& LastIap() {
    static KitFloat value{UserSegmentData::LastIapKey, 0.f};
    return value;
}
KitInt& CountIap() {
    static KitInt value{UserSegmentData::CountIapKey, 0};
    return value;
}
// Inside the class's methods the name LastPurchasedDate finds the member function, so this
// accessor carries a name of its own.
KitString& LastPurchasedDateValue() {
    static KitString value{UserSegmentData::LastPurchasedDateKey};
    return value;
}

// Used both to write and to parse the purchase date. With another pattern, dates already stored
// would fail to parse and LastPurchasedDate would fall back to its substitutes.
constexpr const char* kDateFormat = "yyyy-MM-dd";

// The add saturates because a count wrapped to a negative number would make IsNotPurchaseIAP true
// and turn the averages into 0.
void Increment(KitInt& value) {
    value.Set(SaturatingAdd(value.Get(), 1));
}

// A stored time text back to its seconds. Only this class writes them, as whole numbers; anything
// else (a hand edit, a broken cloud copy) is reported and read as no time at all, so one bad text
// can neither stop the boot nor freeze the login-day count.
std::optional<int32_t> ReadSeconds(const KitString& value) {
    const std::string text = value.Get();
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both come off first: "
    // +120 " is parsed as "120".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int32_t seconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // The end check rejects trailing characters: "12x" would otherwise read as 12. A number beyond
    // 32 bits fails through the error code.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        platform::Debug::LogError("user_segment: the time under " + value.Key() +
                                  " is not a whole number (\"" + text + "\"); read as none");
        return std::nullopt;
    }
    return seconds;
}

// The inverse of GetUnixTime: the plain local date-time the seconds were taken from.
DateTime FromUnixTime(int32_t seconds) {
    // Widened to 64 bits before multiplying, because present-day seconds expressed in ticks are
    // far beyond the 32-bit range.
    return DateTime(DateTime::UnixEpochTicks + int64_t{seconds} * platform::TimeSpan::TicksPerSecond);
}

}  // namespace

int32_t UserSegmentData::GetUnixTime() {
    const int64_t seconds =
        (DateTime::Now().Ticks() - DateTime::UnixEpochTicks) / platform::TimeSpan::TicksPerSecond;
    // Clamped before the cast, so 2147483648 becomes 2147483647 instead of wrapping to a negative
    // time.
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void UserSegmentData::LogWatchAdReward() {
    Increment(CountAdReward());
    OnChangeData.Invoke();
}

void UserSegmentData::LogWatchAdInter() {
    Increment(CountAdInter());
    OnChangeData.Invoke();
}

void UserSegmentData::LoginGame() {
    // Calendar dates decide, not hours: a login at 23:50 and another at 00:10 count as two days.
    // An empty or unreadable stamp falls through and counts as a new day. After the clock was set
    // back the early return keeps the later stamp, so counting resumes once the clock has passed
    // it on another date.
    if (!LastPlayingTime().Get().empty()) {
        if (const std::optional<int32_t> seconds = ReadSeconds(LastPlayingTime())) {
            const DateTime last = FromUnixTime(*seconds);
            const DateTime now = DateTime::Now();
            // Not earlier than now: the clock was set back; the day is not counted twice.
            if (last.Date() == now.Date() || last >= now) return;
        }
    }
    // Stored before NewDay raises OnChangeData, so a listener that looks at the login state
    // already finds today's stamp.
    LastPlayingTime().Set(std::to_string(GetUnixTime()));
    NewDay();
}

void UserSegmentData::NewDay() {
    Increment(CountDayLogin());
    platform::Debug::Log("<color=green>user_segment: new day</color>");
    OnChangeData.Invoke();
}

// Purchases of 4.99 and then 9.99 leave a total of 14.98, a highest and last price of 9.99 and a
// count of 2, which AvgRevenueIAP reads as 7.49. The purchase date is not touched here;
// UpdateLastPurchasedDate stores it separately.
void UserSegmentData::LogPurchase(float androidListPrice) {
    float price = androidListPrice;
    // Catches NaN and both infinities as well as negatives. The purchase is still counted, so it
    // ends the non-payer state and lowers the average: 10 followed by a rejected price averages 5.
    if (!std::isfinite(price) || price < 0.f) {
        platform::Debug::LogError("user_segment: purchase price " + std::to_string(androidListPrice) +
                                  " is no price; counted as 0");
        price = 0.f;
    }
    TotalIap().Set(TotalIap().Get() + price);
    HighestIap().Set(std::max(HighestIap().Get(), price));
    LastIap().Set(price);
    Increment(CountIap());
    OnChangeData.Invoke();
}

void UserSegmentData::UpdateLastPurchasedDate() {
    LastPurchasedDateValue().Set(DateTime::Now().ToString(kDateFormat));
}

DateTime UserSegmentData::LastPurchasedDate() {
    DateTime date;
    if (DateTime::TryParseExact(LastPurchasedDateValue().Get(), kDateFormat, platform::DateTimeStyles::None,
                                date))
        return date;
    // The count, not the date text, tells whether anything was bought. This branch stores nothing,
    // so a later purchase date is not preceded by an invented one.
    if (IsNotPurchaseIAP()) return DateTime::MinValue();
    // Purchases were made but their date is lost: today is the nearest safe answer, kept so the
    // answer does not move from day to day.
    const DateTime today = DateTime::Today();
    LastPurchasedDateValue().Set(today.ToString(kDateFormat));
    return today;
}

void UserSegmentData::TriggerSuggestSpecialDeal() {
    LastTimeSuggestSpecialDeal().Set(std::to_string(GetUnixTime()));
}

// Only answers the question; TriggerSuggestSpecialDeal has to be called to restart the interval.
bool UserSegmentData::CanTriggerSuggestSpecialDeal() {
    if (LastTimeSuggestSpecialDeal().Get().empty()) return true;
    const std::optional<int32_t> last = ReadSeconds(LastTimeSuggestSpecialDeal());
    if (!last) return true;
    // Subtracted in 64 bits because two 32-bit times of opposite sign can differ by more than 32
    // bits hold. A clock set back gives a negative value, which reads as too early.
    const int64_t elapsed = int64_t{GetUnixTime()} - *last;
    platform::Debug::Log("CanTriggerSuggestSpecialDeal" + std::to_string(elapsed));
    const PlayerFacts::Record* record = PlayerFacts::LiveRecord();
    const bool newLogic = record && record->IsNewSpecialDealLogic();
    // The comparison is strict: exactly 172800 seconds is still too early and 172801 is enough.
    // Without a player record the shorter interval applies.
    return elapsed > (newLogic ? UserSegmentUtils::INTERVAL_SUGGEST_SPECIAL_DEAL_72
                               : UserSegmentUtils::INTERVAL_SUGGEST_SPECIAL_DEAL);
}

int32_t UserSegmentData::TotalAdRewardWatched() {
    return CountAdReward().Get();
}
int32_t UserSegmentData::TotalAdInterWatched() {
    return CountAdInter().Get();
}
int32_t UserSegmentData::TotalDayLogin() {
    return CountDayLogin().Get();
}
float UserSegmentData::AvgAdRewardPerDay() {
    const int32_t days = TotalDayLogin();
    // Guards the division before the first counted login; 7 rewarded ads over 2 login days give
    // 3.5.
    if (days <= 0) return 0.f;
    return static_cast<float>(TotalAdRewardWatched()) / static_cast<float>(days);
}
float UserSegmentData::TotalRevenueIAP() {
    return TotalIap().Get();
}
float UserSegmentData::HighestRevenueIAP() {
    return HighestIap().Get();
}
float UserSegmentData::LastestRevenueIAP() {
    return LastIap().Get();
}
int32_t UserSegmentData::TotalPurchaseIAP() {
    return CountIap().Get();
}
float UserSegmentData::AvgRevenueIAP() {
    const int32_t count = TotalPurchaseIAP();
    if (count <= 0) return 0.f;
    return TotalRevenueIAP() / static_cast<float>(count);
}
// Judged by the number of purchases rather than by revenue, so a purchase counted at price 0 still
// makes the player a payer.
bool UserSegmentData::IsNotPurchaseIAP() {
    return TotalPurchaseIAP() < 1;
}

// The fields hold 0 until SetUpAvgCoinSpend has filled them, so it must run before the read. It
// fills all three at once, and the sibling getters then reuse that result.
int32_t UserSegmentData::AvgCoinSpendLast1Day() {
    UserSegmentUtils::SetUpAvgCoinSpend();
    return avgCoinSpendLast1Day;
}
int32_t UserSegmentData::AvgCoinSpendLast3Days() {
    UserSegmentUtils::SetUpAvgCoinSpend();
    return avgCoinSpendLast3Days;
}
int32_t UserSegmentData::AvgCoinSpendLast7Days() {
    UserSegmentUtils::SetUpAvgCoinSpend();
    return avgCoinSpendLast7Days;
}
