/*
 * Checks how the shop's offer configs turn a chosen pack into reward totals, first through
 * OfferPackRewards::Total and then through each config's own lookup. Several tests build config
 * objects in memory and fill their lists by hand, while the last two load them from JSON through
 * Instance(). Amounts checks the fixed six-entry layout and reduces it to plain numbers, so the
 * expectations can be short lists. The special deal also reads a flag on the installed GameData
 * record, so an engine has to exist and GameData::Load has to run before its lookups. Teardown
 * goes the other way, the record first and then the engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "player_data/record/GameData.h"
#include "shop/offers/OfferPackRewards.h"
#include "shop/offers/seasonal/SpringDayIapConfig.h"
#include "shop/offers/seasonal/SummerOffer1Config.h"
#include "shop/offers/seasonal/SummerOffer2Config.h"
#include "shop/offers/seasonal/ValentineIapConfig.h"
#include "shop/offers/secret_deal/SecretDealConfig.h"
#include "shop/offers/starter_pack/StarterPackIapConfig.h"
#include "shop/special_deal/SpecialDealConfig.h"
#include "support/TempDir.h"

namespace {

using Type = Reward::Type;
using Rewards = std::vector<Reward>;

// Takes the list by value so that a braced literal can be moved into the preview. Leaving out the
// chest gives ChestType::None, which is enough for the cases that only count rewards.
RewardPreview Preview(Rewards rewards, ChestType chest = ChestType::None) {
    RewardPreview preview;
    preview.chestType = chest;
    preview.rewards = std::move(rewards);
    return preview;
}

// The six totals as {coins, heart time, add slot, magic box, clean, add-box time}.
std::vector<int32_t> Amounts(const std::optional<Rewards>& totals) {
    std::vector<int32_t> amounts;
    // No totals gives an empty vector and not six zeros, so a comparison with six expected numbers
    // fails when a lookup found nothing.
    if (!totals) return amounts;
    // Checks elsewhere rely on these positions by index: entry 0 is read as coins and entry 3 as
    // magic box. A change of order has to be made here and in those checks together.
    const Type order[] = {Type::Coins,    Type::HeartTime, Type::AddSlot,
                          Type::MagicBox, Type::Clean,     Type::AddBoxTime};
    // The ASSERT macros can only be used in functions returning void, so this one records the
    // failure and goes on. The extra bound of 6 in the loop then keeps a longer list from reading
    // past the order array.
    EXPECT_EQ(totals->size(), 6u);
    for (size_t i = 0; i < totals->size() && i < 6; ++i) {
        EXPECT_EQ((*totals)[i].type, order[i]) << "entry " << i;
        // A total is a sum over several rewards, so no event id may be carried over from any of
        // them.
        EXPECT_TRUE((*totals)[i].eventId.empty());
        amounts.push_back((*totals)[i].amount);
    }
    return amounts;
}

// A running engine over temporary data and resource folders, with a player record loaded. The log
// capture is a member, so it is already listening when SetUp starts the engine.
class OfferPackConfigsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Load();
    }
    void TearDown() override {
        // The record is removed while the engine still exists, the reverse of the order in SetUp.
        GameData::Install(nullptr);
        engine.reset();
    }
    // Has to be called before the first Instance() of the config it is meant for, with the
    // config's type name as the name. The stream is a temporary, so the file is flushed and closed
    // when the statement ends and can be read straight away.
    void WriteConfig(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(resources.path() / "Configs");
        std::ofstream(resources.path() / "Configs" / (name + ".json")) << text;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST(OfferPackRewardsTest, TotalsSixKindsInTheOffersOrderAndDropsTheRest) {
    const std::vector<RewardPreview> twoCoinPreviews = {Preview({{Type::Coins, 100}}),
                                                        Preview({{Type::Coins, 50}})};
    // Both previews have rewards, yet neither kind is among the six, so the result is six zeros
    // and not an empty list.
    const std::vector<RewardPreview> onlyNoAds = {Preview({{Type::NoAd, 1}}), Preview({{Type::CAGold, 2}})};
    // Clean is listed before magic box on purpose: the expected 3 then 2 shows that the output
    // order is fixed and does not follow the input.
    const std::vector<RewardPreview> boosters = {Preview({{Type::Clean, 2}, {Type::MagicBox, 3}})};
    // Every kind but the six is dropped; a chest preview still counts its rewards; a preview
    // without a list counts nothing.
    RewardPreview noList;
    // Heart time 30 and add-box time 15 come from the first preview, and add slot is 1 + 4 = 5
    // from the last. The event, heart bonus and avatar amounts (7, 5 and 3) must appear nowhere,
    // which gives {0, 30, 5, 0, 0, 15}.
    const std::vector<RewardPreview> mixed = {
        Preview({{Type::Event, 7, "token_collection"}, {Type::HeartTime, 30}, {Type::AddBoxTime, 15}},
                ChestType::Level2),
        noList,
        Preview({{Type::AddSlot, 1}, {Type::HeartBonus, 5}, {Type::Avatar, 3}, {Type::AddSlot, 4}}),
    };
    struct Case {
        const char* name;
        // Pointers, because Total is given the addresses of whole lists. The null in the "lists
        // add up" row must be passed over, and naming the same list twice counts it twice: 150 +
        // 150 = 300 coins.
        std::vector<const std::vector<RewardPreview>*> lists;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"two coin previews", {&twoCoinPreviews}, {150, 0, 0, 0, 0, 0}},
        {"no-ads and a card pack only", {&onlyNoAds}, {0, 0, 0, 0, 0, 0}},
        {"magic box fourth, clean fifth", {&boosters}, {0, 0, 0, 3, 2, 0}},
        {"mixed kinds", {&mixed}, {0, 30, 5, 0, 0, 15}},
        {"lists add up", {&twoCoinPreviews, &boosters, nullptr, &twoCoinPreviews}, {300, 0, 0, 3, 2, 0}},
        {"nothing", {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Reward> totals;
        // The default branch reads entries 0 to 3, so a row may have no list, one list or exactly
        // four. Two or three would read past the end of the vector.
        switch (c.lists.size()) {
            case 0:
                totals = OfferPackRewards::Total({});
                break;
            case 1:
                totals = OfferPackRewards::Total({c.lists[0]});
                break;
            default:
                totals = OfferPackRewards::Total({c.lists[0], c.lists[1], c.lists[2], c.lists[3]});
                break;
        }
        EXPECT_EQ(Amounts(totals), c.expected);
    }
    // Amounts beyond the 32-bit range stop at its edge instead of wrapping negative.
    const std::vector<RewardPreview> huge = {
        Preview({{Type::Coins, 2'000'000'000}, {Type::Coins, 2'000'000'000}})};
    // The true sum is 4,000,000,000. Wrapped to 32 bits it would be -294,967,296, so the expected
    // value is the largest int32_t.
    EXPECT_EQ(OfferPackRewards::Total({&huge})[0].amount, 2'147'483'647);
}

// Each index-based record: in range gives the package and its totals, out of range (negative,
// one past, or any index of an empty list) gives none for both.
TEST_F(OfferPackConfigsTest, IndexLookupsGiveNoneOutOfRangeWithoutClamping) {
    auto* summer1 = platform::ScriptableObject::CreateInstance<SummerOffer1Config>();
    auto* summer2 = platform::ScriptableObject::CreateInstance<SummerOffer2Config>();
    auto* secret = platform::ScriptableObject::CreateInstance<SecretDealConfig>();
    auto* valentine = platform::ScriptableObject::CreateInstance<ValentineIapConfig>();
    auto* spring = platform::ScriptableObject::CreateInstance<SpringDayIapConfig>();
    // With 10 and 20 as the amounts, a lookup that clamped its index would give 20 for index 2 and
    // 10 for index -1, where the rows below expect nothing.
    summer1->Packages = {{"a", {Preview({{Type::Coins, 10}})}}, {"b", {Preview({{Type::Coins, 20}})}}};
    secret->Packages = {{"only", {Preview({{Type::MagicBox, 4}})}}};
    // The same 100 coins stand in each of the three lists, so only a sum over all of them gives
    // 300. The single clean reward is in the last list and shows up as the 1 in the log line
    // checked below.
    valentine->Packages = {{"v",
                            {Preview({{Type::Coins, 100}})},
                            {Preview({{Type::Coins, 100}})},
                            {Preview({{Type::Coins, 100}, {Type::Clean, 1}})}}};
    // The amounts 1, 2 and 3 identify the list that was read; a sum over the lists would give 6.
    spring->Packages = {
        {"s", {Preview({{Type::Coins, 1}})}, {Preview({{Type::Coins, 2}})}, {Preview({{Type::Coins, 3}})}}};

    struct Case {
        const char* name;
        int32_t index;
        bool found;
        int32_t coins;
    };
    // The package comes in as a const void* because each config has its own package type and only
    // its presence matters here. Package and totals are checked against the same flag, so the two
    // lookups must agree on what is in range.
    const auto check = [](const Case& c, const void* package, const std::optional<Rewards>& totals) {
        SCOPED_TRACE(std::string(c.name) + " index " + std::to_string(c.index));
        EXPECT_EQ(package != nullptr, c.found);
        EXPECT_EQ(totals.has_value(), c.found);
        if (c.found && totals) { EXPECT_EQ((*totals)[0].amount, c.coins); }
    };
    for (const Case& c :
         {Case{"summer 1", 1, true, 20}, Case{"summer 1", 2, false, 0}, Case{"summer 1", -1, false, 0}})
        check(c, summer1->GetPackage(c.index), summer1->GetEachPackReward(c.index));
    // No packages were assigned to this config, so even index 0 is out of range.
    for (const Case& c : {Case{"summer 2 empty", 0, false, 0}})
        check(c, summer2->GetPackage(c.index), summer2->GetEachPackReward(c.index));
    // The package at index 0 is found but holds no coins, so its expected amount is 0. Its magic
    // box is checked separately further down.
    for (const Case& c : {Case{"secret", 0, true, 0}, Case{"secret", 1, false, 0}})
        check(c, secret->GetPackage(c.index), secret->GetEachPackReward(c.index));
    for (const Case& c :
         {Case{"valentine sums its three lists", 0, true, 300}, Case{"valentine", 1, false, 0}})
        check(c, valentine->GetPackage(c.index), valentine->GetFullPackageReward(c.index));
    // The log names the boosters by tool: the broom count is the clean entry, here 1, while hammer
    // and scissors stay at 0.
    EXPECT_TRUE(
        log->Contains("[ValentineIapConfig] GetFullPackageReward packageId: 0 => coin: 300, heartTime: 0, "
                      "hammer: 0, scissors: 0, broom: 1"));
    EXPECT_EQ(secret->GetEachPackReward(0)->at(3).amount, 4);  // magic box in the fourth entry

    // Spring day by minor pack; a type outside the enumeration gives six zeros, not none.
    EXPECT_EQ(Amounts(spring->GetEachPackReward(0, MinorPackType::FirstPack))[0], 1);
    EXPECT_EQ(Amounts(spring->GetEachPackReward(0, MinorPackType::SecondPack))[0], 2);
    EXPECT_EQ(Amounts(spring->GetEachPackReward(0, MinorPackType::BonusPack))[0], 3);
    EXPECT_EQ(Amounts(spring->GetEachPackReward(0, static_cast<MinorPackType>(3))),
              std::vector<int32_t>(6, 0));
    // The pack type is valid here, so the none comes from the index alone.
    EXPECT_FALSE(spring->GetEachPackReward(1, MinorPackType::FirstPack));
}

TEST_F(OfferPackConfigsTest, TheStarterPackReadsItsOwnListsAndNeverGivesNone) {
    auto* starter = platform::ScriptableObject::CreateInstance<StarterPackIapConfig>();
    starter->firstPack = {Preview({{Type::Coins, 500}})};
    starter->secondPack = {Preview({{Type::Coins, 900}, {Type::HeartTime, 60}})};
    // Split over two previews, so the expected row needs both: 2000 coins from the first and 30 of
    // add-box time from the second.
    starter->thirdPack = {Preview({{Type::Coins, 2000}}), Preview({{Type::AddBoxTime, 30}})};
    const struct {
        StarterPackType pack;
        std::vector<int32_t> expected;
    } cases[] = {
        {StarterPackType::FirstPack, {500, 0, 0, 0, 0, 0}},
        {StarterPackType::SecondPack, {900, 60, 0, 0, 0, 0}},
        {StarterPackType::ThirdPack, {2000, 0, 0, 0, 0, 30}},
        {static_cast<StarterPackType>(3), {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pack));
        EXPECT_EQ(Amounts(starter->GetEachPackReward(c.pack)), c.expected);
    }
}

// The deal's default pack stands for every index under the old logic; the tiers only under the
// new one; without a default pack there is none at all.
TEST_F(OfferPackConfigsTest, TheSpecialDealPackFollowsTheRecordsLogic) {
    auto* config = platform::ScriptableObject::CreateInstance<SpecialDealConfig>();
    // Each tier has its own coin amount and the default pack has 9, so the number alone tells
    // which package a lookup chose.
    config->NewPackages = {{"small", {Preview({{Type::Coins, 1}})}},
                           {"medium", {Preview({{Type::Coins, 2}})}},
                           {"big", {Preview({{Type::Coins, 3}})}}};
    config->DefaultPackage = SpecialDealPackage{"default", {Preview({{Type::Coins, 9}})}};
    struct Case {
        bool newLogic;
        int32_t index;
        std::optional<int32_t> coins;  // none: no package
    };
    // Under the old logic 0, 99 and -1 all give the default's 9 coins. Under the new logic 0 gives
    // 1 and 2 gives 3, while 3, 99 and -1 give none and do not fall back to the default pack.
    const Case cases[] = {
        {false, 0, 9}, {false, 99, 9},          {false, -1, 9},           {true, 0, 1},
        {true, 2, 3},  {true, 3, std::nullopt}, {true, 99, std::nullopt}, {true, -1, std::nullopt},
    };
    GameData& record = *GameData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newLogic ? "new" : "old") + " logic, index " + std::to_string(c.index));
        // Changed on the installed record between calls to the same config object, so the flag has
        // to be read at each lookup and not remembered.
        record._isNewSpecialDealLogic = c.newLogic;
        const auto totals = config->GetEachPackReward(c.index);
        // Stops the test on a mismatch, because the amount check below dereferences both optionals
        // after testing only one.
        ASSERT_EQ(totals.has_value(), c.coins.has_value());
        if (totals) { EXPECT_EQ((*totals)[0].amount, *c.coins); }
    }
    // The tiers are still filled and index 0 is valid under the new logic, so the null result
    // comes from the absent default pack alone.
    config->DefaultPackage.reset();
    record._isNewSpecialDealLogic = true;
    EXPECT_EQ(config->GetPackage(0), nullptr);
}

// The assets are read from "Configs/<type name>": previews with their chests and rewards, and
// whether the special deal's asset has a default pack at all.
TEST_F(OfferPackConfigsTest, AssetsAreReadFromTheirConfigsFile) {
    // Enumerations are stored as numbers. Reward type 0 with 40 must come out as coins and type 4
    // with 2 as magic box, giving {40, 0, 0, 2, 0, 0}, and chest type 3 is read as Level3.
    WriteConfig(
        "SummerOffer2Config",
        R"({"Packages":[{"packageName":"p0","pack":[{"chestType":3,"rewards":[{"type":0,"amount":40},)"
        R"({"type":4,"amount":2}]}]}]})");
    // The first two packs are present but empty, so the 45 of heart time (type 1) can only have
    // come from the bonus pack.
    WriteConfig(
        "SpringDayIapConfig",
        R"({"Packages":[{"packageName":"s","firstPack":[],"secondPack":[],)"
        R"("bonusPack":[{"chestType":0,"rewards":[{"type":1,"amount":45}]}]}],"chestSprite":"spring_chest"})");
    // The default pack's key is left out altogether, which must load as an empty optional and not
    // as a pack with no rewards. The one tier is still read, but no package is given.
    WriteConfig("SpecialDealConfig", R"({"NewPackages":[{"packageName":"small","reward":[]}]})");
    const SummerOffer2Config* summer = SummerOffer2Config::Instance();
    ASSERT_NE(summer, nullptr);
    ASSERT_EQ(summer->Packages.size(), 1u);
    EXPECT_EQ(summer->Packages[0].pack[0].chestType, ChestType::Level3);
    EXPECT_EQ(Amounts(summer->GetEachPackReward(0)), (std::vector<int32_t>{40, 0, 0, 2, 0, 0}));
    const SpringDayIapConfig* spring = SpringDayIapConfig::Instance();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->chestSprite, "spring_chest");
    EXPECT_EQ(Amounts(spring->GetEachPackReward(0, MinorPackType::BonusPack))[1], 45);
    const SpecialDealConfig* deal = SpecialDealConfig::Instance();
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->NewPackages.size(), 1u);
    EXPECT_FALSE(deal->DefaultPackage.has_value());
    EXPECT_EQ(deal->GetPackage(0), nullptr);
}

// The shipped asset sells three tiers that grow with the price and a default pack.
TEST(SpecialDealAssetTest, TheShippedConfigHasThreeGrowingTiersAndADefaultPack) {
    // Sets up its own engine because the resource folder is the shipped one and not an empty
    // temporary folder. Player data still goes to a temporary folder.
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    GameData::Load();
    GameData::Instance()->_isNewSpecialDealLogic = true;
    const SpecialDealConfig* config = SpecialDealConfig::Instance();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->NewPackages.size(), 3u);
    ASSERT_TRUE(config->DefaultPackage.has_value());
    // Starting from 0 makes the first tier give at least one coin and each later tier strictly
    // more than the one before; equal amounts fail.
    int32_t previousCoins = 0;
    for (int32_t tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        const auto totals = config->GetEachPackReward(tier);
        ASSERT_TRUE(totals);
        EXPECT_GT((*totals)[0].amount, previousCoins);
        previousCoins = (*totals)[0].amount;
        // Entries 1 to 4 are heart time, add slot, magic box and clean. Add-box time, entry 5, is
        // left out, so a tier may give none of it.
        for (int32_t kind = 1; kind < 5; ++kind) EXPECT_GT((*totals)[kind].amount, 0) << "kind " << kind;
    }
    GameData::Instance()->_isNewSpecialDealLogic = false;
    // With the old logic switched on, the same index 0 now reads the default pack, which must give
    // coins as well.
    EXPECT_GT(config->GetEachPackReward(0)->at(0).amount, 0);
    GameData::Install(nullptr);
    engine.reset();
}

}  // namespace
