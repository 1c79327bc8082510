/*
 * Checks the three Christmas offer configs against small hand-made data: the snowflake milestone
 * ladder with its claims, the trimming of loaded endless stages, the bonus package lookups, and
 * reading the assets from JSON. The fixture starts an engine on temporary directories, installs
 * the two player records and builds a three-milestone ladder in memory. Claims change those
 * records and raise resource events, which a delegate collects so that a test can compare both the
 * balances and the reported order. The loading tests feed JSON through the type reader or through
 * files under Configs, and a log capture counts the errors this produces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "level_flow/rewards/RewardEventRouting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapWishlistConfig.h"
#include "support/TempDir.h"

namespace {

using Type = Reward::Type;
using Segment = UserSegmentType;

// Sets only the reward list, which is an optional in the preview; the chest type keeps its
// default.
RewardPreview Rewards(std::vector<Reward> rewards) {
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    return preview;
}

// The delegate captures this fixture, so it has to be removed from the global event before the
// fixture goes away. TearDown does that, and it also clears the global records so that no test
// sees another's balances.
class ChristmasConfigsTest : public ::testing::Test {
  protected:
    // The engine comes first, because the directories it is given must be set before the player
    // data is loaded. The event subscription follows the records, so loading them adds nothing to
    // the collected events.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Load();
        MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
        ResourceEvents::OnResource.Add(onResource);

        // The second number of each milestone is its own step, not a running total: 10, then 20
        // more, then 30 more. Milestone 2 lists its event reward before its coins, which the claim
        // tests use to check the payout order.
        endless = platform::ScriptableObject::CreateInstance<ChristmasIapEndlessConfig>();
        // Sums 10, 30, 60.
        endless->snowflakes = {
            {1, 10, Rewards({{Type::Coins, 100}})},
            {2, 20, Rewards({{Type::Event, 3, "winter_gift"}, {Type::Coins, 5}})},
            {3, 30, Rewards({{Type::Coins, 1000}})},
        };
    }
    // Undoes SetUp in reverse: the subscription, then the records, and the engine last.
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onResource);
        MiniGameData1::SetInstance(nullptr);
        GameData::Install(nullptr);
        engine.reset();
    }

    // "name amount placement" of each earn, in order.
    std::vector<std::string> Earns() const {
        // Spending events are skipped. A grant of 100 coins from a claim reads "coin 100
        // endless_present".
        std::vector<std::string> earns;
        for (const auto& e : events)
            if (e.earn) earns.push_back(e.name + " " + std::to_string(e.amount) + " " + e.placement);
        return earns;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    ChristmasIapEndlessConfig* endless = nullptr;
    std::vector<ResourceEvent> events;
    // Earns() is read straight after a claim, so the tests rely on events arriving during the call
    // itself.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) { events.push_back(e); }};
    platform::ScopedLogCapture log;
};

TEST_F(ChristmasConfigsTest, TheSnowflakeWalkNamesTheMilestoneWorkedTowardAndItsProgress) {
    struct Case {
        int count;
        int milestone;  // id; 0 for none
        int progress;
        int target;
        float fill;
    };
    // Progress is the count less the sums already passed: 25 is past 10, so it stands at 15 of
    // milestone 2's 20, a fill of 0.75. Reaching a sum exactly moves on to the next milestone, as
    // 10 and 30 show. From 60 on, the last milestone stays named with 0 of 0 and a full bar. A
    // negative count keeps its raw progress of -5, but the fill stops at 0.
    const std::vector<Case> cases = {
        {0, 1, 0, 10, 0.f},     {9, 1, 9, 10, 0.9f},   {10, 2, 0, 20, 0.f}, {25, 2, 15, 20, 0.75f},
        {30, 3, 0, 30, 0.f},    {59, 3, 29, 30, 29.f / 30.f}, {60, 3, 0, 0, 1.f}, {2147483647, 3, 0, 0, 1.f},
        {-5, 1, -5, 10, 0.f},
    };
    for (const Case& c : cases) {
        const auto* stage = endless->GetSnowflakeStage(c.count);
        // A fatal check, because the next line reads through the pointer.
        ASSERT_NE(stage, nullptr) << c.count;
        EXPECT_EQ(stage->id, c.milestone) << c.count;
        EXPECT_EQ(endless->GetSnowflakeCurrentStageProgress(c.count), c.progress) << c.count;
        EXPECT_EQ(endless->GetSnowflakeCurrentStageTarget(c.count), c.target) << c.count;
        EXPECT_FLOAT_EQ(endless->GetSnowflakeProgressFill(c.count), c.fill) << c.count;
    }

    endless->snowflakes.clear();
    EXPECT_EQ(endless->GetSnowflakeStage(5), nullptr);
    EXPECT_EQ(endless->GetSnowflakeCurrentStageProgress(5), 0);
    EXPECT_EQ(endless->GetSnowflakeCurrentStageTarget(5), 0);
    // No target left is a full bar, not a division by zero.
    EXPECT_EQ(endless->GetSnowflakeProgressFill(5), 1.f);
}

TEST_F(ChristmasConfigsTest, AClaimGrantsEveryCrossedMilestoneInOrderAndNothingElse) {
    const int coins = GameData::Instance()->Coin();
    struct Case {
        int before;
        int after;
        int coinsGained;
        int pickaxes;
        std::vector<std::string> earns;
    };
    // A milestone is paid when its sum lies above the count before and at or below the count
    // after. From 8 to 35 that takes in 10 and 30 but not 60: 100 coins, then 3 pickaxes and 5
    // coins. Starting from 60 nothing is left to cross.
    const std::vector<Case> cases = {
        // The pickaxes of milestone 2 come before its common grant, after milestone 1's coins.
        {8, 35, 105, 3,
         {"coin 100 endless_present", "christmas_trinkets_pickaxes 3 endless_present", "coin 5 endless_present"}},
        {10, 12, 0, 0, {}},  // 10 was reached by the claim before
        {9, 10, 100, 0, {"coin 100 endless_present"}},
        {55, 500, 1000, 0, {"coin 1000 endless_present"}},
        {60, 90, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // The delegate keeps appending for the whole test, so each row starts from an empty list.
        events.clear();
        const int coinsBefore = GameData::Instance()->Coin();
        const int pickaxesBefore = MiniGameData1::Instance()->Pickaxes();
        endless->CheckClaimSnowflakesBonusReward(c.before, c.after);
        EXPECT_EQ(GameData::Instance()->Coin() - coinsBefore, c.coinsGained) << c.before << "->" << c.after;
        EXPECT_EQ(MiniGameData1::Instance()->Pickaxes() - pickaxesBefore, c.pickaxes) << c.before << "->" << c.after;
        EXPECT_EQ(Earns(), c.earns) << c.before << "->" << c.after;
    }
    // The rows' gains add up: 105 + 0 + 100 + 1000 + 0.
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 1205);
}

// From 10 to 30 only milestone 2 is crossed. Its pickaxes have no record to go to, so they must
// not be reported as earned, while its coins are still paid.
TEST_F(ChristmasConfigsTest, WithoutAMiniGameRecordNoPickaxeEarnIsReported) {
    MiniGameData1::SetInstance(nullptr);
    endless->CheckClaimSnowflakesBonusReward(10, 30);
    EXPECT_EQ(Earns(), std::vector<std::string>{"coin 5 endless_present"});
}

TEST_F(ChristmasConfigsTest, AMiniGamePickaxeMilestoneIsPaidOnceWhileTheMiniGameShows) {
    // The common grant pays a "christmas_minigame" reward as pickaxes too, but only while the
    // mini-game shows: that is when a second payment would happen.
    struct MiniGameShowing : RewardEventRouting {
        bool CanShowChristmasMinigame() override { return true; }
    } routing;
    RewardEventRouting::Install(&routing);
    // Declared after the routing object, so it is destroyed first: the global pointer is cleared
    // before the object it points to is gone, however the test ends.
    struct Uninstall {
        ~Uninstall() { RewardEventRouting::Install(nullptr); }
    } uninstall;
    // Index 1 is the milestone with the sum of 30, the only one that the claim from 10 to 30
    // crosses.
    endless->snowflakes[1].rewardInfo1 = Rewards({{Type::Event, 3, "christmas_minigame"}, {Type::Coins, 5}});

    const int pickaxes = MiniGameData1::Instance()->Pickaxes();
    endless->CheckClaimSnowflakesBonusReward(10, 30);
    // Paying through both routes would give 6 here.
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes() - pickaxes, 3);
    EXPECT_EQ(Earns(), (std::vector<std::string>{"christmas_trinkets_pickaxes 3 endless_present", "coin 5 endless_present"}));
}

TEST_F(ChristmasConfigsTest, TheLoadedLadderEndsBeforeAProductIdWithoutAPackNameAndNeedsThreeStages) {
    ChristmasIapEndlessConfig::EnsureRegistered();
    // The stage checks run in the registered reader, so the test calls it directly; a config
    // filled by hand, like the fixture's, does not pass through them.
    const platform::TypeRegistry::Entry* type =
        platform::TypeRegistry::Find(platform::TypeName<ChristmasIapEndlessConfig>());
    ASSERT_TRUE(type && type->reader);
    const std::string id48 = "puzzle.tanglory.mirthwind.christmas_endless_0002";
    // One character shorter than the 48-character id, so the two rows that use them sit on either
    // side of the length limit.
    const std::string id47 = id48.substr(0, 47);
    // A bad id drops its own stage and all those behind it, even free ones: with stage 4 bad,
    // stages 1 to 3 stay and the free stage 5 is lost. With stage 2 bad only one stage is left,
    // below the minimum of three, so none is kept and a second error follows. The error texts are
    // fragments to look for, but their number must match exactly.
    const struct {
        const char* name;
        std::vector<std::string> stages;  // "" is a free stage, else an IAP stage's product id
        int kept;
        std::vector<std::string> errors;
    } rows[] = {
        {"three stages", {"", id48, ""}, 3, {}},
        {"two stages: unavailable", {"", ""}, 0, {"2 usable stages, the ladder needs 3: the offer is unavailable"}},
        {"a 47-character id ends the ladder before it", {"", "", "", id47, ""}, 3,
         {"stage 4: product id '" + id47 + "' is too short for a pack name: the ladder ends before it"}},
        {"a short id on stage 2 leaves too few", {"", "xmas_a", "", ""}, 0,
         {"stage 2: product id 'xmas_a' is too short", "1 usable stages, the ladder needs 3"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string json = R"({"stages":[)";
        for (size_t i = 0; i < row.stages.size(); ++i)
            json += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i + 1) + R"(,"tokenBonus":5,"itemType":)" +
                    (row.stages[i].empty() ? "0" : "1") + R"(,"iapProductId":")" + row.stages[i] + R"(","rewardInfo":[]})";
        json += R"(],"snowflakes":[]})";
        auto* config = platform::ScriptableObject::CreateInstance<ChristmasIapEndlessConfig>();
        // Drops the errors of earlier rows, since the count below must cover this row alone.
        log->Clear();
        type->reader(json, *config);
        EXPECT_EQ(config->GetMaxStage(), row.kept);
        // What is kept is the front of the list in its order, with ids running from 1.
        for (int32_t i = 0; i < config->GetMaxStage(); ++i) EXPECT_EQ(config->stages[static_cast<size_t>(i)].id, i + 1);
        EXPECT_EQ(log->Count(platform::LogType::Error), static_cast<int>(row.errors.size()));
        for (const auto& error : row.errors) EXPECT_TRUE(log->Contains(platform::LogType::Error, error)) << error;
    }
}

TEST_F(ChristmasConfigsTest, BonusPackagesAreFoundBySegmentIdLogicAndClampedPosition) {
    auto* bonus = platform::ScriptableObject::CreateInstance<ChristmasIapBonusConfig>();
    auto package = [](int id, int index, std::vector<Segment> segments, int logic) {
        ChristmasIapBonusConfig::Package p;
        p.id = id;
        p.index = index;
        p.segmentsType = std::move(segments);
        p.iapLogicId = static_cast<IapLogicId>(logic);
        return p;
    };
    // Id, index and logic id differ within each package, so a lookup that compares the wrong field
    // finds the wrong package or none. Two packages hold PayerWhale, so the search by segment has
    // to settle on the first.
    bonus->packages = {package(5, 0, {Segment::NewUser}, 40), package(6, 1, {Segment::PayerWhale}, 41),
                       package(7, 2, {Segment::PayerWhale, Segment::NonSpend}, 42)};
    EXPECT_EQ(bonus->TotalPackage(), 3);

    // Starts at a value that no lookup gives, to show that the position is written both on a hit
    // and, as -1, on a miss.
    int position = 99;
    const auto* whale = bonus->GePackageBySegment(Segment::PayerWhale, position);
    ASSERT_NE(whale, nullptr);
    EXPECT_EQ(whale->Id(), 6);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(bonus->GePackageBySegment(Segment::AdAddict, position), nullptr);
    EXPECT_EQ(position, -1);

    struct Case {
        int position;
        int id;
    };
    // Positions outside the list are clamped to its ends: -3 gives the first package and 99 the
    // last.
    for (const Case c : {Case{-3, 5}, Case{0, 5}, Case{2, 7}, Case{99, 7}})
        EXPECT_EQ(bonus->GetPackageAt(c.position)->Id(), c.id) << c.position;

    EXPECT_EQ(bonus->FindPackage(0), nullptr);
    ASSERT_NE(bonus->FindPackage(7), nullptr);
    EXPECT_EQ(bonus->FindPackage(7)->Index(), 2);
    // The argument's type picks the overload: a plain int searches by package id, an IapLogicId by
    // logic id.
    ASSERT_NE(bonus->FindPackage(static_cast<IapLogicId>(41)), nullptr);
    EXPECT_EQ(bonus->FindPackage(static_cast<IapLogicId>(41))->Id(), 6);
    EXPECT_EQ(bonus->FindPackage(static_cast<IapLogicId>(43)), nullptr);

    // An empty list is an authoring fault: none and an error, never a read outside the list.
    bonus->packages.clear();
    // Compared as a difference, so errors logged earlier do not matter.
    const auto errors = log->Count(platform::LogType::Error);
    EXPECT_EQ(bonus->GetPackageAt(0), nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), errors + 1);
}

TEST_F(ChristmasConfigsTest, TheAssetsAreReadAndTheWishlistChestIsHandedOutAsACopy) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a config reads it.
    auto write = [this](const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    write("ChristmasIapWishlistConfig",
          R"({"chestInfo": {"chestType": 3, "rewards": [{"type": 0, "amount": 500}]}, "avatarRewardType": 2, "frameRewardType": 1})");
    // The two plain free stages are there to reach the ladder's minimum of three; with the first
    // stage alone the loaded ladder would be empty. Its product id has the full 48 characters.
    write("ChristmasIapEndlessConfig",
          R"({"stages": [{"id": 1, "tokenBonus": 15, "itemType": 1,
                          "iapProductId": "puzzle.tanglory.mirthwind.christmas_endless_0001",
                          "rewardInfo": [{"chestType": 0, "rewards": [{"type": 2, "amount": 1}]}]},
                         {"id": 2, "tokenBonus": 5, "itemType": 0, "iapProductId": "", "rewardInfo": []},
                         {"id": 3, "tokenBonus": 5, "itemType": 0, "iapProductId": "", "rewardInfo": []}],
              "snowflakes": [{"id": 1, "tokenRequire": 10, "rewardInfo1": {"chestType": 0, "rewards": [{"type": 6, "amount": 2, "eventId": "e"}]}}]})");
    write("ChristmasIapBonusConfig", R"({"packages": [{"id": 3, "index": 1, "segmentsType": [6], "iapLogicId": 12}]})");

    ChristmasIapWishlistConfig* wishlist = ChristmasIapWishlistConfig::Instance();
    ASSERT_NE(wishlist, nullptr);
    EXPECT_EQ(wishlist->AvatarRewardType(), static_cast<AvatarType>(2));
    EXPECT_EQ(wishlist->FrameRewardType(), static_cast<FrameType>(1));
    RewardPreview chest = wishlist->ChestInfo();
    ASSERT_TRUE(chest.rewards.has_value());
    // Changes one reward and adds another in the returned chest. The later reads must still give
    // one reward of 500, or a caller could alter the shared config.
    chest.rewards->at(0).amount = 1;
    chest.rewards->push_back({Type::Coins, 7});
    EXPECT_EQ(wishlist->ChestInfo().chestType, ChestType::Level3);
    ASSERT_EQ(wishlist->ChestInfo().rewards->size(), 1u);
    EXPECT_EQ(wishlist->ChestInfo().rewards->at(0).amount, 500);

    ChristmasIapEndlessConfig* loaded = ChristmasIapEndlessConfig::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMaxStage(), 3);
    EXPECT_EQ(loaded->stages[0].tokenBonus, 15);
    EXPECT_EQ(loaded->stages[0].itemType, ChristmasItemType::IAP);
    EXPECT_EQ(loaded->stages[0].iapProductId, "puzzle.tanglory.mirthwind.christmas_endless_0001");
    ASSERT_EQ(loaded->stages[0].rewardInfo.size(), 1u);
    EXPECT_EQ(loaded->snowflakes[0].rewardInfo1.Primary()->eventId, "e");

    ChristmasIapBonusConfig* bonus = ChristmasIapBonusConfig::Instance();
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(bonus->FindPackage(static_cast<IapLogicId>(12)), nullptr);
    // The segment is stored in the JSON as its number, so this ties 6 to PayerWhale; renumbering
    // the enum would change what existing assets mean.
    EXPECT_TRUE(bonus->FindPackage(3)->Contains(Segment::PayerWhale));
}

}  // namespace
