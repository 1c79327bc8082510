// The Nightmare rewards: milestone walks and claims, rank tiers and their rewards, merging, the
// one-time end claim, fresh copies, and the reward asset as it ships and as a faulty one loads.
#include "events/nightmare/DizivUdedaruveRewards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Rewards = DizivUdedaruveRewards;
using Config = DizivUdedaruveRewardConfig;
using T = Reward::Type;

// Exercises the reward rules with a small hand-made config, and the loader with JSON written to a
// temporary resource folder. The static reward functions read whichever config is current: the
// fixture's override, or the asset once the override is cleared. Claims take a payload, mark it
// and return merged rewards, so tests check both the returned list and the marks. The merge and
// coverage tests need no config and run without the fixture.
Config::RankTier Tier(int32_t from, int32_t to, std::vector<Reward> rewards = {}, std::vector<AvatarType> avatars = {},
                      std::vector<FrameType> frames = {}) {
    Config::RankTier tier;
    tier.fromRank = from;
    tier.toRank = to;
    tier.rewards = std::move(rewards);
    tier.avatars = std::move(avatars);
    tier.frames = std::move(frames);
    return tier;
}

class DizivUdedaruveRewardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine comes first because the config is created as an engine object. Its resource
        // root is a temporary folder without a reward asset, so a config is found there only after
        // a test writes one.
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        config = platform::ScriptableObject::CreateInstance<Config>();
        // Milestones 100, 300 and 600; tiers 1, 2, 3, 4-10 and 11-50.
        config->milestones = {{100, {{T::Coins, 100}}},
                              {300, {{T::Coins, 50}, {T::Clean, 1}}},
                              {600, {{T::CAGold, 1}}}};
        // The repeated golden frame tells a raw tier list, which keeps both, from a merged claim,
        // which keeps one. Tier 11-50 likewise has two coin entries that stay apart until merged.
        config->rankTiers = {Tier(1, 1, {{T::Coins, 1000}}, {AvatarType::Nightmare},
                                  {FrameType::NightmareGolden, FrameType::NightmareSilver, FrameType::NightmareGolden}),
                             Tier(2, 2, {{T::Coins, 700}}), Tier(3, 3, {{T::Coins, 500}}),
                             Tier(4, 10, {{T::Coins, 300}}), Tier(11, 50, {{T::Coins, 100}, {T::Coins, 20}})};
        Config::SetOverride(config);
    }
    void TearDown() override {
        // The override is static and points at this test's config, so it is dropped before the
        // engine goes.
        Config::SetOverride(nullptr);
        engine.reset();
    }
    static DizivUdedaruvePayload Joined(int32_t tokens) {
        DizivUdedaruvePayload payload;
        payload.joined = true;
        payload.confirmedTokens = tokens;
        return payload;
    }
    // Loads the reward asset from the test's resource folder, as the game does.
    Config* LoadAsset(const std::string& json) {
        const auto file = resources.path() / "Configs" / "DizivUdedaruveRewardConfig.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed and flushed at the end of this statement, so the whole
        // file is on disk before the load.
        std::ofstream(file) << json;
        // While an override is set, the instance is the fixture's config and the file would not be
        // read.
        Config::SetOverride(nullptr);
        return Config::Instance();
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    Config* config = nullptr;
};

