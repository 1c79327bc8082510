// The remote rows of the interstitial interval and of the daily reward calendar. Input: one byte
// that picks the reader (0 the level / active-day range table, 1 the interval of each country
// tier, 2 the countries of each tier, 3 the seven days of "daily_reward_config"), then the text.
// Whatever the text, reading never throws; every row kept obeys the table's own rules (a range has
// Max >= Min and Interval >= 1, a tier and a country read in their normal form, a day has its count
// of sound rewards); what was read, written back as JSON, reads as the same rows; and a calendar
// text that is refused gives the fallback week, unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/rules/AdsIntervalConfigParser.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "level_flow/daily/DailyRewardConfig.h"
#include "level_flow/daily/DailyRewardConfigParser.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "support/FuzzCheck.h"

namespace {

using Parser = AdsIntervalConfigParser;
using platform::OrderedJson;

// The JSON text of a value, or none when a text in it is no UTF-8 (the hand-written form keeps
// any bytes; JSON cannot carry them as they are).
std::optional<std::string> StrictText(const OrderedJson& value) {
    try {
        return value.dump(-1, ' ', false, OrderedJson::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The interval the resolver must answer for the value: among the rows holding it, greatest Min,
// then greatest Max, then the earliest.
int32_t ExpectedInterval(const AdsIntervalRanges& rows, int32_t value, int32_t fallback) {
    const AdsIntervalRange* best = nullptr;
    for (const AdsIntervalRange& row : rows) {
        if (!row.Contains(value)) continue;
        if (!best || row.Min > best->Min || (row.Min == best->Min && row.Max > best->Max)) best = &row;
    }
    return best ? best->Interval : fallback;
}

void CheckRanges(const std::string& text) {
    AdsIntervalRanges rows;
    const bool read = Parser::TryParseRanges(text, rows);
    FUZZ_CHECK(read == !rows.empty());
    OrderedJson written = OrderedJson::array();
    for (const AdsIntervalRange& row : rows) {
        FUZZ_CHECK_MSG(row.Max >= row.Min && row.Interval >= 1, "a stored row breaks its rules: %d..%d -> %d",
                       row.Min, row.Max, row.Interval);
        written.push_back({{"min", row.Min}, {"max", row.Max}, {"interval", row.Interval}});
        for (const int32_t value : {row.Min, row.Max})
            FUZZ_CHECK(AdsIntervalResolver::ResolveRange(value, &rows, -1) == ExpectedInterval(rows, value, -1));
    }
    if (!read) return;
    AdsIntervalRanges again;
    FUZZ_CHECK(Parser::TryParseRanges(platform::CompactText(written), again));
    FUZZ_CHECK_MSG(again == rows, "the rows written back read as %zu rows, not %zu", again.size(), rows.size());

    // The resolver's cache holds what the reader gives and parses an unchanged text once.
    AdsIntervalResolver::EnsureLevelRanges(text);
    const uint64_t parses = AdsIntervalResolver::ParseCount();
    AdsIntervalResolver::EnsureLevelRanges(text);
    FUZZ_CHECK(AdsIntervalResolver::ParseCount() == parses);
    FUZZ_CHECK(AdsIntervalResolver::LevelRanges() && *AdsIntervalResolver::LevelRanges() == rows);
}

void CheckTierIntervals(const std::string& text) {
    AdsTierIntervals tiers;
    const bool read = Parser::TryParseTierIntervals(text, tiers);
    FUZZ_CHECK(read == !tiers.empty());
    OrderedJson written = OrderedJson::object();
    for (const auto& [tier, interval] : tiers) {
        FUZZ_CHECK(!tier.empty() && Parser::NormalizeTier(tier) == tier);
        FUZZ_CHECK(interval >= 1);
        written[tier] = interval;
    }
    if (!read) return;
    const std::optional<std::string> json = StrictText(written);
    if (!json) return;
    AdsTierIntervals again;
    FUZZ_CHECK(Parser::TryParseTierIntervals(*json, again));
    FUZZ_CHECK_MSG(again == tiers, "the tiers written back read as %zu tiers, not %zu", again.size(), tiers.size());
}

void CheckCountryTiers(const std::string& text) {
    AdsCountryTiers countries;
    const bool read = Parser::TryParseCountryTiers(text, countries);
    FUZZ_CHECK(read == !countries.empty());
    // A country of two tiers is written under two tiers of its own, which reads as the same mark.
    OrderedJson written = OrderedJson::object();
    for (const auto& [country, tier] : countries) {
        FUZZ_CHECK(!country.empty() && country != "GB");
        FUZZ_CHECK(tier.empty() || Parser::NormalizeTier(tier) == tier);
        if (tier.empty()) {
            written["tier998"].push_back(country);
            written["tier999"].push_back(country);
        } else {
            written[tier].push_back(country);
        }
    }
    if (!read) return;
    const std::optional<std::string> json = StrictText(written);
    if (!json) return;
    AdsCountryTiers again;
    FUZZ_CHECK(Parser::TryParseCountryTiers(*json, again));
    FUZZ_CHECK_MSG(again == countries, "the countries written back read as %zu countries, not %zu", again.size(),
                   countries.size());
}

std::string KeyOf(Reward::Type type) {
    for (const auto& [key, mapped] : RewardTypeKeys::BaseTypeByKey())
        if (mapped == type) return key;
    return {};
}

void CheckDailyDays(const std::string& text) {
    static const std::vector<DailyRewardDay> fallback = DailyRewardConfig::DefaultDays();
    const std::vector<DailyRewardDay> known = DailyRewardConfigParser::CloneDays(&fallback);

    std::vector<DailyRewardDay> days;
    const bool read = DailyRewardConfigParser::TryParse(text, days);
    const std::vector<DailyRewardDay> resolved = DailyRewardConfigParser::Resolve(text, &fallback);
    auto same = [](const std::vector<DailyRewardDay>& a, const std::vector<DailyRewardDay>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].rewards != b[i].rewards) return false;
        return true;
    };
    // The fallback week is never touched, whatever the text.
    FUZZ_CHECK(same(fallback, known));
    if (!read) {
        FUZZ_CHECK(days.empty());
        FUZZ_CHECK_MSG(same(resolved, known), "a refused calendar does not give the fallback week");
        return;
    }
    FUZZ_CHECK(same(resolved, days));
    FUZZ_CHECK(days.size() == static_cast<size_t>(DailyRewardConfigParser::DAY_COUNT));
    OrderedJson written = OrderedJson::array();
    // Written last day first: the days may come in any order.
    for (size_t i = days.size(); i-- > 0;) {
        const int32_t dayNumber = static_cast<int32_t>(i) + 1;
        const auto& rewards = days[i].rewards;
        FUZZ_CHECK(!rewards.empty() &&
                   rewards.size() <= static_cast<size_t>(DailyRewardConfigParser::GetMaxRewards(dayNumber)));
        OrderedJson list = OrderedJson::array();
        for (const Reward& reward : rewards) {
            const std::string key = KeyOf(reward.type);
            FUZZ_CHECK_MSG(!key.empty(), "day %d holds a reward of type %d, no base reward", dayNumber,
                           static_cast<int>(reward.type));
            FUZZ_CHECK(reward.amount >= 1 && reward.eventId.empty());
            list.push_back({{"type", key}, {"amount", reward.amount}});
        }
        written.push_back({{"day", dayNumber}, {"rewards", std::move(list)}});
    }
    std::vector<DailyRewardDay> again;
    FUZZ_CHECK(DailyRewardConfigParser::TryParse(platform::CompactText(written), again));
    FUZZ_CHECK_MSG(same(again, days), "the calendar written back reads as another week");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // a hand-written table over the cap logs an error
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            CheckRanges(text);
            break;
        case 1:
            CheckTierIntervals(text);
            break;
        case 2:
            CheckCountryTiers(text);
            break;
        default:
            CheckDailyDays(text);
            break;
    }
    return 0;
}
