/*
 * Builds the survey's reward list from fixed amounts and turns the remote switch's text into a
 * record. Parse() copies the link without judging it; CanShow() later asks for the switch, an id
 * and a link that IsValidLink() accepts. Missing or wrongly typed fields therefore keep the survey
 * off instead of raising an error.
 */
#include "home/survey/SurveyConfig.h"

#include <algorithm>
#include <cctype>

#include "platform/json/Json.h"

std::vector<Reward> SurveyConfig::CreateRewards() {
    // The order matters: SurveyPopup fills its general reward cells in list order, so 300 coins
    // take the first cell and 60 heart minutes the second.
    std::vector<Reward> rewards{{Reward::Type::Coins, RewardCoin}, {Reward::Type::HeartTime, RewardInfiHeartMinutes}};
    for (Reward::Type type : BoosterSetOrder) rewards.emplace_back(type, RewardBoosterSetAmount);
    return rewards;
}

int SurveyConfig::GetBoosterSetIndex(Reward::Type type) {
    // AddSlot gives 1 and Coins gives -1; the popup uses the result as the index of the booster's
    // cell.
    for (size_t i = 0; i < BoosterSetOrder.size(); ++i)
        if (BoosterSetOrder[i] == type) return static_cast<int>(i);
    return -1;
}

namespace {

std::string Trim(std::string text) {
    // Takes an unsigned char because std::isspace is undefined for negative char values.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // base() of the reverse search points just past the last non-blank character, so " a b " ends
    // as "a b".
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// A JSON string or integer as trimmed text; anything else is empty.
std::string TextOf(const platform::JsonDocument& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return Trim(it->get<std::string>());
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    if (it->is_number_unsigned()) return std::to_string(it->get<uint64_t>());
    return {};
}

}  // namespace

SurveyRemoteConfig SurveyRemoteConfig::Parse(std::string_view text) {
    SurveyRemoteConfig config;
    if (Trim(std::string(text)).empty()) return config;
    auto doc = platform::TryParseJson(text, nullptr);
    if (!doc || !doc->is_object()) return config;
    auto enable = doc->find("enable");
    config.Enabled = enable != doc->end() && enable->is_boolean() && enable->get<bool>();
    config.SurveyId = TextOf(*doc, "survey_id");
    config.Link = TextOf(*doc, "link");
    return config;
}

bool SurveyRemoteConfig::IsValidLink(std::string_view link) {
    std::string lower;
    for (char c : link) {
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return false;
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    size_t rest = 0;
    if (lower.starts_with("https://"))
        rest = 8;
    else if (lower.starts_with("http://"))
        rest = 7;
    else
        return false;
    // The authority (host, optional user and port) runs to the first '/', '?' or '#'.
    const size_t end = lower.find_first_of("/?#", rest);
    std::string authority = lower.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    // User data goes first, since it may hold a colon of its own: "user:pw@host:80" becomes
    // "host:80", then "host" once the port is cut.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A leading '[' marks an IPv6 literal, whose colons belong to the address, so it is left
    // whole.
    if (!authority.empty() && authority.front() != '[') {
        if (const size_t colon = authority.rfind(':'); colon != std::string::npos) {
            const std::string port = authority.substr(colon + 1);
            if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
            authority.erase(colon);
        }
    }
    return !authority.empty();
}
