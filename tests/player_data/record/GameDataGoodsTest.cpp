// The player record's countable goods: where each change's save, analytics and hub events fall, in
// and out of a reward transaction; the coin-spend averages and clean-up by the local calendar; the
// add-box window brought to now; card stars and pack streaks; rewarded-ad tickets; start coins.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "boot/wiring/Wiring.h"
#include "framework/events/GameConst.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/RemoteTable.h"

namespace {

using test::Subscription;
// E is the event's own type, taken with decltype, and A is the argument its handler receives; the
// delegate type is filled in here.
template <class E, class A>
using Sub = Subscription<E, platform::Delegate<A>>;

// 2026-12-27 00:30 in UTC+7: the UTC date is still the 26th.
const platform::DateTime kNow(2026, 12, 26, 17, 30, 0, platform::DateTimeKind::Utc);
// Must stay below kNow: both are initialised at start-up in the order of their definitions, and
// this one reads the other.
const int64_t kNowUnix = kNow.ToUnixTimeSeconds();

// A record of its own with a frozen clock; every save (a flush of the store), analytics event and
// hub event lands in one list, in the order it happened.
class GameDataGoodsTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // Coins earned reach this hook after the coin event; the expected logs show no call when
        // coins are spent.
        coinsCollected = [this](int32_t n) { log.push_back("thanksgiving " + std::to_string(n)); };
        platform::DeviceClock::SetUtcNow(kNow);
        Fresh();
        // Each flush counts as a save, whatever its arguments, so an operation that flushes twice
        // shows "save" twice.
        Store().SetFlushObserver([this](bool, const std::string&) { log.push_back("save"); });
    }
    // The observer captures this fixture, so it is taken off the store before the fixture goes
    // away.
    void TearDown() override {
        Store().SetFlushObserver(nullptr);
        platform::DeviceClock::Reset();
        GameDataTest::TearDown();
    }
    // Installs a new record and empties the log, so that one test can run many cases. A reference
    // obtained earlier from Data() still means the previous record, so take the returned one.
    GameData& Fresh() {
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        log.clear();
        return *GameData::Instance();
    }
    GameData& Data() { return *GameData::Instance(); }

    // The change events carry an amount and a separate direction flag. Spending 30 of 200 coins
    // therefore reads "coin -30=170"; a negative amount would show up as a second minus sign.
    static std::string Sign(bool add) { return add ? "+" : "-"; }

    // As a member it is in place before SetUp runs and stays until after TearDown, so every record
    // of a test sees the UTC+7 calendar.
    platform::ScopedLocalTimeZone zone{platform::TimeSpan::FromHours(7)};
    // Declared before the subscriptions whose handlers write to it, so it is built before them and
    // destroyed after them.
    std::vector<std::string> log;
    // One entry holds direction, name, amount and then reason/placement, as in "earn coin 50 r/p".
    Sub<decltype(ResourceEvents::OnResource), const ResourceEvent&> resources{
        ResourceEvents::OnResource, [this](const ResourceEvent& e) {
            log.push_back((e.earn ? "earn " : "spend ") + e.name + " " + std::to_string(e.amount) + " " +
                          e.reason + "/" + e.placement);
        }};
    Sub<decltype(GameConst::OnChangeCoin), ChangeCoinArgs> coins{
        GameConst::OnChangeCoin, [this](ChangeCoinArgs e) {
            log.push_back("coin " + Sign(e.IsAddition) + std::to_string(e.DeltaCoin) + "=" +
                          std::to_string(e.CurrentCoin));
        }};
    Sub<decltype(GameConst::OnChangeHeart), ChangeHeartArgs> hearts{
        GameConst::OnChangeHeart, [this](ChangeHeartArgs e) {
            log.push_back("heart " + Sign(e.IsAddition) + std::to_string(e.DeltaHeart) + "=" +
                          std::to_string(e.CurrentHeart));
        }};
    Sub<decltype(GameConst::OnChangeStar), ChangeStarArgs> stars{
        GameConst::OnChangeStar, [this](ChangeStarArgs e) {
            log.push_back("star " + Sign(e.IsAddition) + std::to_string(e.DeltaStar) + "=" +
                          std::to_string(e.CurrentStar));
        }};
    // For this event and the booster, add-box and double-key ones only the fact that they fired is
    // logged, as their place in the order is what the tests compare.
    Sub<decltype(GameConst::OnChangeInfiHeart), ChangeInfiHeartArgs> infi{
        GameConst::OnChangeInfiHeart, [this](ChangeInfiHeartArgs) { log.push_back("infi"); }};
    Sub<decltype(GameConst::OnChangeBooster), ChangeBoosterArgs> boosters{
        GameConst::OnChangeBooster, [this](ChangeBoosterArgs) { log.push_back("booster"); }};
    // The number is the count now held, not the change: spending the single ticket logs "tickets
    // 0".
    Sub<decltype(GameConst::OnRvTicketChanged), int32_t> tickets{
        GameConst::OnRvTicketChanged, [this](int32_t n) { log.push_back("tickets " + std::to_string(n)); }};
    Sub<decltype(GameConst::OnChangeAddBoxBonusTime), ChangeAddBoxBonusTimeArgs> addBox{
        GameConst::OnChangeAddBoxBonusTime, [this](ChangeAddBoxBonusTimeArgs) { log.push_back("add_box"); }};
    Sub<decltype(GameConst::OnChangeDoubleKeyTime), ChangeDoubleKeyTimeArgs> doubleKey{
        GameConst::OnChangeDoubleKeyTime, [this](ChangeDoubleKeyTimeArgs) { log.push_back("double_key"); }};
};

