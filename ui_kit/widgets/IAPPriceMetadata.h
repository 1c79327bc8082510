#pragma once
// The price data of a store product as the store hands it over: its localized price text (absent
// when the store gave none), the decimal price and the ISO currency code (empty when unknown).
#include <optional>
#include <string>

#include "platform/text/Decimal.h"

struct IAPPriceMetadata {
    std::optional<std::string> localizedPriceString;
    platform::Decimal localizedPrice;
    std::string isoCurrencyCode;
};
