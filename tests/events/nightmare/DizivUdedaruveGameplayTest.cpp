// The run glue of a nightmare level: its template and level id, the token factor of the
// pick-your-poison pack's double tokens, the tokens of a win kept for the flight home, the rank
// before the run, and the way home. The attempt queue and the board behind it are driven only
// through their interfaces here; what the glue keeps lives in TempData.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/RecordingEntry.h"
#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Network.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Gameplay = DizivUdedaruveGameplay;
using Status = DizivUdedaruveRunStatus;
using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

TEST(DizivUdedaruveGameplayNamesTest, IndicesWrapOverTheFiftyTemplatesAndNegativesTakeTheFirst) {
    struct Case {
        int32_t index;
        const char* id;
        const char* path;
    };
    const Case cases[] = {
        {0, "nm_01", "LevelNightmares/LevelNightmare1"},    {9, "nm_10", "LevelNightmares/LevelNightmare10"},
        {49, "nm_50", "LevelNightmares/LevelNightmare50"},  {50, "nm_01", "LevelNightmares/LevelNightmare1"},
        {123, "nm_24", "LevelNightmares/LevelNightmare24"}, {-3, "nm_01", "LevelNightmares/LevelNightmare1"},
        {INT32_MIN, "nm_01", "LevelNightmares/LevelNightmare1"},
        {INT32_MAX, "nm_48", "LevelNightmares/LevelNightmare48"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gameplay::GetLevelId(c.index), c.id) << c.index;
        EXPECT_EQ(Gameplay::GetLevelPath(c.index), c.path) << c.index;
    }
}

TEST(DizivUdedaruveGameplayNamesTest, RankChangeAndTokenText) {
    struct Case {
        int32_t before, after, change;
    };
    const Case cases[] = {{5, 3, 1}, {3, 5, -1}, {0, 3, 0}, {3, 0, 0}, {-1, -4, 0}, {4, 4, 0}, {1, 2, -1}};
    for (const Case& c : cases) EXPECT_EQ(Gameplay::GetRankChange(c.before, c.after), c.change) << c.before << "→" << c.after;
    EXPECT_EQ(Gameplay::GetWinTokenText(36), "+36");
    EXPECT_EQ(Gameplay::GetWinTokenText(0), "+0");
}

const DateTime Noon(2026, 11, 7, 12, 0, 0, DateTimeKind::Utc);

// A running engine with the boot's wiring of the cores, so the token factor is the pick-your-poison
// pack's own rule on its stored boost.
class DizivUdedaruveGameplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No trusted-time request leaves the machine: the event clock is the device's.
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        DeviceClock::SetUtcNow(Noon);
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""})");
        GameData::Load();
        wiring::Cores();
        NightmareIapService::ForgetCaches();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        ClearRun();
    }
    void TearDown() override {
        ClearRun();
        wiring::UnwireCores();
        DizivUdedaruveAttempt::ResetForTests();
        DizivUdedaruveLeaderboardView::ResetForTests();
        DizivUdedaruveLbAuth::ResetForTests();
        NightmareIapService::ForgetCaches();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        engine.reset();
        DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    static void ClearRun() {
        TempData::IsNightmareLevel = false;
        TempData::NightmareAttemptStartUnix = 0;
        TempData::NightmareTokensEarned = 0;
        TempData::NightmareTokensCredited = false;
        TempData::NightmareRankBeforeRun = 0;
        DizivUdedaruveAttempt::SetCurrentRunStatus(Status::None);
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(DizivUdedaruveGameplayTest, ARunEnteredBeforeTheBoostEndedIsDoubledWhenWonAfterIt) {
    EXPECT_EQ(Gameplay::GetTokenMultiplier(), 1) << "no boost ever bought";
    ASSERT_TRUE(NightmareIapService::ActivateDoubleToken(TimeSpan::FromMinutes(60)));
    const int64_t end = NightmareIapService::GetDoubleTokenEndUnix();
    ASSERT_EQ(end, (Noon + TimeSpan::FromMinutes(60)).ToUnixTimeSeconds());

    struct Case {
        int64_t attemptStart;
        int32_t multiplier;
    };
    const Case cases[] = {{end - 1, 2}, {end, 1}, {end + 60, 1}, {0, 1}, {Noon.ToUnixTimeSeconds(), 2}};
    for (const DateTime now : {Noon, Noon + TimeSpan::FromHours(3)}) {  // won inside the boost, and after it
        DeviceClock::SetUtcNow(now);
        for (const Case& c : cases) {
            TempData::NightmareAttemptStartUnix = c.attemptStart;
            EXPECT_EQ(Gameplay::GetTokenMultiplier(), c.multiplier) << c.attemptStart << " at " << now.ToString();
        }
    }

    // The win counts the level's starting pieces times the factor; the run's flags start over.
    TempData::NightmareAttemptStartUnix = end - 1;
    TempData::NightmareTokensCredited = true;
    Gameplay::OnNightmareWon(23);
    EXPECT_EQ(TempData::NightmareTokensEarned, 46);
    EXPECT_FALSE(TempData::NightmareTokensCredited);
    TempData::NightmareAttemptStartUnix = 0;
    Gameplay::OnNightmareWon(23);
    EXPECT_EQ(TempData::NightmareTokensEarned, 23) << "a run without a start time is never doubled";
    Gameplay::OnNightmareWon(-5);
    EXPECT_EQ(TempData::NightmareTokensEarned, 0) << "no negative tokens";
}

TEST_F(DizivUdedaruveGameplayTest, AFactorOutsideOneAndTwoFromTheDealIsHeldToThem) {
    for (const auto& [answer, factor] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {-2, 1}, {5, 2}}) {
        Gameplay::dealTokenBoost = [answer = answer](int64_t, DateTime) { return answer; };
        EXPECT_EQ(Gameplay::GetTokenMultiplier(), factor) << answer;
    }
    Gameplay::dealTokenBoost = nullptr;
    TempData::NightmareAttemptStartUnix = 1;
    EXPECT_EQ(Gameplay::GetTokenMultiplier(), 1) << "without the deal";
}

// Which run statuses let the tokens of a win be flown home, shown on the win popup, or wait for
// the connection.
TEST_F(DizivUdedaruveGameplayTest, WinTokensFlyOnlyOnceTheRunIsQueuedOrTheServiceConfirmedThem) {
    struct Case {
        Status status;
        bool credited;
        bool counted, shown, waiting;
    };
    const Case cases[] = {
        {Status::OfflineWin, false, false, false, true}, {Status::Queued, false, true, true, false},
        {Status::Accepted, true, true, true, false},     {Status::Accepted, false, false, true, false},
        {Status::None, true, true, false, false},        {Status::Dropped, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        SCOPED_TRACE(c.credited);
        TempData::NightmareTokensEarned = 36;
        TempData::NightmareTokensCredited = c.credited;
        DizivUdedaruveAttempt::SetCurrentRunStatus(c.status);
        EXPECT_EQ(Gameplay::IsWinTokensCounted(), c.counted);
        EXPECT_EQ(Gameplay::HasTokensToFly(), c.counted);
        EXPECT_EQ(Gameplay::ShouldShowWinTokens(), c.shown);
        EXPECT_EQ(Gameplay::IsWinWaitingForConnection(), c.waiting);
    }

    // A win made offline: nothing to fly until the device goes online during the run.
    TempData::NightmareTokensCredited = false;
    Gameplay::OnNightmareWon(18);
    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::OfflineWin);
    EXPECT_FALSE(Gameplay::HasTokensToFly());
    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::Queued);
    ASSERT_TRUE(Gameplay::HasTokensToFly());
    EXPECT_EQ(Gameplay::TakeTokensToFly(), 18);
    EXPECT_EQ(Gameplay::TakeTokensToFly(), 0) << "taken once";
    EXPECT_FALSE(Gameplay::HasTokensToFly());

    // Tokens that never counted are not flown, and are cleared all the same.
    TempData::NightmareTokensEarned = 12;
    TempData::NightmareTokensCredited = false;
    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::Dropped);
    EXPECT_EQ(Gameplay::TakeTokensToFly(), 0);
    EXPECT_EQ(TempData::NightmareTokensEarned, 0);
    TempData::NightmareTokensCredited = true;
    EXPECT_EQ(Gameplay::TakeTokensToFly(), 0);
    EXPECT_FALSE(TempData::NightmareTokensCredited);
}

