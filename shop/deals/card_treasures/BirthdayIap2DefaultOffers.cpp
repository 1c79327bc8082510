/*
 * Builds the built-in catalogue from literals: five offer sets of three packages each, in the same
 * types the asset's reader fills. Create assembles the table through two helpers, one making a
 * reward and one making a package with its product id. Each call returns a new list that the
 * caller owns, so changing one result does not affect the next.
 */
#include "shop/deals/card_treasures/BirthdayIap2DefaultOffers.h"

// Passes type and amount only; the asset's reader also fills an event id, which the default offers
// do not give.
Reward BirthdayIap2DefaultOffers::R(Reward::Type type, int32_t amount) { return Reward(type, amount); }

// The product id is the prefix, the tier, an underscore and the suffix, so tier "ss" with suffix
// "1" ends in "ss_1". Each pair of tier and suffix must stay unique in the table, because a lookup
// by id stops at the first match. The price is display text stored as given, not a number to
// calculate with.
BirthdayIap2Package BirthdayIap2DefaultOffers::ProductPack(const std::string& tier, const std::string& suffix,
                                                           const std::string& priceDisplay,
                                                           const std::string& packName, float discount,
                                                           const std::vector<Reward>& rewards) {
    return BirthdayIap2Package(std::string(ProductPrefix) + tier + "_" + suffix, priceDisplay, packName, discount,
                               rewards);
}

std::vector<BirthdayIap2OfferSetConfig> BirthdayIap2DefaultOffers::Create() {
    using T = Reward::Type;
    auto set = [](BirthdayIap2OfferSet offerSet, std::vector<BirthdayIap2Package> packages) {
        BirthdayIap2OfferSetConfig config;
        config.offerSet = offerSet;
        // The parameter is the lambda's own list, so moving from it takes nothing from the caller.
        config.packages = std::move(packages);
        return config;
    };
    // Within each set the price, coins and discount rise from pack to pack, and the packs hold
    // two, three and four rewards. One price can stand in two sets, such as $25.99 for both ss_2
    // and s_3, so the product id identifies a package and the price does not.
    return {
        set(BirthdayIap2OfferSet::SPlus,
            {ProductPack("ss", "1", "$21.99", "ca2_cardtreasures_13", 14, {R(T::Coins, 7000), R(T::CARuby, 1)}),
             ProductPack("ss", "2", "$25.99", "ca2_cardtreasures_14", 25,
                         {R(T::Coins, 9000), R(T::CARuby, 1), R(T::CAGold, 1)}),
             ProductPack("ss", "3", "$29.99", "ca2_cardtreasures_15", 33,
                         {R(T::Coins, 10000), R(T::CARuby, 2), R(T::CAGold, 1), R(T::CARainbow, 1)})}),
        set(BirthdayIap2OfferSet::S,
            {ProductPack("s", "1", "$15.99", "ca2_cardtreasures_10", 12, {R(T::Coins, 5000), R(T::CAAmethyst, 1)}),
             ProductPack("s", "2", "$19.99", "ca2_cardtreasures_11", 26,
                         {R(T::Coins, 7000), R(T::CAAmethyst, 1), R(T::CARuby, 1)}),
             ProductPack("s", "3", "$25.99", "ca2_cardtreasures_12", 32,
                         {R(T::Coins, 9000), R(T::CAAmethyst, 2), R(T::CARuby, 1), R(T::CAGold, 1)})}),
        set(BirthdayIap2OfferSet::A,
            {ProductPack("a", "1", "$11.99", "ca2_cardtreasures_7", 10, {R(T::Coins, 3500), R(T::CAAmethyst, 1)}),
             ProductPack("a", "2", "$14.99", "ca2_cardtreasures_8", 20,
                         {R(T::Coins, 4500), R(T::CAAmethyst, 1), R(T::CARuby, 1)}),
             ProductPack("a", "3", "$16.99", "ca2_cardtreasures_9", 39,
                         {R(T::Coins, 6000), R(T::CAAmethyst, 2), R(T::CARuby, 1), R(T::CAGold, 1)})}),
        set(BirthdayIap2OfferSet::B,
            {ProductPack("b", "1", "$5.99", "ca2_cardtreasures_4", 15, {R(T::Coins, 1800), R(T::CASilver, 1)}),
             ProductPack("b", "2", "$8.99", "ca2_cardtreasures_5", 18,
                         {R(T::Coins, 2500), R(T::CASilver, 1), R(T::CAAmethyst, 1)}),
             ProductPack("b", "3", "$11.99", "ca2_cardtreasures_6", 39,
                         {R(T::Coins, 3600), R(T::CASilver, 2), R(T::CAAmethyst, 2), R(T::CARuby, 1)})}),
        set(BirthdayIap2OfferSet::C_D_F,
            {ProductPack("cdf", "1", "$1.99", "ca2_cardtreasures_1", 25, {R(T::Coins, 600), R(T::CAEmerald, 1)}),
             ProductPack("cdf", "2", "$3.99", "ca2_cardtreasures_2", 38,
                         {R(T::Coins, 1200), R(T::CAEmerald, 2), R(T::CASilver, 1)}),
             ProductPack("cdf", "3", "$5.99", "ca2_cardtreasures_3", 40,
                         {R(T::Coins, 1800), R(T::CAEmerald, 2), R(T::CASilver, 1), R(T::CAAmethyst, 1)})}),
    };
}
