// The two recurring offers' configurations: lookups by index and product id, the one-or-all
// merge by type, and the card-album variant the cycle fixed at its start winning over today's option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Type = Reward::Type;
using Pack = OneOrAllPackType;

RewardPreview Preview(std::vector<Reward> rewards) {
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    return preview;
}

// Derives the four product ids from the name, so "p" gives "p.1", "p.2", "p.3" and "p.all". The
// reward lists stay empty for the test to fill.
RecurringOneOrAllPackage OneOrAll(const std::string& name) {
    RecurringOneOrAllPackage package;
    package.packageName = name;
    package.productIdFirstPack = name + ".1";
    package.productIdSecondPack = name + ".2";
    package.productIdThirdPack = name + ".3";
    package.productIdAllPack = name + ".all";
    return package;
}

// The braces fill the fields by position: name, product id, paid previews, free previews. Changing
// the field order of the struct would need a change here. The paid side has two previews and the
// free side one, so the tests can tell them apart by size.
Recurring1Plus1Package OnePlusOne(const std::string& name, int32_t paidCoins, int32_t freeCoins) {
    return {name, name + ".product", {Preview({{Type::Coins, paidCoins}}), Preview({{Type::Clean, 1}})},
            {Preview({{Type::Coins, freeCoins}})}};
}

class RecurringConfigsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both options start at 0, so the card-album lists stay off until a test calls SetOption.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "recurring_1plus1_option", "Type": 0, "DefaultValue": "0"},
               {"VariableName": "recurring_1_or_all_option", "Type": 0, "DefaultValue": "0"})");
        // Fresh instances with lists filled by the tests, separate from the shared ones that
        // Instance() returns.
        oneOrAll = platform::ScriptableObject::CreateInstance<RecurringOneOrAllConfig>();
        // The probe reads seasonRuns each time it is asked, so a test can switch the season by
        // setting the field without installing the probe again.
        oneOrAll->SetCardCollectionProbe([this] { return seasonRuns; });
        onePlusOne = platform::ScriptableObject::CreateInstance<Recurring1Plus1Config>();
        onePlusOne->SetCardCollectionProbe([this] { return seasonRuns; });
    }
    // The segment tier, the visual flag, the player record and the stored payloads outlive the
    // fixture, so they are put back for the next test.
    void TearDown() override {
        GameData::Install(nullptr);
        UserSegmentUtils::SetCurrentSegmentTier(previousTier);
        RecurringOneOrAllService::IsUpdateVisual = false;
        EventPayloadStorage::ForgetAll();
        engine.reset();
    }
    // Writes to the device store under the option's own key; the configs are expected to see the
    // new value on their next check.
    void SetOption(const char* key, int value) { engine->Store()->SetInt(key, value); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    RecurringOneOrAllConfig* oneOrAll = nullptr;
    Recurring1Plus1Config* onePlusOne = nullptr;
    bool seasonRuns = false;
    // Taken when the fixture is constructed, before SetUp or the test body can change the tier.
    const UserSegmentTier previousTier = UserSegmentUtils::CurrentSegmentTier();
};

TEST(RecurringOneOrAllPackageTest, ProductIdsAndPackTypesMapBothWays) {
    // An unknown id answers FirstPack, so a caller cannot tell it from a real first pack. The
    // match is case-sensitive: "P.ALL" is unknown and does not give FullPack.
    RecurringOneOrAllPackage package = OneOrAll("p");
    const struct {
        std::string productId;
        Pack type;
    } cases[] = {{"p.1", Pack::FirstPack},   {"p.2", Pack::SecondPack}, {"p.3", Pack::ThirdPack},
                 {"p.all", Pack::FullPack},  {"other", Pack::FirstPack}, {"P.ALL", Pack::FirstPack},
                 {"", Pack::FirstPack}};
    for (const auto& c : cases) EXPECT_EQ(package.GetPackType(c.productId), c.type) << c.productId;
    EXPECT_EQ(package.GetProductId(Pack::ThirdPack), "p.3");
    EXPECT_EQ(package.GetProductId(Pack::FullPack), "p.all");
    EXPECT_EQ(package.GetProductId(static_cast<Pack>(4)), "");
    EXPECT_EQ(package.GetProductId(static_cast<Pack>(-1)), "");
    // Two packs sold under one id: the earlier field wins.
    package.productIdThirdPack = "p.2";
    EXPECT_EQ(package.GetPackType("p.2"), Pack::SecondPack);
}

