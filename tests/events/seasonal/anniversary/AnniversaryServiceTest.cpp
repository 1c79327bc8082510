// The anniversary service on a fresh device store with the shipped boards: its saved progress
// (fresh, unreadable, legacy lock keys), the year lock over New Year, hits and stage claims
// through the service, the end of a session, and the clock guard's sequences.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// The hour defaults to mid-morning, well away from midnight. The value is of local kind, so
// turning it into UTC or Unix time depends on the time zone in force: under the fixture's UTC+7,
// 10:00 becomes 03:00 UTC.
DateTime Local(int y, int mo, int d, int h = 10) { return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Local); }

// Runs each test against its own data directory and engine, with a fixed zone and a clock moved
// only by the test. The service and its helpers keep state in statics that outlive the engine, so
// that state is cleared both before and after each test.
class AnniversaryServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before SetNow, which converts local time to UTC through this zone. A fixed offset
        // also gives the same Unix times and the same turn of the year on every machine.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetNow(Local(2026, 12, 16));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;  // the shipped stages and boards
        engine = std::make_unique<platform::Engine>(options);
        // Payloads cached by an earlier test belong to a store that is gone; left in place, they
        // would be found instead of the fresh store's contents.
        ForgetStatics();
        GameData::Install(GameData::CreateGameData());
    }
    // Game data is taken away while the engine still exists. The build flag, the clock and the
    // zone are process-wide, so each goes back to what later tests expect.
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
        ForgetStatics();
        platform::Application::SetDevelopmentBuild(developmentBuild);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        AnniversaryTimeProvider::ResetRunState();
        // The clock guard reports its verdict through this global flag, so a refusal left over
        // from one test would block claims in the next.
        TempData::IsTimeSkipper = false;
    }
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    static void SetNowUnix(int64_t unix) { platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unix)); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The fallback text tells a record that was never written from one that was written with some
    // other content, which lets tests prove that nothing was saved.
    std::string Saved() { return Store().GetString(AnniversaryService::ProgressKey, "<none>"); }
    // Writes the record straight to the store, past the service, so a test can begin from a state
    // the service did not produce itself.
    void SaveProgress(const AnniversaryProgressData& progress) {
        Store().SetString(AnniversaryService::ProgressKey, platform::JsonUtility::ToJson(progress));
    }
    // A joined cycle of this event. Either date may be a default DateTime, which the lock tests
    // use to stand for an unknown start or end.
    static UserEventCycleSnapshot Cycle(DateTime start, DateTime end) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = AnniversaryService::EventId;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        return snapshot;
    }
    // A started session with the board of stage 0 prepared.
    void StartBoard() {
        AnniversaryService::InitPayload(Cycle(Local(2026, 12, 15, 0), Local(2026, 12, 29, 0)));
        // A failed ASSERT returns from this helper only, not from the test that called it. The
        // session is then not started and the test goes on to fail in its own checks.
        ASSERT_TRUE(AnniversaryService::FindPayload());
        AnniversaryService::StartMinigameSession();
    }

    // Declared before the engine, so the directory outlives it even if the engine is destroyed
    // along with the fixture.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Read while the fixture is being constructed, before a test can change the flag, so TearDown
    // has the true earlier value to restore.
    const bool developmentBuild = platform::Application::isDevelopmentBuild();
};

TEST_F(AnniversaryServiceTest, AMissingOrUnreadableRecordReadsAsFivePickaxesWithoutBeingSaved) {
    // Reading makes up the default balance of 5 in memory only; the next line shows that the store
    // was not touched.
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 5);
    EXPECT_EQ(Saved(), "<none>");
    Store().SetString(AnniversaryService::ProgressKey, "{not json");
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 5);
    EXPECT_EQ(Saved(), "{not json") << "an unreadable record is left for the next save";
    AnniversaryService::AddPickaxes(2, "test");
    // The two added to the default 5 make 7, and the whole record is written over the unreadable
    // text. Comparing the exact JSON means that a renamed, reordered or new field fails here,
    // which matters because players' stored records use these names.
    EXPECT_EQ(Saved(),
              R"({"Pickaxes":7,"LayoutSet":0,"CurrentStage":0,"TutorialSeen":false,"HandTutorialConsumed":false,)"
              R"("lockedYearMask":0,"RemainingBlockIds":[],"CollectedItemIds":[],"ClaimedStageIds":[]})");
    AnniversaryService::AddPickaxes(-100, "test");
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 0) << "never below 0";
}

