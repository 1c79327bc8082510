/*
 * Checks the record's timed offers: the coin offer window, the special deal, the hard and super
 * hard level kits, and the once-a-day and one-time marks. Offer starts and ends derive from the
 * frozen device clock and the local zone, which a test moves on with Advance. Several getters are
 * not plain reads: they may end a window, start a deal or fix a value, and then save the record.
 * The trace is therefore checked after reads as well as after setters. A fresh engine, store and
 * record are built for each fixture test, because what one read saves changes what the next
 * returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "GameDataTestSupport.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/RemoteTable.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// A fresh record on a frozen device clock: 22:00 local time in a +07:00 zone. Every save and every
// finish / special-deal event lands in one trace, in order.
class GameDataOffersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // A fixed offset keeps the results independent of the machine's own zone: 15:00 UTC plus 7
        // hours is 22:00 on 10 March, two hours before local midnight.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 15, 0, 0, DateTimeKind::Utc));
        // The remote table carries a deal duration of 7200 seconds, far from the 24 hours of the
        // other rule, so a test can tell which of the two was used.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "specialdeal_duration", "Type": 0, "DefaultValue": "7200"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // Attached last, so the trace starts empty whatever building and installing the record
        // wrote.
        engine->Store()->SetFlushObserver([this](bool, const std::string&) { trace.push_back("save"); });
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        // The store belongs to the engine, so the observer is detached and the record removed
        // before the engine is released.
        engine->Store()->SetFlushObserver(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        // The clock and the zone are process-wide and would otherwise carry over into later tests.
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    GameData& Data() { return *GameData::Instance(); }
    static DateTime Now() { return DateTime::Now(); }
    static void Advance(TimeSpan by) { platform::DeviceClock::Advance(by); }

    // Both folders are declared before the engine that receives their paths, so they outlive it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> trace;
    test::Subscription<platform::AtomicEvent<FinishCoinOffersArgs>, platform::Delegate<FinishCoinOffersArgs>>
        onFinish{GameConst::OnFinishCoinOffers, [this](FinishCoinOffersArgs) { trace.push_back("finish"); }};
    test::Subscription<platform::AtomicEvent<SpecialDealArgs>, platform::Delegate<SpecialDealArgs>> onDeal{
        GameConst::OnBuySpecialDeal, [this](SpecialDealArgs) { trace.push_back("special_deal"); }};
};

// Four minutes leaves the window open. At six the read itself ends it: the start is reset to
// MinValue, then the record is saved and the finish announced, yet the read still returns the six
// minutes elapsed.
TEST_F(GameDataOffersTest, TheCoinOfferWindowLastsFiveMinutesAndCountsItsCycles) {
    const struct {
        const char* name;
        int minutes;
        bool finished;
    } cases[] = {{"inside the window", 4, false}, {"past the window", 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& d = Data();
        const DateTime start = Now();
        d.SetStartCoinOffersTime(start);
        d.coinOfferCycleCount = 3;
        Advance(TimeSpan::FromMinutes(c.minutes));
        // Drops the save of the setup, so only what the read causes is counted.
        trace.clear();

        EXPECT_EQ(d.CoinOffersTimeSpan(), TimeSpan::FromMinutes(c.minutes));
        if (c.finished) {
            EXPECT_EQ(d.StartCoinOffersTime(), DateTime::MinValue());
            EXPECT_EQ(trace, (std::vector<std::string>{"save", "finish"}));
        } else {
            EXPECT_EQ(d.StartCoinOffersTime(), start);
            EXPECT_TRUE(trace.empty());
        }
        trace.clear();
        // After a finished window the check opens a new one at the current time, raises the cycle
        // count from 3 to 4 and saves once. Inside a running window it returns false and touches
        // nothing.
        EXPECT_EQ(d.CheckResetStartCoinOffersTime(), c.finished);
        EXPECT_EQ(d.CoinOfferCycleCount(), c.finished ? 4 : 3);
        EXPECT_EQ(d.StartCoinOffersTime(), c.finished ? Now() : start);
        EXPECT_EQ(trace.size(), c.finished ? 1u : 0u);
    }
}

// A countdown reads the span every frame: a finished window must not be saved and announced again
// on each read.
TEST_F(GameDataOffersTest, AFinishedWindowReadAgainIsNotFinishedAgain) {
    GameData& d = Data();
    d.SetStartCoinOffersTime(Now());
    Advance(TimeSpan::FromMinutes(6));
    trace.clear();
    d.CoinOffersTimeSpan();
    d.CoinOffersTimeSpan();
    // The clock moves on so that the third read happens at a new moment; it must stay silent too.
    Advance(TimeSpan::FromSeconds(1));
    d.CoinOffersTimeSpan();
    EXPECT_EQ(trace, (std::vector<std::string>{"save", "finish"}));
    // A window never started is not "finished" by a read either.
    d.startCoinOffersTime.clear();
    trace.clear();
    d.CoinOffersTimeSpan();
    EXPECT_TRUE(trace.empty());
}

TEST_F(GameDataOffersTest, TheSpecialDealLastsADayUnderTheNewLogicElseTheRemoteDuration) {
    const struct {
        const char* name;
        bool newLogic;
        TimeSpan length;
    } cases[] = {{"24-hour logic", true, TimeSpan::FromHours(24)},
                 {"remote duration", false, TimeSpan::FromSeconds(7200)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& d = Data();
        // Starting an hour ago, at 21:00, keeps the deal running under both rules: it ends at
        // 21:00 the next day with 24 hours, or at 23:00 today with 7200 seconds.
        const DateTime start = Now() - TimeSpan::FromHours(1);
        d.SetSpecialDealStartTime(start);
        EXPECT_FALSE(d.IsNewSpecialDealLogic());  // the starter-pack switch is off
        // Set after the start, because an earlier value does not last: on the second pass the
        // field was left true by the first, and the check above still reads false.
        d._isNewSpecialDealLogic = c.newLogic;
        EXPECT_EQ(d.TryGetSpecialDealStartTime(), start);
        EXPECT_EQ(d.TryGetSpecialDealEndTime(), start + c.length);
        EXPECT_EQ(d.GetSpecialDealEndTime(), start + c.length);
    }
}

TEST_F(GameDataOffersTest, WithoutAStartTheDealStartsNowOrEntersItsLastChance) {
    GameData& d = Data();
    // The deal may show (no purchase, the starter pack switched off): it starts now, saved.
    EXPECT_EQ(d.TryGetSpecialDealStartTime(), Now());
    // The read that starts the deal saves it once and announces nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"save"}));
    EXPECT_NE(
        engine->Store()->GetString(GameData::Key).find(R"("_specialDealTimeStart":"2026-03-10T22:00:00)"),
        std::string::npos);

    // A payer whose deal ended in its last chance may not see it again: the start stays as
    // stored, and the end reads as passed; the last chance is announced on each read but the
    // unchanged flag is not saved again.
    UserSegmentData::LogPurchase(1.99f);
    // A start two days back is past the 24 hours of the new logic, and the last chance flag is
    // already set, so neither read has anything to save.
    d._isSpecialLastChance = true;
    d._isNewSpecialDealLogic = true;
    d._specialDealTimeStart = (Now() - TimeSpan::FromDays(2)).ToString("o");
    trace.clear();
    EXPECT_EQ(d.TryGetSpecialDealEndTime(), DateTime::MinValue());
    EXPECT_EQ(d.TryGetSpecialDealEndTime(), DateTime::MinValue());
    EXPECT_EQ(trace, (std::vector<std::string>{"special_deal", "special_deal"}));

    // An unreadable start is no start: the plain getter marks the last chance without an event.
    d._isSpecialLastChance = false;
    d._specialDealTimeStart = "not a date";
    trace.clear();
    // Unlike the TryGet reads above, this getter raises no event. It does switch the last chance
    // flag on, and that change is the one save.
    EXPECT_EQ(d.GetSpecialDealStartTime(), DateTime::MinValue());
    EXPECT_TRUE(d.IsSpecialLastChance());
    EXPECT_EQ(trace, (std::vector<std::string>{"save"}));
}

// The mapping is a static function of the tier, so it needs no record or engine. Neighbouring
// tiers share a pack: F and D get 1, C and B get 2, A alone gets 3, S and SS get 4.
TEST(GameDataPackIndexTest, TheKitPackFollowsTheSpenderTier) {
    const struct {
        UserSegmentTier tier;
        int32_t pack;
    } cases[] = {{UserSegmentTier::F, 1}, {UserSegmentTier::D, 1}, {UserSegmentTier::C, 2},
                 {UserSegmentTier::B, 2}, {UserSegmentTier::A, 3}, {UserSegmentTier::S, 4},
                 {UserSegmentTier::SS, 4}};
    for (const auto& c : cases) EXPECT_EQ(GameData::PackIndexForTier(c.tier), c.pack) << ToString(c.tier);
}

TEST_F(GameDataOffersTest, AKitWindowTakesItsLengthFromThePlayersTier) {
    // The purchase is logged before the kit starts, since the window's length is taken from the
    // tier when the start is set.
    UserSegmentData::LogPurchase(12.f);  // an average of 12: tier A
    ASSERT_EQ(UserSegmentUtils::GetUserSegmentTier(), UserSegmentTier::A);
    GameData& d = Data();
    const DateTime start = Now();
    d.SetHardLevelKitStartTime(start);
    EXPECT_EQ(d.CurrentPackIndex(), 3);
    EXPECT_EQ(d.HardLevelKitEndTime(), start + TimeSpan::FromSeconds(900));
    // The super hard kit starts a minute later with the same 900 seconds, so it ends 60 + 900 =
    // 960 seconds after the first start. Starting later also makes it the last shown kit, type 2,
    // while the hard kit stays active.
    d.SetSuperHardLevelKitStartTime(start + TimeSpan::FromMinutes(1));
    EXPECT_EQ(d.SuperHardLevelKitEndTime(), start + TimeSpan::FromSeconds(960));
    EXPECT_TRUE(d.CheckHardLevelKitActive());
    EXPECT_EQ(d.LastShowLevelKitType(), 2);
}

TEST_F(GameDataOffersTest, AKitBoughtTodayIsInactiveUntilTomorrow) {
    GameData& d = Data();
    // The window is written straight into the fields, because the setter would choose the length
    // by tier and this test needs one that runs past midnight, until 22:00 on 12 March.
    d.hardLevelKitStartTime = (Now() - TimeSpan::FromHours(1)).ToString("o");
    d.hardLevelKitEndTime = (Now() + TimeSpan::FromDays(2)).ToString("o");
    EXPECT_TRUE(d.CheckHardLevelKitActive());
    // The purchase blocks the kit by calendar date, not for 24 hours: two hours later it is 11
    // March and the still open window counts again.
    d.SetLastBuyHardLevelKitDate(DateTime::Today());
    EXPECT_FALSE(d.CheckHardLevelKitActive());
    Advance(TimeSpan::FromHours(2));  // past local midnight
    EXPECT_TRUE(d.CheckHardLevelKitActive());
    // Now 00:00 on 13 March, two hours after the window's end.
    Advance(TimeSpan::FromDays(2));  // past the window's end
    EXPECT_FALSE(d.CheckHardLevelKitActive());
    EXPECT_FALSE(d.CheckSuperHardLevelKitActive());  // never opened
}

TEST_F(GameDataOffersTest, TheLastShownKitIsTheOneThatStartedLater) {
    GameData& d = Data();
    // Type 0 stands for no clear answer: neither kit has started, or both started at the same
    // moment. One second apart is enough to decide for hard, 1, or super hard, 2.
    EXPECT_EQ(d.LastShowLevelKitType(), 0);  // neither set
    const std::string earlier = Now().ToString("o");
    const std::string later = (Now() + TimeSpan::FromSeconds(1)).ToString("o");
    const struct {
        std::string hard, superHard;
        int32_t type;
    } cases[] = {{earlier, earlier, 0}, {later, earlier, 1}, {earlier, later, 2}};
    for (const auto& c : cases) {
        d.hardLevelKitStartTime = c.hard;
        d.superHardLevelKitStartTime = c.superHard;
        EXPECT_EQ(d.LastShowLevelKitType(), c.type);
    }
}

TEST_F(GameDataOffersTest, TheWeekPivotAndTheStarterPackLevelAreFixedOnFirstRead) {
    GameData& d = Data();
    platform::ScopedLogCapture log;
    // The first read works the pivot out and stores it. The second returns the stored value, which
    // the single log line confirms.
    EXPECT_EQ(d.RecurringOneForAllOddWeekPivotTimeUnix(), 1769990400);  // Monday 2026-02-02 00:00 UTC
    EXPECT_EQ(d.RecurringOneForAllOddWeekPivotTimeUnix(), 1769990400);
    EXPECT_EQ(log->CountContaining("GetStartOfWeekUnixUtc: "), 1);

    d.level = 12;
    EXPECT_EQ(d.MinLevelWhenUpdateStarterPackIapLogic(), 12);
    // The level is raised after the first read to show that 12 was fixed then and does not follow
    // the player. The two saves are one for the pivot and one for this level.
    d.level = 30;
    EXPECT_EQ(d.MinLevelWhenUpdateStarterPackIapLogic(), 12);
    EXPECT_EQ(trace, (std::vector<std::string>{"save", "save"}));
}

TEST_F(GameDataOffersTest, OnceADayMarksFollowTheLocalDate) {
    GameData& d = Data();
    // Each offer keeps its own mark, so marking two of them leaves the anniversary one unshown.
    d.MarkShownPurchaseBonusFirstTimeInDay();
    d.MarkShownBirthdayIap2FirstTimeInDay();
    EXPECT_TRUE(d.HasShownPurchaseBonusFirstTimeInDay());
    EXPECT_TRUE(d.HasShownBirthdayIap2FirstTimeInDay());
    EXPECT_FALSE(d.HasShownAnniversary1Plus2FirstTimeInDay());
    EXPECT_EQ(d.lastShownPurchaseBonus, "20260310");  // 22:00 local, 15:00 UTC
    Advance(TimeSpan::FromHours(2));                  // 00:00 local the next day, still 10 March in UTC
    EXPECT_FALSE(d.HasShownPurchaseBonusFirstTimeInDay());
    d.MarkShownAnniversary1Plus2FirstTimeInDay();
    EXPECT_EQ(d.lastShownAnniversary1Plus2, "20260311");
}

TEST_F(GameDataOffersTest, TheChainOfferTierIsReadByItsNameOnly) {
    GameData& d = Data();
    // The match is exact and case-sensitive. A lower-case name, a number or an unknown word gives
    // no tier rather than a nearby one.
    const struct {
        const char* stored;
        std::optional<UserSegmentTier> tier;
    } cases[] = {{"", std::nullopt},  {"A", UserSegmentTier::A}, {"SS", UserSegmentTier::SS},
                 {"a", std::nullopt}, {"4", std::nullopt},       {"Whale", std::nullopt}};
    for (const auto& c : cases) {
        d.chainOfferTier = c.stored;
        EXPECT_EQ(d.ChainOfferTier(), c.tier) << c.stored;
    }
    // The setter stores the tier's name, the form the reader accepts, and a missing tier clears
    // the field.
    d.SetChainOfferTier(UserSegmentTier::B);
    EXPECT_EQ(d.chainOfferTier, "B");
    d.SetChainOfferTier(std::nullopt);
    EXPECT_EQ(d.chainOfferTier, "");
}

TEST_F(GameDataOffersTest, ARewardMarkedTwiceIsSavedOnce) {
    GameData& d = Data();
    // The second mark finds the id already listed, so the list keeps one entry and nothing is
    // written. The match is on the whole id: stage 4 stays unmarked.
    d.MarkUnReClaimableReward("ws_stage_3");
    d.MarkUnReClaimableReward("ws_stage_3");
    EXPECT_TRUE(d.IsUnReClaimableReward("ws_stage_3"));
    EXPECT_FALSE(d.IsUnReClaimableReward("ws_stage_4"));
    EXPECT_EQ(d.unReClaimableRewards.size(), 1u);
    EXPECT_EQ(trace, (std::vector<std::string>{"save"}));
}

}  // namespace
