// The dazzling drop switched on: the draw inside a group, the light's steps and pace, the board's
// spins from the free one to the last (no light), the owed spin of a purchase made while the board
// is busy, the percentage check at load, and the home-flow step's reasons.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "shop/offers/dazzling_drop/DazzlingDropConfig.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/dazzling_drop/DazzlingDropStepSO.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"

namespace {

using S = DazzlingDropService;
using P = DazzlingDropPopup;
using test::Field;
using test::Fields;

// Stage i pays 10 * (i + 1) coins. The group percentages are set per test.
std::string Board(std::vector<int> percentages) {
    std::string stages;
    for (size_t i = 0; i < percentages.size(); ++i) {
        if (i) stages += ",";
        stages += R"({"Percentage":)" + std::to_string(percentages[i]) + R"(,"RewardInfo":[{"type":0,"amount":)" +
                  std::to_string(10 * (i + 1)) + "}]}";
    }
    return R"({"Stages":[)" + stages + "]}";
}

class DazzlingDropTest : public test::SwitchedOfferTest {
  protected:
    // Builds the table from `percentages` at the time of the call, so a derived fixture changes
    // the board by setting that field in its constructor, before SetUp runs.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {{"DazzlingDropConfig", Board(percentages)}};
    }
    std::vector<Product> Products() const override {
        return {{"puzzle.tanglory.dazzling.spin1", IapLogicId::DazzlingDrop1, "dazzling_drop_1"}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        S::OverrideSwitchForTests(true);
        DazzlingDropPopup::RegisterTemplate();
        // The fixed seed makes the engine's random draws the same on each run. The records are
        // cleared last, so the analytics a test reads come from its own steps and not from the
        // setup.
        platform::Random::InitState(45);
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // nullopt takes the override away; left in place it would carry over into other suites run in
    // the same process.
    void TearDown() override {
        S::OverrideSwitchForTests(std::nullopt);
        test::SwitchedOfferTest::TearDown();
    }
    std::shared_ptr<DazzlingDropPayload> Session() { return S::InitDazzlingDropPayload(); }
    // Shows the board and runs its open animation to the end.
    P* Open() {
        P* popup = FrameManager::Instance()->Push<P>();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(engine->RunUntil([&] { return popup->CanInteract(); }, 120));
        return popup;
    }
    // Runs frames until the spin is rewarded (bounded: the longest light is well under 30 s).
    bool RunUntilRewarded(int32_t spins) {
        // currentIapStage counts the spins already rewarded, so a spin that starts at stage 1 is
        // awaited with 2. The payload is looked up again on each pass and dereferenced, so a
        // session must exist before this is called.
        return engine->RunUntil([&] { return S::FindPayload()->currentIapStage >= spins; }, 60 * 30);
    }
    DazzlingDropItem* Ring(P* popup, size_t i) { return popup->newYearSpinOrder[i].Get(); }

    // Eight tiles in five groups: tile 0 alone, the pairs 1 and 2, 3 and 4, 5 and 6, then tile 7
    // alone. Each pair here adds up to 100, and 50, 50 is the tie.
    std::vector<int> percentages{100, 37, 63, 50, 50, 20, 80, 100};
};

// ---------------------------------------------------------------- the rules

TEST_F(DazzlingDropTest, TheLowerTileWinsExactlyPPlusOneOfEveryHundredAndOneRolls) {
    // Every (start, roll) pair the two draws can give, each once: the count of lower wins over
    // all of them is the chance's numerator times the number of starts.
    DazzlingDropConfig* config = DazzlingDropConfig::Instance();
    ASSERT_NE(config, nullptr);
    // One draw gives a start in 0..100 - p, the other a roll in 0..100. For p = 37 that is 64
    // starts by 101 rolls, 6464 pairs; 38 winning rolls per start make 2432 wins. The check below
    // multiplies out to stay in whole numbers: 2432 * 101 and 38 * 6464 are both 245632.
    for (int p : {1, 37, 50, 99}) {
        // The lower tile is the group's second here, so a pick by position would show.
        config->Stages[1].Percentage = 100;
        config->Stages[2].Percentage = p;
        DazzlingDropPayload payload;
        payload.currentGroupStage = 1;
        int lowerWins = 0, draws = 0;
        for (int start = 0; start <= 100 - p; ++start)
            for (int roll = 0; roll <= 100; ++roll) {
                // The first call gets the start, a later one the roll. The range check shows that
                // the value fed in is one the draw could have been given, so no impossible pair is
                // counted.
                int call = 0;
                const int32_t won = P::DrawWinningStage(payload, [&](int32_t lo, int32_t hi) {
                    const int32_t v = call++ == 0 ? start : roll;
                    EXPECT_TRUE(lo <= v && v <= hi) << lo << ".." << hi << " " << v;
                    return v;
                });
                ++draws;
                if (won == 2) ++lowerWins;
                else EXPECT_EQ(won, 1);
            }
        EXPECT_EQ(lowerWins * 101, (p + 1) * draws) << "p = " << p;
    }
}

TEST_F(DazzlingDropTest, GroupsAreWonInOrderAndEqualPercentagesGiveTheSecondTileFirst) {
    // Takes the place of the random source where the outcome is already settled: a single-tile
    // group, a pair with one tile taken, or a group past the table. Calling it at all fails the
    // test.
    auto never = [](int32_t, int32_t) -> int32_t {
        ADD_FAILURE() << "no draw expected";
        return 0;
    };
    struct Case {
        int32_t group, rewardStage, expected;
        bool draws;
    };
    // Group 2 holds two tiles of 50: whatever the rolls, tile 4 (the second) comes first.
    for (const Case c : {Case{0, -1, 0, false}, Case{1, 1, 2, false}, Case{1, 2, 1, false}, Case{2, -1, 4, true},
                         Case{3, 6, 5, false}, Case{4, -1, 7, false}, Case{5, -1, -1, false}}) {
        DazzlingDropPayload payload;
        payload.currentGroupStage = c.group;
        payload.currentRewardStage = c.rewardStage;
        for (uint32_t seed = 1; seed <= (c.draws ? 50u : 1u); ++seed) {
            platform::Random::InitState(seed);
            EXPECT_EQ(c.draws ? P::DrawWinningStage(payload, &P::EngineRandom) : P::DrawWinningStage(payload, never),
                      c.expected)
                << "group " << c.group << " seed " << seed;
        }
    }
}

TEST_F(DazzlingDropTest, LightStepsAndPace) {
    struct Case {
        int32_t target, current, rounds, steps;
    };
    // Full turns times 8 tiles, plus the way forward from current to target, wrapped round the
    // ring. From 5 to 2 is 5 tiles on, so 6 * 8 + 5 = 53; from 7 to 0 is 1, so 7 * 8 + 1 = 57. A
    // target equal to current adds nothing: 48.
    for (const Case c : {Case{2, 5, 6, 53}, Case{0, 0, 6, 48}, Case{7, 0, 8, 71}, Case{0, 7, 7, 57}})
        EXPECT_EQ(P::CountSteps(c.target, c.current, 8, c.rounds), c.steps) << c.target << " from " << c.current;
    // The curve's value places the delay between 0.02 and 0.5: at step 24 of 48 it is one half, so
    // 0.02 + 0.48 * 0.5 = 0.26.
    const auto linear = platform::AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(P::StepDelay(linear, 48, 48), 0.5f);
    EXPECT_FLOAT_EQ(P::StepDelay(linear, 24, 48), 0.26f);
    EXPECT_NEAR(P::StepDelay(linear, 0, 48), 0.02f, 1e-6);
    // A curve leaving 0..1 is clamped: never faster than the minimum nor slower than the maximum.
    const auto wild = platform::AnimationCurve::Linear(0, -1, 1, 3);
    EXPECT_FLOAT_EQ(P::StepDelay(wild, 48, 48), 0.5f);
    EXPECT_NEAR(P::StepDelay(wild, 0, 48), 0.02f, 1e-6);
}

// A board whose group 1 has a 0 % tile and whose group 2 has one above 100.
class DazzlingDropBadBoardTest : public DazzlingDropTest {
  protected:
    DazzlingDropBadBoardTest() { percentages = {100, 0, 63, 150, 50, -5, 80, 100}; }
};

TEST_F(DazzlingDropBadBoardTest, PercentagesOutsideOneToHundredAreMendedAtLoadAndTheSpinIsNotLost) {
    DazzlingDropConfig* config = DazzlingDropConfig::Instance();
    ASSERT_NE(config, nullptr);
    // 0 and -5 come up to 1 and 150 comes down to 100, while values in range stay as they are.
    // Each tile is mended alone: stages 1 and 2 end with 1 and 63, and nothing makes a pair add up
    // to 100.
    std::vector<int32_t> loaded;
    for (const auto& stage : config->Stages) loaded.push_back(stage.Percentage);
    EXPECT_EQ(loaded, (std::vector<int32_t>{100, 1, 63, 100, 50, 1, 80, 100}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "DazzlingDropConfig: stage 1 percentage 0 set to 1"));
    EXPECT_FALSE(config->GetRewardsByStageId(8));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "DazzlingDropConfig: Invalid stageId 8"));