// Bit n of the mask stands for the year 2026 + n. In the first row a mask of 4 (2028) is joined
// with a cycle end in 2027, which is bit 1 with value 2, and gives 6. In the third row 4294967297
// is 2^32 + 1, so the low 32 bits leave 1.
TEST_F(AnniversaryServiceTest, LegacyLockKeysFoldIntoTheMaskOnEveryReadAndAreDeleted) {
    struct Case {
        const char* what;
        const char* mask;      // nullptr: absent
        const char* cycleEnd;  // nullptr: absent
        int32_t expected;
    };
    // These strings are named variables because the table keeps only their c_str() pointers, which
    // stay valid as long as the strings live.
    const std::string end2027 = std::to_string(Local(2027, 9, 24).ToUnixTimeSeconds());
    const std::string end2026 = std::to_string(Local(2026, 12, 28).ToUnixTimeSeconds());
    const std::string end2025 = std::to_string(Local(2025, 9, 24).ToUnixTimeSeconds());
    const Case cases[] = {
        {"both keys", "4", end2027.c_str(), 6},
        {"the mask alone", "5", nullptr, 5},
        {"a mask past 32 bits keeps its low bits", "4294967297", nullptr, 1},
        {"an end in 2026", nullptr, end2026.c_str(), 1},
        {"an unreadable mask", "four", nullptr, 0},
        {"an end before 2026", nullptr, end2025.c_str(), 0},
        {"an end of 0", nullptr, "0", 0},
        {"an end that is no number", "2", "soon", 2},
    };
    for (const Case& c : cases) {
        // Removes the record that the row before may have saved, so the expected mask can come
        // only from this row's legacy keys.
        Store().DeleteKey(AnniversaryService::ProgressKey);
        if (c.mask) Store().SetString(AnniversaryService::LegacyLockedYearMaskKey, c.mask);
        if (c.cycleEnd) Store().SetString(AnniversaryService::LegacyLockedCycleEndUnixKey, c.cycleEnd);
        EXPECT_EQ(AnniversaryService::GetProgressData().lockedYearMask, c.expected) << c.what;
        EXPECT_FALSE(Store().HasKey(AnniversaryService::LegacyLockedYearMaskKey)) << c.what;
        EXPECT_FALSE(Store().HasKey(AnniversaryService::LegacyLockedCycleEndUnixKey)) << c.what;
        // A merged value is saved with the record; nothing merged saves nothing.
        EXPECT_EQ(Store().HasKey(AnniversaryService::ProgressKey), c.expected != 0) << c.what;
        // The legacy keys are gone by now, so this read has to find the mask in the saved record,
        // or none when nothing was merged.
        EXPECT_EQ(AnniversaryService::GetProgressData().lockedYearMask, c.expected) << c.what << " (read again)";
    }
}

TEST_F(AnniversaryServiceTest, OnlyTheYears2026To2057CanBeLockedEachByItsBit) {
    AnniversaryProgressData progress;
    // Bits 0, 1 and 31 are set. Bit 31 is the sign bit, so the stored number is negative, and a
    // test for 2057 must still find it.
    progress.lockedYearMask = static_cast<int32_t>(0x80000003u);  // 2026, 2027 and 2057
    SaveProgress(progress);
    struct Case {
        int year;
        bool locked;
    };
    // 2025 and 2058 would need bits -1 and 32, which a 32-bit mask doesn't have, so they must read
    // as open without a shift by such an amount. 2028 is in range but its bit 2 is clear.
    for (const Case c : {Case{2025, false}, Case{2026, true}, Case{2027, true}, Case{2028, false},
                         Case{2057, true}, Case{2058, false}}) {
        EXPECT_EQ(AnniversaryService::IsCycleLocked(Cycle(Local(c.year, 12, 15), Local(c.year, 12, 29))), c.locked)
            << c.year;
    }
    // Without a start the end's year decides, without either the current year.
    EXPECT_TRUE(AnniversaryService::IsCycleLocked(Cycle(DateTime(), Local(2027, 1, 3))));
    // Moves the clock to a year whose bit is clear. With both dates missing the current year
    // decides, and the 2026 set in SetUp would have read as locked.
    SetNow(Local(2028, 6, 1));
    EXPECT_FALSE(AnniversaryService::IsCycleLocked(Cycle(DateTime(), DateTime())));
}

