/*
 * Turns the remote text into the pack's reward slots, and a pick into the rewards it grants. Parse
 * tries the given text and then DefaultJson; both go through TryParse, which walks the root array,
 * the items of each slot and the type and amount of each item, and gives up at the first fault.
 * Slots are gathered in a local list and moved into the config once the whole text has passed, so
 * a failed parse leaves the config as it was. RewardsFor then reads the slots by index.
 */
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

// An edit here must keep six slots with known types and valid amounts: Parse ignores the result of
// parsing this text, so a rejected one would leave a config without slots.
const char* const NightmareIapConfig::DefaultJson =
    R"([{"item":[{"type":"coin","amount":1000}]},)"
    R"({"item":[{"type":"pack_rainbow","amount":1}]},)"
    R"({"item":[{"type":"double_nightmare_token","amount":60}]},)"
    R"({"item":[{"type":"broom","amount":4}]},)"
    R"({"item":[{"type":"hammer","amount":6}]},)"
    R"({"item":[{"type":"scissors","amount":8}]}])";

namespace {

// Narrows the view without copying, so the result lives no longer than the caller's text. Blank
// text comes back empty.
std::string_view Trim(std::string_view text) {
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold; tolower below needs it too.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The member exists and is a JSON integer in 1..2147483647: "5" (a string) and 5.0 (a float) are
// not, so a typo in the remote text never turns into an amount.
bool TryGetPositiveInt(const nlohmann::json& object, const char* name, int32_t& value) {
    value = 0;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return false;
    // The parser stores a non-negative integer as unsigned, so 1000 goes this way and -3 takes the
    // signed path below. The range is tested in 64 bits before the cast, so 2147483648 is refused
    // instead of wrapping to a negative amount.
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v < 1 || v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        value = static_cast<int32_t>(v);
        return true;
    }
    const int64_t v = it->get<int64_t>();
    if (v < 1 || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool TryParseItems(const nlohmann::json& items, std::vector<Reward>& rewards) {
    rewards.clear();
    for (const nlohmann::json& entry : items) {
        if (!entry.is_object()) return false;
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) return false;
        Reward reward;
        if (!NightmareIapConfig::TryMapType(type->get_ref<const std::string&>(), reward.type)) return false;
        if (!TryGetPositiveInt(entry, "amount", reward.amount)) return false;
        rewards.push_back(std::move(reward));
    }
    return true;
}

bool TryParseSlots(std::string_view text, std::vector<std::vector<Reward>>& slots) {
    if (Trim(text).empty()) return false;
    // With exceptions switched off, malformed text yields a discarded value, which is not an array
    // and fails the next test.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_array() || root.size() != static_cast<size_t>(NightmareIapConfig::SlotCount)) return false;
    slots.clear();
    for (const nlohmann::json& slot : root) {
        if (!slot.is_object()) return false;
        const auto items = slot.find("item");
        if (items == slot.end() || !items->is_array() || items->empty()) return false;
        std::vector<Reward> rewards;
        if (!TryParseItems(*items, rewards)) return false;
        slots.push_back(std::move(rewards));
    }
    return true;
}

}  // namespace

bool NightmareIapConfig::TryMapType(std::string_view text, Reward::Type& type) {
    const std::string_view key = Trim(text);
    if (EqualsIgnoreCase(key, PackRainbowKey)) {
        type = Reward::Type::CARainbow;
        return true;
    }
    if (EqualsIgnoreCase(key, DoubleNightmareTokenKey)) {
        type = Reward::Type::NightmareDoubleToken;
        return true;
    }
    return RewardTypeKeys::TryGetBase(key, type);
}

bool NightmareIapConfig::TryParse(std::string_view text, NightmareIapConfig& config) {
    try {
        std::vector<std::vector<Reward>> slots;
        if (!TryParseSlots(text, slots)) return false;
        config.slots_ = std::move(slots);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

NightmareIapConfig NightmareIapConfig::Parse(std::string_view text) {
    NightmareIapConfig config;
    if (TryParse(text, config)) return config;
    // The built-in text always parses; a rejected remote text falls back without a message.
    TryParse(DefaultJson, config);
    return config;
}

// Follows the order of the pick: on the built-in slots {5, 0} gives 8 scissors, then 1000 coins. A
// repeated index would grant its slot twice; NightmareIapService::Clean drops repeats from a pick
// beforehand.
std::vector<Reward> NightmareIapConfig::RewardsFor(const std::vector<int32_t>& slotIndices) const {
    std::vector<Reward> rewards;
    for (const int32_t index : slotIndices) {
        if (index < 0 || index >= static_cast<int32_t>(slots_.size())) continue;
        for (const Reward& reward : slots_[static_cast<size_t>(index)]) rewards.push_back(reward.Clone());
    }
    return rewards;
}