    // The state after one rewarded spin, with the next one owed. isFreeSpin marks a bought spin
    // that has not run yet as well as a free one; without it OnSpin at this stage does nothing.
    const auto payload = Session();
    payload->currentIapStage = 1;
    payload->currentGroupStage = 1;
    payload->isFreeSpin = true;
    S::SavePayload(payload);
    P* popup = Open();
    popup->OnSpin();
    ASSERT_TRUE(RunUntilRewarded(2)) << "the 0 % group's spin was dropped";
    EXPECT_TRUE(popup->CanInteract());
}

// ---------------------------------------------------------------- the board

TEST_F(DazzlingDropTest, TheFreeSpinRunsTheLightGrantsTileZeroAndTheBoardReturnsWithSpinOne) {
    Session();
    P* popup = Open();
    EXPECT_TRUE(Field("iap_show", "pack_name").empty()) << "the free spin is no pack";
    const int32_t coins = Data().Coin();
    popup->OnSpin();
    EXPECT_TRUE(S::FindPayload()->isFreeSpin) << "saved before the light, so a restart offers it again";
    EXPECT_TRUE(popup->IsLightRunning());
    ASSERT_TRUE(RunUntilRewarded(1));
    const std::vector<float>& delays = popup->LastDelays();
    // Target 0 from ring position 0: 6 to 8 full turns, one lit tile per step and one more.
    EXPECT_TRUE(std::set<size_t>({49, 57, 65}).contains(delays.size())) << delays.size();
    EXPECT_FLOAT_EQ(delays.front(), 0.5f);
    EXPECT_NEAR(delays.back(), 0.02f, 1e-6);
    EXPECT_TRUE(std::is_sorted(delays.rbegin(), delays.rend())) << "the light only slows down";

    // Group 0 holds one tile, so winning it moves on to group 1 and leaves currentRewardStage at
    // -1, nothing won there yet. In a pair the first win stays in that field instead, and the next
    // spin takes the other tile without a draw.
    const auto payload = S::FindPayload();
    EXPECT_EQ(payload->currentIapStage, 1);
    EXPECT_EQ(payload->currentGroupStage, 1);
    EXPECT_EQ(payload->currentRewardStage, -1);
    EXPECT_FALSE(payload->isFreeSpin);
    EXPECT_EQ(Data().Coin(), coins + 10);
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"dazzling_drop_0"});
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::Iap);
    EXPECT_TRUE(Presented()->OverrideCoin());
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // No home screen: the board is pushed again as the presentation hides, offering spin 1.
    Presented()->Hide(nullptr, true);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
    EXPECT_EQ(Field("iap_show", "pack_name"), std::vector<std::string>{"dazzling_drop_1"});
    EXPECT_TRUE(popup->spinButtons[1]->activeSelf());
    EXPECT_FALSE(popup->spinButtons[0]->activeSelf());
}