// The lock used to be set on the year a cycle ends in but tested on the year it starts in: a cycle
// over New Year then locked the next year's cycle and left its own year open.
TEST_F(AnniversaryServiceTest, ACycleOverNewYearLocksTheYearItStartedIn) {
    const DateTime start = Local(2026, 12, 28, 0), end = Local(2027, 1, 5, 0);
    EventService::SetCycleWindow(AnniversaryService::EventId, start, end, 1);
    SetNow(Local(2026, 12, 29));
    AnniversaryService::InitPayload(Cycle(start, end));
    AnniversaryService::StartMinigameSession();
    // Lifts the balance to 8, so that the 0 checked after the end shows the pickaxes were wiped.
    AnniversaryService::AddPickaxes(3, "test");
    // Exactly the cycle's end, and already in 2027: the end and the current time both name the
    // wrong year here, and only the start names 2026.
    SetNow(Local(2027, 1, 5, 0));
    AnniversaryService::MarkSessionEnded();

    const auto ended = AnniversaryService::FindPayload();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->endedSession);
    const AnniversaryProgressData blank = AnniversaryService::GetProgressData();
    EXPECT_EQ(blank.lockedYearMask, 1) << "bit 0: the cycle that started in 2026";
    // A missing record would read as 5 pickaxes, so 0 shows that a blank record was really saved,
    // with the lock kept in it.
    EXPECT_EQ(blank.Pickaxes, 0);
    EXPECT_TRUE(blank.RemainingBlockIds.empty());

    // The same cycle seen again after New Year stays over; the next December's cycle opens.
    SetNow(Local(2027, 1, 2));
    AnniversaryService::InitPayload(Cycle(start, end));
    EXPECT_TRUE(AnniversaryService::FindPayload()->endedSession);
    SetNow(Local(2027, 12, 28));
    // This cycle starts in 2027, whose bit 1 is clear, so it gets a payload that isn't ended, with
    // its own end time.
    AnniversaryService::InitPayload(Cycle(Local(2027, 12, 28, 0), Local(2028, 1, 5, 0)));
    const auto next = AnniversaryService::FindPayload();
    EXPECT_FALSE(next->endedSession);
    EXPECT_EQ(next->endEventUnixTime, Local(2028, 1, 5, 0).ToUnixTimeSeconds());
}

TEST_F(AnniversaryServiceTest, AHitNeedsALayoutAnUnbrokenBlockAndAPickaxeInThatOrder) {
    // No board yet: the block is not on it.
    EXPECT_FALSE(AnniversaryService::HitBlock(0).Success);
    StartBoard();
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 5);
    // The balance starts at -1, which no real balance can be, so a listener that was never called
    // can't pass for one that saw a value.
    int spent = 0, changes = 0, seenBalance = -1;
    // The listeners are kept in named objects because the same ones are passed to Remove later.
    // They capture this test's locals by reference, so they have to be removed before the test
    // returns.
    const AnniversaryEvents::AmountListener onSpend([&](int32_t amount) { spent += amount; });
    // Listeners read the balance already saved.
    const AnniversaryEvents::Listener onChange([&] {
        ++changes;
        seenBalance = AnniversaryService::GetTokenBalance();
    });
    AnniversaryEvents::AddSpendPickaxes(onSpend);
    AnniversaryEvents::AddChangePickaxes(onChange);
    // Block 0 of the shipped first board covers part of a gift. One pickaxe goes from the 5 at the
    // start, so the change listener should read 4.
    const HitBlockResult first = AnniversaryService::HitBlock(0);
    EXPECT_TRUE(first.Success && first.HasTrinket);
    EXPECT_EQ(seenBalance, 4);
    EXPECT_FALSE(AnniversaryService::HitBlock(0).Success) << "already broken";
    AnniversaryService::SetPickaxesForDevTool(0);
    // Counted after the developer tool has set the balance, since that may itself notify
    // listeners. Only a notification from the refused hit could then change the count.
    const int changesBefore = changes;
    EXPECT_FALSE(AnniversaryService::HitBlock(1).Success) << "no pickaxe";
    EXPECT_EQ(changes, changesBefore);
    // The pickaxe is checked before the block is broken, so a refused hit leaves the block in
    // place for a later try.
    EXPECT_TRUE(AnniversaryService::GetProgressData().HasRemainingBlock(1));
    AnniversaryEvents::RemoveSpendPickaxes(onSpend);
    AnniversaryEvents::RemoveChangePickaxes(onChange);
    // Of the hits tried, only the first one spent anything: neither the broken block nor the empty
    // balance cost a pickaxe.
    EXPECT_EQ(spent, 1);
}

