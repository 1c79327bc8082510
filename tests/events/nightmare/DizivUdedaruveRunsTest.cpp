// The Nightmare runs as the level flow and the home screen ask for them: the cadence through the
// saved payload, the home slots and the flags of the home flows, the milestone claims, and the
// end of the event judged by trusted time with the final-rank lookup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "platform/engine/ScriptableObject.h"

namespace test {
namespace {

using Service = DizivUdedaruveService;
using Slot = DizivUdedaruveHomeSlot;

// Drives the static event service through whole runs and through the end of the event, with a
// small reward config in place of the asset. Tests set the clocks, the network state and the
// scripted leaderboard, call the service, then read the live payload and the stored text to see
// what was changed and what was saved. The live payload can differ from the stored one until a
// save, and several tests rely on that. The config override and the developer switch are static,
// so teardown clears them.
class DizivUdedaruveRunsTest : public DizivUdedaruveServiceFixture {
  protected:
    void SetUp() override {
        // The base setup runs first, since the config below is created as an engine object.
        DizivUdedaruveServiceFixture::SetUp();
        // Milestones 100, 300 and 600; rank 1 wins 1000 coins, every other rank 100.
        rewards = platform::ScriptableObject::CreateInstance<DizivUdedaruveRewardConfig>();
        rewards->milestones = {{100, {{Reward::Type::Coins, 100}}},
                               {300, {{Reward::Type::Coins, 50}}},
                               {600, {{Reward::Type::Coins, 20}}}};
        DizivUdedaruveRewardConfig::RankTier first, rest;
        first.fromRank = first.toRank = 1;
        first.rewards = {{Reward::Type::Coins, 1000}};
        rest.fromRank = 2;
        rest.toRank = 50;
        rest.rewards = {{Reward::Type::Coins, 100}};
        rewards->rankTiers = {first, rest};
        DizivUdedaruveRewardConfig::SetOverride(rewards);
    }
    void TearDown() override {
        DizivUdedaruveRewardConfig::SetOverride(nullptr);
        DizivUdedaruveDebug::SetUseTrustTime(false);
        DizivUdedaruveServiceFixture::TearDown();
    }
    // The final-rank callback's answers.
    std::function<void(bool, int32_t)> Record(std::vector<std::pair<bool, int32_t>>& into) {
        // The lambda holds a reference to the vector, so the vector must outlive every call of the
        // callback. Each answer is appended, which makes extra or missing calls visible.
        return [&into](bool ok, int32_t rank) { into.emplace_back(ok, rank); };
    }