TEST_F(DazzlingDropTest, TheLightPassesWonTilesAndCountsThemAsSteps) {
    const auto payload = Session();
    payload->currentIapStage = 1;
    payload->currentGroupStage = 1;
    payload->isFreeSpin = true;
    S::SavePayload(payload);
    P* popup = Open();
    ASSERT_TRUE(Ring(popup, 0)->IsDisabled()) << "tile 0 was won";
    popup->OnSpin();
    ASSERT_TRUE(RunUntilRewarded(2));
    EXPECT_EQ(Ring(popup, 0)->LitCount(), 0) << "never lit, though the light went round 6 to 8 times";
    // At least 6 turns from position 0 meet tile 3 once each, so 6 is the fewest possible.
    EXPECT_GT(Ring(popup, 3)->LitCount(), 5);
    // From ring position 0 each of the r turns lands on tile 0 once and skips it; every skip is a
    // step, so r fewer steps light a tile: steps + 1 - r.
    const int32_t target = S::FindPayload()->currentRewardStage;
    ASSERT_TRUE(target == 1 || target == 2);
    const auto lit = static_cast<int32_t>(popup->LastDelays().size());
    // Target 1 gives 44, 51 or 58 lit steps for 6, 7 or 8 turns, and target 2 gives 45, 52 or 59.
    // The test does not see how many turns were made, so it accepts any of the three that belong
    // to the target.
    bool matched = false;
    for (int32_t rounds = P::MIN_ROUNDS; rounds <= P::MAX_ROUNDS; ++rounds)
        matched = matched || lit == P::CountSteps(target, 0, 8, rounds) + 1 - rounds;
    EXPECT_TRUE(matched) << lit << " steps lit for target " << target;
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"dazzling_drop_1"});
}

