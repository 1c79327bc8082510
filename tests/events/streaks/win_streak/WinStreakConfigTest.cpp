/*
 * Checks the rules behind the win streak's rewards: progress and checkpoints, the lookup of
 * strategies by id, the Halloween dates, what a milestone pays, the popup names and the shipped
 * asset. Small builders make rewards and strategies in memory, so the table rules run as plain
 * tests, while those that need a player record or a saved payload use the WinStreakTest fixture.
 * Two separate stores matter throughout: the payload lists the reward ids claimed in a cycle, and
 * GameData marks one-time rewards the player owns. The last test loads the real asset and moves a
 * payload between its two strategies and back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakProgressMigrations.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using test::Coins;
using test::Milestone;
using test::WinStreakTest;

// A plain reward is reclaimable unless told otherwise, which means it is paid even if its id is
// marked as owned. Passing false makes it a one-time reward.
WSReward Plain(WSRewardType type, int32_t amount, const std::string& id, bool reclaimable = true) {
    WSReward reward;
    reward.rewardType = type;
    reward.amount = amount;
    reward.rewardId = id;
    reward.isReclaimable = reclaimable;
    return reward;
}

// A link takes no reclaimable flag: links count as one-time rewards, as AsReward shows further
// down.
WSFallbackReward Link(WSRewardType type, int32_t amount, const std::string& id) {
    WSFallbackReward link;
    link.rewardType = type;
    link.amount = amount;
    link.rewardId = id;
    return link;
}

// Builds a reward that pays the first of its links the player does not own yet. The outer kind and
// amount are just filled with usable values; what is paid comes from the links.
WSReward Chain(const std::string& id, std::vector<WSFallbackReward> links) {
    WSReward reward;
    reward.rewardType = WSRewardType::Avatar;
    reward.amount = 1;
    reward.rewardId = id;
    reward.isReclaimable = false;
    reward.isFallback = true;
    reward.fallbackRewards = std::move(links);
    return reward;
}

// Makes one milestone per streak, each paying 10 coins under the id "b" plus the streak, so {3, 5}
// gives "b3" and "b5". The checkpoints are given as streak values, not as indexes.
WinStreakStrategySO Strategy(int32_t id, std::vector<int32_t> streaks, std::vector<int32_t> checkpoints = {}) {
    WinStreakStrategySO s;
    s.id = id;
    s.name = "Strategy" + std::to_string(id);
    for (int32_t streak : streaks) {
        const bool checkpoint = std::find(checkpoints.begin(), checkpoints.end(), streak) != checkpoints.end();
        s.milestones.push_back(Milestone(streak, checkpoint, {Coins("b" + std::to_string(streak), 10)}));
    }
    // The maximum is taken from the last entry, so the streaks have to be passed in ascending
    // order.
    s.maxStreak = streaks.empty() ? 0 : streaks.back();
    return s;
}

// ---- the milestone table ----

TEST(WinStreakStrategyTest, ProgressWithinTheCurrentSegment) {
    // The segments run 0 to 3, 3 to 5 and 5 to 8. Streak 4 is (4 - 3) / (5 - 3) = 0.5 and streak 7
    // is (7 - 5) / (8 - 5) = 2/3. Landing on a milestone reads as a full segment, not as the start
    // of the next. Values below 0 and above the last milestone are held at 0 and 1.
    const WinStreakStrategySO s = Strategy(1, {3, 5, 8});
    const struct {
        int32_t streak;
        float progress;
    } cases[] = {{-2, 0.f}, {0, 0.f}, {2, 2.f / 3}, {3, 1.f}, {4, 0.5f}, {5, 1.f}, {7, 2.f / 3}, {8, 1.f}, {20, 1.f}};
    for (const auto& c : cases) EXPECT_NEAR(s.GetProgressPercent(c.streak), c.progress, 1e-4) << "streak " << c.streak;

    EXPECT_EQ(Strategy(1, {}).GetProgressPercent(3), 0.f);
    // A first milestone needing nothing divides by one, not by zero.
    EXPECT_EQ(Strategy(1, {0, 4}).GetProgressPercent(0), 0.f);
    // The second segment is measured from the milestone at 0, so 2 of 4 is a half.
    EXPECT_NEAR(Strategy(1, {0, 4}).GetProgressPercent(2), 0.5f, 1e-4);
}

TEST(WinStreakStrategyTest, CheckpointStreakIsTheHighestCheckpointReached) {
    // 7 is a milestone but not a checkpoint, so streaks 7 and 9 still fall back to 5.
    const WinStreakStrategySO s = Strategy(1, {5, 7, 10}, {5, 10});
    const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {4, 0}, {5, 5}, {7, 5}, {9, 5}, {10, 10}, {12, 10}};
    for (auto [streak, checkpoint] : cases) EXPECT_EQ(s.GetCheckpointStreak(streak), checkpoint) << "streak " << streak;
    // A table without checkpoints answers 0 even at its last milestone.
    EXPECT_EQ(Strategy(1, {3, 6}).GetCheckpointStreak(6), 0);
}

TEST(WinStreakStrategyTest, RewardKindsConvertAndAnUnknownKindIsAnArgumentError) {
    // BoostersSet and Avatar both convert to the general Event type. GetRewardsAsModel treats
    // those two separately for a plain reward, so the bare conversion does not tell them apart.
    const std::pair<WSRewardType, Reward::Type> table[] = {
        {WSRewardType::Coin, Reward::Type::Coins},           {WSRewardType::Heart, Reward::Type::HeartTime},
        {WSRewardType::Scissor, Reward::Type::MagicBox},     {WSRewardType::Hammer, Reward::Type::AddSlot},
        {WSRewardType::Broom, Reward::Type::Clean},          {WSRewardType::BoostersSet, Reward::Type::Event},
        {WSRewardType::Avatar, Reward::Type::Event},         {WSRewardType::BronzePack, Reward::Type::CABronze},
        {WSRewardType::EmeraldPack, Reward::Type::CAEmerald}, {WSRewardType::SilverPack, Reward::Type::CASilver},
        {WSRewardType::AmethystPack, Reward::Type::CAAmethyst}, {WSRewardType::RubyPack, Reward::Type::CARuby},
    };
    for (auto [from, to] : table) EXPECT_EQ(WSRewardTypeUtil::ToModelType(from), to) << static_cast<int>(from);
    // Values outside the table must throw and not come out as some default type, which would pay
    // the wrong thing.
    for (int32_t bad : {-1, 12}) {
        try {
            WSRewardTypeUtil::ToModelType(static_cast<WSRewardType>(bad));
            // Reached just when the conversion did not throw.
            ADD_FAILURE() << bad << " converted";
        } catch (const platform::ArgumentOutOfRangeException& e) {
            // The message has to name the parameter, so a log shows which argument was out of
            // range.
            EXPECT_NE(std::string(e.what()).find("wsRewardType"), std::string::npos) << e.what();
        }
    }
}

TEST(WinStreakStrategyTest, UsableRewards) {
    const auto bad = static_cast<WSRewardType>(42);
    // Each unusable row breaks a single field of an otherwise good reward. For a chain the outer
    // id and all links count: one bad link makes the whole chain unusable, and so does having
    // none.
    const struct {
        const char* name;
        WSReward reward;
        bool usable;
    } cases[] = {
        {"plain", Plain(WSRewardType::Coin, 5, "c"), true},
        {"blank id", Plain(WSRewardType::Coin, 5, "  "), false},
        {"no amount", Plain(WSRewardType::Coin, 0, "c"), false},
        {"unknown kind", Plain(bad, 5, "c"), false},
        {"chain", Chain("f", {Link(WSRewardType::Avatar, 12, "l1"), Link(WSRewardType::Coin, 1, "l2")}), true},
        {"chain without links", Chain("f", {}), false},
        {"chain with a blank link id", Chain("f", {Link(WSRewardType::Coin, 1, "")}), false},
        {"chain with a link of no amount", Chain("f", {Link(WSRewardType::Coin, 0, "l")}), false},
        {"chain with an unknown link kind", Chain("f", {Link(bad, 1, "l")}), false},
        {"chain with a blank id", Chain("", {Link(WSRewardType::Coin, 1, "l")}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(WinStreakStrategySO::IsRewardUsable(c.reward), c.usable) << c.name;
}

TEST(WinStreakStrategyTest, CardAlbumTableValidity) {
    // Each call edits a fresh copy of the small strategy, so the edits do not add up.
    auto withAlbum = [](auto edit) {
        WinStreakStrategySO s = test::SmallStrategy();
        edit(s);
        return s.HasValidCardAlbumMilestones();
    };
    EXPECT_TRUE(withAlbum([](WinStreakStrategySO&) {}));
    // The album table has to mirror the base table. An empty one, one that is a milestone short
    // and one facing an empty base table all fail.
    EXPECT_FALSE(withAlbum([](WinStreakStrategySO& s) { s.cardAlbumMilestones.clear(); }));
    EXPECT_FALSE(withAlbum([](WinStreakStrategySO& s) { s.cardAlbumMilestones.pop_back(); }));
    EXPECT_FALSE(withAlbum([](WinStreakStrategySO& s) { s.milestones.clear(); }));
    // The base milestone at index 1 needs 5, so an album milestone asking for 6 no longer lines up
    // with it.
    EXPECT_FALSE(withAlbum([](WinStreakStrategySO& s) { s.cardAlbumMilestones[1].streakRequired = 6; }));
    // Each album milestone must pay something, and each of its rewards must be usable: an empty
    // list fails, and so does an amount of 0.
    EXPECT_FALSE(withAlbum([](WinStreakStrategySO& s) { s.cardAlbumMilestones[2].rewards.clear(); }));
    EXPECT_FALSE(withAlbum([](WinStreakStrategySO& s) { s.cardAlbumMilestones[0].rewards[0].amount = 0; }));
    // The base table's own rewards are not judged.
    EXPECT_TRUE(withAlbum([](WinStreakStrategySO& s) { s.milestones[0].rewards.clear(); }));
}

// ---- the catalogue ----

TEST(WinStreakCatalogueTest, InvalidAndDuplicateIdsAreLoggedAndSkipped) {
    platform::ScopedLogCapture log;
    WinStreakConfig config;
    // Ids 0 and -3 are invalid and the second 1 is a repeat. That leaves 1 and 2, and the entry
    // listed first keeps the id.
    config.strategies = {Strategy(0, {2}), Strategy(1, {2}), Strategy(-3, {2}), Strategy(1, {4}), Strategy(2, {6})};
    config.strategies[1].name = "First";
    config.strategies[3].name = "Second";

    // The first lookup builds the catalogue, so the errors checked below are logged here.
    ASSERT_NE(config.GetStrategyById(1), nullptr);
    EXPECT_EQ(config.GetStrategyById(1)->name, "First");
    EXPECT_EQ(config.GetStrategyById(2)->GetBaseMilestone(0).streakRequired, 6);
    // Rejected ids, unused ids and very large ones are all plain misses with a null result.
    for (int32_t id : {0, -3, 3, 2000000000}) EXPECT_EQ(config.GetStrategyById(id), nullptr) << id;
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "WinStreakConfig: Strategy 'Strategy0' has invalid id 0. IDs must be > 0."));
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "WinStreakConfig: Strategy 'Strategy-3' has invalid id -3. IDs must be > 0."));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "WinStreakConfig: Duplicate id 1 for strategy 'Second'."));
    // Built once: asking again logs nothing more.
    config.GetStrategyById(1);
    // Three errors in all: ids 0 and -3, and the repeated 1. Further lookups must not raise the
    // number.
    EXPECT_EQ(log->Count(platform::LogType::Error), 3);

    // A list filled again after the build is catalogued anew, not read through stale entries.
    config.strategies = {Strategy(7, {3})};
    // The old id has to disappear along with the new one being found; otherwise the lookup would
    // still be answering from the previous list.
    EXPECT_EQ(config.GetStrategyById(1), nullptr);
    ASSERT_NE(config.GetStrategyById(7), nullptr);
    EXPECT_EQ(config.GetStrategyById(7)->GetBaseMilestone(0).streakRequired, 3);
}

// ---- the theme of a cycle ----

TEST(WinStreakThemeTest, HalloweenWeeksByTheUtcDateOfTheCycleStart) {
    const auto plus7 = platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7));
    const auto minus5 = platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(-5));
    // The true rows all fall on 2, 9, 16, 23 or 30 October 2026 once read in UTC; the time of day
    // does not matter. Midnight on the 10th at UTC+7 is 17:00 on the 9th in UTC and counts, while
    // midnight on the 9th is still the 8th and does not. The first two rows pair a UTC start with
    // a zone that would move it to another date, showing that such a start is not shifted.
    const struct {
        const char* name;
        DateTime start;
        const platform::TimeZoneInfo* zone;
        bool halloween;
    } cases[] = {
        {"UTC start of a week", DateTime(2026, 10, 16, DateTimeKind::Utc), minus5.get(), true},
        {"UTC start late in the day", DateTime(2026, 10, 30, 23, 59, 59, DateTimeKind::Utc), plus7.get(), true},
        {"UTC start a day off", DateTime(2026, 10, 17, DateTimeKind::Utc), plus7.get(), false},
        {"UTC+7 07:00 is 00:00 UTC", DateTime(2026, 10, 2, 7, 0, 0), plus7.get(), true},
        {"UTC+7 midnight is the day before in UTC", DateTime(2026, 10, 9, 0, 0, 0), plus7.get(), false},
        {"UTC+7 midnight of the day after", DateTime(2026, 10, 10, 0, 0, 0, DateTimeKind::Local), plus7.get(), true},
        {"UTC-5 19:00 the day before", DateTime(2026, 10, 22, 19, 0, 0), minus5.get(), true},
        {"UTC-5 midnight", DateTime(2026, 10, 23, 0, 0, 0), minus5.get(), true},
        {"UTC-5 20:00 is the next UTC day", DateTime(2026, 10, 23, 20, 0, 0), minus5.get(), false},
        {"November", DateTime(2026, 11, 6, DateTimeKind::Utc), nullptr, false},
        {"a year earlier", DateTime(2025, 10, 16, DateTimeKind::Utc), nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinStreakThemeService::IsInHalloweenWindow(c.start, c.zone), c.halloween) << c.name;
        EXPECT_EQ(WinStreakThemeService::IsHalloweenTheme(c.start, true, c.zone), c.halloween) << c.name;
        // The flag outranks the date: with it off there is no theme, and the strategy is 1 even
        // inside a window. With it on, the window picks 2.
        EXPECT_FALSE(WinStreakThemeService::IsHalloweenTheme(c.start, false, c.zone)) << c.name;
        EXPECT_EQ(WinStreakThemeService::ResolveStrategyId(c.start, true, c.zone), c.halloween ? 2 : 1) << c.name;
        EXPECT_EQ(WinStreakThemeService::ResolveStrategyId(c.start, false, c.zone), 1) << c.name;
    }
}

TEST(WinStreakThemeTest, WithoutAZoneTheStartIsReadInTheDevicesZone) {
    // The same wall-clock time is tried in two device zones. It falls on the 16th in UTC for one
    // and on the 15th for the other, so the zone alone changes the answer.
    const DateTime start(2026, 10, 15, 20, 0, 0, DateTimeKind::Local);
    {
        platform::ScopedLocalTimeZone zone(platform::TimeSpan::FromHours(-5));  // 01:00 UTC on the 16th
        EXPECT_TRUE(WinStreakThemeService::IsInHalloweenWindow(start));
        EXPECT_EQ(WinStreakThemeService::ResolveStrategyId(start, true), 2);
    }
    {
        platform::ScopedLocalTimeZone zone(platform::TimeSpan::FromHours(7));  // 13:00 UTC on the 15th
        EXPECT_FALSE(WinStreakThemeService::IsInHalloweenWindow(start));
        EXPECT_EQ(WinStreakThemeService::ResolveStrategyId(start, true), 1);
    }
}

// ---- milestones and rewards on a payload ----

class WinStreakMilestoneRewardsTest : public WinStreakTest {
  protected:
    // Stores a payload for the current time. GetRewardsAsModel takes no payload argument, so the
    // tests that call it save one first.
    std::shared_ptr<WinStreakPayLoad> SavedPayload() {
        auto payload = StorePayload(kNowUnix);
        return payload;
    }
};

TEST_F(WinStreakMilestoneRewardsTest, EffectiveMilestoneKeepsATableOnceOneOfItsMilestonesIsClaimed) {
    const WinStreakStrategySO s = test::SmallStrategy();
    // A claim outweighs the switch. In the third row the album is on, but "b2" was already
    // claimed, so the base table stays; in the fourth the album is off, but "a2" was claimed, so
    // the album table stays. Without this a player could collect from both tables in one cycle.
    const struct {
        const char* name;
        bool useCardAlbum;
        std::vector<std::string> claimed;
        const char* expectedFirstId;
    } cases[] = {
        {"base rewards", false, {}, "b2"},
        {"card-album rewards", true, {}, "a2"},
        {"base claimed before the album switched on", true, {"b2"}, "b2"},
        {"album claimed, album since switched off", false, {"a2"}, "a2"},
    };
    for (const auto& c : cases) {
        WinStreakPayLoad payload;
        payload.useCardAlbumRewards = c.useCardAlbum;
        payload.claimedRewards = c.claimed;
        EXPECT_EQ(s.GetEffectiveMilestone(0, &payload).rewards.at(0).rewardId, c.expectedFirstId) << c.name;
    }
    WinStreakPayLoad album;
    album.useCardAlbumRewards = true;
    // Without a payload there is neither a switch nor a claim to go by, so the base table applies.
    EXPECT_EQ(s.GetEffectiveMilestone(0, nullptr).rewards.at(0).rewardId, "b2");
    // The small strategy has milestones 0 to 2. An index on either side gives an empty milestone
    // with a requirement of 0 and does not throw.
    EXPECT_TRUE(s.GetEffectiveMilestone(3, &album).rewards.empty());
    EXPECT_TRUE(s.GetEffectiveMilestone(-1, &album).rewards.empty());
    EXPECT_EQ(s.GetEffectiveMilestone(3, &album).streakRequired, 0);

    EXPECT_FALSE(s.IsBaseMilestoneClaimed(0, &album));
    // The check goes by the base table's ids: "b5" belongs to index 1. An index beyond the table
    // counts as not claimed.
    album.claimedRewards = {"b5"};
    EXPECT_TRUE(s.IsBaseMilestoneClaimed(1, &album));
    EXPECT_FALSE(s.IsBaseMilestoneClaimed(7, &album));
}

TEST_F(WinStreakMilestoneRewardsTest, AnInvalidCardAlbumTableGivesBaseMilestonesWithOneWarningPerAsset) {
    WinStreakStrategySO s = test::SmallStrategy();
    s.name = "Broken";
    // Asking for 6 where the base table needs 5 makes the whole album table invalid, not just this
    // milestone.
    s.cardAlbumMilestones[1].streakRequired = 6;
    WinStreakPayLoad payload;
    payload.useCardAlbumRewards = true;

    platform::ScopedLogCapture log;
    // All three milestones fall back to the base rewards although the payload asks for the album,
    // and the three calls leave a single warning.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.GetEffectiveMilestone(i, &payload).rewards.at(0).rewardId, "b" + std::to_string(s.milestones[i].streakRequired));
    EXPECT_EQ(log->CountContaining("[WinStreak] Strategy 'Broken' has invalid Card Album milestone configuration; "
                                   "falling back to base rewards."),
              1);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 1);

    // A payload on base rewards does not need the album table, so nothing is said for it.
    WinStreakStrategySO quiet = s;
    // The copy takes over the flag raised by the calls above. Without lowering it, the copy would
    // stay silent in any case and the check below would prove nothing.
    quiet.hasWarnedInvalidCardAlbumMilestones = false;
    payload.useCardAlbumRewards = false;
    log->Clear();
    quiet.GetEffectiveMilestone(0, &payload);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
}

TEST_F(WinStreakMilestoneRewardsTest, RewardsAsGameRewards) {
    SavedPayload();
    // These two ids are owned for the rows below. Ownership has an effect just where a reward is
    // one-time, which includes chain links.
    GameData::Instance()->MarkUnReClaimableReward("owned-avatar");
    GameData::Instance()->MarkUnReClaimableReward("link-1");
    using T = Reward::Type;
    struct Expected {
        T type;
        int32_t amount;
    };
    // A set of 2 opens up into three rewards of 2 each. A set inside a chain does not: it stays
    // one Event reward with the link's amount. An owned one-time reward and a chain owned to its
    // end both pay nothing, and a blank link is passed over so that the next one pays.
    const struct {
        const char* name;
        WSReward reward;
        std::vector<Expected> rewards;
    } cases[] = {
        {"coins", Plain(WSRewardType::Coin, 50, "c"), {{T::Coins, 50}}},
        {"hearts", Plain(WSRewardType::Heart, 30, "h"), {{T::HeartTime, 30}}},
        {"boosters set of 2", Plain(WSRewardType::BoostersSet, 2, "s"), {{T::AddSlot, 2}, {T::Clean, 2}, {T::MagicBox, 2}}},
        {"avatar", Plain(WSRewardType::Avatar, 12, "a", false), {{T::Avatar, 12}}},
        {"owned one-time avatar", Plain(WSRewardType::Avatar, 12, "owned-avatar", false), {}},
        {"owned id but reclaimable", Plain(WSRewardType::Coin, 5, "owned-avatar"), {{T::Coins, 5}}},
        {"chain past its owned first link",
         Chain("f", {Link(WSRewardType::Avatar, 12, "link-1"), Link(WSRewardType::Coin, 300, "link-2")}),
         {{T::Coins, 300}}},
        {"chain paying an avatar", Chain("f", {Link(WSRewardType::Avatar, 12, "link-3")}), {{T::Avatar, 12}}},
        {"chain with a boosters-set link", Chain("f", {Link(WSRewardType::BoostersSet, 1, "link-4")}), {{T::Event, 1}}},
        {"chain all owned", Chain("f", {Link(WSRewardType::Avatar, 12, "link-1")}), {}},
        {"chain skipping a blank link", Chain("f", {Link(WSRewardType::Coin, 9, ""), Link(WSRewardType::Coin, 7, "l")}),
         {{T::Coins, 7}}},
    };
    for (const auto& c : cases) {
        const std::vector<Reward> rewards = Milestone(2, false, {c.reward}).GetRewardsAsModel();
        // Stops here on a wrong size, because the loop below indexes the expected list by the
        // position in the actual one.
        ASSERT_EQ(rewards.size(), c.rewards.size()) << c.name;
        for (size_t i = 0; i < rewards.size(); ++i) {
            EXPECT_EQ(rewards[i].type, c.rewards[i].type) << c.name << " #" << i;
            EXPECT_EQ(rewards[i].amount, c.rewards[i].amount) << c.name << " #" << i;
            EXPECT_EQ(rewards[i].eventId, "win_streak") << c.name;
        }
    }
    // A default milestone has no rewards and gives an empty list.
    EXPECT_TRUE(WSMilestone{}.GetRewardsAsModel().empty());
}

TEST_F(WinStreakMilestoneRewardsTest, AnUnknownRewardKindIsLeftOutOfTheClaimWithAnError) {
    SavedPayload();
    platform::ScopedLogCapture log;
    // The bare conversion throws on an unknown kind, but here the reward is dropped with an error
    // and the coins after it are still paid. One bad entry must not cost the player the rest of
    // the milestone.
    const std::vector<Reward> rewards =
        Milestone(2, false, {Plain(static_cast<WSRewardType>(42), 5, "odd"), Plain(WSRewardType::Coin, 50, "c")})
            .GetRewardsAsModel();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, Reward::Type::Coins);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[WinStreak] Reward 'odd' has the unknown kind 42"));
}

TEST_F(WinStreakMilestoneRewardsTest, FallbackChainsOnAGivenPayload) {
    const WSReward chain =
        Chain("f", {Link(WSRewardType::Avatar, 12, "l1"), Link(WSRewardType::Coin, 300, "l2")});
    WinStreakPayLoad payload;
    ASSERT_NE(chain.ResolveFallback(&payload), nullptr);
    // Neither link is owned, so the first one listed is chosen.
    EXPECT_EQ(chain.ResolveFallback(&payload)->rewardId, "l1");
    EXPECT_FALSE(chain.AreAllFallbackMembersClaimed(&payload));

    // Owning "l1" moves the choice on to "l2". The payload itself is not touched in this test, so
    // the progress along the chain comes from GameData's marks.
    GameData::Instance()->MarkUnReClaimableReward("l1");
    EXPECT_EQ(chain.ResolveFallback(&payload)->rewardId, "l2");
    GameData::Instance()->MarkUnReClaimableReward("l2");
    // Once both are owned there is nothing left to pay: the result is null, and callers have to
    // check for it.
    EXPECT_EQ(chain.ResolveFallback(&payload), nullptr);
    EXPECT_TRUE(chain.AreAllFallbackMembersClaimed(&payload));

    const WSReward plain = Plain(WSRewardType::Coin, 1, "p");
    EXPECT_FALSE(plain.HasFallbackChain());
    EXPECT_EQ(plain.ResolveFallback(&payload), nullptr);
    // A reward without links must not count as fully claimed just because there is no unclaimed
    // link to find. The same holds for an empty chain below.
    EXPECT_FALSE(plain.AreAllFallbackMembersClaimed(&payload));
    EXPECT_FALSE(Chain("e", {}).HasFallbackChain());
    EXPECT_FALSE(Chain("e", {}).AreAllFallbackMembersClaimed(&payload));

    // The converted link is a one-time reward and not a chain itself, so resolving stops after one
    // level.
    const WSReward asReward = Link(WSRewardType::Heart, 30, "l3").AsReward();
    EXPECT_FALSE(asReward.isReclaimable);
    EXPECT_FALSE(asReward.isFallback);
    EXPECT_EQ(asReward.rewardType, WSRewardType::Heart);
    EXPECT_EQ(asReward.amount, 30);
    EXPECT_EQ(asReward.rewardId, "l3");
}

// ---- popup names ----

TEST_F(WinStreakTest, PopupNamesFollowTheSavedPayloadsStrategy) {
    // Asks for the three names anew on each call, so a change of the payload shows up in the next
    // comparison.
    auto names = [] {
        return std::vector<std::string>{WinStreakPopupNames::CurrentBoard(), WinStreakPopupNames::CurrentUnlock(),
                                        WinStreakPopupNames::CurrentTutorial()};
    };
    const std::vector<std::string> normal{"WinStreakPopup", "WinStreakUnlockPopup", "WinStreakTutorialPopup"};
    const std::vector<std::string> halloween{"WinStreakHalloweenPopup", "WinStreakHalloweenUnlockPopup",
                                             "WinStreakHalloweenTutorialPopup"};
    auto payload = StorePayload(kNowUnix);
    // Saved before any manager exists, to show that a Halloween payload alone is not enough.
    payload->strategyId = 2;
    WinStreakService::SavePayLoad(payload);
    // Without a running manager the theme is the normal one.
    EXPECT_FALSE(WinStreakPopupNames::IsHalloweenTheme());
    EXPECT_EQ(names(), normal);

    MakeManager();
    EXPECT_TRUE(WinStreakPopupNames::IsHalloweenTheme());
    EXPECT_EQ(names(), halloween);
    // The same manager goes on running: saving the other strategy is enough to change the names,
    // so they must not be held on to across a change.
    payload->strategyId = 1;
    WinStreakService::SavePayLoad(payload);
    EXPECT_FALSE(WinStreakPopupNames::IsHalloweenTheme());
    EXPECT_EQ(names(), normal);
}

// ---- the shipped asset ----

TEST_F(WinStreakTest, ShippedStrategiesLoadAndCanMoveBetweenEachOther) {
    // Capturing starts before Load, so that errors raised while reading the asset are counted.
    platform::ScopedLogCapture log;
    WinStreakConfig* config = WinStreakConfig::Load();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    const WinStreakStrategySO* normal = config->GetStrategyById(WinStreakThemeService::NormalStrategyId);
    const WinStreakStrategySO* halloween = config->GetStrategyById(WinStreakThemeService::HalloweenStrategyId);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(halloween, nullptr);

    std::set<std::string> normalIds;
    // The normal strategy comes first so that its ids are all collected before the Halloween ones
    // are compared. Claims are stored as bare reward ids, and an id used by both strategies would
    // make a milestone of one look claimed in the other.
    for (const WinStreakStrategySO* s : {normal, halloween}) {
        SCOPED_TRACE(s->name);
        ASSERT_GT(s->MilestoneCount(), 0);
        EXPECT_TRUE(s->HasValidCardAlbumMilestones());
        // The last milestone has to sit exactly at the maximum streak, or the end of the track
        // could not be reached or would come too early.
        EXPECT_EQ(s->GetBaseMilestone(s->MilestoneCount() - 1).streakRequired, s->MaxStreak());
        // Both tables are checked, since either can be the one that pays.
        for (const auto* table : {&s->milestones, &s->cardAlbumMilestones})
            for (const WSMilestone& m : *table)
                for (const WSReward& r : m.rewards) {
                    EXPECT_TRUE(WinStreakStrategySO::IsRewardUsable(r)) << r.rewardId;
                    if (s == normal) normalIds.insert(r.rewardId);
                    else EXPECT_FALSE(normalIds.count(r.rewardId)) << r.rewardId << " is also the normal strategy's";
                }
    }
    // The same shape, so a cycle's progress can move from one to the other.
    ASSERT_EQ(normal->MilestoneCount(), halloween->MilestoneCount());
    for (int32_t i = 0; i < normal->MilestoneCount(); ++i) {
        EXPECT_EQ(normal->GetBaseMilestone(i).streakRequired, halloween->GetBaseMilestone(i).streakRequired) << i;
        EXPECT_EQ(normal->GetBaseMilestone(i).isCheckpoint, halloween->GetBaseMilestone(i).isCheckpoint) << i;
    }
    // Goes through the move once with base rewards and once with album rewards, since the claimed
    // ids come from different tables.
    for (bool album : {false, true}) {
        WinStreakPayLoad payload;
        payload.useCardAlbumRewards = album;
        // Claims the whole first milestone under the ids of the strategy the payload starts from.
        for (const WSReward& r : normal->GetEffectiveMilestone(0, &payload).rewards) payload.claimedRewards.push_back(r.rewardId);
        EXPECT_TRUE(WinStreakStrategyStateMigration::TryMigrate(normal, halloween, &payload)) << album;
        EXPECT_EQ(payload.strategyId, 2);
        // The move has to translate the claims as well as the strategy id. The two strategies
        // share no ids, so the first Halloween milestone counts as claimed just if its own ids are
        // now in the payload.
        EXPECT_TRUE(WinStreakStrategySO::IsMilestoneClaimed(halloween->GetEffectiveMilestone(0, &payload), &payload));
        // The way back has to work on the payload the first move left behind.
        EXPECT_TRUE(WinStreakStrategyStateMigration::TryMigrate(halloween, normal, &payload)) << album;
        EXPECT_EQ(payload.strategyId, 1);
    }
}

}  // namespace
