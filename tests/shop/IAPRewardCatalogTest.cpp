/*
 * Exercises the reward catalogue from two sides: small catalogues built in code and handed to a
 * lookup service, and catalogue assets read through the engine's resources. The service copies the
 * entries at Init and answers by product id, logic id and category, while the asset keeps the
 * reward changes that can be switched on per pack. The first Init also claims a process-wide
 * instance, so tests that make a service reset it before and after. The last tests hold the
 * shipped asset against the store's product list and against the products that the shop page and
 * the popups offer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/store/ProductCatalog.h"
#include "shop/HomeShop.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/IapCategory.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"
#include "shop/offers/out_of_coins/SuperOutOfCoinPopup.h"
#include "support/TempDir.h"
#include "ui_kit/rewards/Reward.h"

namespace {

using Entry = IAPRewardCatalogSO::Entry;
using Change = IAPRewardCatalogSO::EntryRewardChange;
using Type = Reward::Type;
using Id = IapLogicId;

// The pack name is derived from the product id, so "p.coins" gets "p.coins_pack". Fields not set
// here keep the entry's defaults.
Entry MakeEntry(const std::string& productId, Id logicId, IapCategory category, std::vector<Reward> rewards = {},
                int32_t displayOrder = 0) {
    Entry entry;
    entry.productId = productId;
    entry.logicId = logicId;
    entry.category = category;
    entry.rewards = std::move(rewards);
    entry.displayOrder = displayOrder;
    entry.packName = productId + "_pack";
    return entry;
}

// A service over a catalogue made in code; forgets the run's service before and after.
class CatalogFixture : public ::testing::Test {
  protected:
    // A service fills itself only when no instance is held yet, so one left over from an earlier
    // test would leave the next test's service empty.
    void SetUp() override { IAPRewardCatalogService::ResetInstanceForTests(); }
    void TearDown() override { IAPRewardCatalogService::ResetInstanceForTests(); }

    // Fill the catalogue before calling this: the service copies the entries here and does not see
    // later edits. The reference is good for as long as the fixture holds the service.
    IAPRewardCatalogService& Init() {
        service = std::make_unique<IAPRewardCatalogService>();
        service->Init(catalog.get());
        return *service;
    }

    // Members are destroyed in reverse order, so the catalogue outlives the service that was given
    // a pointer to it.
    std::unique_ptr<IAPRewardCatalogSO> catalog = std::make_unique<IAPRewardCatalogSO>();
    std::unique_ptr<IAPRewardCatalogService> service;
    platform::ScopedLogCapture log;
};

// Routing compares ids by range and assets store them as numbers: the numbering is a stored fact.
TEST(IapLogicIdTest, ValuesRunInTheirFixedOrderWithUniqueNames) {
    // The anchors are spread over the range up to the highest value, 133, so a shift in the
    // numbering shows close to where it began.
    const std::pair<Id, int32_t> anchors[] = {
        {Id::NoAd, 0},           {Id::_52000Coin, 7},          {Id::RoyalBundle, 14},
        {Id::ChainOffer6Premium, 27}, {Id::CoinShower3, 34},   {Id::MasterPassUltimate, 36},
        {Id::BFMassiveDeal, 40}, {Id::IAPEndlessPresents8, 48}, {Id::DazzlingDrop7, 60},
        {Id::CoinShower4, 67},   {Id::BloomingGiftKillerWhales, 78}, {Id::SpecialDealNew, 81},
        {Id::IAP1Plus1_6, 87},   {Id::SuperHardLevelKit4, 100}, {Id::SecretDeal, 107},
        {Id::CardTreasuresSPlus1, 114}, {Id::CardTreasuresS3, 128}, {Id::CardGuaranteed, 129},
        {Id::NoAdsVipPass30D, 132}, {Id::NightmareIapPickYourPoison, 133},
    };
    for (const auto& [id, value] : anchors) EXPECT_EQ(static_cast<int32_t>(id), value) << IapLogicIds::Name(id);
    EXPECT_EQ(IapLogicIds::Count, 134);
    // A set keeps one of each name, so two ids sharing a name would bring the size below 134.
    EXPECT_EQ(std::set<std::string_view>(IapLogicIds::Names.begin(), IapLogicIds::Names.end()).size(), 134u);
    EXPECT_EQ(IapLogicIds::Name(Id::CoinShower4), "CoinShower4");
    // 134 is the first value past the last name; such an id is given as its number instead of
    // failing.
    EXPECT_EQ(IapLogicIds::Name(static_cast<Id>(134)), "134");
}

// An entry's amount is that of its first reward of the type, 100 out of 100 and 50, while the list
// form adds them up to 150. Callers that swap one form for the other get different amounts for
// packs that repeat a type.
TEST_F(CatalogFixture, EntryAmountTakesTheFirstRewardWhileTheListFormSums) {
    catalog->entries = {MakeEntry("p.coins", Id::_600Coin, IapCategory::Coin,
                                  {{Type::Coins, 100}, {Type::Coins, 50}, {Type::Event, 7, "halloween"}}),
                        MakeEntry("p.empty", Id::_1800Coin, IapCategory::Coin)};
    auto& catalogue = Init();
    Entry entry;
    ASSERT_TRUE(catalogue.TryGetByProductId("p.coins", entry));

    EXPECT_EQ(IAPRewardCatalogService::GetRewardAmount(entry, Type::Coins), 100);
    EXPECT_EQ(catalogue.GetAmountByProduct("p.coins", Type::Coins), 100);
    EXPECT_EQ(catalogue.GetAmountByProduct("p.unknown", Type::Coins), 0);
    const auto byEntry = catalogue.GetAllRewardAmounts(entry);
    // The entry form has a fixed set of 15 types and gives each a key, whether or not the pack
    // holds it. Event is not one of them, so the 7 tokens are missing here and appear only in the
    // list form.
    EXPECT_EQ(byEntry.size(), 15u);
    EXPECT_EQ(byEntry.at(Type::Coins), 100);
    EXPECT_EQ(byEntry.count(Type::Event), 0u) << "event tokens are not extracted from an entry";

    const auto byList = catalogue.GetAllRewardAmounts(entry.rewards);
    EXPECT_EQ(byList.size(), 2u) << "only types that occur get a key";
    EXPECT_EQ(byList.at(Type::Coins), 150);
    EXPECT_EQ(byList.at(Type::Event), 7);
    EXPECT_TRUE(log->Contains("Coins 100"));
    EXPECT_TRUE(log->Contains("Event 7"));

    ASSERT_TRUE(catalogue.TryGetByProductId("p.empty", entry));
    // A pack without rewards still gets all 15 keys, each at zero, so a caller can read one of
    // these types without first checking that it is there.
    for (const auto& [type, amount] : catalogue.GetAllRewardAmounts(entry)) EXPECT_EQ(amount, 0);
    EXPECT_EQ(catalogue.GetAllRewardAmounts(entry).size(), 15u);

    // A sum past the 32-bit range stays at its top instead of turning negative.
    const auto huge = catalogue.GetAllRewardAmounts({{Type::Coins, 2'000'000'000}, {Type::Coins, 2'000'000'000}});
    // The true sum is 4,000,000,000 and the top is 2,147,483,647; plain 32-bit wrapping would give
    // -294,967,296.
    EXPECT_EQ(huge.at(Type::Coins), std::numeric_limits<int32_t>::max());
}

// Coin and bundle lists are built for the caller and sorted by display order, while the special
// list is kept by the service in catalogue order. The entries are mixed so that each of these
// rules changes the result.
TEST_F(CatalogFixture, CategoryListsSortStablyIntoNewListsAndSpecialIsTheServicesOwn) {
    // coin.a and coin.b share display order 1 and differ only in their place here, so a sort that
    // is not stable could swap them. special.a has 9 and special.b has 1, so sorting the special
    // list would turn it round.
    catalog->entries = {
        MakeEntry("coin.c", Id::_3800Coin, IapCategory::Coin, {}, 3),
        MakeEntry("special.a", Id::NoAd, IapCategory::Special, {}, 9),
        MakeEntry("coin.a", Id::_600Coin, IapCategory::Coin, {}, 1),
        MakeEntry("bundle.a", Id::SmallBundle, IapCategory::Bundle, {}, 2),
        MakeEntry("special.b", Id::SpecialDeal, IapCategory::Special, {}, 1),
        MakeEntry("coin.b", Id::_1800Coin, IapCategory::Coin, {}, 1),
        MakeEntry("odd", Id::FailOffer0, static_cast<IapCategory>(7), {}, 0),
    };
    auto& catalogue = Init();
    auto ids = [](const std::shared_ptr<std::vector<Entry>>& list) {
        std::vector<std::string> out;
        for (const Entry& e : *list) out.push_back(e.productId);
        return out;
    };

    const auto coins = catalogue.GetByCategory(IapCategory::Coin);
    EXPECT_EQ(ids(coins), (std::vector<std::string>{"coin.a", "coin.b", "coin.c"}));
    // This compares pointers, not contents. The first list is still held, so the second cannot
    // have been given the same address by reuse.
    EXPECT_NE(catalogue.GetByCategory(IapCategory::Coin), coins) << "a new list on every call";
    EXPECT_EQ(ids(catalogue.GetByCategory(IapCategory::Bundle)), (std::vector<std::string>{"bundle.a"}));

    const auto special = catalogue.GetByCategory(IapCategory::Special);
    EXPECT_EQ(ids(special), (std::vector<std::string>{"special.a", "special.b"})) << "catalogue order, unsorted";
    // Both pointers name one object, so a caller that edits the special list edits what the next
    // caller receives.
    EXPECT_EQ(catalogue.GetByCategory(IapCategory::Special), special) << "the same object every time";

    // A category without a list gives a null pointer, not an empty list, so the result needs a
    // check before it is dereferenced.
    EXPECT_EQ(catalogue.GetByCategory(static_cast<IapCategory>(7)), nullptr);
    Entry odd;
    EXPECT_TRUE(catalogue.TryGetByProductId("odd", odd)) << "an unknown category is indexed but listed nowhere";
}

// When entries share their ids, both of the service's lookups answer with the later one, amount 2,
// while the asset's own search stops at the earlier one, amount 1. Code that mixes the two can see
// different rewards for one product.
TEST_F(CatalogFixture, LookupsKeepTheLastDuplicateAndCopiesTakenAtInit) {
    catalog->entries = {MakeEntry("dup", Id::_600Coin, IapCategory::Coin, {{Type::Coins, 1}}),
                        MakeEntry("dup", Id::_600Coin, IapCategory::Coin, {{Type::Coins, 2}})};
    auto& catalogue = Init();
    // This is the entry that the lookups below return, so 99 would show up there if the service
    // still read from the asset.
    catalog->entries[1].rewards[0].amount = 99;  // later edits of the asset are not seen

    Entry entry;
    ASSERT_TRUE(catalogue.TryGetByProductId("dup", entry));
    EXPECT_EQ(entry.rewards.at(0).amount, 2);
    ASSERT_TRUE(catalogue.TryGetByLogicId(Id::_600Coin, entry));
    EXPECT_EQ(entry.rewards.at(0).amount, 2);
    EXPECT_EQ(catalogue.GetByCategory(IapCategory::Coin)->size(), 2u) << "lists keep every entry";

    // The asset's own lookup takes the first in list order.
    ASSERT_TRUE(catalog->TryGet("dup", entry));
    EXPECT_EQ(entry.rewards.at(0).amount, 1);

    // Filled in beforehand so that a miss can be seen to clear the output; an entry left alone
    // would keep RoyalBundle and its 5 coins.
    entry = MakeEntry("x", Id::RoyalBundle, IapCategory::Bundle, {{Type::Coins, 5}});
    EXPECT_FALSE(catalogue.TryGetByProductId("missing", entry));
    // A cleared entry has logic id NoAd, which is value 0 and a real pack. Only the returned bool
    // tells a miss from a hit.
    EXPECT_TRUE(entry.productId.empty() && entry.rewards.empty() && entry.logicId == Id::NoAd);
    // Filled again because the miss above emptied it, which would hide a logic id lookup that
    // leaves its output untouched.
    entry = MakeEntry("x", Id::RoyalBundle, IapCategory::Bundle, {{Type::Coins, 5}});
    EXPECT_FALSE(catalogue.TryGetByLogicId(Id::RoyalBundle, entry));
    EXPECT_TRUE(entry.productId.empty() && entry.rewards.empty());
    EXPECT_FALSE(catalog->TryGet("missing", entry));
}

// Init on another service while an instance is held logs a warning and indexes nothing. The
// refused service can still be called, but it finds no products.
TEST_F(CatalogFixture, ASecondInitWarnsAndLeavesTheFirstServiceInPlace) {
    catalog->entries = {MakeEntry("p.first", Id::_600Coin, IapCategory::Coin)};
    auto& first = Init();
    ASSERT_EQ(IAPRewardCatalogService::Instance(), &first);

    IAPRewardCatalogService second;
    second.Init(catalog.get());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "IAPRewardCatalogService already initialized."));
    EXPECT_EQ(IAPRewardCatalogService::Instance(), &first);
    Entry entry;
    EXPECT_FALSE(second.TryGetByProductId("p.first", entry)) << "the second service stays empty";
    EXPECT_TRUE(first.TryGetByProductId("p.first", entry));
}

// Switching a pack sets the flag on each of its changes, and reading gives the rewards of the last
// one that is on. They replace one another and are not added up: with both CoinShower1 changes on,
// the result is 30 coins and one CASilver, not 40 coins.
TEST_F(CatalogFixture, RewardChangesSwitchEveryChangeOfThePackAndTheLastSwitchedOnWins) {
    // Another pack's change stands between the two for CoinShower1, so a loop that stopped at the
    // first match, or at the first mismatch after it, would fail below.
    catalog->entryRewardChanges = {
        Change{Id::CoinShower1, false, {{Type::Coins, 10}}},
        Change{Id::CoinShower2, false, {{Type::Coins, 20}}},
        Change{Id::CoinShower1, false, {{Type::Coins, 30}, {Type::CASilver, 1}}},
    };
    // Not empty at the start, so that the clearing on a miss can be seen.
    std::vector<Reward> rewards{{Type::Coins, 1}};
    EXPECT_FALSE(catalog->TryGetChangeReward(Id::CoinShower1, rewards));
    EXPECT_TRUE(rewards.empty()) << "starts as a new empty list";

    catalog->SetChangeEntry(Id::CoinShower1, true);
    EXPECT_TRUE(log->Contains("CoinShower1 True"));
    EXPECT_TRUE(catalog->entryRewardChanges[0].isChange && catalog->entryRewardChanges[2].isChange);
    EXPECT_FALSE(catalog->entryRewardChanges[1].isChange);
    ASSERT_TRUE(catalog->TryGetChangeReward(Id::CoinShower1, rewards));
    EXPECT_EQ(rewards, (std::vector<Reward>{{Type::Coins, 30}, {Type::CASilver, 1}}));

    // With the last change off, the earlier one that is still on takes over, so the answer follows
    // the flags as they are at the moment of the call.
    catalog->entryRewardChanges[2].isChange = false;
    ASSERT_TRUE(catalog->TryGetChangeReward(Id::CoinShower1, rewards));
    EXPECT_EQ(rewards, (std::vector<Reward>{{Type::Coins, 10}}));

    // A pack without reward changes only logs.
    log->Clear();
    catalog->SetChangeEntry(Id::RoyalBundle, false);
    EXPECT_TRUE(log->Contains("RoyalBundle False"));
    EXPECT_FALSE(catalog->TryGetChangeReward(Id::RoyalBundle, rewards));
}

// The offers that grant their own purchases must not also be granted the catalogue's rewards.
TEST_F(CatalogFixture, SelfGrantedPacksLoseTheirCatalogueRewardsWithAnError) {
    // The table mixes packs that lose their rewards with packs that keep them, so a rule that
    // takes too much fails as plainly as one that takes too little.
    const struct {
        Id id;
        bool refused;
    } cases[] = {
        {Id::PiggyBank1, true},     {Id::PiggyBank2, true},      {Id::IAPBonus3, false},
        {Id::DazzlingDrop1, true},  {Id::DazzlingDrop7, true},   {Id::ValentineIapSmall, true},
        {Id::ValentineIapExtraLarge, true}, {Id::SpringGiftIap, true}, {Id::StarterPack, true},
        {Id::SpecialDealNew, true}, {Id::IAP1Plus1_1, true},     {Id::IAP1Plus1_6, true},
        {Id::RecurringOneOrAll, true}, {Id::SummerOffer1, true}, {Id::SummerOffer2, true},
        {Id::SPBP, true},           {Id::HappyHour, true},       {Id::SecretDeal, true},
        {Id::CardGuaranteed, true}, {Id::SpecialDeal, false},    {Id::BloomingGiftKillerWhales, true},
        {Id::PurchaseBonus1, false}, {Id::Anniversary1Plus2_1, false}, {Id::CardTreasuresSPlus1, false},
        {Id::EndlessOffers6, false}, {Id::NoAdsVipPass1D, false}, {Id::NightmareIapPickYourPoison, false},
    };
    // The product id is the logic id's name, so no two rows share a key and hide each other in the
    // lookups. Each pack starts with 100 coins, which makes a later 0 the work of the refusal
    // alone.
    for (const auto& c : cases) {
        catalog->entries.push_back(MakeEntry(std::string(IapLogicIds::Name(c.id)), c.id, IapCategory::Special,
                                             {{Type::Coins, 100}}));
    }
    // Both changes are switched on, so only the refusal can keep the first one's coins back.
    // IAP1Plus1_2 is not in the table above, so its error comes on top of those for the entries.
    catalog->entryRewardChanges = {Change{Id::IAP1Plus1_2, true, {{Type::Coins, 5}}},
                                   Change{Id::CoinShower1, true, {{Type::Coins, 6}}}};
    // The entries and changes must be in place by now, because the refusal has to happen before
    // the service takes its copies.
    auto& catalogue = Init();

    int refusedCount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(IapLogicIds::Name(c.id));
        Entry entry;
        ASSERT_TRUE(catalogue.TryGetByLogicId(c.id, entry));
        EXPECT_EQ(entry.rewards.empty(), c.refused);
        EXPECT_EQ(catalogue.GetAmountByProduct(entry.productId, Type::Coins), c.refused ? 0 : 100);
        refusedCount += c.refused;
    }
    std::vector<Reward> rewards;
    // Passes when no change is reported and also when one is reported with no rewards; what counts
    // is that no coins come out.
    EXPECT_FALSE(catalog->TryGetChangeReward(Id::IAP1Plus1_2, rewards) && !rewards.empty());
    EXPECT_TRUE(catalog->TryGetChangeReward(Id::CoinShower1, rewards));
    EXPECT_EQ(rewards.size(), 1u);
    // One error for each of the 19 refused entries and one for the refused change make 20. The
    // CoinShower1 change is kept and adds none.
    EXPECT_EQ(log->Count(platform::LogType::Error), refusedCount + 1);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "SpecialDealNew"));
}

// Each test makes its own engine, since one reads a temporary resource folder and the others the
// default one. The asset type is registered before any of them loads it.
class CatalogAssetTest : public ::testing::Test {
  protected:
    void SetUp() override { IAPRewardCatalogSO::EnsureRegistered(); }
    platform::ScopedLogCapture log;
};

// No service is made here, so the rewards must already be gone when the asset has been read. Logic
// id 129 is CardGuaranteed, and 82 lies between SpecialDealNew at 81 and IAP1Plus1_6 at 87.
TEST_F(CatalogAssetTest, TheReaderRefusesSelfGrantedRewardsInAFile) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Configs");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine reads it. The folder has to exist first, because opening a stream does not
    // create one.
    std::ofstream(dir.path() / "Configs" / "IAPRewardCatalogSO.json")
        << R"({"entries":[{"productId":"a","logicId":82,"rewards":[{"type":0,"amount":100}]},)"
           R"({"productId":"b","logicId":2,"category":2,"rewards":[{"type":0,"amount":600}]}],)"
           R"("entryRewardChanges":[{"logicId":129,"isChange":true,"rewards":[{"type":19,"amount":1}]}]})";
    platform::EngineOptions options;
    options.resourceDir = dir.path();
    // Declared after the temporary folder, so the engine is destroyed while its resource folder
    // still exists.
    platform::Engine engine{options};

    auto* loaded = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(loaded, nullptr);
    // A refusal empties the rewards but keeps the row, so the product can still be found by its
    // ids.
    ASSERT_EQ(loaded->entries.size(), 2u);
    EXPECT_TRUE(loaded->entries[0].rewards.empty());
    EXPECT_EQ(loaded->entries[1].rewards.size(), 1u);
    // Categories are stored as numbers too: the 2 in the file has to read as Coin.
    EXPECT_EQ(loaded->entries[1].category, IapCategory::Coin);
    EXPECT_TRUE(loaded->entryRewardChanges.at(0).rewards.empty());
    // One error for the refused entry and one for the refused change; the entry in between logs
    // nothing.
    EXPECT_EQ(log->Count(platform::LogType::Error), 2);
}

// The shipped catalogue: the purchase manager's fixed products, a product for every routed family,
// and nothing the asset reader had to refuse.
TEST_F(CatalogAssetTest, TheShippedCatalogueHoldsTheFixedProductsAndOnePerRoutedFamily) {
    platform::Engine engine;
    auto* loaded = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);

    std::set<std::string> productIds;
    std::set<int32_t> logicIds;
    for (const Entry& entry : loaded->entries) {
        // A backward search from position 0 can match only at the very start, so this is a prefix
        // test.
        EXPECT_EQ(entry.productId.rfind("puzzle.tanglory.mirthwind", 0), 0u) << entry.productId;
        EXPECT_TRUE(productIds.insert(entry.productId).second) << "duplicate " << entry.productId;
        // One product per logic id, but for the offers selling several packs under one id: the starter
        // pack (its route picks the pack by the product's pack name), the secret deal (one price per pack),
        // the rotating boost packs (one product per tier group, the grant resolved by product id),
        // the purchase bonus (one product per set under its tier's id, its hook matching the product),
        // the guaranteed card packs (one product per pack type and tier, granted by product id) and the
        // one-or-all offer (four products per package, its route picking the pack by product id).
        const bool severalPacks = entry.logicId == Id::StarterPack || entry.logicId == Id::SecretDeal ||
                                  entry.logicId == Id::RecurringOneOrAll ||
                                  entry.logicId == Id::CardGuaranteed ||
                                  entry.logicId == Id::LuckyChance || entry.logicId == Id::SPBP ||
                                  entry.logicId == Id::SurpriseBoost || entry.logicId == Id::HappyHour ||
                                  (entry.logicId >= Id::PurchaseBonus1 && entry.logicId <= Id::PurchaseBonus4);
        // The insert stands on the left so that it runs for each entry. With the operands swapped,
        // an id that sells several packs would never be recorded, and the family check below would
        // miss SecretDeal, for example.
        EXPECT_TRUE(logicIds.insert(static_cast<int32_t>(entry.logicId)).second || severalPacks)
            << entry.productId;
        EXPECT_FALSE(entry.packName.empty()) << entry.productId;
    }
    for (const char* fixed :
         {"puzzle.tanglory.mirthwind.puzzle.noads", "puzzle.tanglory.mirthwind.puzzle.noadsbundle",
          "puzzle.tanglory.mirthwind.puzzle.premiumpass", "puzzle.tanglory.mirthwind.puzzle.ultimatepass"}) {
        EXPECT_EQ(productIds.count(fixed), 1u) << fixed;
    }
    // One representative per route family, in route order (the last ones: bundles, then the rest).
    for (Id id : {Id::FailOffer0, Id::SpecialDeal, Id::WickedTreats1, Id::MasterPass, Id::BFStreakDeal1,
                  Id::BFMassiveDeal, Id::IAPBonus1, Id::PiggyBank1, Id::DazzlingDrop1, Id::ValentineIapSmall,
                  Id::SpringGiftIap, Id::StarterPack, Id::SpecialDealNew, Id::CoinShower1,
                  Id::BloomingGiftNonPayers, Id::SPBP, Id::CardGuaranteed, Id::RecurringOneOrAll, Id::IAP1Plus1_1,
                  Id::HardLevelKit1, Id::SuperHardLevelKit1, Id::SecretDeal, Id::SummerOffer1, Id::SummerOffer2,
                  Id::NoAdsVipPass1D, Id::NoAdBundle, Id::BeginnerBundle, Id::NoAd, Id::_600Coin}) {
        // A set's count is 0 or 1, so this asks only that the family has some product, not that it
        // has exactly one.
        EXPECT_EQ(logicIds.count(static_cast<int32_t>(id)), 1u) << IapLogicIds::Name(id);
    }
    IAPRewardCatalogSO::Entry noAds;
    ASSERT_TRUE(loaded->TryGet("puzzle.tanglory.mirthwind.puzzle.noads", noAds));
    EXPECT_TRUE(noAds.removeAds);
}

// A level kit's card sells the pack its index names, and the index follows the player's spender tier
// (1 to 4): every pack of both kits needs a catalogue entry with boosters and a product the store
// sells, or a paying player's card shows a buy button that sells nothing.
TEST_F(CatalogAssetTest, EveryLevelKitPackAPlayerCanBeShownIsSold) {
    platform::Engine engine;
    auto* loaded = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(loaded, nullptr);
    // The store's list is separate from the reward catalogue, and the product id is the only link
    // between them. An entry with rewards but no match here could not be bought.
    const platform::ProductCatalog& store = platform::ProductCatalog::LoadDefault();
    for (Id id : {Id::HardLevelKit1, Id::HardLevelKit2, Id::HardLevelKit3, Id::HardLevelKit4, Id::SuperHardLevelKit1,
                  Id::SuperHardLevelKit2, Id::SuperHardLevelKit3, Id::SuperHardLevelKit4}) {
        SCOPED_TRACE(IapLogicIds::Name(id));
        // Taking the first match is enough, since the kits are not among the ids that the shipped
        // catalogue may use for several products.
        const auto entry = std::find_if(loaded->entries.begin(), loaded->entries.end(),
                                        [id](const Entry& e) { return e.logicId == id; });
        // Ends the test before the iterator is dereferenced below, which would be undefined at the
        // end of the list.
        ASSERT_NE(entry, loaded->entries.end());
        EXPECT_FALSE(entry->rewards.empty());
        const platform::ProductCatalogItem* product = store.Find(entry->productId);
        ASSERT_NE(product, nullptr) << entry->productId;
        EXPECT_GT(product->googlePrice, platform::Decimal(0));
    }
}

// The shop page fills its coin and bundle cards from the catalogue's category lists in display order,
// and the out-of-coin popups sell fixed products: every card the page has and every pack button must
// find a pack with rewards that the store sells, or the card stays hidden or its button sells nothing.
TEST_F(CatalogAssetTest, EveryShopCardAndOutOfCoinPackIsSold) {
    platform::Engine engine;
    // This fixture does not reset the service as the one above does, and an instance still held
    // would make the Init below leave the new service empty.
    IAPRewardCatalogService::ResetInstanceForTests();
    auto* loaded = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(loaded, nullptr);
    IAPRewardCatalogService catalogue;
    catalogue.Init(loaded);
    const platform::ProductCatalog& store = platform::ProductCatalog::LoadDefault();
    // A failed assertion inside the lambda leaves only the lambda, so the cards and packs after a
    // bad one are still checked.
    const auto expectSold = [&store](const Entry& entry) {
        SCOPED_TRACE(entry.productId);
        EXPECT_FALSE(entry.rewards.empty());
        const platform::ProductCatalogItem* product = store.Find(entry.productId);
        ASSERT_NE(product, nullptr);
        EXPECT_GT(product->googlePrice, platform::Decimal(0));
    };

    // The card counts come from the shop page itself, so a card added there without a pack in the
    // catalogue fails here.
    const std::pair<IapCategory, int> pages[] = {{IapCategory::Coin, HomeShop::CoinCardCount},
                                                 {IapCategory::Bundle, HomeShop::BundleCardCount}};
    for (const auto& [category, cards] : pages) {
        SCOPED_TRACE(static_cast<int>(category));
        const auto listed = catalogue.GetByCategory(category);
        ASSERT_NE(listed, nullptr);
        // Extra packs are allowed because only the first ones get a card. Too few would make the
        // indexing below run past the end.
        ASSERT_GE(listed->size(), static_cast<size_t>(cards));
        for (int i = 0; i < cards; ++i) expectSold((*listed)[static_cast<size_t>(i)]);
    }
    // The coin cards hold the packs their names promise, cheapest first.
    const auto coins = catalogue.GetByCategory(IapCategory::Coin);
    // Starting from 0 also demands that the first card holds coins. The comparison is strict, so
    // two cards with equal amounts fail.
    int32_t previous = 0;
    for (int i = 0; i < HomeShop::CoinCardCount; ++i) {
        const int32_t amount = IAPRewardCatalogService::GetRewardAmount((*coins)[static_cast<size_t>(i)], Type::Coins);
        EXPECT_GT(amount, previous) << i;
        previous = amount;
    }

    // The popups name their products directly instead of taking them from a category list, so
    // their packs are looked up by product id.
    std::vector<std::string> packs;
    for (const auto& pack : OutOfCoinPopup::Packs) packs.emplace_back(pack.productId);
    for (const auto& pack : SuperOutOfCoinPopup::Packs) packs.emplace_back(pack.productId);
    for (const std::string& productId : packs) {
        Entry entry;
        ASSERT_TRUE(catalogue.TryGetByProductId(productId, entry)) << productId;
        expectSold(entry);
    }
    // The service is a local of this test, so the instance has to be forgotten before it is
    // destroyed; otherwise a later test would reach a dead object.
    IAPRewardCatalogService::ResetInstanceForTests();
}

}  // namespace