    DizivUdedaruveRewardConfig* rewards = nullptr;
};

TEST_F(DizivUdedaruveRunsTest, TheCadenceRunsThroughTheSavedPayloadAndAStartReachesTheCloud) {
    DizivUdedaruveLbAuth::SetCloudSyncAvailable(true);
    // Starts at -1 so that the 0 read after the refused start shows that a refusal writes the
    // index too.
    int32_t index = -1;
    EXPECT_FALSE(Service::IsNextLevelNightmare()) << "not joined";
    EXPECT_FALSE(Service::TryStartNightmare(index));
    EXPECT_EQ(index, 0);
    Service::OnNormalLevelWon();
    EXPECT_TRUE(Service::HasWonNormalLevelSinceLevelStart);
    // The win is remembered in the static flag alone; the store stays without a payload.
    EXPECT_FALSE(Store().HasKey(Service::PayloadKey)) << "a win without a join makes no record";
    Service::OnLevelStarted();
    EXPECT_FALSE(Service::HasWonNormalLevelSinceLevelStart);

    // Just joined: the first Nightmare level is the next one.
    ASSERT_TRUE(Service::TryJoin(60));
    EXPECT_TRUE(Service::IsNextLevelNightmare());
    ASSERT_TRUE(Service::TryStartNightmare(index));
    EXPECT_EQ(index, 0);
    // Starting a run counts it as played at once, clears the win count and saves the run as in
    // progress. Its index is the number played before it, 0 here.
    EXPECT_TRUE(StoredHas(R"("nightmaresPlayed":1,"normalWinsSinceLastNightmare":0,"hasNightmareInProgress":true,)"
                          R"("inProgressNightmareIndex":0)"))
        << Stored();
    // A successful start asks for one cloud sync; the refused start and the win before the join
    // asked for none.
    EXPECT_EQ(CloudSyncService::Requests(), std::vector<SyncReason>{SyncReason::SaveTrigger});
    int32_t running = -1;
    EXPECT_TRUE(Service::TryGetInProgressNightmare(running));
    EXPECT_EQ(running, 0);
    EXPECT_FALSE(Service::IsNextLevelNightmare()) << "one runs already";

    // Revives count and are priced only inside the run; a normal win does not count meanwhile.
    EXPECT_EQ(Service::GetNextReviveCost(), 280);
    Service::OnRevived();
    // One counted revive raises the next price from 280 to 380.
    EXPECT_EQ(Service::GetNextReviveCost(), 380);
    Service::OnNormalLevelWon();
    // The win came during a run, so it does not count towards the next Nightmare level.
    EXPECT_EQ(Service::FindPayload()->normalWinsSinceLastNightmare, 0);
    Service::FinishNightmare();
    EXPECT_TRUE(StoredHas(R"("hasNightmareInProgress":false)"));
    EXPECT_FALSE(Service::TryGetInProgressNightmare(running));
    // With no run open the call returns false and writes 0, which is also a valid index, so
    // callers must look at the returned value.
    EXPECT_EQ(running, 0);
    Service::OnRevived();
    // The count stays at 1 from the revive inside the run; finishing did not clear it, the next
    // start does.
    EXPECT_EQ(Service::FindPayload()->reviveCountInNightmare, 1) << "no run: not counted";

    // The second needs two normal wins; a third does not raise the count beyond them.
    Service::OnNormalLevelWon();
    EXPECT_FALSE(Service::IsNextLevelNightmare());
    Service::OnNormalLevelWon();
    Service::OnNormalLevelWon();
    // Three wins since the run closed are stored as 2, the number the second run needs.
    EXPECT_TRUE(StoredHas(R"("normalWinsSinceLastNightmare":2,)"));
    EXPECT_TRUE(Service::IsNextLevelNightmare());
    ASSERT_TRUE(Service::TryStartNightmare(index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Service::FindPayload()->reviveCountInNightmare, 0) << "a new run starts without revives";
    // Two starts gave two requests; the revives, wins and the finish in between added none.
    EXPECT_EQ(CloudSyncService::Requests().size(), 2u);
}

TEST_F(DizivUdedaruveRunsTest, NoRunStartsOutsideTheWindowOrAfterTheEndFlow) {
    Joined(true);
    // The end of the window is exclusive: at exactly that moment no run can start.
    platform::DeviceClock::SetUtcNow(WindowEnd);
    // The 9 must be overwritten by the refused start.
    int32_t index = 9;
    EXPECT_FALSE(Service::IsNextLevelNightmare());
    EXPECT_FALSE(Service::TryStartNightmare(index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Service::FindPayload()->nightmaresPlayed, 0);

    platform::DeviceClock::SetUtcNow(InWindow);
    // The payload returned is the live one, so the service sees this change without a save.
    Service::FindPayload()->finishedPopupShown = true;
    EXPECT_FALSE(Service::IsNextLevelNightmare());
    EXPECT_FALSE(Service::TryStartNightmare(index));
    Store().SetString(Service::ConfigRemoteKey, R"({"enable":false})");
    // The end mark is taken back so that the disabled config is the one thing left to refuse the
    // start.
    Service::FindPayload()->finishedPopupShown = false;
    EXPECT_FALSE(Service::TryStartNightmare(index)) << "switched off";
    EXPECT_EQ(Service::FindPayload()->nightmaresPlayed, 0);
    EXPECT_TRUE(CloudSyncService::Requests().empty());
}

TEST_F(DizivUdedaruveRunsTest, AnInterruptedRunIsClosedOnlyOutsideANightmareLevel) {
    Joined(true);
    int32_t index = 0;
    ASSERT_TRUE(Service::TryStartNightmare(index));
    // The open run belongs to the level now being played, so recovery must leave it alone or the
    // player would lose a run still under way.
    TempData::IsNightmareLevel = true;
    Service::RecoverInterruptedNightmare();
    EXPECT_TRUE(Service::FindPayload()->hasNightmareInProgress) << "the level is being played";
    TempData::IsNightmareLevel = false;
    Service::RecoverInterruptedNightmare();
    // Closing does not give the run back: the played count stays at 1, and the next Nightmare
    // level has to be earned with normal wins.
    EXPECT_TRUE(StoredHas(R"("nightmaresPlayed":1,"normalWinsSinceLastNightmare":0,"hasNightmareInProgress":false)"))
        << "closed, and counted as played";
}

TEST_F(DizivUdedaruveRunsTest, HomeSlotsProjectTheCadenceWhileTheEventRuns) {
    EXPECT_EQ(Service::GetHomeSlots(60, 5), std::nullopt) << "not joined";
    Joined(true);
    // With none played the first slot is a Nightmare, then two normal levels lead to the next. A
    // Nightmare slot uses no level number, so the normal ones go 60, 61, 62 without a gap.
    EXPECT_EQ(Service::GetHomeSlots(60, 5),
              (std::vector<Slot>{Slot::Nightmare(), Slot::Normal(60), Slot::Normal(61), Slot::Nightmare(), Slot::Normal(62)}));
    Service::FindPayload()->nightmaresPlayed = 1;
    Service::FindPayload()->normalWinsSinceLastNightmare = 1;
    // One of the two wins is already there, so a single normal level, 60, comes before the
    // Nightmare.
    EXPECT_EQ(Service::GetHomeSlots(60, 3), (std::vector<Slot>{Slot::Normal(60), Slot::Nightmare(), Slot::Normal(61)}));

    // The slot repeats every 50 levels: 50 gives 0, 53 gives 3 and 123 gives 23. A negative run
    // gives 0, not a negative slot.
    const std::pair<int32_t, int32_t> levelSlots[] = {{0, 0}, {50, 0}, {53, 3}, {123, 23}, {-1, 0}};
    for (const auto& [run, slot] : levelSlots) EXPECT_EQ(Service::GetLevelSlot(run), slot) << run;

    platform::DeviceClock::SetUtcNow(WindowEnd);
    EXPECT_EQ(Service::GetHomeSlots(60, 5), std::nullopt) << "the window closed";
    platform::DeviceClock::SetUtcNow(InWindow);
    Service::FindPayload()->finishedPopupShown = true;
    EXPECT_EQ(Service::GetHomeSlots(60, 5), std::nullopt) << "the end flow ran";
}

TEST_F(DizivUdedaruveRunsTest, RevealAndFirstFlowMarksAreAskedWhileTheEventRunsAndSavedOnce) {
    Service::MarkHomeSlotsRevealed();
    Service::MarkFirstFlowCompleted();
    EXPECT_FALSE(Store().HasKey(Service::PayloadKey)) << "no payload: nothing is made";
    EXPECT_FALSE(Service::NeedsHomeReveal());
    EXPECT_FALSE(Service::NeedsFirstFlowReplay());

    // A provisional join is enough for both questions; neither waits for confirmation.
    auto payload = Joined(false);
    EXPECT_TRUE(Service::NeedsHomeReveal());
    EXPECT_TRUE(Service::NeedsFirstFlowReplay());
    platform::DeviceClock::SetUtcNow(WindowEnd);
    EXPECT_FALSE(Service::NeedsHomeReveal()) << "not while the window is closed";
    EXPECT_FALSE(Service::NeedsFirstFlowReplay());
    platform::DeviceClock::SetUtcNow(InWindow);

    Service::MarkHomeSlotsRevealed();
    Service::MarkFirstFlowCompleted();
    EXPECT_TRUE(Service::IsHomeSlotsRevealed());
    EXPECT_TRUE(StoredHas(R"("firstFlowCompleted":true)"));
    EXPECT_TRUE(StoredHas(R"("homeSlotsRevealed":true)"));
    EXPECT_FALSE(Service::NeedsHomeReveal());
    EXPECT_FALSE(Service::NeedsFirstFlowReplay());
    // Works as a probe: any later save would also write this rank, so its absence from the store
    // proves that marking again saved nothing.
    payload->lastSeenRank = 4;  // in memory only
    Service::MarkHomeSlotsRevealed();
    Service::MarkFirstFlowCompleted();
    EXPECT_FALSE(StoredHas(R"("lastSeenRank":4)")) << "marked already: no second save";
}

TEST_F(DizivUdedaruveRunsTest, MilestonesAreClaimedOnceAtTheConfirmedTotal) {
    EXPECT_TRUE(Service::ClaimReachedMilestones().empty());
    // A total of 320 passes 100 and 300 and stays below 600.
    auto payload = Joined(true, 320);
    EXPECT_TRUE(Service::HasUnclaimedMilestone());
    EXPECT_EQ(Service::GetClaimableMilestones(), (std::vector<int32_t>{100, 300}));
    EXPECT_EQ(Service::ClaimReachedMilestones(), (std::vector<int32_t>{100, 300}));
    // One save holds both the claimed thresholds and the bar position, so a restart cannot see the
    // one without the other.
    EXPECT_TRUE(StoredHas(R"("milestoneAnimatedTokens":320,"homeSlotsRevealed":false,"claimedMilestones":[100,300])"))
        << Stored();
    EXPECT_EQ(Service::GetMilestoneAnimatedTokens(), 320);
    EXPECT_FALSE(Service::HasUnclaimedMilestone());
    EXPECT_TRUE(Service::ClaimReachedMilestones().empty());

    // 700 would reach the 600 milestone, so the empty answers below come from the settled mark and
    // not from a low total.
    payload->confirmedTokens = 700;
    payload->rewardClaimed = true;
    EXPECT_FALSE(Service::HasUnclaimedMilestone()) << "settled: nothing more to claim";
    EXPECT_TRUE(Service::GetClaimableMilestones().empty());
    EXPECT_TRUE(Service::ClaimReachedMilestones().empty());
    EXPECT_EQ(payload->claimedMilestones, (std::vector<int32_t>{100, 300}));
}

TEST_F(DizivUdedaruveRunsTest, TheEndFlowWaitsForTrustedTimePastTheWindowAndAConfirmedJoin) {
    Online(true);
    EXPECT_FALSE(Service::CanRunEndFlow()) << "no payload";
    Joined(false);
    // The event clock alone is moved past the end; trusted time is still unknown at this point.
    platform::DeviceClock::SetUtcNow(WindowEnd + TimeSpan::FromHours(1));
    EXPECT_FALSE(Service::IsWaitingForEndFlow()) << "a provisional join never reaches the end flow";
    EXPECT_FALSE(Service::CanRunEndFlow());
    // Confirming the join is enough to start the wait, but the flow itself needs trusted time as
    // well.
    Service::FindPayload()->joinConfirmed = true;
    EXPECT_TRUE(Service::IsWaitingForEndFlow());
    EXPECT_FALSE(Service::CanRunEndFlow()) << "the event clock says ended, trusted time is not known";

    // Trusted time decides, whatever the event clock says.
    Trust(WindowEnd);
    // The event clock is put back inside the window while trusted time stands exactly at the end,
    // and that moment already counts as over.
    platform::DeviceClock::SetUtcNow(InWindow);
    EXPECT_TRUE(Service::CanRunEndFlow());
    const struct {
        const char* name;
        // Each case breaks one condition and then restores it. Checking again after the undo shows
        // that every case started from a state that could run, so its refusal has one cause.
        std::function<void()> change, undo;
    } blocking[] = {
        {"offline", [] { Online(false); }, [] { Online(true); }},
        {"in a Nightmare level", [] { TempData::IsNightmareLevel = true; }, [] { TempData::IsNightmareLevel = false; }},
        {"switched off", [] { DizivUdedaruveDebug::SetBlockEvent(true); }, [] { DizivUdedaruveDebug::SetBlockEvent(false); }},
        {"end flow done", [] { Service::FindPayload()->finishedPopupShown = true; },
         [] { Service::FindPayload()->finishedPopupShown = false; }},
        {"provisional", [] { Service::FindPayload()->joinConfirmed = false; },
         [] { Service::FindPayload()->joinConfirmed = true; }},
    };
    for (const auto& c : blocking) {
        c.change();
        EXPECT_FALSE(Service::CanRunEndFlow()) << c.name;
        c.undo();
        EXPECT_TRUE(Service::CanRunEndFlow()) << c.name << " undone";
    }
    // The reverse mix: trusted time is one second short of the end while the event clock is a day
    // past it, and the flow is refused.
    Trust(WindowEnd - TimeSpan::FromSeconds(1));
    platform::DeviceClock::SetUtcNow(WindowEnd + TimeSpan::FromDays(1));
    EXPECT_FALSE(Service::CanRunEndFlow()) << "trusted time still inside the window";
}

TEST_F(DizivUdedaruveRunsTest, TheRewardRankFollowsTheTierAndGivesRankFiftyWithoutTokens) {
    // The tier bounds the rank: 2 in r4_10 becomes 4, 12 in r4_10 becomes 10 and 5 in r11_50
    // becomes 11. An empty tier leaves the rank alone. Tokens are looked at first, so 0 or -1
    // gives 50 even with r1 or r3.
    const struct {
        int32_t rank, tokens;
        const char* tier;
        int32_t reward;
    } cases[] = {
        {7, 0, "r1", 50},   {2, 120, "r4_10", 4},  {75, 120, "r11_50", 50}, {12, 120, "", 12},
        {9, 1, "r1", 1},    {9, 1, "r2", 2},       {9, 1, "r3", 3},         {12, 120, "r4_10", 10},
        {5, 120, "r11_50", 11}, {3, -1, "r3", 50}, {60, 120, "r51_100", 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Service::ResolveFinalRewardRank(c.rank, c.tokens, c.tier), c.reward)
            << c.rank << " " << c.tokens << " " << c.tier;
    // Without a tier only the tokens matter: none gives 50, a single one keeps the rank.
    EXPECT_EQ(Service::GetFinalRewardRank(3, 0), 50);
    EXPECT_EQ(Service::GetFinalRewardRank(3, 1), 3);
}

TEST_F(DizivUdedaruveRunsTest, TheFinalRankComesFromTheResultAndFallsBackToTheBoardOnlyWithTheSwitch) {
    std::vector<std::pair<bool, int32_t>> answers;
    Joined(true, 40);
    // Offline the callback is still answered, with false and 0, and the leaderboard gets no call.
    Service::FetchFinalRank(Record(answers));
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 0}})) << "offline";
    EXPECT_TRUE(lb.Calls().empty());