TEST_F(RecurringConfigsTest, OneOrAllRewardsMergeByTypeInFirstAppearanceOrder) {
    RecurringOneOrAllPackage package = OneOrAll("p");
    package.firstPack = {Preview({{Type::Coins, 100}, {Type::CAGold, 1}})};
    package.secondPack = {Preview({{Type::Coins, 200}})};
    package.thirdPack = {Preview({{Type::CAGold, 1}}), Preview({{Type::Event, 5, "token_a"}}),
                         Preview({{Type::Event, 7, "token_b"}})};
    RecurringOneOrAllPackage emptySecond = OneOrAll("q");
    emptySecond.firstPack = {Preview({{Type::Coins, 1}})};
    // Both lists hold the same packages, so the results do not depend on which one the config
    // picks.
    oneOrAll->Packages = {package, emptySecond};
    oneOrAll->PackagesCA = oneOrAll->Packages;

    // The full pack joins the three packs in order. Coins come first with 100 + 200 = 300, then
    // CAGold with 1 + 1 = 2, then Event with 5 + 7 = 12, so six rewards become three entries.
    const auto full = oneOrAll->GetEachPackReward(0, Pack::FullPack);
    ASSERT_TRUE(full);
    ASSERT_EQ(full->size(), 3u);
    EXPECT_EQ((*full)[0].type, Type::Coins);
    EXPECT_EQ((*full)[0].amount, 300);
    EXPECT_EQ((*full)[1].type, Type::CAGold);
    EXPECT_EQ((*full)[1].amount, 2);
    // Event currency of two ids merges into one entry carrying the first id.
    EXPECT_EQ((*full)[2].type, Type::Event);
    EXPECT_EQ((*full)[2].amount, 12);
    EXPECT_EQ((*full)[2].eventId, "token_a");

    // The merge runs within a single pack too: three rewards, one CAGold and two Event, give two
    // entries.
    const auto third = oneOrAll->GetEachPackReward(0, Pack::ThirdPack);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->size(), 2u);
    // The merge copies: the authored amounts stay as they were.
    EXPECT_EQ(oneOrAll->Packages[0].firstPack[0].rewards->at(0).amount, 100);

    // Two kinds of nothing are kept apart. A known package with an empty pack or an unknown pack
    // type gives an empty list, while an index outside the packages gives no value at all.
    const auto second = oneOrAll->GetEachPackReward(1, Pack::SecondPack);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->empty());
    const auto outside = oneOrAll->GetEachPackReward(1, static_cast<Pack>(7));
    ASSERT_TRUE(outside);
    EXPECT_TRUE(outside->empty());
    EXPECT_FALSE(oneOrAll->GetEachPackReward(2, Pack::FirstPack));
    EXPECT_FALSE(oneOrAll->GetEachPackReward(-1, Pack::FirstPack));
}

