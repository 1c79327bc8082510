/*
 * Turns the remote text into a list of days through nested checks: Resolve calls TryParse, which
 * reads each element's day number and hands its rewards to TryParseRewards, with TryGetInt
 * guarding the numbers of both. Results are gathered in local slots and reach the caller's list
 * only after the last element has passed. Nothing is kept between calls, so the outcome depends on
 * the arguments alone.
 */
#include "level_flow/daily/DailyRewardConfigParser.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace {

using platform::JsonDocument;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool DailyRewardConfigParser::TryGetInt(const JsonDocument& object, std::string_view key, int32_t& value) {
    value = 0;
    const std::optional<int64_t> read = platform::TryGetInt64(object, key);
    // The range is tested on the 64-bit value before narrowing: 4294967297 would otherwise shrink
    // to 1 and pass as a valid day or amount.
    if (!read || *read < std::numeric_limits<int32_t>::min() || *read > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(*read);
    return true;
}

// On failure the list may still hold the entries read before the bad one, so use it only when this
// returns true; TryParse drops its local copy in that case.
bool DailyRewardConfigParser::TryParseRewards(const JsonDocument* token, int32_t maxRewards,
                                              std::vector<Reward>& rewards) {
    rewards.clear();
    if (!token || !token->is_array() || token->empty() || static_cast<int64_t>(token->size()) > maxRewards)
        return false;
    for (const JsonDocument& entry : *token) {
        if (!entry.is_object()) return false;
        const std::optional<std::string> key = platform::TryGetString(entry, "type");
        Reward::Type type = Reward::Type::Coins;
        if (!key || !RewardTypeKeys::TryGetBase(Trim(*key), type)) return false;
        int32_t amount = 0;
        if (!TryGetInt(entry, "amount", amount) || amount < 1) return false;
        rewards.emplace_back(type, amount);
    }
    return true;
}

std::vector<DailyRewardDay> DailyRewardConfigParser::Resolve(std::string_view text,
                                                             const std::vector<DailyRewardDay>* fallback) {
    std::vector<DailyRewardDay> days;
    // If the text is refused and the fallback is null, the result is an empty list, so callers
    // must cope with zero days.
    if (TryParse(text, days)) return days;
    return CloneDays(fallback);
}

bool DailyRewardConfigParser::TryParse(std::string_view text, std::vector<DailyRewardDay>& days) {
    days.clear();
    if (Trim(text).empty()) return false;
    const std::optional<JsonDocument> root = platform::TryParseJson(text);
    if (!root || !root->is_array() || root->size() != static_cast<size_t>(DAY_COUNT)) return false;
    std::array<std::optional<DailyRewardDay>, DAY_COUNT> byDay;
    for (const JsonDocument& element : *root) {
        if (!element.is_object()) return false;
        int32_t day = 0;
        // The range tests must come before the slot lookup, since day - 1 indexes a fixed array. A
        // slot already filled means a repeated day, which rejects the whole text.
        if (!TryGetInt(element, "day", day) || day < 1 || day > DAY_COUNT || byDay[day - 1]) return false;
        const auto rewards = element.find("rewards");
        DailyRewardDay parsed;
        if (!TryParseRewards(rewards == element.end() ? nullptr : &*rewards, GetMaxRewards(day),
                             parsed.rewards))
            return false;
        byDay[day - 1] = std::move(parsed);
    }
    // Seven distinct days out of seven: every slot is filled.
    days.reserve(DAY_COUNT);
    for (auto& day : byDay) days.push_back(std::move(*day));
    return true;
}

int32_t DailyRewardConfigParser::GetMaxRewards(int32_t dayNumber) {
    return dayNumber == DAY_COUNT ? MAX_REWARDS_LAST_DAY : MAX_REWARDS_PER_DAY;
}

std::vector<DailyRewardDay> DailyRewardConfigParser::CloneDays(const std::vector<DailyRewardDay>* days) {
    std::vector<DailyRewardDay> copy;
    if (!days) return copy;
    copy.reserve(days->size());
    for (const DailyRewardDay& day : *days) {
        DailyRewardDay clone;
        // Rewards are cloned one by one so that later changes to the result don't reach the
        // fallback's own entries.
        for (const Reward& reward : day.rewards) clone.rewards.push_back(reward.Clone());
        copy.push_back(std::move(clone));
    }
    return copy;
}
