/*
 * Checks what the win streak service keeps in memory, what it writes to the store and what it pays
 * out. Tests on the fixture put a payload in place with StorePayload, set the clock or the player
 * record, call the service and compare the live payload with Stored(), which shows what was
 * persisted. The two may differ for a small clock move but must agree after a claim. A claim adds
 * the reward ids to the payload and the coins to the player record together, and a deferred one
 * also carries the rollback generation it was prepared in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/time/TimeSpan.h"

namespace {

using test::WinStreakTest;

TEST(WinStreakPayLoadTest, KeysInOrderAndAMissingKeyKeepsTheNewValue) {
    // The whole text is compared, so a renamed, reordered or dropped key fails here before it can
    // make saved payloads unreadable.
    EXPECT_EQ(platform::JsonUtility::ToJson(WinStreakPayLoad{}),
              "{\"isShowStart\":true,\"oldFirstWinDate\":\"\",\"completeEvent\":false,\"completeFirstTime\":false,"
              "\"currentStreak\":0,\"previousStreak\":0,\"unReClaimableRewards\":[],\"claimedRewards\":[],"
              "\"claimableRewards\":[],\"sessionCompleted\":true,\"useCardAlbumRewards\":false,"
              "\"lastValidLoginUnixTime\":0,\"openCheckpointMilestoneId\":-1,\"savedFishState\":-1,\"strategyId\":1}");
    // Overwriting touches only the keys present in the text. Defaults that are not zero, such as
    // true, 1 and -1, must survive, so that a payload saved before a key existed does not read as
    // strategy 0 or milestone 0.
    WinStreakPayLoad fresh;
    platform::JsonUtility::FromJsonOverwrite("{\"currentStreak\":4}", fresh);
    EXPECT_EQ(fresh.currentStreak, 4);
    EXPECT_TRUE(fresh.isShowStart);
    EXPECT_TRUE(fresh.sessionCompleted);
    EXPECT_EQ(fresh.strategyId, 1);
    EXPECT_EQ(fresh.openCheckpointMilestoneId, -1);
    EXPECT_EQ(fresh.savedFishState, -1);
}

// The guard against a clock set back: 300 s of lag allowed on an untrusted clock, a trusted clock
// always taken (backwards too), the baseline saved only on a move of 60 s or more.
TEST_F(WinStreakTest, LoginGuardToleranceAndPersistInterval) {
    const int64_t b = kNowUnix;
    struct Case {
        const char* name;
        int64_t baseline;
        int64_t now;
        bool trusted;
        bool valid;
        int64_t baselineAfter;
        int64_t storedAfter;
    };
    // A lag of exactly 300 s passes but leaves the baseline where it was; otherwise repeated small
    // steps back could add up beyond the limit. The trusted clock 120 s behind moves the baseline
    // back, and as the move is at least 60 s it is saved too. At 59 s the store keeps b while
    // memory has b + 59.
    const Case cases[] = {
        {"no baseline yet", 0, b, false, true, b, b},
        {"untrusted 300 s behind", b, b - 300, false, true, b, b},
        {"untrusted 301 s behind", b, b - 301, false, false, b, b},
        {"trusted 120 s behind: moves back", b, b - 120, true, true, b - 120, b - 120},
        {"59 s ahead: kept in memory", b, b + 59, false, true, b + 59, b},
        {"60 s ahead: saved", b, b + 60, false, true, b + 60, b + 60},
    };
    for (const Case& c : cases) {
        WinStreakService::PayloadPtr payload = StorePayload(c.baseline);
        clockUnix = c.now;
        clockTrusted = c.trusted;
        EXPECT_EQ(WinStreakService::ValidateAndTouchLoginTime(nullptr, true), c.valid) << c.name;
        // The pointer from StorePayload is the live payload, so this checks memory and the next
        // line checks the store.
        EXPECT_EQ(payload->lastValidLoginUnixTime, c.baselineAfter) << c.name;
        EXPECT_EQ(Stored().lastValidLoginUnixTime, c.storedAfter) << c.name;
    }
}

TEST_F(WinStreakTest, ARefusedClockWritesNothingAndIsReportedOncePerRecord) {
    WinStreakService::PayloadPtr payload = StorePayload(kNowUnix);
    // An hour behind is far beyond the 300 s allowed, so both session starts are refused.
    clockUnix = kNowUnix - 3600;
    WinStreakService::StartNewSession();
    WinStreakService::StartNewSession();
    EXPECT_TRUE(payload->sessionCompleted);
    EXPECT_TRUE(Stored().sessionCompleted);
    // The first refusal sets a flag on the player record and the second finds it set, so two
    // refusals send one report.
    EXPECT_EQ(SentRollbackReports(), 1);
    EXPECT_TRUE(GameData::Instance()->IsDoneLogTimeSkipper());

    // The flag is the record's, shared with the other features that report it.
    RuzIRE::ClearSentEvents();
    GameData::Install(GameData::CreateGameData());
    // Raised by hand on a fresh record, as if another feature had reported first; the service must
    // then stay silent.
    GameData::Instance()->isDoneLogTimeSkipper = true;
    WinStreakService::StartNewSession();
    EXPECT_EQ(SentRollbackReports(), 0);
}

TEST_F(WinStreakTest, FirstWinOncePerLocalDayAcrossMidnight) {
    SetZoneHours(7);
    // 23:59:00 on 5 March 2026, local (UTC+7).
    const int64_t lateEvening = platform::DateTime(2026, 3, 5, 16, 59, 0, platform::DateTimeKind::Utc).ToUnixTimeSeconds();
    // The baseline equals the clock, so the login guard lets the claims through and only the date
    // decides.
    StorePayload(lateEvening);
    clockUnix = lateEvening;
    EXPECT_TRUE(WinStreakService::TryClaimFirstWin());
    EXPECT_EQ(Stored().oldFirstWinDate, "2026-03-05");
    EXPECT_FALSE(WinStreakService::TryClaimFirstWin()) << "the same local day";
    clockUnix = lateEvening + 120;  // 00:01 on 6 March
    // In UTC it is 17:01 and still 5 March, so this passes only if days are compared in local
    // time.
    EXPECT_TRUE(WinStreakService::TryClaimFirstWin()) << "after local midnight";
    EXPECT_FALSE(WinStreakService::TryClaimFirstWin());

    // A date stored in another form that still reads as a date counts.
    WinStreakService::GetPayLoad()->oldFirstWinDate = " 2026/03/06 ";
    // The text has slashes and outer spaces but still reads as 6 March, the current local day, so
    // the first win is already used. Text that cannot be read counts as no date, and the win is
    // then the first.
    EXPECT_FALSE(WinStreakService::IsDayFirstWin());
    WinStreakService::GetPayLoad()->oldFirstWinDate = "not a date";
    EXPECT_TRUE(WinStreakService::IsDayFirstWin());
}

TEST_F(WinStreakTest, PendingEndIdentityReadsOnlyThreeNumbers) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"638000000000000000|638006048000000000|1", true},
        {"638000000000000000|638006048000000000", false},
        {"638000000000000000|638006048000000000|1|2", false},
        {"638000000000000000|x|1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Store().SetString(WinStreakService::PendingEndIdentityKey, c.text);
        // Filled with 1, 2, 3 so that a failed load must be seen to reset the identity and not
        // just leave it alone.
        EventCycleRollbackCycleIdentity identity{1, 2, 3};
        EXPECT_EQ(WinStreakService::TryLoadPendingEndIdentity(identity), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(identity, EventCycleRollbackCycleIdentity{}) << c.text;
        }
    }
    WinStreakService::SavePendingEndIdentity({5, 9, 2});
    // Start, end and version are written in this order, the form the loader above accepts.
    EXPECT_EQ(Store().GetString(WinStreakService::PendingEndIdentityKey), "5|9|2");
}

// The payload's own snapshot decides whether a one-time reward is claimed in it, not the record.
TEST_F(WinStreakTest, ClaimedFromPayloadFollowsTheSnapshot) {
    WSReward avatar = test::Coins("avatar", 1);
    // Marks the reward as one-time; it is tracked in unReClaimableRewards instead of
    // claimedRewards.
    avatar.isReclaimable = false;
    const WSMilestone milestone = test::Milestone(3, false, {avatar});
    GameData::Instance()->MarkUnReClaimableReward("avatar");
    WinStreakPayLoad payload;
    EXPECT_FALSE(WinStreakService::IsMilestoneClaimedFromPayload(milestone, payload));
    // IsClaimed also asks the player record, while the milestone check looks only at the payload
    // it was given. The same reward is therefore claimed for one and unclaimed for the other until
    // the payload lists it.
    EXPECT_TRUE(WinStreakService::IsClaimed(avatar, &payload)) << "the record owns it";
    payload.unReClaimableRewards = {"avatar"};
    EXPECT_TRUE(WinStreakService::IsMilestoneClaimedFromPayload(milestone, payload));
    // A milestone without rewards is not claimed, although no reward in it is left unclaimed.
    EXPECT_FALSE(WinStreakService::IsMilestoneClaimedFromPayload(test::Milestone(3, false, {}), payload));
}

TEST_F(WinStreakTest, SwitchingTheAlbumOnAddsAlbumIdsAndRemovesNone) {
    const WinStreakStrategySO strategy = test::SmallStrategy();
    WinStreakPayLoad payload;
    payload.currentStreak = 5;
    payload.claimedRewards = {"b2"};
    payload.claimableRewards = {"b5"};
    EXPECT_TRUE(WinStreakService::ReconcileCardAlbumRewardState(&strategy, &payload, true));
    EXPECT_TRUE(payload.useCardAlbumRewards);
    // Milestone 5 keeps b5 and gains a5 behind it. Milestone 2 was paid through b2, so offering a2
    // would pay it twice.
    EXPECT_EQ(payload.claimableRewards, (std::vector<std::string>{"b5", "a5"})) << "the claimed milestone 2 is left alone";
    // The table is chosen for each milestone: index 0 stays on the base table where it was paid,
    // and index 1 moves to the card album.
    EXPECT_EQ(strategy.GetEffectiveMilestone(0, &payload).rewards[0].rewardId, "b2") << "paid in the base table";
    EXPECT_EQ(strategy.GetEffectiveMilestone(1, &payload).rewards[0].rewardId, "a5");
}

// A milestone's claim and its grant are one step: a grant that fails keeps neither, in memory or
// in the store.
TEST_F(WinStreakTest, ClaimRecordsAndGrantsTogetherOrNeither) {
    WinStreakManager& manager = MakeManager();
    StorePayload(kNowUnix)->claimableRewards = {"b2", "b5"};
    const int32_t coins = GameData::Instance()->Coin();
    EXPECT_TRUE(WinStreakService::ClaimReward(0));
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 10);
    EXPECT_EQ(Stored().claimedRewards, std::vector<std::string>{"b2"});

    // Milestone 5 also pays a card pack whose grant fails.
    auto& strategy = const_cast<WinStreakStrategySO&>(*manager.currentStrategy);
    WSReward pack = test::Coins("pack5", 1);
    pack.rewardType = WSRewardType::SilverPack;
    // The pack goes after the coins, so the coins are already paid when its handler throws and
    // have to be taken back.
    strategy.milestones[1].rewards.push_back(pack);
    // The registered handler is taken out first so that the throwing one can take its place.
    RewardTypeHandlers().Remove(Reward::Type::CASilver);
    RewardTypeHandlers().Add(Reward::Type::CASilver,
                             {[](const Reward&, const RewardGrant&) -> bool { throw std::runtime_error("store down"); }, {}});
    // The exception reaches the caller after the claim is undone.
    EXPECT_THROW(WinStreakService::ClaimReward(1), std::runtime_error);
    RewardTypeHandlers().Remove(Reward::Type::CASilver);
    // The 10 coins from milestone 2 stay; the 20 from milestone 5 are gone again. The checks below
    // want b5 unclaimed in memory and in the store, so it can be claimed later.
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 10) << "the coins of milestone 5 went back";
    EXPECT_EQ(WinStreakService::FindPayLoad()->claimedRewards, std::vector<std::string>{"b2"});
    EXPECT_EQ(Stored().claimedRewards, std::vector<std::string>{"b2"});
}

TEST_F(WinStreakTest, DeferredGrantIsSkippedAfterARollbackAndReportsWhetherItGranted) {
    WinStreakManager& manager = MakeManager();
    StorePayload(kNowUnix)->currentStreak = 5;
    std::vector<WinStreakService::MilestoneGrant> grants;
    for (int32_t i : {0, 1}) grants.push_back({i, manager.GetMilestone(i), manager.GetMilestone(i).GetRewardsAsModel()});
    const int32_t coins = GameData::Instance()->Coin();

    const int32_t opened = WinStreakService::RollbackGeneration();
    WinStreakService::NoteRollbackCompleted();
    // The generation was read before the rollback was noted, so it is one behind and nothing is
    // granted. The same grants succeed below with the current generation and pay 10 + 20 = 30
    // coins.
    EXPECT_FALSE(WinStreakService::ClaimAndGrantRewardsInAllMilestones(grants, nullptr, opened));
    EXPECT_EQ(GameData::Instance()->Coin(), coins);
    EXPECT_TRUE(Stored().claimedRewards.empty());

    EXPECT_TRUE(WinStreakService::ClaimAndGrantRewardsInAllMilestones(grants, nullptr, WinStreakService::RollbackGeneration()));
    EXPECT_EQ(GameData::Instance()->Coin(), coins + 30);
    EXPECT_EQ(Stored().claimedRewards, (std::vector<std::string>{"b2", "b5"}));
    EXPECT_FALSE(WinStreakService::ClaimAndGrantRewardsInAllMilestones({}, nullptr, WinStreakService::RollbackGeneration()))
        << "nothing to grant";

    // Without a presentation to show them the rewards stay claimable, and the end step hears so.
    bool heard = true;
    // The flag starts as true, so only a callback that passes false can satisfy the check below; a
    // callback that never runs would fail it.
    manager.StartCoroutine(WinStreakService::ClaimAllAvailableRewards(nullptr, [&](bool granted) { heard = granted; }));
    EXPECT_FALSE(heard);
}

TEST(WinStreakRewardsTest, SummedByKindInOrderOfFirstAppearance) {
    const std::vector<Reward> rewards{{Reward::Type::Coins, 10}, {Reward::Type::Clean, 1}, {Reward::Type::Coins, 20}};
    // The later 20 coins join the first entry, 10 + 20 = 30, which keeps its place ahead of the
    // other kind.
    EXPECT_EQ(WinStreakService::Aggregate(rewards),
              (std::vector<Reward>{{Reward::Type::Coins, 30}, {Reward::Type::Clean, 1}}));
}

}  // namespace
