// The stored notification history: reconciliation at and around the fire times, pruning by age,
// the clock set back, the derived planner inputs, and the stored text byte for byte.
#include "notifications/LocalNotificationHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Records keep the tier as an integer, so the two most used here are converted once.
constexpr int32_t kRandom = static_cast<int32_t>(NotificationTier::Random);
constexpr int32_t kLiveOpsLocal = static_cast<int32_t>(NotificationTier::LiveOpsLocal);

// The month is fixed to March 2026, so the cases read as day and hour only.
DateTime At(int32_t day, int32_t hour, int32_t minute = 0) {
    return DateTime(2026, 3, day, hour, minute, 0, DateTimeKind::Local);
}

// Title and body are derived from the id, so two items with different ids never compare equal by
// accident. An empty once key means the item may be sent again.
PlannedNotification Planned(const char* id, int32_t tier, DateTime fire, std::string onceKey = "") {
    PlannedNotification p;
    p.id = id;
    p.tier = tier;
    p.fireTimeTicks = fire.Ticks();
    p.onceKey = std::move(onceKey);
    p.title = std::string("T ") + id;
    p.body = std::string("B ") + id;
    return p;
}

// The braces follow the record's own field order, which starts with the fire time and puts the id
// third, unlike the parameters here.
DeliveredRecord Delivered(const char* id, int32_t tier, DateTime fire, std::string onceKey = "") {
    return {fire.Ticks(), tier, id, std::move(onceKey)};
}

// Keeps the order of the records, so comparing ids also checks their order.
std::vector<std::string> Ids(const std::vector<DeliveredRecord>& records) {
    std::vector<std::string> ids;
    for (const DeliveredRecord& r : records) ids.push_back(r.id);
    return ids;
}