TEST_F(DazzlingDropTest, TheLightRunsOnUnscaledTimeWhileTheGameIsPaused) {
    Session();
    P* popup = Open();
    platform::Time::SetTimeScale(0);
    popup->OnSpin();
    const bool rewarded = RunUntilRewarded(1);
    // The scale is global: it goes back before the check, so that teardown and later tests do not
    // run on a stopped clock, whatever the result.
    platform::Time::SetTimeScale(1);
    EXPECT_TRUE(rewarded) << "a paused game clock must not hold the board";
}

TEST_F(DazzlingDropTest, TheLastSpinHasNoLightAndFinishesTheEvent) {
    const auto payload = Session();
    payload->currentIapStage = 7;
    payload->currentGroupStage = 4;
    payload->isFreeSpin = true;
    S::SavePayload(payload);
    P* popup = Open();
    popup->OnSpin();
    // No frame runs between OnSpin and these checks: with one tile left, the reward and both
    // counters are settled inside the call. currentGroupStage becomes 5, one past the last group,
    // and currentIapStage 8, the number of stages.
    EXPECT_TRUE(popup->LastDelays().empty());
    EXPECT_EQ(S::FindPayload()->currentIapStage, 8);
    EXPECT_EQ(S::FindPayload()->currentGroupStage, 5);
    EXPECT_TRUE(S::IsFinished(*S::FindPayload()));
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"dazzling_drop_7"});
    EXPECT_FALSE(S::CanShow());
}