TEST_F(DizivUdedaruveRewardsTest, TheWalkStopsAtTheFirstThresholdAboveTheTotalAndSkipsTheClaimedOnes) {
    struct Case {
        int32_t tokens;
        std::vector<int32_t> claimed;
        std::vector<int32_t> expected;
    };
    // A total equal to a threshold reaches it: 99 gives nothing, 100 gives the first milestone. A
    // claimed threshold is passed over without ending the walk, so 5000 with 300 claimed still
    // gives 100 and 600.
    const Case cases[] = {
        {350, {100}, {300}}, {50, {}, {}}, {99, {}, {}}, {100, {}, {100}},
        {600, {}, {100, 300, 600}}, {5000, {300}, {100, 600}}, {5000, {100, 300, 600}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewards::GetReachedUnclaimedThresholds(c.tokens, &c.claimed), c.expected) << c.tokens;
    // A null claimed list counts as nothing claimed.
    EXPECT_EQ(Rewards::GetReachedUnclaimedThresholds(350, nullptr), (std::vector<int32_t>{100, 300}));

    // Thresholds out of order: the walk still ends at the first one above the total.
    config->milestones = {{100, {}}, {600, {}}, {300, {}}};
    // 300 lies below the total of 350, but it stands behind 600, where the walk has already ended.
    EXPECT_EQ(Rewards::GetReachedUnclaimedThresholds(350, nullptr), std::vector<int32_t>{100});
}

TEST_F(DizivUdedaruveRewardsTest, ClaimsPayEachMilestoneOnceAndAlwaysBringTheBarUpToTheTotal) {
    DizivUdedaruvePayload payload = Joined(350);
    // Both reached milestones are paid in one merged list: 100 + 50 coins make 150, and the single
    // Clean of the second follows.
    EXPECT_EQ(Rewards::ClaimMilestones(&payload), (std::vector<Reward>{{T::Coins, 150}, {T::Clean, 1}}));
    EXPECT_EQ(payload.claimedMilestones, (std::vector<int32_t>{100, 300}));
    EXPECT_EQ(payload.milestoneAnimatedTokens, 350);

    // 420 lies between 300, already claimed, and 600, so no threshold is newly reached.
    payload.confirmedTokens = 420;
    EXPECT_TRUE(Rewards::ClaimMilestones(&payload).empty()) << "nothing new";
    EXPECT_EQ(payload.claimedMilestones, (std::vector<int32_t>{100, 300}));
    EXPECT_EQ(payload.milestoneAnimatedTokens, 420) << "set again when nothing was new";

    payload.confirmedTokens = 600;
    // This variant marks the payload the same way but returns the thresholds it claimed, not their
    // rewards. A total of exactly 600 is enough.
    EXPECT_EQ(Rewards::ClaimMilestoneThresholds(&payload), std::vector<int32_t>{600});
    EXPECT_EQ(payload.claimedMilestones, (std::vector<int32_t>{100, 300, 600}));

    DizivUdedaruvePayload notJoined = Joined(350);
    notJoined.joined = false;
    EXPECT_TRUE(Rewards::ClaimMilestones(&notJoined).empty());
    EXPECT_TRUE(notJoined.claimedMilestones.empty());
    EXPECT_EQ(notJoined.milestoneAnimatedTokens, 0) << "a payload not joined is left alone";
    // A null payload gives an empty list instead of a crash.
    EXPECT_TRUE(Rewards::ClaimMilestones(nullptr).empty());
}

TEST_F(DizivUdedaruveRewardsTest, ARankTakesTheFirstCoveringTierElseTheLast) {
    // Each pair is a rank and the zero-based index of its tier. Both ends of a tier count, so 4, 7
    // and 10 all give index 3. Ranks 60, 0 and -3 lie in no tier and fall to the last one, index
    // 4.
    const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {3, 2}, {4, 3}, {7, 3}, {10, 3}, {11, 4},
                                                 {50, 4}, {60, 4}, {0, 4}, {-3, 4}};
    for (const auto& [rank, tier] : cases) EXPECT_EQ(Rewards::GetRankTier(rank), tier) << rank;

    // Overlapping tiers: the first in order wins.
    config->rankTiers = {Tier(1, 10, {{T::Coins, 1}}), Tier(5, 50, {{T::Coins, 2}})};
    // Rank 7 lies in both 1-10 and 5-50; the narrower or later tier gets no preference.
    EXPECT_EQ(Rewards::GetRankTier(7), 0);

    config->rankTiers.clear();
    // With no tiers the index is still 0, not a negative mark, so it must not be used on the list
    // without checking that the list has entries.
    EXPECT_EQ(Rewards::GetRankTier(7), 0);
    EXPECT_TRUE(Rewards::GetRankRewards(7).empty());
}

