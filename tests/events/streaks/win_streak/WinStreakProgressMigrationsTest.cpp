/*
 * Checks the two conversions that move a win streak onto a new milestone table, first as plain
 * calls and then as steps run against the store. The plain tests give TryMigrate a payload, the
 * table from Target() and a predicate telling which one-time rewards the player owns; it rewrites
 * the payload and returns true, or returns false and changes nothing. One conversion scales
 * streaks to the new maximum, the other clamps them to it. The step tests save payloads first, run
 * Migrate() and read the store back, then expect an exact error text when the configuration is
 * absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventService.h"
#include "events/streaks/win_streak/WinStreakOct26ProgressMigrationStep.h"
#include "events/streaks/win_streak/WinStreakProgressMigrations.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/WinStreakU87ProgressMigrationStep.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace {

using Ids = std::vector<std::string>;

// Ten milestones at 3, 6 ... 30 (maximum 30), checkpoints at 9 and 21; base ids "t0".."t9",
// card-album ids "c0".."c9" except milestone 2, whose card-album entry pays nothing.
WinStreakStrategySO Target() {
    WinStreakStrategySO s;
    s.id = 1;
    s.maxStreak = 30;
    for (int i = 0; i < 10; ++i) {
        // The index is zero-based: i = 2 gives streak 9 and i = 6 gives streak 21, the two
        // checkpoints.
        const int streak = 3 * (i + 1);
        s.milestones.push_back(test::Milestone(streak, streak == 9 || streak == 21, {test::Coins("t" + std::to_string(i), 10)}));
        s.cardAlbumMilestones.push_back(
            test::Milestone(streak, false, i == 2 ? std::vector<WSReward>{} : std::vector<WSReward>{test::Coins("c" + std::to_string(i), 10)}));
    }
    return s;
}

// Both ends are included, so ("t", 0, 1) gives t0 and t1; a from above to gives an empty list.
Ids Range(const char* prefix, int from, int to) {
    Ids ids;
    for (int i = from; i <= to; ++i) ids.push_back(prefix + std::to_string(i));
    return ids;
}

// These bind to the functions, not to their results, so no table is built while this file's
// globals are initialised; each use calls them, as in U87()[9].
const auto& U87 = WinStreakU87ProgressMigration::LegacyMilestones;
const auto& Oct = WinStreakOct26ProgressMigration::LegacyMilestones;

// Stands for a player record that owns nothing, so a reward counts as owned only if the payload
// itself says so.
bool None(const std::string&) { return false; }

TEST(WinStreakU87MigrationTest, StreaksScaleAndClaimsCarryOver) {
    const WinStreakStrategySO target = Target();
    EXPECT_EQ(WinStreakU87ProgressMigration::ConvertStreak(45, 30), 30);
    // The legacy maximum of 45 maps to 30, so 8 becomes 8 * 30 / 45 = 5.33, expected as 5. Below,
    // a negative streak ends at 0, and 90, which would scale to 60, is held at the maximum.
    EXPECT_EQ(WinStreakU87ProgressMigration::ConvertStreak(8, 30), 5);
    EXPECT_EQ(WinStreakU87ProgressMigration::ConvertStreak(-4, 30), 0);
    EXPECT_EQ(WinStreakU87ProgressMigration::ConvertStreak(90, 30), 30);

    // The last legacy milestone claimed, its avatar owned only in the player record.
    WinStreakPayLoad all;
    all.currentStreak = 45;
    all.claimedRewards = U87()[9].reclaimableRewardIds;
    ASSERT_TRUE(WinStreakU87ProgressMigration::TryMigrate(&all, &target, [](const std::string& id) {
        return id == "26f6c60f93834c11b90caa47bae3edb9";
    }));
    EXPECT_EQ(all.currentStreak, 30);
    // Only legacy milestone 9 was recorded as claimed, yet all ten target milestones come out
    // claimed: a claim on the last one covers those before it, and nothing is offered a second
    // time.
    EXPECT_EQ(all.claimedRewards, Range("t", 0, 9));
    EXPECT_TRUE(all.claimableRewards.empty());

    // Nothing claimed, the legacy milestones up to 11 claimable, streak 9: reached 11, which is
    // 7 on the target (milestones 3 and 6 claimable).
    WinStreakPayLoad reached;
    reached.currentStreak = 9;
    reached.previousStreak = 8;
    for (int j = 0; j <= 3; ++j)
        reached.claimableRewards.insert(reached.claimableRewards.end(), U87()[j].reclaimableRewardIds.begin(),
                                        U87()[j].reclaimableRewardIds.end());
    ASSERT_TRUE(WinStreakU87ProgressMigration::TryMigrate(&reached, &target, &None));
    // The streak fields convert from their own values, 9 to 6 and 8 to 5. The higher reached value
    // of 11 decides only which milestones become claimable, so a reward already offered is not
    // lost when the streak is lower.
    EXPECT_EQ(reached.currentStreak, 6);
    EXPECT_EQ(reached.previousStreak, 5);
    EXPECT_TRUE(reached.claimedRewards.empty());
    // Milestone 9 lies above the converted 7 and stays out. Only base ids are added here, whereas
    // the Oct/26 conversion below adds card-album ids too.
    EXPECT_EQ(reached.claimableRewards, Range("t", 0, 1));
}

// The guard the conversion lacked: a payload of another strategy, or one already written for the
// target's table, is left as it is (converting it again would scale its streak down twice).
TEST(WinStreakU87MigrationTest, LeavesPayloadsNotOnTheLegacyTable) {
    const WinStreakStrategySO target = Target();
    WinStreakPayLoad halloween;
    halloween.strategyId = 2;
    halloween.currentStreak = 20;
    WinStreakPayLoad current;
    current.currentStreak = 20;
    // The default strategy id matches the target, so it is these ids, found in the target's table,
    // that mark the payload as converted. Scaling it again would turn 20 into 13.
    current.claimedRewards = {"t0", "t1"};
    for (WinStreakPayLoad* p : {&halloween, &current}) {
        const WinStreakPayLoad before = *p;
        EXPECT_FALSE(WinStreakU87ProgressMigration::TryMigrate(p, &target, &None));
        // Comparing the JSON covers every stored field, so a partial rewrite before the refusal
        // would show up as well.
        EXPECT_EQ(platform::JsonUtility::ToJson(*p), platform::JsonUtility::ToJson(before));
    }
    WinStreakStrategySO empty = target;
    // A maximum of 0 gives no range to scale into, so the conversion must refuse rather than
    // reduce streaks to nothing.
    empty.maxStreak = 0;
    WinStreakPayLoad legacy;
    EXPECT_FALSE(WinStreakU87ProgressMigration::TryMigrate(&legacy, &empty, &None));
}

TEST(WinStreakOct26MigrationTest, ClaimsMapByIndexWithTheFinalMilestoneFromLegacyEight) {
    const WinStreakStrategySO target = Target();
    // Legacy 0 claimed in its base table, legacy 2 only in its card-album table (the target's
    // card-album milestone 2 pays nothing: the base ids are recorded), legacy 8 claimed: target 8
    // and 9 both take it. Streak 40 clamps to 30: everything else reached is claimable.
    WinStreakPayLoad p;
    p.currentStreak = 40;
    p.previousStreak = 33;
    p.openCheckpointMilestoneId = 2;
    p.claimedRewards = Oct()[0].BaseRewardIds;
    p.claimedRewards.insert(p.claimedRewards.end(), Oct()[2].CardAlbumRewardIds.begin(), Oct()[2].CardAlbumRewardIds.end());
    p.claimedRewards.insert(p.claimedRewards.end(), Oct()[8].BaseRewardIds.begin(), Oct()[8].BaseRewardIds.end());
    // Here the avatar is owned through the payload's own list while the predicate answers no, the
    // reverse of the first U87 test.
    p.unReClaimableRewards = {WinStreakOct26ProgressMigration::LegacyAvatarRewardId};
    ASSERT_TRUE(WinStreakOct26ProgressMigration::TryMigrate(&p, &target, &None));
    EXPECT_EQ(p.currentStreak, 30);
    EXPECT_EQ(p.previousStreak, 30);
    EXPECT_EQ(p.claimedRewards, (Ids{"t0", "t2", "t8", "t9"}));
    // Ids are listed by milestone, base before card album. A milestone claimed in either table is
    // left out whole, so c0 is not offered although only the base reward of milestone 0 was taken.
    EXPECT_EQ(p.claimableRewards, (Ids{"t1", "c1", "t3", "c3", "t4", "c4", "t5", "c5", "t6", "c6", "t7", "c7"}));
    // Milestones are counted from one here: the seventh has streak 3 * 7 = 21 and sits at index 6
    // in Target().
    EXPECT_EQ(p.openCheckpointMilestoneId, 7) << "2 names no checkpoint: the last reached one (21) is milestone 7";
}

TEST(WinStreakOct26MigrationTest, GuardsLeaveThePayloadAlone) {
    const WinStreakStrategySO target = Target();
    WinStreakPayLoad halloween;
    halloween.strategyId = 2;
    // These are genuine legacy ids, so only the strategy id can cause the refusal; the second
    // payload has the right strategy and is refused for its target id.
    halloween.claimedRewards = Oct()[0].BaseRewardIds;
    WinStreakPayLoad onTarget;
    onTarget.claimedRewards = {"t4"};
    for (WinStreakPayLoad* p : {&halloween, &onTarget}) {
        const std::string before = platform::JsonUtility::ToJson(*p);
        EXPECT_FALSE(WinStreakOct26ProgressMigration::TryMigrate(p, &target, &None));
        EXPECT_EQ(platform::JsonUtility::ToJson(*p), before);
    }
}

using test::WinStreakTest;

// The steps on the stored payloads, with the shipped configuration.
TEST_F(WinStreakTest, StepsConvertTheStoredPayloadAndThePendingEndCopy) {
    ASSERT_TRUE(WinStreakU87ProgressMigrationStep::ConvertsStoredState);
    ASSERT_TRUE(WinStreakOct26ProgressMigrationStep::ConvertsStoredState);
    WinStreakU87ProgressMigrationStep u87;
    u87.Migrate();  // nothing stored: nothing to do
    EXPECT_FALSE(Store().HasKey("event_win_streak"));

    StorePayload(0)->currentStreak = 45;
    // StorePayload returns the live object, and the new streak is only in memory until this save.
    WinStreakService::SavePayLoad(WinStreakService::FindPayLoad());
    u87.Migrate();
    EXPECT_EQ(Stored().currentStreak, 30);

    // The pending-end copy of a finished cycle, on the nine-milestone table.
    WinStreakPayLoad copy;
    copy.currentStreak = 36;
    copy.claimedRewards = Oct()[1].BaseRewardIds;
    EventService::SavePayload<WinStreakPayLoad>(WinStreakService::PendingEndPayloadEventId,
                                                std::make_shared<WinStreakPayLoad>(copy));
    WinStreakOct26ProgressMigrationStep oct;
    oct.Migrate();
    WinStreakPayLoad stored;
    // Reads the stored text rather than the cached payload, which proves that the step wrote the
    // pending-end copy back.
    platform::JsonUtility::FromJsonOverwrite(Store().GetString("event_win_streak_pending_end"), stored);
    EXPECT_EQ(stored.currentStreak, 30);
    ASSERT_FALSE(stored.claimedRewards.empty());
    EXPECT_EQ(stored.claimedRewards.size(), 2u) << "legacy milestone 1 is the shipped milestone 1 (two rewards)";
}

TEST(WinStreakMigrationStepTest, AMissingConfigurationFailsWithItsText) {
    test::TempDir data, emptyResources;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = emptyResources.path();
    auto engine = std::make_unique<platform::Engine>(options);
    auto payload = std::make_shared<WinStreakPayLoad>();
    // Without a stored payload the step has nothing to do and would return before it loads the
    // configuration, so one is saved first.
    EventService::SavePayload<WinStreakPayLoad>("win_streak", payload);
    platform::ScopedLogCapture log;
    try {
        WinStreakU87ProgressMigrationStep().Migrate();
        // Reached only if Migrate() returns normally. It records a failure without throwing, so
        // the catch below cannot hide it.
        ADD_FAILURE() << "no failure";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "WinStreak U87 migration could not load Resources/WinStreak/WinStreakConfig.");
    }
    try {
        WinStreakOct26ProgressMigrationStep().Migrate();
        ADD_FAILURE() << "no failure";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "WinStreak Oct/26 migration could not load Resources/WinStreak/WinStreakConfig.");
    }
    engine.reset();
    // Drops the payload saved above so that it does not reach later tests in the same process.
    EventPayloadStorage::ForgetAll();
}

}  // namespace