    Online(true);
    DizivUdedaruveLbResult result;
    result.FinalRank = 17;
    result.TotalTokens = 120;
    result.RankTier = "r4_10";
    lb.Script("GetResult", result);
    Service::FetchFinalRank(Record(answers));
    // Rank 17 is pulled into tier 4-10 and becomes 10. The total of 120 from the result replaces
    // the confirmed 40 and is saved.
    EXPECT_EQ(answers.back(), std::make_pair(true, 10));
    EXPECT_TRUE(StoredHas(R"("confirmedTokens":120)"));

    // A result without a total is judged on the confirmed total, not as a player without tokens.
    result.TotalTokens = -1;
    result.RankTier = "";
    lb.Script("GetResult", result);
    Service::FetchFinalRank(Record(answers));
    EXPECT_EQ(answers.back(), std::make_pair(true, 17));
    Service::FetchFinalRank(nullptr);  // no callback: the answer is still taken
    lb.Answer(result);

    // A failure without the developer switch: no board asked.
    lb.Script("GetResult", Fail(DizivUdedaruveLbError::Server));
    // The failure is passed on as false and 0, so a caller can tell it from a real rank, which
    // starts at 1.
    Service::FetchFinalRank(Record(answers));
    EXPECT_EQ(answers.back(), std::make_pair(false, 0));
    EXPECT_EQ(lb.Count("GetBoard"), 0);