TEST_F(AnniversaryServiceTest, AStageRewardPaysPickaxesDirectlyAndTheRestThroughTheRewardPath) {
    StartBoard();
    // The shipped first stage pays 100 coins and 3 pickaxes.
    AnniversaryService::SetPickaxesForDevTool(20);
    // These seven blocks cover all the gifts of the shipped first board. Each hit costs one
    // pickaxe, so 20 becomes 13, the figure used after the claim.
    for (int32_t block : {0, 1, 6, 7, 10, 11, 12}) ASSERT_TRUE(AnniversaryService::HitBlock(block).Success);
    EXPECT_TRUE(AnniversaryService::IsCurrentStageCompleted());
    EXPECT_TRUE(AnniversaryService::HasUnclaimedRewards());
    // Taken as a baseline, so the check after the claim doesn't depend on how many coins new game
    // data begins with.
    const int32_t coins = GameData::Instance()->coin;

    TempData::IsTimeSkipper = true;
    EXPECT_FALSE(AnniversaryService::ClaimStageReward(0)) << "refused while the clock is judged set back";
    TempData::IsTimeSkipper = false;
    EXPECT_FALSE(AnniversaryService::ClaimStageReward(1)) << "a stage not reached yet";

    // The refusals above must leave the stage unclaimed, or this claim would fail as well.
    const auto claimed = AnniversaryService::ClaimStageReward(0);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(*claimed, (std::vector<Reward>{Reward(Reward::Type::Coins, 100),
                                             Reward(Reward::Type::Event, 3, "birthday_box")}));
    // The 13 left after the hits plus the 3 from the reward. The pickaxes are listed among the
    // returned rewards but are already in the balance, so a caller showing the list must not add
    // them again.
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 13 + 3);
    EXPECT_EQ(GameData::Instance()->coin, coins + 100);
    EXPECT_FALSE(AnniversaryService::ClaimStageReward(0)) << "a second claim";
    EXPECT_FALSE(AnniversaryService::HasUnclaimedRewards());

    // The completion breaks the ice left, and the next board is laid.
    EXPECT_EQ(AnniversaryService::AutoBreakRemainingBlocksForCompletedStage().size(), 16u - 7u);
    AnniversaryService::AdvanceToNextStage();
    const AnniversaryProgressData progress = AnniversaryService::GetProgressData();
    EXPECT_EQ(progress.CurrentStage, 1);
    // The next shipped board has 25 blocks, and its list replaces the old one, which was empty
    // after the automatic break.
    EXPECT_EQ(progress.RemainingBlockIds.size(), 25u);
    // Claims outlast the change of stage, unlike the collected gifts, which belong to one board.
    EXPECT_EQ(progress.ClaimedStageIds, (std::vector<int32_t>{0}));
}

TEST_F(AnniversaryServiceTest, ClaimingAllAtTheEndIgnoresTheClockGuard) {
    StartBoard();
    // Returns the number of blocks broken: the seven under the first board's gifts. The plain ice
    // stays, and the stage counts as complete.
    EXPECT_EQ(AnniversaryService::BreakAllCurrentStageItemBlocksForDevTool(), 7);
    TempData::IsTimeSkipper = true;
    bool completed = false;
    const std::vector<Reward> all = AnniversaryService::ClaimAllAvailableRewards([&] { completed = true; });
    EXPECT_TRUE(completed);
    // The two rewards of stage 0, coins and pickaxes; stages not reached yet add nothing. The
    // callback has already run by the time the call returns.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(AnniversaryService::GetProgressData().ClaimedStageIds, (std::vector<int32_t>{0}));
}