using Log = std::vector<std::string>;

// Outside a transaction each change saves before it announces. Inside one, direct effects happen
// during the mutation, deferred ones wait for the single save at its end ("|" marks the end of the
// mutation).
struct OrderCase {
    const char* name;
    // Prepares the record by writing fields directly. The log is not cleared afterwards, so a
    // set-up that raised an event or saved would break the comparison.
    std::function<void(GameData&)> setUp;
    std::function<void(GameData&)> change;
    // The whole log is compared, so an extra save or a repeated event fails just as a missing one
    // does.
    Log outside;
    Log inside;
};

TEST_F(GameDataGoodsTest, EachChangeSavesAndAnnouncesInItsOrderInAndOutOfATransaction) {
    auto none = [](GameData&) {};
    // A fresh record holds 200 coins, hence 250 after earning 50 and 170 after spending 30.
    // Spending coins saves twice outside a transaction and once inside. The outside order does not
    // foretell the inside one: add-box time and double-key time look alike outside, yet inside the
    // first waits for the save and the second announces at once. A spent booster splits, with its
    // analytics direct and its hub event deferred.
    const std::vector<OrderCase> cases = {
        {"coins earned", none, [](GameData& d) { d.AddCoin(50, "r", "p"); },
         {"save", "earn coin 50 r/p", "coin +50=250", "thanksgiving 50"},
         {"|", "save", "earn coin 50 r/p", "coin +50=250", "thanksgiving 50"}},
        {"coins spent", none, [](GameData& d) { (void)d.ConsumeCoin(30, "r", "p"); },
         {"spend coin 30 r/p", "save", "save", "coin -30=170"},
         {"spend coin 30 r/p", "coin -30=170", "|", "save"}},
        {"a heart earned", [](GameData& d) { d._heart = 4; },
         [](GameData& d) { d.AddHeart(1, false, "r", "p"); },
         {"earn heart 1 r/p", "save", "heart +1=5"},
         {"earn heart 1 r/p", "heart +1=5", "|", "save"}},
        {"unlimited hearts granted", none, [](GameData& d) { d.AddInfiHeart(30, "r", "p"); },
         {"save", "earn infi_heart 30 r/p", "infi"},
         {"|", "save", "earn infi_heart 30 r/p", "infi"}},
        {"unlimited hearts removed", none, [](GameData& d) { d.RemoveInfiHeart(); },
         {"save", "infi"},
         {"infi", "|", "save"}},
        {"boosters granted", none, [](GameData& d) { d.AddCount(BoosterType::MagicBox, 2, "r", "p"); },
         {"save", "earn magic_box 2 r/p", "booster"},
         {"|", "save", "earn magic_box 2 r/p", "booster"}},
        {"a booster spent", [](GameData& d) { d.boosters = {{BoosterType::Clean, 2}}; },
         [](GameData& d) { d.AddCount(BoosterType::Clean, -1, "r", "p"); },
         {"spend clean 1 r/p", "save", "booster"},
         {"spend clean 1 r/p", "|", "save", "booster"}},
        {"card stars earned", none, [](GameData& d) { d.AddCardStar(3, "r", "p"); },
         {"earn card_star 3 r/p", "save", "star +3=3"},
         {"earn card_star 3 r/p", "star +3=3", "|", "save"}},
        {"tickets granted", none, [](GameData& d) { d.AddRvTicket(2, "r", "p"); },
         {"save", "earn rv_ticket 2 r/p", "tickets 2"},
         {"|", "save", "earn rv_ticket 2 r/p", "tickets 2"}},
        {"a ticket spent", [](GameData& d) { d.rvTicket = 1; },
         [](GameData& d) { EXPECT_TRUE(d.TryConsumeRvTicket("Revive_Popup")); },
         {"save", "spend rv_ticket 1 use/reward_revive_popup", "tickets 0"},
         {"spend rv_ticket 1 use/reward_revive_popup", "tickets 0", "|", "save"}},
        {"add-box time granted", none, [](GameData& d) { d.IncreaseAddBoxTime(5, "r", "p"); },
         {"save", "earn add_box_time 5 r/p", "add_box"},
         {"|", "save", "earn add_box_time 5 r/p", "add_box"}},
        {"double-key time granted", none, [](GameData& d) { d.IncreaseDoubleKeyTime(60, "r", "p"); },
         {"save", "earn double_key_time 60 r/p", "double_key"},
         {"earn double_key_time 60 r/p", "double_key", "|", "save"}},
        {"an ended add-box window brought to now",
         [](GameData& d) {
             // A window of 60 seconds that opened two minutes ago and closed one minute ago, with
             // its remaining time not yet brought down.
             d._addBoxRemainSecondsUnixTime = 60;
             d._startAddBoxUnixTime = kNowUnix - 120;
             d._endAddBoxUnixTime = kNowUnix - 60;
         },
         [](GameData& d) { d.UpdateAddBoxSnapshot(true); },
         {"save", "add_box"},
         {"add_box", "|", "save"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice on separate records, first alone and then inside a transaction, so
        // the second run does not start from the first one's counts.
        c.setUp(Fresh());
        c.change(Data());
        EXPECT_EQ(log, c.outside);

        c.setUp(Fresh());
        Data().CommitRewardMutation([&] {
            c.change(Data());
            // Logged as the last step of the mutation: entries before the bar were direct, entries
            // after it waited for the commit.
            log.push_back("|");
        });
        EXPECT_EQ(log, c.inside);
    }
}

// Spend entries carry local dates; at 00:30 in UTC+7 the UTC date is a day behind, which would
// shift every window by a day.
TEST_F(GameDataGoodsTest, AverageSpendCountsTheEntriesFoundInTheLocalDaysBeforeToday) {
    // Today's 999, tomorrow's 7 and the unreadable date are in no window. Seven days reach back
    // from the 26th to the 20th and find 100 and 50.
    Data()._coinSpendHistory = {{"2026-12-27", 999}, {"2026-12-26", 100}, {"2026-12-24", 50},
                                {"2026-12-19", 40},  {"not a day", 5},    {"2026-12-28", 7}};
    // The sum is divided by the entries found, not by the days asked for: 150 / 2 = 75 for seven
    // days. Eight days also take in the 19th, giving 190 / 3. Zero or negative days give 0.
    const struct {
        int32_t days;
        float average;
    } cases[] = {{7, 75.f}, {1, 100.f}, {2, 100.f}, {3, 75.f}, {8, 190.f / 3}, {0, 0.f}, {-1, 0.f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Data().GetAverageCoinSpendInLastDays(c.days), c.average) << c.days << " days";

    // With nothing but today's entry no day qualifies, and the result is 0 instead of a division
    // by zero.
    Data()._coinSpendHistory = {{"2026-12-27", 999}};
    EXPECT_FLOAT_EQ(Data().GetAverageCoinSpendInLastDays(7), 0.f);
}

TEST_F(GameDataGoodsTest, TheCleanUpPrunesBothHistoriesByLocalDaysWithoutCountingAsProgress) {
    GameData& data = Data();
    // The 27th of November lies exactly 30 days before the local 27th of December and goes; the
    // 28th lies 29 days before and stays.
    data._coinSpendHistory = {{"2026-11-27", 1}, {"2026-11-28", 2}, {"2026-12-26", 3}};
    // Here the 19th is 8 days back and goes, while the 20th is 7 days back and stays. An entry
    // whose date cannot be read is kept.
    data._coinSpend8dHistory = {{"2026-12-19", 4}, {"2026-12-20", 5}, {"not a day", 6}};
    LocalSaveClock::Set(1234);
    // Set beforehand so that the clean-up's reset of the flag can be seen.
    UserSegmentUtils::SetIsSetUpAvgCoinSpend(true);
    // Cleared after the preparation, so that the list holds only what the clean-up itself does.
    log.clear();

    data.RemoveOldCoinSpendHistory();

    EXPECT_FALSE(UserSegmentUtils::IsSetUpAvgCoinSpend());  // the averages are worked out again

    auto dates = [](const std::vector<CoinSpendData>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e.date + ":" + std::to_string(e.amount));
        return out;
    };
    // 30 and 8 whole days before the local 27th go; today's entry is added with nothing spent.
    EXPECT_EQ(dates(data._coinSpendHistory), (Log{"2026-11-28:2", "2026-12-26:3", "2026-12-27:0"}));
    EXPECT_EQ(dates(data._coinSpend8dHistory), (Log{"2026-12-20:5", "not a day:6", "2026-12-27:0"}));
    // One save covers both lists.
    EXPECT_EQ(log, Log{"save"});
    EXPECT_EQ(StoredText(), data.ToJson());
    EXPECT_EQ(LocalSaveClock::Get(), 1234);
}

struct WindowCase {
    const char* name;
    // The remaining time is a length in seconds; start and end are offsets that the test adds to
    // kNowUnix.
    int64_t remain, start, end;  // relative to now
    // Whether the update counts as progress, which shows as a changed LocalSaveClock.
    bool touch;
    int64_t wantRemain, wantEnd;  // the start is always now
    Log wantLog;
};

TEST_F(GameDataGoodsTest, TheAddBoxWindowIsBroughtToNow) {
    // With the clock set back the window starts 100 seconds ahead, so the full 600 seconds run
    // again from now. Inside it, 100 of the 600 have passed and 500 remain, which is saved without
    // an event. An end equal to now already counts as ended. With nothing left there is neither a
    // save nor an event.
    const std::vector<WindowCase> cases = {
        // The clock went back: the time left is kept and counted from now.
        {"clock set back", 600, 100, 700, false, 600, 600, {"save", "add_box"}},
        {"inside the window", 600, -100, 500, false, 500, 500, {"save"}},
        {"inside, as progress", 600, -100, 500, true, 500, 500, {"save"}},
        {"at the end", 600, -600, 0, false, 0, 0, {"save", "add_box"}},
        {"past the end", 600, -900, -300, false, 0, 0, {"save", "add_box"}},
        {"nothing left", 0, -50, -50, false, 0, 0, {}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& data = Fresh();
        data._addBoxRemainSecondsUnixTime = c.remain;
        data._startAddBoxUnixTime = kNowUnix + c.start;
        data._endAddBoxUnixTime = kNowUnix + c.end;
        // An arbitrary mark: if the update stamps the save clock, the value read back differs from
        // it.
        LocalSaveClock::Set(1234);
        log.clear();

        data.UpdateAddBoxSnapshot(c.touch);

        EXPECT_EQ(data._addBoxRemainSecondsUnixTime, c.wantRemain);
        // The start reads as now even in the case that saves nothing.
        EXPECT_EQ(data.GetAddBoxStartTime(), kNowUnix);
        EXPECT_EQ(data.GetAddBoxEndTime(), kNowUnix + c.wantEnd);
        EXPECT_EQ(log, c.wantLog);
        EXPECT_EQ(LocalSaveClock::Get() != 1234, c.touch);
    }
}

TEST_F(GameDataGoodsTest, CardStarsHaveNoFloorAndAPackStreakStartsAtNought) {
    GameData& data = Data();
    // A negative grant leaves the count alone, yet analytics still gets the requested -2 while the
    // hub event reports a change of 0.
    data.AddCardStar(-2, "r", "p");
    data.star = 3;
    // Spending is not checked against the count: 3 - 5 leaves -2.
    data.ConsumeCardStar(5, "r", "p");
    EXPECT_EQ(data.Star(), -2);
    EXPECT_EQ(log, (Log{"earn card_star -2 r/p", "save", "star +0=0", "spend card_star 5 r/p", "save",
                        "star -5=-2"}));

    // The first call for a type only creates its entry at 0; the count rises from the second call
    // on, separately for each type.
    data.IncreaseStreakOpen(CardPackType::Gold);
    EXPECT_EQ(data.GetCardPackStreakOpenCount(CardPackType::Gold), 0);
    data.IncreaseStreakOpen(CardPackType::Gold);
    data.IncreaseStreakOpen(CardPackType::Silver);
    EXPECT_EQ(data.GetCardPackStreakOpenCount(CardPackType::Gold), 1);
    EXPECT_EQ(data.GetCardPackStreakOpenCount(CardPackType::Silver), 0);
    data.cardPackStreakOpen.push_back({CardPackType::Gold, 4});  // a second entry of the type
    // The reset reaches every entry of the type, not just the first. In the stored list Gold is
    // type 8 and Silver type 4, in the order in which they were added.
    data.ResetStreakOpen(CardPackType::Gold);
    EXPECT_NE(StoredText().find(R"("cardPackStreakOpen":[{"type":8,"count":0},{"type":4,"count":0},)"
                                R"({"type":8,"count":0}])"),
              std::string::npos);
}

TEST_F(GameDataGoodsTest, WithoutATicketNothingIsSpent) {
    GameData& data = Data();
    // A negative count reads as 0 through RvTicketCount, but the failed attempt leaves the field
    // itself at -3.
    for (int32_t held : {0, -3}) {
        data.rvTicket = held;
        EXPECT_FALSE(data.TryConsumeRvTicket("revive"));
        EXPECT_EQ(data.RvTicketCount(), 0);
        EXPECT_EQ(data.rvTicket, held);
    }
    // A refused ticket causes no save, no analytics and no hub event.
    EXPECT_TRUE(log.empty());
    data.rvTicket = 4;
    // Clearing saves and announces the new count but reports no spending to analytics.
    data.DebugClearRvTicket();
    EXPECT_EQ(log, (Log{"save", "tickets 0"}));
    EXPECT_NE(StoredText().find(R"("rvTicket":0)"), std::string::npos);
}

TEST_F(GameDataGoodsTest, ABoosterTutorialSeenCountsAsProgress) {
    LocalSaveClock::Set(1234);
    Data().MarkBoosterTutShown(BoosterType::PaintBrush);
    EXPECT_TRUE(Data().IsBoosterTutShown(BoosterType::PaintBrush));
    // Unlike the history clean-up above, this save moves the clock used for the cloud comparison.
    EXPECT_NE(LocalSaveClock::Get(), 1234);
    EXPECT_NE(StoredText().find(R"("shownBoosterTutorials":[{"type":4,"shown":true}])"), std::string::npos);
}

// A record on an engine whose remote table holds the start coins and the booster switches.
class GameDataRemoteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine works on the two temporary directories below, and its table gives
        // "coin_start" a default of 350.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "coin_start", "Type": 0, "DefaultValue": "350"},
               {"VariableName": "booster_config", "Type": 2, "DefaultValue": ""})");
        // The boosters' analytics names reach the record through the foundation's wiring.
        wiring::Foundation();
    }
    // The wiring and the record are taken down while the engine still exists, since it is a member
    // and is destroyed only after TearDown.
    void TearDown() override {
        wiring::UnwireFoundation();
        GameData::Install(nullptr);
    }
    // The flag decides whether SetCoinStartGame grants anything, so the caller chooses it.
    GameData& Fresh(bool newUser) {
        auto record = GameData::CreateGameData();
        record->isNewUser = newUser;
        GameData::Install(std::move(record));
        return *GameData::Instance();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir data;
    test::TempDir resources;
    // Declared after the directories, so it is destroyed before them.
    std::unique_ptr<platform::Engine> engine;
};

// The start coins come from the remote "coin_start", once per player, and are written by the
// caller's next save.
TEST_F(GameDataRemoteTest, ANewPlayerGetsTheRemoteStartCoinsOnceWithoutASave) {
    // The default case must come first: a fetched value stays in the store and would hide the
    // table's 350. A fetched 0 counts as a real value and does not fall back to the default.
    const struct {
        const char* name;
        std::optional<int32_t> fetched;  // what a fetch copied into the store
        int32_t want;
    } cases[] = {{"the table default", std::nullopt, 350}, {"a fetched value", 500, 500}, {"nought", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fetched) Store().SetInt(GameData::CoinStartKey, *c.fetched);
        GameData& record = Fresh(true);
        record.SetCoinStartGame();
        // The start coins replace the record's count; they are not added to it.
        EXPECT_EQ(record.Coin(), c.want);
        EXPECT_FALSE(record.isNewUser);
        // Holds in each pass only because the record saved by AddCoin is deleted at the end of the
        // one before.
        EXPECT_FALSE(Store().HasKey(GameData::Key));

        record.AddCoin(10, "r", "p");
        // The first call cleared isNewUser, so the count stays at 350 + 10 = 360 in the default
        // case.
        record.SetCoinStartGame();  // the next win: nothing
        EXPECT_EQ(record.Coin(), c.want + 10);
        Store().DeleteKey(GameData::Key);
    }
}

TEST_F(GameDataRemoteTest, MagicBoxIsReportedAsTheNewScissorsWhileTheyReplaceTheOld) {
    // The new name needs "scissors_new" on and "scissors_old" off; with both on, the old name
    // stays. The null case leaves the store alone and has to run first, because later values
    // remain there.
    const struct {
        const char* fetched;
        const char* name;
    } cases[] = {{nullptr, "magic_box"},
                 {R"({"scissors_new":true,"scissors_old":false})", "scissors_new"},
                 {R"({"scissors_new":true,"scissors_old":true})", "magic_box"}};
    std::vector<std::string> names;
    const Sub<decltype(ResourceEvents::OnResource), const ResourceEvent&> resources(
        ResourceEvents::OnResource, [&](const ResourceEvent& e) { names.push_back(e.name); });
    GameData& record = Fresh(false);
    // The same record serves all cases, so the name has to follow the switches at each report and
    // cannot be fixed when the record is made.
    for (const auto& c : cases) {
        if (c.fetched) Store().SetString("booster_config", c.fetched);
        names.clear();
        record.AddCount(BoosterType::MagicBox, 1, "r", "p");
        record.AddCount(BoosterType::MagicBox, -1, "r", "p");
        // The grant and the spending must both carry the name, hence two equal entries.
        EXPECT_EQ(names, (std::vector<std::string>{c.name, c.name})) << (c.fetched ? c.fetched : "default");
    }
}

}  // namespace