TEST_F(DazzlingDropTest, ASpinBoughtWhileTheBoardIsBusyIsSavedAndRunsWhenInputReturns) {
    const auto payload = Session();
    payload->currentIapStage = 1;
    payload->currentGroupStage = 1;
    S::SavePayload(payload);
    P* popup = FrameManager::Instance()->Push<P>();
    ASSERT_FALSE(popup->CanInteract()) << "the open animation runs";
    // The flag reaches storage within this call, before another frame runs, so a restart in
    // between still finds the spin owed. The test never calls OnSpin: the board starts the owed
    // spin by itself once it takes input, and the flag is down again after the reward.
    popup->OnSpinPurchased(1);
    EXPECT_TRUE(S::FindPayload()->isFreeSpin) << "owed at once";
    EXPECT_NE(Stored(EventIds::DazzlingDrop).find("\"isFreeSpin\":true"), std::string::npos);
    ASSERT_TRUE(RunUntilRewarded(2)) << "the bought spin was dropped";
    EXPECT_FALSE(S::FindPayload()->isFreeSpin);
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"dazzling_drop_1"});
}

TEST_F(DazzlingDropTest, AStorePurchaseRunsItsSpinThroughThePurchaseManager) {
    const auto payload = Session();
    payload->currentIapStage = 1;
    payload->currentGroupStage = 1;
    S::SavePayload(payload);
    Open();
    StartStore();
    // The id is the one listed in Products, tied there to IapLogicId::DazzlingDrop1. The test does
    // not call OnSpin or OnSpinPurchased, so the purchase alone has to set the spin going.
    Buy("puzzle.tanglory.dazzling.spin1");
    ASSERT_TRUE(RunUntilRewarded(2));
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"dazzling_drop_1"});
    ASSERT_EQ(reports.size(), 1u);
}

TEST_F(DazzlingDropTest, APaidSpinWithoutItsPurchaseAndABrokenGroupLeaveTheBoardUsable) {
    const auto payload = Session();
    payload->currentIapStage = 1;
    payload->currentGroupStage = 1;
    S::SavePayload(payload);
    P* popup = Open();
    popup->OnSpin();
    EXPECT_TRUE(popup->CanInteract());
    EXPECT_FALSE(popup->IsLightRunning());
    EXPECT_EQ(S::FindPayload()->currentIapStage, 1);

    // A group past the table (a damaged save): nothing is drawn, the board still takes input.
    payload->currentGroupStage = 9;
    // Groups run from 0 to 4, so 9 has no tiles. With nothing granted, the spin stays owed and no
    // resource_earn is sent.
    payload->isFreeSpin = true;
    S::SavePayload(payload);
    popup->OnSpin();
    EXPECT_TRUE(popup->CanInteract());
    EXPECT_TRUE(S::FindPayload()->isFreeSpin) << "the owed spin is kept";
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "dazzling_drop: no tile for stage -1 of group 9"));
    EXPECT_TRUE(Field("resource_earn", "placement").empty());
}

// ---------------------------------------------------------------- showing rules

TEST_F(DazzlingDropTest, TheOfferShowsForFortyEightHoursUnlessASpinIsOwedOrEveryStageIsWon) {
    const auto payload = Session();
    const int64_t created = payload->lastLoginUnixTime;
    EXPECT_EQ(payload->endEventUnixTime, created + 48 * 3600);
    struct Case {
        const char* name;
        int64_t secondsAfter;
        bool switchOn, owed;
        int32_t spinsTaken;
        bool shown;
    };
    // The end is exclusive: at 172800 seconds the offer is gone. An owed spin outweighs both the
    // switch and the end, while eight stages taken close the offer even inside its time.
    const Case cases[] = {
        {"a second before the end", 48 * 3600 - 1, true, false, 0, true},
        {"at the end", 48 * 3600, true, false, 0, false},
        {"switched off", 60, false, false, 0, false},
        {"switched off, a spin owed", 60, false, true, 3, true},
        {"after the end, a spin owed", 49 * 3600, true, true, 3, true},
        {"all eight stages won", 60, true, false, 8, false},
        {"seven won: the last is still to buy", 60, true, false, 7, true},
    };
    for (const Case& c : cases) {
        At(platform::DateTime::FromUnixTimeSeconds(created + c.secondsAfter));
        S::OverrideSwitchForTests(c.switchOn);
        // CanShow raises this field to the present time, and the table jumps from two days after
        // creation back to one minute. Without the reset, an earlier row would make a later one
        // look like a clock set back.
        payload->lastLoginUnixTime = created;
        payload->isFreeSpin = c.owed;
        payload->currentIapStage = c.spinsTaken;
        S::SavePayload(payload);
        EXPECT_EQ(S::CanShow(), c.shown) << c.name;
        // The latest time seen is raised in memory only; it reaches storage with the next save.
        EXPECT_EQ(S::FindPayload()->lastLoginUnixTime, created + c.secondsAfter) << c.name;
        EXPECT_NE(Stored(EventIds::DazzlingDrop).find("\"lastLoginUnixTime\":" + std::to_string(created)),
                  std::string::npos)
            << c.name;
    }
}