TEST_F(RecurringConfigsTest, OneOrAllTakesTheCardAlbumListTheCycleChoseBoundedByTheBaseList) {
    // The card-album list is made longer on purpose, so that indexes 6 and 7 exist only there and
    // the bound can be seen.
    for (int i = 0; i < 6; ++i) oneOrAll->Packages.push_back(OneOrAll("base" + std::to_string(i)));
    for (int i = 0; i < 8; ++i) oneOrAll->PackagesCA.push_back(OneOrAll("ca" + std::to_string(i)));

    ASSERT_NE(oneOrAll->GetPackage(2), nullptr);
    EXPECT_EQ(oneOrAll->GetPackage(2)->packageName, "base2");  // no payload: the base list

    // The choice is made by the payload alone here: neither the option nor the season is switched
    // on, yet "ca2" is expected.
    auto payload = std::make_shared<RecurringOneOrAllPayload>();
    payload->isShowRewardCA = true;
    RecurringOneOrAllService::SavePayload(payload);
    ASSERT_NE(oneOrAll->GetPackage(2), nullptr);
    EXPECT_EQ(oneOrAll->GetPackage(2)->packageName, "ca2");
    // ca6 exists, but the bound is the base list's size of 6, so the last usable index is 5.
    EXPECT_EQ(oneOrAll->GetPackage(6), nullptr);  // beyond the base list, whatever PackagesCA holds
    EXPECT_EQ(oneOrAll->GetPackage(-1), nullptr);
    // A card-album list shorter than the base list answers none rather than reading past it.
    oneOrAll->PackagesCA.resize(2);
    EXPECT_EQ(oneOrAll->GetPackage(3), nullptr);

    // The same payload object is changed and saved again, which moves the lookup back to the base
    // list.
    payload->isShowRewardCA = false;
    RecurringOneOrAllService::SavePayload(payload);
    EXPECT_EQ(oneOrAll->GetPackage(3)->packageName, "base3");
}

TEST_F(RecurringConfigsTest, CardAlbumSwitchesNeedTheOptionTheSeasonAndACardConfiguration) {
    // The first row meets every condition and each other row breaks just one. The option has to be
    // exactly 1; option 2 is refused like 0, so a test for non-zero would be wrong.
    const struct {
        const char* name;
        bool cardConfig;
        bool season;
        int option;
        bool expected;
    } cases[] = {
        {"all hold", true, true, 1, true},
        {"season off", true, false, 1, false},
        {"option 2", true, true, 2, false},
        {"option 0", true, true, 0, false},
        {"no card configuration", false, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seasonRuns = c.season;
        // Both configs get the same inputs, so the two offers must give the same answer in each
        // row.
        oneOrAll->cardConfig = onePlusOne->cardConfig = c.cardConfig ? "Configs/CardConfigSO" : "";
        SetOption(RecurringOneOrAllConfig::RECURRING_ONE_OR_ALL_OPTION, c.option);
        SetOption(Recurring1Plus1Config::RECURRING_1PLUS1_OPTION, c.option);
        EXPECT_EQ(oneOrAll->IsAvailableToShowRewardCA(), c.expected);
        EXPECT_EQ(onePlusOne->IsUsingCardAlbumPackages(), c.expected);
    }
}

TEST_F(RecurringConfigsTest, OnePlusOneKeepsTheCyclesChoiceAndGivesEmptyListsOutOfRange) {
    // Without a payload the service asks the shared asset, so this test's record is that asset.
    std::filesystem::create_directories(resources.path() / "Configs");
    std::ofstream(resources.path() / "Configs" / "Recurring1Plus1Config.json") << "{}";
    onePlusOne = Recurring1Plus1Config::Instance();
    ASSERT_NE(onePlusOne, nullptr);
    // SetUp gave the probe only to its own instance, so the shared one needs it as well.
    onePlusOne->SetCardCollectionProbe([this] { return seasonRuns; });
    // The base list has two packages and the card-album list one, so index 1 shows which list is
    // in use: "base1" or null.
    onePlusOne->recurring1Plus1Packages = {OnePlusOne("base0", 1000, 500), OnePlusOne("base1", 2000, 900)};
    onePlusOne->recurring1Plus1CA = {OnePlusOne("ca0", 1100, 600)};
    onePlusOne->cardConfig = "Configs/CardConfigSO";
    seasonRuns = true;
    SetOption(Recurring1Plus1Config::RECURRING_1PLUS1_OPTION, 1);

    // Without a payload today's option decides.
    ASSERT_NE(onePlusOne->GetRecurring1Plus1Package(0), nullptr);
    EXPECT_EQ(onePlusOne->GetRecurring1Plus1Package(0)->packageName, "ca0");
    EXPECT_EQ(onePlusOne->GetRecurring1Plus1Package(1), nullptr);  // beyond the card-album list

    // A cycle started on the base list keeps it while the option now says 1.
    auto payload = std::make_shared<Recurring1Plus1Payload>();
    // Option 0 records that this cycle began on the base list. It must win although the season
    // runs and today's option is 1.
    payload->cardAlbumPackOption = 0;
    Recurring1Plus1Service::SavePayload(payload);
    EXPECT_FALSE(Recurring1Plus1Service::IsUsingCardAlbumPack());
    EXPECT_EQ(onePlusOne->GetRecurring1Plus1Package(1)->packageName, "base1");
    // Passing the list explicitly bypasses the stored choice, which still says base list here.
    EXPECT_EQ(onePlusOne->GetRecurring1Plus1Package(0, true)->packageName, "ca0");

    // The rewards of all previews are joined into one list in order: the two paid previews hold
    // one reward each, so there are two entries, 2000 coins and then Clean.
    const auto paid = onePlusOne->GetRewards(1, false);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].amount, 2000);
    EXPECT_EQ(paid[1].type, Type::Clean);
    // The flag picks the side of the package: true reads the free pack, where base1 has 900 coins.
    EXPECT_EQ(onePlusOne->GetRewards(1, true).at(0).amount, 900);
    EXPECT_EQ(onePlusOne->GetRewardPreviews(0, true).size(), 1u);
    // Index 2 is one past the two base packages. Here the answer is an empty list, while the
    // package lookup itself answers null, so callers of these two need no null check.
    for (int32_t index : {2, -1}) {
        EXPECT_TRUE(onePlusOne->GetRewardPreviews(index, false).empty()) << index;
        EXPECT_TRUE(onePlusOne->GetRewards(index, true).empty()) << index;
    }

    // A card-album cycle stays on its list after the season ends.
    payload->cardAlbumPackOption = 1;
    Recurring1Plus1Service::SavePayload(payload);
    // With the season off today's check would choose the base list, so "ca0" can only come from
    // the stored option.
    seasonRuns = false;
    EXPECT_EQ(onePlusOne->GetRecurring1Plus1Package(0)->packageName, "ca0");

    // The stored flag is marked bought through the service; nothing happens without a payload.
    Recurring1Plus1Service::MarkPurchasePack();
    EXPECT_TRUE(Recurring1Plus1Service::FindPayload()->isPurchasePack);
    // The static lookup accepts null for both pointers and answers null.
    EXPECT_EQ(Recurring1Plus1Config::ResolvePackage(false, nullptr, nullptr, 0), nullptr);
}