TEST_F(DizivUdedaruveRewardsTest, RankRewardsListTheRewardsThenTheAvatarsThenTheFrames) {
    // Avatars and frames become rewards whose amount holds the enum number of the item, not a
    // quantity. The list is not merged here, so the golden frame still appears twice, in tier
    // order.
    const std::vector<Reward> expected{{T::Coins, 1000},
                                       {T::Avatar, static_cast<int32_t>(AvatarType::Nightmare)},
                                       {T::Frame, static_cast<int32_t>(FrameType::NightmareGolden)},
                                       {T::Frame, static_cast<int32_t>(FrameType::NightmareSilver)},
                                       {T::Frame, static_cast<int32_t>(FrameType::NightmareGolden)}};
    EXPECT_EQ(Rewards::GetRankRewards(1), expected);
    // Rank 70 falls to the last tier, and its two coin entries come back separately as 100 and 20,
    // not as 120.
    EXPECT_EQ(Rewards::GetRankRewards(70), (std::vector<Reward>{{T::Coins, 100}, {T::Coins, 20}}));
}

TEST_F(DizivUdedaruveRewardsTest, TheEndRankIsClaimedOnceAndMerged) {
    DizivUdedaruvePayload payload = Joined(0);
    // The claim merges the same tier list, so five entries become four: the second golden frame is
    // dropped.
    EXPECT_EQ(Rewards::ClaimEndRank(&payload, 1),
              (std::vector<Reward>{{T::Coins, 1000},
                                   {T::Avatar, static_cast<int32_t>(AvatarType::Nightmare)},
                                   {T::Frame, static_cast<int32_t>(FrameType::NightmareGolden)},
                                   {T::Frame, static_cast<int32_t>(FrameType::NightmareSilver)}}));
    EXPECT_TRUE(payload.rankRewardClaimed);
    // Claiming the rank sets its own mark and leaves the event open; the final mark belongs to the
    // completion step below.
    EXPECT_FALSE(payload.rewardClaimed);
    EXPECT_TRUE(Rewards::ClaimEndRank(&payload, 1).empty()) << "a second claim pays nothing";

    DizivUdedaruvePayload settled = Joined(0);
    // The final mark alone blocks a rank claim, even though the rank's own mark is still unset.
    settled.rewardClaimed = true;
    EXPECT_TRUE(Rewards::ClaimEndRank(&settled, 2).empty());
    EXPECT_FALSE(settled.rankRewardClaimed) << "a refused claim changes nothing";
    EXPECT_TRUE(Rewards::ClaimEndRank(nullptr, 2).empty());

    DizivUdedaruvePayload ended = Joined(0);
    // Completion sets all three marks at once, including the rank mark of a payload whose rank was
    // not claimed, so a later claim pays nothing.
    Rewards::CompleteEnd(&ended);
    EXPECT_TRUE(ended.rankRewardClaimed && ended.finishedPopupShown && ended.rewardClaimed);
    EXPECT_TRUE(Rewards::ClaimEndRank(&ended, 2).empty());
}