TEST_F(AnniversaryServiceTest, StartingTheBoardReplacesEarlierPickaxesAndKeepsTheLocks) {
    AnniversaryProgressData earlier;
    earlier.Pickaxes = 9;
    // A mask of 2 locks 2027. The cycle that StartBoard opens begins in 2026, so it isn't locked
    // and the session can start.
    earlier.lockedYearMask = 2;
    earlier.CurrentStage = 3;
    SaveProgress(earlier);
    StartBoard();
    AnniversaryProgressData progress = AnniversaryService::GetProgressData();
    // The first start of a session sets the balance to 5 instead of adding to the earlier 9, and
    // goes back from stage 3 to stage 0. Only the locks are carried over.
    EXPECT_EQ(progress.Pickaxes, 5);
    EXPECT_EQ(progress.lockedYearMask, 2);
    EXPECT_EQ(progress.CurrentStage, 0);
    EXPECT_EQ(progress.RemainingBlockIds.size(), 16u);
    // A second start only prepares the board.
    AnniversaryService::AddPickaxes(1, "test");
    // Were this treated as a new session, the balance would fall back to 5; 5 + 1 = 6 shows that
    // the progress was left alone.
    AnniversaryService::StartMinigameSession();
    EXPECT_EQ(AnniversaryService::GetTokenBalance(), 6);
}

// The rows run in order on one guard, each building on what was stored before. The comparison is
// with the stored time, not with the latest accepted one: after t0 + 10 was accepted, t0 - 4 still
// passes because the store holds t0. While it refuses, the guard answers with the stored time.
TEST_F(AnniversaryServiceTest, TheClockGuardRefusesAClockSetBackMoreThanFiveSeconds) {
    const int64_t t0 = Local(2026, 12, 16).ToUnixTimeSeconds();
    struct Step {
        const char* what;
        int64_t deviceUnix;
        bool refused;
        int64_t nowUnix;  // what the guard answers
        int64_t stored;   // the last valid time in the store afterwards
    };
    const Step steps[] = {
        {"first look", t0, false, t0, t0},
        {"5 s back is allowed", t0 - 5, false, t0 - 5, t0},
        {"10 s later: not stored yet (every 30 s)", t0 + 10, false, t0 + 10, t0},
        {"6 s behind the last valid time", t0 - 6, true, t0, t0},
        {"still behind", t0 - 100, true, t0, t0},
        {"back within the tolerance", t0 - 4, false, t0 - 4, t0},
        {"30 s after the last store", t0 + 30, false, t0 + 30, t0 + 30},
    };
    for (const Step& step : steps) {
        SetNowUnix(step.deviceUnix);
        // NowUnix comes first because the call itself judges the clock and sets the flag that the
        // following lines read.
        EXPECT_EQ(AnniversaryTimeProvider::NowUnix(), step.nowUnix) << step.what;
        EXPECT_EQ(TempData::IsTimeSkipper, step.refused) << step.what;
        EXPECT_EQ(AnniversaryTimeProvider::IsTimeInvalid(), step.refused) << step.what;
        EXPECT_EQ(AnniversaryTimeProvider::ReadLastValidNowUnix(), step.stored) << step.what;
    }
}

TEST_F(AnniversaryServiceTest, TrustedTimeThatAgreesWithTheDeviceClockAcceptsIt) {
    const int64_t t0 = Local(2026, 12, 16).ToUnixTimeSeconds();
    // A clock once set an hour ahead left its time as the last valid one.
    Store().SetString(AnniversaryTimeProvider::LastValidNowUnixKey, std::to_string(t0 + 3600));
    // The device now shows the true time but lies 3600 s behind the stored one, far past the
    // tolerance of 5 s.
    SetNowUnix(t0);
    AnniversaryTimeProvider::RefreshTimeState();
    EXPECT_TRUE(TempData::IsTimeSkipper) << "without trusted time the true clock looks set back";

    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    // Hands the provider a time directly, as a successful answer would, so no network is needed.
    provider->HandleSuccess(platform::DateTimeOffset(DateTime::FromUnixTimeSeconds(t0)));
    ASSERT_TRUE(provider->IsTrusted());
    EXPECT_EQ(AnniversaryTimeProvider::NowUnix(), t0);
    EXPECT_FALSE(TempData::IsTimeSkipper);
    // Agreement with the provider also pulls the stored time down from t0 + 3600 to t0. Without
    // that the device clock would be refused again as soon as the provider's time was no longer
    // there to confirm it.
    EXPECT_EQ(AnniversaryTimeProvider::ReadLastValidNowUnix(), t0);
    // Two minutes off trusted time: the device clock is judged on its own again.
    SetNowUnix(t0 - 120);
    // Being 120 s off, the clock is no longer vouched for by the provider and is compared with the
    // stored t0. It is more than 5 s behind, so the guard refuses it and answers t0.
    EXPECT_EQ(AnniversaryTimeProvider::NowUnix(), t0);
    EXPECT_TRUE(TempData::IsTimeSkipper);
}