TEST(RecurringPackChoiceTest, ANewCyclesPackageFollowsRevenueOrTier) {
    // The rows sit on both sides of the steps. Reaching 3, 5 or 15 already gives the next pack,
    // but 25 still belongs to pack 4 and only a higher amount such as 25.01 gives pack 5.
    const struct {
        float revenue;
        int32_t pack;
    } revenues[] = {{0.f, 0},   {2.99f, 0}, {3.f, 1},  {4.99f, 1},   {5.f, 2},  {10.f, 3},
                    {14.99f, 3}, {15.f, 4},  {25.f, 4}, {25.01f, 5}, {400.f, 5}};
    for (const auto& c : revenues) EXPECT_EQ(Recurring1Plus1Service::PackIdForRevenue(c.revenue), c.pack) << c.revenue;
    using Tier = UserSegmentTier;
    // F and D share pack 0, so seven tiers use six packs. Values outside the enum, such as 9 and
    // -1, also give pack 0 and so a valid index.
    const struct {
        Tier tier;
        int32_t pack;
    } tiers[] = {{Tier::F, 0}, {Tier::D, 0}, {Tier::C, 1}, {Tier::B, 2}, {Tier::A, 3}, {Tier::S, 4}, {Tier::SS, 5},
                 {static_cast<Tier>(9), 0}, {static_cast<Tier>(-1), 0}};
    for (const auto& c : tiers) EXPECT_EQ(RecurringOneOrAllService::PackIdForTier(c.tier), c.pack);
}