// A merge moves the due items from the plan to the delivered records and empties the plan either
// way.
TEST(LocalNotificationHistoryTest, AMergeDeliversWhatIsDueAtOrBeforeNowAndDropsTheRest) {
    struct Case {
        DateTime now;
        std::vector<std::string> delivered;
    };
    // The limit includes now itself: at 15:59 the item of 16:00 is still ahead, and at 16:00 it
    // counts as delivered. At 07:59 neither item is due.
    const Case cases[] = {
        {At(10, 15, 59), {"morning_1"}},
        {At(10, 16), {"morning_1", "random_3"}},
        {At(10, 7, 59), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        LocalNotificationHistory history;
        // Out of fire-time order on purpose: deliveries are taken in fire-time order.
        history.SetPlanned(std::vector<PlannedNotification>{
            Planned("random_3", kRandom, At(10, 16)),
            Planned("morning_1", static_cast<int32_t>(NotificationTier::Morning), At(10, 8)),
        });
        history.MergeDelivered(c.now);
        EXPECT_EQ(Ids(history.delivered), c.delivered);
        EXPECT_TRUE(history.planned.empty()) << "items still ahead are dropped, the caller plans anew";
        // Both records exist only when random_3 was delivered. With morning_1 alone the id stays
        // empty, because a Morning item is not a Random one.
        EXPECT_EQ(history.LastRandomId(), c.delivered.size() == 2 ? "random_3" : "");
    }
}

// Runs two plans through one history, so the second merge meets a key and a last random id left by
// the first.
TEST(LocalNotificationHistoryTest, OnceKeysAreKeptOnceInFirstDeliveredOrderAndTheLastTierOfADayWins) {
    LocalNotificationHistory history;
    // Both plans below use this same text, so the second delivery repeats the key exactly.
    const std::string winStreak = "ws_d2_" + std::to_string(At(9, 0).Ticks());
    history.SetPlanned(std::vector<PlannedNotification>{
        Planned("random_2", kRandom, At(10, 18)),
        Planned("win_streak_d2", kLiveOpsLocal, At(10, 9), winStreak),
        Planned("random_5", kRandom, At(10, 18)),  // same time: the later in the list is the last
        Planned("piggy", static_cast<int32_t>(NotificationTier::IapDeal), At(11, 12), "piggy_full"),
    });
    // Three items are due by 20:00 on the 10th. The piggy item of the 11th is dropped with the
    // rest of the plan, and its key must not be recorded, since it was never sent.
    history.MergeDelivered(At(10, 20));
    EXPECT_EQ(history.onceKeys, std::vector<std::string>{winStreak});
    EXPECT_EQ(history.LastRandomId(), "random_5");

    // A later plan carrying the same key (and one new) after the earlier one was delivered.
    history.SetPlanned(std::vector<PlannedNotification>{
        Planned("win_streak_d2", kLiveOpsLocal, At(11, 9), winStreak),
        Planned("piggy", static_cast<int32_t>(NotificationTier::IapDeal), At(11, 12), "piggy_full"),
    });
    // Both items are due by now. The streak key is already held and keeps its place, and the piggy
    // key is appended behind it.
    history.MergeDelivered(At(11, 13));
    EXPECT_EQ(history.onceKeys, (std::vector<std::string>{winStreak, "piggy_full"}));
    EXPECT_EQ(history.DeliveredOnceKeys().size(), 2u);
    EXPECT_EQ(history.LastRandomId(), "random_5") << "only Random fillers move the last random id";

    // The map's keys are the midnights that start each day, which is why the lookups use hour 0.
    // Each value is the tier of the day's latest delivery, not its first or its most important
    // one.
    const auto byDay = history.LastTierByDay();
    ASSERT_EQ(byDay.size(), 2u);
    EXPECT_EQ(byDay.at(At(10, 0)), NotificationTier::Random) << "tier 3 at 09:00, then 8 at 18:00";
    EXPECT_EQ(byDay.at(At(11, 0)), NotificationTier::IapDeal);
    ASSERT_TRUE(history.LastSent().has_value());
    EXPECT_EQ(*history.LastSent(), At(11, 12));
}

// Records expire by age but once keys do not; otherwise a once-only notification could be planned
// again two weeks after it was sent.
TEST(LocalNotificationHistoryTest, RecordsOlderThanFourteenDaysArePrunedButTheirKeysStay) {
    LocalNotificationHistory history;
    const DateTime now = At(20, 12);
    // From noon on the 20th the limit is noon on the 6th. The edge record lies exactly on it and
    // stays, and the old one lies a day before it and goes.
    history.delivered = {
        Delivered("old", kLiveOpsLocal, now - TimeSpan::FromDays(15), "card_50"),
        Delivered("edge", kRandom, now - TimeSpan::FromDays(14)),
        Delivered("recent", kRandom, now - TimeSpan::FromDays(1)),
    };
    // Set by hand as the delivery of the old record would have left it, so the check below shows
    // that pruning the record leaves the key alone.
    history.onceKeys = {"card_50"};
    history.MergeDelivered(now);
    EXPECT_EQ(Ids(history.delivered), (std::vector<std::string>{"edge", "recent"}))
        << "exactly 14 days old is still kept";
    EXPECT_EQ(history.onceKeys, std::vector<std::string>{"card_50"});

    LocalNotificationHistory empty;
    EXPECT_FALSE(empty.LastSent().has_value());
    empty.MergeDelivered(DateTime(0, DateTimeKind::Local));  // no "14 days before" the calendar's start
    EXPECT_TRUE(empty.delivered.empty());
}

// Prepares a history whose deliveries lie after the time a test passes as now, as happens when the
// device clock is set back.
class HistoryRollbackTest : public ::testing::Test {
  protected:
    // Five days of deliveries, the last random filler on the last day.
    void SetUp() override {
        history.delivered = {
            Delivered("random_1", kRandom, At(10, 18)),
            Delivered("random_4", kRandom, At(11, 8)),
            Delivered("random_2", kRandom, At(11, 8)),
            Delivered("ws", kLiveOpsLocal, At(11, 9), "ws_d2_1"),
            Delivered("keys", kLiveOpsLocal, At(12, 9), "keys_d3"),
            Delivered("ws", kLiveOpsLocal, At(13, 9), "ws_d2_1"),  // the same key again, sent twice
            Delivered("card", kLiveOpsLocal, At(14, 9), "card_50"),
            Delivered("random_6", kRandom, At(14, 18)),
        };
        // The last key has no record behind it, which stands for one whose record is no longer
        // kept. A withdrawal must not remove it.
        history.onceKeys = {"ws_d2_1", "keys_d3", "card_50", "never_delivered"};
        history.lastRandomId = "random_6";
    }
    LocalNotificationHistory history;
};

// At noon on the 12th the records of the 13th and 14th lie in the future and are withdrawn. A key
// goes only if a withdrawn record carried it and no remaining one does, so card_50 goes, while
// ws_d2_1 stays through its earlier record.
TEST_F(HistoryRollbackTest, TheClockSetBackTwoDaysWithdrawsThoseDeliveriesAndTheirKeys) {
    history.MergeDelivered(At(12, 12));  // it was the 14th: back two days
    EXPECT_EQ(Ids(history.delivered), (std::vector<std::string>{"random_1", "random_4", "random_2", "ws", "keys"}));
    EXPECT_EQ(history.onceKeys, (std::vector<std::string>{"ws_d2_1", "keys_d3", "never_delivered"}))
        << "ws_d2_1 is still held by the record of the 11th; card_50 may be planned again";
    // Random_4 and random_2 both fired at 08:00 on the 11th; the one later in the list wins.
    EXPECT_EQ(history.LastRandomId(), "random_2") << "the latest remaining Random, the last of equal times";
}

// Calls the withdrawal step directly, without a merge around it, to separate its effect on the
// last random id from everything else.
TEST_F(HistoryRollbackTest, TheLastRandomIdFallsBackOnlyWhenItsRecordWasWithdrawn) {
    struct Case {
        const char* what;
        std::string lastRandomId;
        DateTime now;
        std::string expected;
    };
    // At noon on the 10th even the first record is still ahead, so no id is left. At noon on the
    // 14th only random_6 goes, and a last id of random_1 keeps its record. At 18:00 on the 14th
    // random_6 fires exactly now, which is not the future.
    const Case cases[] = {
        {"no Random remains", "random_6", At(10, 12), ""},
        {"a withdrawn Random that was not the last one", "random_1", At(14, 12), "random_1"},
        {"nothing withdrawn", "random_6", At(14, 18), "random_6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refills the records, because the previous case has already withdrawn some of them. The
        // last random id must be set after this, since SetUp overwrites it.
        SetUp();
        history.lastRandomId = c.lastRandomId;
        history.DropFutureDelivered(c.now);
        EXPECT_EQ(history.LastRandomId(), c.expected);
    }
}

// The stored text is compared as a whole, so a change in member order, spacing or escaping shows
// up here.
TEST(LocalNotificationHistoryTest, TheStoredTextIsCompactWithNoneAsAnEmptyText) {
    EXPECT_EQ(LocalNotificationHistory().ToJson(), R"({"planned":[],"delivered":[],"onceKeys":[],"lastRandomId":""})");

    LocalNotificationHistory history;
    PlannedNotification campaign = Planned("rc_summer", 1, DateTime(638800000000000000, DateTimeKind::Local), "rc_k");
    // Holds quotes, which JSON must escape, and the four UTF-8 bytes of one character, which must
    // be written unchanged.
    campaign.title = "Sale \"now\" \xF0\x9F\x8E\x89";
    campaign.trackingName = "summer_sale_1";
    history.SetPlanned(std::vector<PlannedNotification>{campaign});
    history.delivered = {{638790000000000000, 8, "random_3", ""}};
    history.onceKeys = {"ws_d2_1", "card_50"};
    history.lastRandomId = "random_3";
    const std::string text = history.ToJson();
    // The expected text leaves the raw literals for the character's bytes, because a raw literal
    // does not interpret hex escapes. The two kinds of record differ in order: planned ones start
    // with the id, delivered ones with the fire time.
    EXPECT_EQ(text,
              R"({"planned":[{"id":"rc_summer","tier":1,"fireTimeTicks":638800000000000000,"onceKey":"rc_k",)"
              R"("title":"Sale \"now\" )"
              "\xF0\x9F\x8E\x89"
              R"(","body":"B rc_summer","trackingName":"summer_sale_1"}],)"
              R"("delivered":[{"fireTimeTicks":638790000000000000,"tier":8,"id":"random_3","onceKey":""}],)"
              R"("onceKeys":["ws_d2_1","card_50"],"lastRandomId":"random_3"})");
    // Reading the text back must give an equal history, so no member may be written without being
    // read.
    EXPECT_EQ(LocalNotificationHistory::FromJson(text), history);
}

// Loading never fails for the caller: an empty text, broken JSON, another JSON type and a null
// member all give a history equal to a new one.
TEST(LocalNotificationHistoryTest, UnreadableTextsLoadAsANewHistory) {
    platform::ScopedLogCapture log;  // the swallowed errors are logged, not thrown
    const char* texts[] = {"", "not json", "{}", "null", "[1,2]", "{\"planned\":", R"({"planned":null,"other":5})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LocalNotificationHistory::FromJson(text), LocalNotificationHistory());
    }
    // Members that are missing keep their defaults; unknown ones are ignored.
    const auto partial = LocalNotificationHistory::FromJson(R"({"onceKeys":["a"],"extra":{"x":1}})");
    // One readable member is enough to be kept; the absence of the others does not discard it.
    EXPECT_EQ(partial.onceKeys, std::vector<std::string>{"a"});
    EXPECT_TRUE(partial.planned.empty() && partial.delivered.empty() && partial.lastRandomId.empty());
}

}  // namespace
