// Booster prices and the bundle sizes of the buy-booster popup.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "level_flow/boosters/BoosterToggleConfig.h"
#include "platform/json/Json.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

namespace {

constexpr const char* kPriceConfigKey = "booster_price_config";
constexpr const char* kScissorsNewKey = "scissors_new";
constexpr const char* kAddBoxKey = "add_box";

int32_t AtLeastOne(int32_t count) {
    return count < 2 ? 1 : count;
}

}  // namespace

std::map<std::string, int32_t, std::less<>> Configs::ParseBoosterPrices(std::string_view json) {
    std::map<std::string, int32_t, std::less<>> prices;
    for (size_t i = 0; i < BOOSTER_PRICE_KEYS_BY_INDEX.size(); ++i)
        prices[BOOSTER_PRICE_KEYS_BY_INDEX[i]] = LIST_BOOSTER_COST[i];
    prices[kScissorsNewKey] = DEFAULT_SCISSORS_NEW_COST;
    prices[kAddBoxKey] = DEFAULT_ADD_BOX_COST;

    // The remote text is not trusted: anything but an object leaves the defaults, and only whole
    // positive prices that fit the coin counter replace one (a 0, a fraction or a huge value would
    // sell boosters for nothing or overflow the price arithmetic).
    auto document = platform::TryParseJson(json);
    if (!document || !document->is_object()) return prices;
    for (auto& [key, price] : prices) {
        const std::optional<int64_t> value = platform::TryGetInt64(*document, key);
        if (value && *value >= 1 && *value <= std::numeric_limits<int32_t>::max())
            price = static_cast<int32_t>(*value);
    }
    return prices;
}

std::map<std::string, int32_t, std::less<>> Configs::BOOSTER_PRICES() {
    return ParseBoosterPrices(CV_Data::GetStringData(kPriceConfigKey).value_or(std::string()));
}

int32_t Configs::GetBoosterCost(int32_t boosterType) {
    const auto prices = BOOSTER_PRICES();
    const char* key = nullptr;
    if (boosterType == static_cast<int32_t>(BoosterType::MagicBox) && BoosterToggleConfig::IsScissorsNewActive())
        key = kScissorsNewKey;
    else if (boosterType >= 0 && static_cast<size_t>(boosterType) < BOOSTER_PRICE_KEYS_BY_INDEX.size())
        key = BOOSTER_PRICE_KEYS_BY_INDEX[static_cast<size_t>(boosterType)];
    if (!key) {
        const int32_t last = static_cast<int32_t>(LIST_BOOSTER_COST.size()) - 1;
        return LIST_BOOSTER_COST[static_cast<size_t>(std::clamp(boosterType, 0, last))];
    }
    auto it = prices.find(key);
    return it != prices.end() ? it->second : LIST_BOOSTER_COST[0];
}

int32_t Configs::MORE_BASKET_COST() {
    const auto prices = BOOSTER_PRICES();
    auto it = prices.find(kAddBoxKey);
    return it != prices.end() ? it->second : DEFAULT_ADD_BOX_COST;
}

int32_t Configs::BOOSTER_BUNDLING_COUNT() {
    return AtLeastOne(CV_Data::GetIntData("booster_bundling"));
}

int32_t Configs::GetMoreBoosterPurchaseCount(bool useImmediately, bool isSegmentBundleUser,
                                             int32_t remoteBundlingCount, int32_t segmentBundlingCount) {
    if (useImmediately) return 1;
    return AtLeastOne(isSegmentBundleUser ? segmentBundlingCount : remoteBundlingCount);
}