TEST(DizivUdedaruveRewardsMergeTest, ProfileItemsOnceOthersSummedByTypeAndEventIdNothingBelowOne) {
    // For avatars and frames the amount is an identity. Adding two entries would name another
    // item: avatar 12 twice must stay 12, not become 24.
    const int32_t golden = static_cast<int32_t>(FrameType::NightmareGolden);
    const int32_t silver = static_cast<int32_t>(FrameType::NightmareSilver);
    struct Case {
        const char* name;
        std::vector<Reward> in, out;
    };
    // An entry below one is dropped before it can affect a sum: Clean -2 and Clean 1 give 1, not
    // -1. Event currency is kept apart by its id, so 5 and 1 of "a" become 6 while 7 of "b" stays.
    // A summed reward keeps the place of its first entry, which is why Clean 3 comes before the
    // coins.
    const Case cases[] = {
        {"coins summed, booster kept",
         {{T::Coins, 100}, {T::Coins, 50}, {T::AddSlot, 1}},
         {{T::Coins, 150}, {T::AddSlot, 1}}},
        {"zero and negative amounts dropped", {{T::Coins, 0}, {T::Clean, -2}, {T::Clean, 1}}, {{T::Clean, 1}}},
        {"event currency by event id",
         {{T::Event, 5, "a"}, {T::Event, 7, "b"}, {T::Event, 1, "a"}},
         {{T::Event, 6, "a"}, {T::Event, 7, "b"}}},
        {"two frames stay two, a repeated frame is one",
         {{T::Frame, golden}, {T::Frame, silver}, {T::Frame, golden}},
         {{T::Frame, golden}, {T::Frame, silver}}},
        {"an avatar and a frame of the same number are different items",
         {{T::Avatar, 12}, {T::Frame, 12}, {T::Avatar, 12}},
         {{T::Avatar, 12}, {T::Frame, 12}}},
        {"first appearance keeps its place",
         {{T::Clean, 1}, {T::Coins, 10}, {T::Clean, 2}},
         {{T::Clean, 3}, {T::Coins, 10}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rewards::Merge(c.in), c.out) << c.name;
}

TEST_F(DizivUdedaruveRewardsTest, EveryListIsAFreshCopyOfTheAsset) {
    // These writes go into the returned lists. If a function handed out the config's own rewards,
    // the amounts checked below would read 9999 and every later payout would be wrong.
    Rewards::GetMilestoneRewards(300).front().amount = 9999;
    Rewards::GetMilestones().front().Rewards.front().amount = 9999;
    Rewards::GetRankRewards(1).front().amount = 9999;
    std::vector<Reward> target;
    // Clones are appended to the target. The null source further down adds nothing, so the size
    // stays at one.
    Rewards::AddClones(target, &config->milestones.front().rewards);
    target.front().amount = 9999;
    Rewards::AddClones(target, nullptr);
    EXPECT_EQ(target.size(), 1u);
    EXPECT_EQ(config->milestones[1].rewards.front().amount, 50);
    EXPECT_EQ(config->milestones[0].rewards.front().amount, 100);
    EXPECT_EQ(config->rankTiers[0].rewards.front().amount, 1000);
    EXPECT_TRUE(Rewards::GetMilestoneRewards(200).empty()) << "no milestone has that threshold";
}

TEST_F(DizivUdedaruveRewardsTest, WithoutTheAssetNothingIsPaidAndTheLoaderSaysSo) {
    platform::ScopedLogCapture log;
    // Without the override the lookup goes to the temporary resource folder, which holds no asset
    // in this test.
    Config::SetOverride(nullptr);
    EXPECT_EQ(Config::Instance(), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[SINGLETON] The asset DizivUdedaruveRewardConfig could not be found in resource folder!"));
    EXPECT_TRUE(Rewards::MilestoneThresholds().empty());
    EXPECT_TRUE(Rewards::GetMilestones().empty());
    EXPECT_TRUE(Rewards::GetRankRewards(1).empty());
    EXPECT_EQ(Rewards::GetRankTier(1), 0);
    // A missing config has no milestones to reach, but the claim still runs for a joined payload,
    // so the bar moves up to 500.
    DizivUdedaruvePayload payload = Joined(500);
    EXPECT_TRUE(Rewards::ClaimMilestones(&payload).empty());
    EXPECT_EQ(payload.milestoneAnimatedTokens, 500) << "only the payload marks change";
    EXPECT_TRUE(Rewards::ClaimEndRank(&payload, 1).empty());
    // The rank claim is used up although it paid nothing, so a second claim on this payload is
    // refused even if a config is present by then.
    EXPECT_TRUE(payload.rankRewardClaimed);
}

TEST_F(DizivUdedaruveRewardsTest, TheShippedAssetHasNineAscendingMilestonesAndSevenTiersCoveringEveryRank) {
    // Reads the asset from the default resource root and passes its text through the loader in the
    // test's own folder, so the shipped content meets the same load checks as the faulty one
    // below.
    std::ifstream in(platform::Resources::DefaultRoot() / "Configs" / "DizivUdedaruveRewardConfig.json");
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(shipped.empty());
    // The capture starts before the load so that it sees any error or warning the loader writes.
    platform::ScopedLogCapture log;
    const Config* asset = LoadAsset(shipped);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    ASSERT_EQ(static_cast<int32_t>(asset->Milestones().size()), Rewards::MilestoneCount);
    ASSERT_EQ(static_cast<int32_t>(asset->RankTiers().size()), Rewards::RankTierCount);
    const std::vector<int32_t> thresholds = Rewards::MilestoneThresholds();
    // Strictly rising thresholds matter because the walk ends at the first one above the total; a
    // smaller one placed later could be missed.
    for (size_t i = 1; i < thresholds.size(); ++i) EXPECT_LT(thresholds[i - 1], thresholds[i]);
    EXPECT_TRUE(Config::UncoveredRanks(asset->RankTiers()).empty());
    // Merging drops amounts below one, so an empty result would mean a milestone that is reached
    // but pays nothing.
    for (const auto& milestone : Rewards::GetMilestones()) EXPECT_FALSE(Rewards::Merge(milestone.Rewards).empty());
    for (int32_t rank = 1; rank <= 50; ++rank) EXPECT_FALSE(Rewards::GetRankRewards(rank).empty()) << rank;
    // The podium wins the event's avatar and one Nightmare frame each.
    const FrameType podium[] = {FrameType::NightmareGolden, FrameType::NightmareSilver, FrameType::NightmareCopper};
    for (int32_t rank = 1; rank <= 3; ++rank) {
        const std::vector<Reward> rewards = Rewards::GetRankRewards(rank);
        EXPECT_NE(std::find(rewards.begin(), rewards.end(),
                            Reward(T::Avatar, static_cast<int32_t>(AvatarType::Nightmare))),
                  rewards.end())
            << rank;
        // The podium array starts at zero, so rank 1 looks for its first frame, the golden one, at
        // index 0.
        EXPECT_NE(std::find(rewards.begin(), rewards.end(), Reward(T::Frame, static_cast<int32_t>(podium[rank - 1]))),
                  rewards.end())
            << rank;
        // Each podium frame also needs a popup sprite name in the asset.
        EXPECT_FALSE(asset->GetRewardPopupFrameSprite(podium[rank - 1]).empty());
    }
    EXPECT_FLOAT_EQ(asset->RewardPopupFrameIconSize(), 230.0f);
}

TEST_F(DizivUdedaruveRewardsTest, TiersLeavingARankUncoveredAreReportedAtLoadAndStillPayTheLastTier) {
    platform::ScopedLogCapture log;
    // Ranks 11 to 20 are left out between the two tiers. The loader reports the gap but still
    // returns the config, so play goes on with the fallback.
    const Config* asset = LoadAsset(R"({"rankTiers": [
        {"fromRank": 1, "toRank": 10, "rewards": [{"type": 0, "amount": 500}]},
        {"fromRank": 21, "toRank": 50, "rewards": [{"type": 0, "amount": 100}]}]})");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[DizivUdedaruve] reward tiers leave ranks 11-20 uncovered: they pay the last tier"));
    // Rank 15 lies in neither tier and takes the last in the list, 21-50, with its 100 coins.
    EXPECT_EQ(Rewards::GetRankRewards(15), (std::vector<Reward>{{T::Coins, 100}}));
}