TEST_F(DazzlingDropTest, AHomeEntryStartsTheOfferOnceAndOnlyInsideAJoinedWindowWithBothEndsIncluded) {
    using platform::DateTime;
    // The fixture's now is 10:00 local on 10 March.
    struct Case {
        const char* name;
        bool switchOn, joined;
        DateTime start, end;
        bool started;
    };
    const Case cases[] = {
        {"inside", true, true, DateTime(2026, 3, 10, 0, 0, 0), DateTime(2026, 3, 11, 0, 0, 0), true},
        {"the window starts now", true, true, DateTime(2026, 3, 10, 10, 0, 0), DateTime(2026, 3, 11, 0, 0, 0), true},
        {"the window ends now", true, true, DateTime(2026, 3, 9, 0, 0, 0), DateTime(2026, 3, 10, 10, 0, 0), true},
        {"ended a second ago", true, true, DateTime(2026, 3, 9, 0, 0, 0), DateTime(2026, 3, 10, 9, 59, 59), false},
        {"not joined", true, false, DateTime(2026, 3, 10, 0, 0, 0), DateTime(2026, 3, 11, 0, 0, 0), false},
        {"switched off", false, true, DateTime(2026, 3, 10, 0, 0, 0), DateTime(2026, 3, 11, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        // ForgetAll drops the copy in memory and DeleteKey the stored one. Both have to go: an
        // entry starts nothing while a record exists, so one kept from the row before would spoil
        // the next.
        EventPayloadStorage::ForgetAll();
        engine->Store()->DeleteKey(EventPayloadStorage::Key(EventIds::DazzlingDrop));
        S::OverrideSwitchForTests(c.switchOn);
        Window(EventIds::DazzlingDrop, c.start, c.end);
        cycles->snapshots[EventIds::DazzlingDrop].joined = c.joined;
        EXPECT_EQ(S::TryInitOnHomeEnter(), c.started) << c.name;
        EXPECT_EQ(S::FindPayload() != nullptr, c.started) << c.name;
    }
    // A payload outlives its 48 hours: a later entry, even in a new window, starts nothing again.
    S::OverrideSwitchForTests(true);
    Window(EventIds::DazzlingDrop, DateTime(2026, 3, 10, 0, 0, 0), DateTime(2026, 3, 11, 0, 0, 0));
    ASSERT_TRUE(S::TryInitOnHomeEnter());
    const int64_t end = S::FindPayload()->endEventUnixTime;
    Later(platform::TimeSpan::FromDays(3));
    Window(EventIds::DazzlingDrop, DateTime(2026, 3, 13, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
    EXPECT_FALSE(S::TryInitOnHomeEnter());
    EXPECT_EQ(S::FindPayload()->endEventUnixTime, end);
    // Three rows of the table and the entry right after it start a session, which makes 4; the
    // entry three days later adds none.
    EXPECT_EQ(log->CountContaining("dazzling_drop: call init_session"), 4);
}

TEST_F(DazzlingDropTest, ThePercentagePicksOfEachGroupAndTheirTies) {
    // Group 1 is (70, 63): the first is above the second; group 2 is the tie (50, 50); group 3 is
    // (20, 80).
    DazzlingDropConfig::Instance()->Stages[1].Percentage = 70;
    struct Case {
        int32_t group, lower, higher;
    };
    // A single tile is both the lower and the higher pick, and a group outside the table gives -1.
    // For the tie both picks name tile 4, the second, which fits the draw test above, where tile 4
    // comes first for every seed.
    for (const Case c : {Case{0, 0, 0}, Case{1, 2, 1}, Case{2, 4, 4}, Case{3, 5, 6}, Case{4, 7, 7}, Case{5, -1, -1},
                         Case{-1, -1, -1}}) {
        EXPECT_EQ(S::GetLowerPercentageStageIdByGroup(c.group), c.lower) << "group " << c.group;
        EXPECT_EQ(S::GetHigherPercentageStageIdByGroup(c.group), c.higher) << "group " << c.group;
    }
}

TEST_F(DazzlingDropTest, StepReasons) {
    auto* step = platform::ScriptableObject::CreateInstance<DazzlingDropStepSO>();
    struct Case {
        const char* name;
        bool payload, first, daily, freeSpin, switchOn, clockBack;
        bool ok;
        int32_t reason;
    };
    // Reason 1 is the first showing and 2 the daily one. The first has precedence: with neither
    // flag set the answer is 1, and 2 comes up once firstOpenPopup is set.
    const Case cases[] = {
        {"no session", false, false, false, false, true, false, false, 0},
        {"first showing", true, false, false, false, true, false, true, 1},
        {"daily showing", true, true, false, false, true, false, true, 2},
        {"both shown", true, true, true, false, true, false, false, 0},
        {"clock set back", true, false, false, false, true, true, false, 0},
        {"switched off", true, false, false, false, false, false, false, 0},
        {"switched off, spin owed", true, false, false, true, false, false, true, 1},
    };
    for (const Case& c : cases) {
        EventPayloadStorage::ForgetAll();
        engine->Store()->DeleteKey(EventPayloadStorage::Key(EventIds::DazzlingDrop));
        S::OverrideSwitchForTests(c.switchOn);
        if (c.payload) {
            // Session makes a record with the switch off too, unlike a home entry, so the
            // switched-off rows do reach the step's own check of the switch.
            const auto payload = Session();
            payload->firstOpenPopup = c.first;
            payload->dailyOpenPopup = c.daily;
            payload->isFreeSpin = c.freeSpin;
            // A last seen time 10 minutes ahead of now is what a clock set back leaves behind.
            if (c.clockBack) payload->lastLoginUnixTime += 600;
            S::SavePayload(payload);
        }
        // One step object serves all rows, so its answer must not hang on the row before. The
        // reason is compared only where CanExecute said yes; the 0 in the other rows is never
        // looked at.
        EXPECT_EQ(step->CanExecute(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(step->GetReason(), c.reason) << c.name;
        }
    }
}

TEST_F(DazzlingDropTest, ShowingTheBoardMarksBothShowingsAndNumbersTheRing) {
    Session();
    P* popup = Open();
    const auto payload = S::FindPayload();
    EXPECT_TRUE(payload->firstOpenPopup);
    EXPECT_TRUE(payload->dailyOpenPopup);
    // Other tests here use a ring position as a stage id, for instance position 0 for the tile won
    // first; this check is what allows it.
    for (size_t i = 0; i < popup->newYearSpinOrder.size(); ++i) EXPECT_EQ(Ring(popup, i)->GetSpinId(), int32_t(i));
    EXPECT_TRUE(popup->tutorialPanel->activeSelf()) << "the hint before the first spin";
}

}  // namespace
