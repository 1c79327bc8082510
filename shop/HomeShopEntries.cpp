/*
 * Each registry is a function-local static, built on its first call, so registration code can run
 * before main.
 */
#include "shop/HomeShopEntries.h"

Registry<std::string, HomeShopEntry>& HomeShopEntries() {
    static Registry<std::string, HomeShopEntry> entries("HomeShopEntries");
    return entries;
}

Registry<std::string, std::function<bool()>>& LimitedOfferConditions() {
    static Registry<std::string, std::function<bool()>> conditions("LimitedOfferConditions");
    return conditions;
}