TEST(DizivUdedaruveRewardConfigTest, UncoveredRanksAreThoseOfOneToFiftyNoTierHolds) {
    // Both ends are included, so 46 to 50 gives five ranks.
    const auto range = [](int32_t from, int32_t to) {
        std::vector<int32_t> ranks;
        for (int32_t r = from; r <= to; ++r) ranks.push_back(r);
        return ranks;
    };
    struct Case {
        const char* name;
        std::vector<Config::RankTier> tiers;
        std::vector<int32_t> uncovered;
    };
    // Overlaps and ranks above 50 do no harm to the cover. Tiers 1-1 and 3-45 leave 2 and 46 to
    // 50. A tier from 50 to 40 can hold no rank, because none is both at least 50 and at most 40,
    // so rank 50 stays uncovered beside 1-49.
    const Case cases[] = {
        {"exact cover", {Tier(1, 1), Tier(2, 3), Tier(4, 50)}, {}},
        {"overlap and beyond 50", {Tier(1, 30), Tier(20, 80)}, {}},
        {"a hole and a short end", {Tier(1, 1), Tier(3, 45)}, [&] {
             std::vector<int32_t> r{2};
             for (int32_t x : range(46, 50)) r.push_back(x);
             return r;
         }()},
        {"a reversed tier covers nothing", {Tier(1, 49), Tier(50, 40)}, {50}},
        {"no tiers", {}, range(1, 50)},
    };
    for (const Case& c : cases) EXPECT_EQ(Config::UncoveredRanks(c.tiers), c.uncovered) << c.name;
}

}  // namespace
