// Booster prices and the bundle sizes of the buy-booster popup.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/json/Json.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/RemoteConfigHooks.h"

namespace {

constexpr const char* kPriceConfigKey = Configs::BOOSTER_PRICE_CONFIG_REMOTE;
constexpr const char* kScissorsNewKey = Configs::BOOSTER_PRICE_SCISSORS_NEW;
constexpr const char* kAddBoxKey = Configs::BOOSTER_PRICE_ADD_BOX;
// The record's number of the scissors booster (BoosterType::MagicBox), whose price follows the
// booster switches.
constexpr int32_t kMagicBoxType = 2;

int32_t AtLeastOne(int32_t count) {
    return count < 2 ? 1 : count;
}

}  // namespace

std::map<std::string, int32_t, std::less<>> Configs::ParseBoosterPrices(std::string_view json) {
    std::map<std::string, int32_t, std::less<>> prices{
        {BOOSTER_PRICE_HAMMER, 160},      {BOOSTER_PRICE_BROOM, 240},
        {BOOSTER_PRICE_SCISSORS, 120},    {BOOSTER_PRICE_ADD_BOX, DEFAULT_MORE_BASKET_COST},
        {BOOSTER_PRICE_KNIT_PICKER, 80},  {BOOSTER_PRICE_SCISSORS_NEW, DEFAULT_SCISSORS_NEW_COST},
        {BOOSTER_PRICE_PAINT_BRUSH, 320},
    };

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
    if (boosterType == kMagicBoxType && RemoteConfigHooks::IsScissorsNewActive &&
        RemoteConfigHooks::IsScissorsNewActive())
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
    return AtLeastOne(CV_Data::GetIntData(BOOSTER_BUNDLING_REMOTE));
}

int32_t Configs::GetMoreBoosterPurchaseCount(bool useImmediately, bool isSegmentBundleUser,
                                             int32_t remoteBundlingCount, int32_t segmentBundlingCount) {
    if (useImmediately) return 1;
    return AtLeastOne(isSegmentBundleUser ? segmentBundlingCount : remoteBundlingCount);
}
