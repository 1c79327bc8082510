/*
 * Checks that counters stop at the ends of their integer range instead of wrapping round. The
 * first test covers the add, subtract and multiply helpers by themselves. The second runs grants
 * and spends on a loaded player record whose counts were set at or near the limit, and compares
 * both the final count and the events sent on the way. The list of events is shared by the cases
 * and emptied before each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "framework/events/GameConst.h"
#include "framework/util/SaturatingMath.h"
#include "player_data/record/ResourceEvents.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(SaturatingMathTest, ResultsStopAtTheEndsOfTheRange) {
    // Results are held as int64 so that the 32-bit and 64-bit cases fit in one table.
    struct Case {
        const char* name;
        int64_t got;
        int64_t expected;
    };
    // Not every mix of extremes is clamped: the highest plus the lowest is 2147483647 - 2147483648
    // = -1, which fits. 0 minus the lowest would be 2147483648, one too many, so it stops at the
    // highest. In the same way kMax / 2 + 1 is 1073741824, the smallest value whose double no
    // longer fits.
    const std::vector<Case> cases = {
        {"add inside", SaturatingAdd<int32_t>(kMax - 5, 5), kMax},
        {"add past the top", SaturatingAdd<int32_t>(kMax, 1), kMax},
        {"add past the bottom", SaturatingAdd<int32_t>(kMin, -1), kMin},
        {"add of the lowest to the highest", SaturatingAdd<int32_t>(kMax, kMin), -1},
        {"sub inside", SaturatingSub<int32_t>(0, kMax), -kMax},
        {"sub past the bottom", SaturatingSub<int32_t>(kMin, 1), kMin},
        {"sub of the lowest", SaturatingSub<int32_t>(0, kMin), kMax},
        {"mul past the top", SaturatingMul<int32_t>(kMax / 2 + 1, 2), kMax},
        {"mul of opposite signs", SaturatingMul<int32_t>(kMax, -2), kMin},
        {"mul of two negatives", SaturatingMul<int32_t>(kMin, -1), kMax},
        {"64-bit add", SaturatingAdd<int64_t>(kMax64 - 1, 60), kMax64},
        {"64-bit sub", SaturatingSub<int64_t>(kMin64 + 1, 60), kMin64},
        {"64-bit mul", SaturatingMul<int64_t>(kMax64 / 60 + 1, 60), kMax64},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

class CountsAtTheLargestValue : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        data = &Loaded();
    }
    GameData* data = nullptr;
};

// Each grant on a count near or at the largest int: the count stops there, only what was added is
// reported, and a grant that added nothing sends nothing.
TEST_F(CountsAtTheLargestValue, StopThereAndReportOnlyWhatWasAdded) {
    // The grant sets up the fields and then makes the change, read fetches the count afterwards,
    // and events lists what must be sent, in order. An empty list means that nothing may be sent
    // at all.
    struct Case {
        const char* name;
        std::function<void(GameData&)> grant;
        std::function<int64_t(GameData&)> read;
        int64_t expected;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"coins at the largest count plus a reward",
         [](GameData& d) {
             // The field is written directly, so the setup raises no event and what is heard comes
             // from AddCoin alone.
             d.coin = kMax;
             d.AddCoin(50, "win", "level");
         },
         [](GameData& d) { return d.Coin(); },
         kMax,
         {}},
        {"coins just below it",
         [](GameData& d) {
             // There is room for 10 of the 50 coins, and both events must say 10, not 50.
             d.coin = kMax - 10;
             d.AddCoin(50, "win", "level");
         },
         [](GameData& d) { return d.Coin(); },
         kMax,
         {"earn coin 10", "coin +10"}},
        {"boosters",
         [](GameData& d) {
             d.boosters = {{BoosterType::Clean, kMax - 1}};
             // The first call has room for 1 of the 5 and returns true; the second adds nothing
             // and returns false, so one pair of events is expected and not two.
             EXPECT_TRUE(d.AddCount(BoosterType::Clean, 5, "reward", "pack"));
             EXPECT_FALSE(d.AddCount(BoosterType::Clean, 5, "reward", "pack"));
         },
         [](GameData& d) { return d.GetCount(BoosterType::Clean); },
         kMax,
         {"earn clean 1", "booster"}},
        {"rewarded-ad tickets",
         [](GameData& d) {
             d.rvTicket = kMax;
             d.AddRvTicket(3, "reward", "pack");
         },
         [](GameData& d) { return d.RvTicket(); },
         kMax,
         {}},
        {"unlimited-heart minutes",
         [](GameData& d) {
             // An unlimited-heart period that started just now, with room for 30 more minutes: the
             // grant of 60 lengthens it by 30 and reports 30.
             d._isInfiHeart = true;
             d._infiHeartTimeStart = platform::DateTime::Now().ToString("o");
             d._infiHeartDuration = kMax - 30;
             d.AddInfiHeart(60, "reward", "pack");
         },
         [](GameData& d) { return d._infiHeartDuration; },
         kMax,
         {"earn infi_heart 30"}},
        {"token key cycles",
         [](GameData& d) {
             d.tokenKeyTypeCount = kMax;
             d.IncreaseTokenKeyTypeCount();
         },
         [](GameData& d) { return d.TokenKeyTypeCount(); },
         kMax,
         {}},
        {"revive counters",
         [](GameData& d) {
             d.countUseReviveAds = d.countUseReviveAdsCurrentDay = kMax;
             d.IncreaseCountUseReviveAds();
             d.IncreaseCountUseReviveAdsCurrentDay();
         },
         [](GameData& d) { return int64_t{d.CountUseReviveAds()} + d.CountUseReviveAdsCurrentDay(); },
         int64_t{kMax} * 2,
         {}},
        {"the day's coin spend",
         [](GameData& d) {
             // The entry carries today's date so that the spend is added to it. The spend itself
             // goes through and reports its full 10; only the day's total is stopped at the limit.
             d._coinSpendHistory = {{GameData::TodayString(), kMax}};
             EXPECT_TRUE(d.ConsumeCoin(10, "r", "p"));
         },
         [](GameData& d) { return d._coinSpendHistory.back().amount; },
         kMax,
         {"spend coin 10", "coin -10"}},
        {"the double-key window",
         [](GameData& d) {
             // The window began a second ago and is still running. Its end is start plus duration,
             // which with these values passes the int64 limit and has to stop there. The event
             // gives the granted 60 in full.
             d._startDoubleKeyUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds() - 1;
             d._durationDoubleKeySeconds = kMax64 - 5;
             d.IncreaseDoubleKeyTime(60, "reward", "pack");
         },
         [](GameData& d) { return d.GetDoubleKeyEndTime(); },
         kMax64,
         {"earn double_key_time 60"}},
    };
    // Declared before the subscriptions that write to it by reference, so it is destroyed after
    // them.
    std::vector<std::string> events;
    const test::Subscription resources(
        ResourceEvents::OnResource, platform::Delegate<const ResourceEvent&>([&](const ResourceEvent& e) {
            events.push_back((e.earn ? "earn " : "spend ") + e.name + " " + std::to_string(e.amount));
        }));
    const test::Subscription coins(
        GameConst::OnChangeCoin, platform::Delegate<ChangeCoinArgs>([&](ChangeCoinArgs e) {
            // The sign comes from the flag in the event, followed by the size of the change, so a
            // gain of 10 reads "coin +10".
            events.push_back(std::string("coin ") + (e.IsAddition ? "+" : "-") + std::to_string(e.DeltaCoin));
        }));
    const test::Subscription boosters(
        GameConst::OnChangeBooster,
        platform::Delegate<ChangeBoosterArgs>([&](ChangeBoosterArgs) { events.push_back("booster"); }));
    // The cases run one after another on the same record, so a case sets the fields it measures
    // before it makes its change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case sent, so each comparison covers a single case.
        events.clear();
        c.grant(*data);
        EXPECT_EQ(c.read(*data), c.expected);
        EXPECT_EQ(events, c.events);
    }
}

}  // namespace