TEST_F(RecurringConfigsTest, DiscountLabelsAndPackNamesFollowThePackageIndex) {
    EXPECT_EQ(Recurring1Plus1Service::GetDiscountPercent(), "35%");  // no payload
    // One table checks two services. An index outside 0 to 5 is treated like index 0 of the same
    // list: 6 gives the base list's 40% and -1 the card-album list's 35%. The two lists name their
    // packs differently beyond the added "_1": index 5 is "splus" in one and "ss" in the other.
    const struct {
        int32_t index;
        bool cardAlbum;
        const char* discount;
        const char* packName;
    } cases[] = {
        {0, false, "40%", "recurring_1orall_df_2"},   {1, false, "30%", "recurring_1orall_c_2"},
        {4, false, "40%", "recurring_1orall_s_2"},    {5, false, "45%", "recurring_1orall_splus_2"},
        {6, false, "40%", "recurring_1orall_df_2"},   {0, true, "35%", "recurring_1orall_df_2_1"},
        {2, true, "30%", "recurring_1orall_bc_2_1"},  {5, true, "40%", "recurring_1orall_ss_2_1"},
        {-1, true, "35%", "recurring_1orall_df_2_1"},
    };
    auto payload = std::make_shared<Recurring1Plus1Payload>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.cardAlbum ? " card album" : ""));
        payload->currentPackId = c.index;
        payload->cardAlbumPackOption = c.cardAlbum ? 1 : 0;
        Recurring1Plus1Service::SavePayload(payload);
        // The discount is worked out from the saved payload, so the save has to come first; the
        // pack name depends only on its arguments.
        EXPECT_EQ(Recurring1Plus1Service::GetDiscountPercent(), c.discount);
        EXPECT_EQ(RecurringOneOrAllService::GetPackName(c.index, 2, c.cardAlbum), c.packName);
    }
}

// The shipped assets serve every package index the services choose (0 to 5), on both lists.
TEST(RecurringConfigAssetsTest, TheShippedAssetsHoldSixPackagesOnEveryList) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    // A catalog cached by an earlier test may come from other resources, so it is dropped before
    // the shipped one is loaded. The same call at the end keeps this one from reaching later
    // tests.
    platform::ProductCatalog::ResetDefaultForTests();
    const Recurring1Plus1Config* onePlusOne = Recurring1Plus1Config::Instance();
    const RecurringOneOrAllConfig* oneOrAll = RecurringOneOrAllConfig::Instance();
    ASSERT_NE(onePlusOne, nullptr);
    ASSERT_NE(oneOrAll, nullptr);
    EXPECT_EQ(onePlusOne->recurring1Plus1Packages.size(), 6u);
    EXPECT_EQ(onePlusOne->recurring1Plus1CA.size(), 6u);
    EXPECT_EQ(oneOrAll->Packages.size(), 6u);
    EXPECT_EQ(oneOrAll->PackagesCA.size(), 6u);
    for (int32_t index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        // Naming the list in the call checks both without storing a payload.
        for (bool ca : {false, true}) {
            const Recurring1Plus1Package* package = onePlusOne->GetRecurring1Plus1Package(index, ca);
            ASSERT_NE(package, nullptr);
            EXPECT_FALSE(package->productId.empty());
            // A pack the store does not sell could never be bought.
            EXPECT_NE(platform::ProductCatalog::LoadDefault().Find(package->productId), nullptr) << package->productId;
            EXPECT_FALSE(package->iapPack.empty());
            EXPECT_FALSE(package->freePack.empty());
        }
        // This lookup takes no list argument; with no payload stored it answers from the base
        // list.
        const RecurringOneOrAllPackage* package = oneOrAll->GetPackage(index);
        ASSERT_NE(package, nullptr);
        for (Pack type : {Pack::FirstPack, Pack::SecondPack, Pack::ThirdPack, Pack::FullPack}) {
            EXPECT_FALSE(package->GetProductId(type).empty());
            // The way back works only if the four ids of a package differ, because GetPackType
            // returns the first match. If the third pack shared the second's id, it would come
            // back as SecondPack.
            EXPECT_EQ(package->GetPackType(package->GetProductId(type)), type);
            EXPECT_FALSE(oneOrAll->GetEachPackReward(index, type)->empty());
        }
    }
    platform::ProductCatalog::ResetDefaultForTests();
    engine.reset();
}

}  // namespace