TEST_F(DizivUdedaruveGameplayTest, BeginningARunForgetsTheCreditOfThePreviousOne) {
    TempData::NightmareTokensCredited = true;
    Gameplay::BeginAttempt(4);
    EXPECT_FALSE(TempData::NightmareTokensCredited);
}

TEST_F(DizivUdedaruveGameplayTest, ExitToHomeClearsTheNightmareFlagAndChangesToHomeWithTheTransition) {
    TempData::IsNightmareLevel = true;
    Gameplay::ExitToHome();
    EXPECT_FALSE(TempData::IsNightmareLevel);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "no entry component")) << "no entry to ask";

    auto* entry = platform::GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
    TempData::IsNightmareLevel = true;
    Gameplay::ExitToHome();
    EXPECT_FALSE(TempData::IsNightmareLevel);
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
}

TEST_F(DizivUdedaruveGameplayTest, CaptureRankBeforeRunStartsFromNoRankWhenTheBoardDoesNotLoad) {
    TempData::NightmareRankBeforeRun = 7;  // the previous run's
    Gameplay::CaptureRankBeforeRun();
    EXPECT_EQ(TempData::NightmareRankBeforeRun, 0);
}

// The board answers after the run's accepted result has set the rank: the newer rank stays. This
// needs a board that loads from the service; a board view that answers at once has nothing to
// race and the case is skipped.
TEST_F(DizivUdedaruveGameplayTest, TheBoardArrivingLateNeverOverwritesTheRankTheAcceptedResultSet) {
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    DizivUdedaruvePayload joined;
    joined.joined = true;
    joined.joinConfirmed = true;
    joined.groupId = "g1";
    DizivUdedaruveService::SavePayload(std::make_shared<DizivUdedaruvePayload>(joined));
    FakeLbApi api;
    DizivUdedaruveLbResult board;
    DizivUdedaruveLeaderboardEntry me;
    me.Rank = 6;
    me.IsPlayer = true;
    board.Entries = std::vector<DizivUdedaruveLeaderboardEntry>{me};

    for (const int32_t acceptedRank : {0, 2}) {
        SCOPED_TRACE(acceptedRank);
        DizivUdedaruveLeaderboardView::ResetForTests();
        Gameplay::CaptureRankBeforeRun();
        if (api.HeldCount() == 0) GTEST_SKIP() << "the board view answers without the service";
        TempData::NightmareRankBeforeRun = acceptedRank;
        ASSERT_TRUE(api.Answer(board, "GetBoard"));
        EXPECT_EQ(TempData::NightmareRankBeforeRun, acceptedRank == 0 ? 6 : acceptedRank);
    }
}

}  // namespace