    // With it, the board's rank stands in; its missing total is the confirmed one.
    DizivUdedaruveDebug::SetUseTrustTime(true);
    lb.Script("GetResult", Fail(DizivUdedaruveLbError::Server));
    DizivUdedaruveLbResult board;
    board.Rank = 1;
    board.TotalTokens = -1;
    lb.Script("GetBoard", board);
    Service::FetchFinalRank(Record(answers));
    // The board's missing total is replaced by the confirmed 120; without that, rank 1 would turn
    // into 50.
    EXPECT_EQ(answers.back(), std::make_pair(true, 1));
    lb.Script("GetBoard", Fail(DizivUdedaruveLbError::NotJoined));
    // This call goes to the board directly, without asking for a result first, and a not-joined
    // answer from the board also takes the join back to provisional.
    Service::FetchDebugFinalRank(Record(answers));
    EXPECT_EQ(answers.back(), std::make_pair(false, 0));
    EXPECT_TRUE(Service::IsProvisionalJoin()) << "the board said not joined";

    // Not joined at the service: the join goes back to provisional.
    Service::FindPayload()->joinConfirmed = true;
    lb.Script("GetResult", Fail(DizivUdedaruveLbError::NotJoined));
    Service::FetchFinalRank(Record(answers));
    EXPECT_EQ(answers.back(), std::make_pair(false, 0));
    EXPECT_TRUE(Service::IsProvisionalJoin());
    // The two board calls are the earlier fallback and the direct debug call. The developer switch
    // is still on, so the not-joined answer itself is what stops the fallback.
    EXPECT_EQ(lb.Count("GetBoard"), 2) << "no board after a not-joined result";