TEST_F(AnniversaryServiceTest, WhileTheClockIsRefusedLevelWinsAndClaimsAreRefused) {
    StartBoard();
    // Completes the stage first, so that the clock is the only thing standing in the way of the
    // claim below.
    AnniversaryService::BreakAllCurrentStageItemBlocksForDevTool();
    const int64_t t0 = Local(2026, 12, 16).ToUnixTimeSeconds();
    SetNowUnix(t0);
    // Looking at the clock at t0 makes that the last valid time; the step back by an hour then has
    // something to be measured against.
    AnniversaryTimeProvider::RefreshTimeState();
    SetNowUnix(t0 - 3600);
    AnniversaryTimeProvider::RefreshTimeState();
    EXPECT_TRUE(AnniversaryService::IsBlockedByTimeCheat());
    EXPECT_FALSE(AnniversaryService::CanEarnPickaxesFromLevelWin(30));
    EXPECT_EQ(AnniversaryService::GrantPickaxesFromLevelWin(LevelModeType::VeryHard, 30), 0);
    EXPECT_FALSE(AnniversaryService::ClaimStageReward(0));
    // One second past the last valid time is enough to lift the refusal. The claim then succeeds,
    // so the refused attempt did not use up the reward.
    SetNowUnix(t0 + 1);
    AnniversaryTimeProvider::RefreshTimeState();
    EXPECT_FALSE(AnniversaryService::IsBlockedByTimeCheat());
    EXPECT_TRUE(AnniversaryService::ClaimStageReward(0));
}

TEST_F(AnniversaryServiceTest, TheDeveloperBypassIsReadOnlyInDeveloperBuilds) {
    const int64_t t0 = Local(2026, 12, 16).ToUnixTimeSeconds();
    SetNowUnix(t0);
    AnniversaryTimeProvider::RefreshTimeState();
    // Written straight to the store, so the key is present in both halves of the test and only the
    // build flag differs between them.
    Store().SetInt(AnniversaryTimeProvider::BypassTimeCheatPrefsKey, 1);
    SetNowUnix(t0 - 3600);

    platform::Application::SetDevelopmentBuild(false);
    EXPECT_FALSE(AnniversaryTimeProvider::IsBypassingTimeCheat());
    EXPECT_EQ(AnniversaryTimeProvider::NowUnix(), t0) << "the guard holds in a release build";
    // In a release build the setter must do nothing, so the stored 1 survives and can still take
    // effect in the second half.
    AnniversaryTimeProvider::SetBypassTimeCheat(false);
    EXPECT_EQ(Store().GetInt(AnniversaryTimeProvider::BypassTimeCheatPrefsKey), 1) << "nor is it written there";

    platform::Application::SetDevelopmentBuild(true);
    EXPECT_TRUE(AnniversaryTimeProvider::IsBypassingTimeCheat());
    // With the bypass on, the device's own time is returned although it lies an hour behind the
    // last valid one.
    EXPECT_EQ(AnniversaryTimeProvider::NowUnix(), t0 - 3600);
    EXPECT_FALSE(AnniversaryService::IsBlockedByTimeCheat());
}

TEST_F(AnniversaryServiceTest, PickaxesByModeAndOnlyFromLevel20WhileTheEventRuns) {
    EXPECT_EQ(AnniversaryService::GetPickaxesRewardForLevelMode(LevelModeType::Normal), 1);
    EXPECT_EQ(AnniversaryService::GetPickaxesRewardForLevelMode(LevelModeType::Hard), 2);
    EXPECT_EQ(AnniversaryService::GetPickaxesRewardForLevelMode(LevelModeType::VeryHard), 3);
    EXPECT_FALSE(AnniversaryService::CanEarnPickaxesFromLevelWin(19));
    // Without its remote switch and joined cycle the event is not running: nothing to earn.
    EXPECT_FALSE(AnniversaryService::CanEarnPickaxesFromLevelWin(20));
    EXPECT_EQ(AnniversaryService::GrantPickaxesFromLevelWin(LevelModeType::Hard, 20), 0);
    // A grant that is turned down must not leave a record behind as a side effect.
    EXPECT_EQ(Saved(), "<none>");
}

}  // namespace