    // A release build never takes the board's rank for the final one.
    platform::Application::SetDevelopmentBuild(false);
    // The developer switch is still on here, so the refusal comes from the build alone, and the
    // board count stays at 2.
    Service::FetchDebugFinalRank(Record(answers));
    EXPECT_EQ(answers.back(), std::make_pair(false, 0));
    EXPECT_EQ(lb.Count("GetBoard"), 2);
    // Back to a development build, so that the rest of the process does not go on as a release
    // build.
    platform::Application::SetDevelopmentBuild(true);
}

TEST_F(DizivUdedaruveRunsTest, TheRankRewardIsGrantedOnceAndTheEndFlowClosesTheEvent) {
    // Without a payload there is nowhere to mark the claim, so nothing is granted.
    EXPECT_TRUE(Service::ClaimEndRankRewards(1).empty());
    Service::CompleteEndFlow();
    EXPECT_FALSE(Store().HasKey(Service::PayloadKey)) << "no payload: nothing is made";

    Joined(true, 500);
    EXPECT_FALSE(Service::IsEndRankRewardClaimed());
    // Rank 1 lies in the first tier with its one coin reward of 1000.
    const std::vector<Reward> granted = Service::ClaimEndRankRewards(1);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].amount, 1000);
    // The mark is saved together with the claim, so the reward is not granted again after a
    // restart.
    EXPECT_TRUE(StoredHas(R"("rankRewardClaimed":true)"));
    EXPECT_TRUE(Service::IsEndRankRewardClaimed());
    EXPECT_TRUE(Service::ClaimEndRankRewards(1).empty()) << "a second claim grants nothing";

    Online(true);
    // With the player online and trusted time at the end, the refusal of the end flow further down
    // is due to its own completion mark.
    Trust(WindowEnd);
    Service::CompleteEndFlow();
    EXPECT_TRUE(StoredHas(R"("finishedPopupShown":true,"rewardClaimed":true,"rankRewardClaimed":true)")) << Stored();
    // Over for this player for the rest of this leaderboard event.
    platform::DeviceClock::SetUtcNow(InWindow);
    // The clock is inside the window again, so it is the finished mark, not the time, that stops
    // runs and home slots.
    EXPECT_FALSE(Service::IsNextLevelNightmare());
    EXPECT_EQ(Service::GetHomeSlots(60, 5), std::nullopt);
    EXPECT_FALSE(Service::CanRunEndFlow());
    EXPECT_FALSE(Service::IsWaitingForEndFlow());
    // 500 tokens reach 100 and 300, and neither was claimed. The final mark set by the end flow
    // closes them, so milestones have to be claimed before the flow completes.
    EXPECT_TRUE(Service::ClaimReachedMilestones().empty());
}

}  // namespace
}  // namespace test
