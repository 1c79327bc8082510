// The planner: slots in the daily window, the pick for each slot, pulling a slot forward for a
// short window, once keys, texts, the bounds of a plan, and invariants over seeded random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "notifications/NotificationCatalog.h"
#include "notifications/NotificationPlanner.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Tier = NotificationTier;

// Day n (0 = Monday 2027-03-01) at a local clock reading.
DateTime Day(int32_t n, int32_t hour, int32_t minute = 0, int32_t second = 0) {
    // The offset is added as a span, so n may be negative or run past the month: Day(-1, 0) is the
    // Sunday before and Day(40, 0) is 10 April.
    return DateTime(2027, 3, 1, hour, minute, second, DateTimeKind::Local) + TimeSpan(n * TimeSpan::TicksPerDay);
}

// The window is half-open: a slot at EligibleFrom is inside, a slot at EligibleUntil is not. Event
// end, duration, order and once key keep their defaults, so candidates of one tier built here
// differ only by window start and list position unless a test sets more.
NotificationCandidate Cand(std::string id, Tier tier, DateTime from, DateTime until) {
    NotificationCandidate c;
    c.Id = std::move(id);
    c.Tier = tier;
    c.EligibleFrom = from;
    c.EligibleUntil = until;
    // Built from c.Id because id has been moved from by now. Having both texts lets Plan show ids
    // such as "p" that rely on no catalogue entry; tests of missing texts reset them afterwards.
    c.Title = "title " + c.Id;
    c.Body = "body " + c.Id;
    return c;
}

// Times are compared as text so that a failure prints a readable clock time. Fractions of a second
// are dropped, so a difference below one second would not show here.
std::string Name(DateTime t) { return t.ToString("yyyy-MM-dd HH:mm:ss"); }

// The planner reads the local clock as given; a zone far from UTC shows a stray conversion.
class NotificationPlannerTest : public ::testing::Test {
  protected:
    // With a fixed +7 offset, a stray conversion to UTC would turn 08:00 into 01:00, which falls
    // outside the daily window and shifts the slots. A fixed zone also has no clock changes that
    // could disturb the 8-hour steps.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan(7 * TimeSpan::TicksPerHour)));
    }
    // SetLocal is static, so the zone would otherwise outlive the fixture and reach tests that run
    // later in the same process.
    void TearDown() override { platform::TimeZoneInfo::SetLocal(nullptr); }
};

// The window runs from 08:00 inclusive to 22:00 exclusive. Earlier times move up to 08:00 of the
// same day, times from 22:00 on move to 08:00 of the next day, and times inside stay as they are,
// seconds included. The last row carries that move over a year's end.
TEST_F(NotificationPlannerTest, NormalizeMovesATimeIntoTheDailyWindow) {
    const struct {
        DateTime in;
        DateTime out;
    } cases[] = {
        {Day(0, 0), Day(0, 8)},
        {Day(0, 7, 59, 59), Day(0, 8)},
        {Day(0, 8), Day(0, 8)},
        {Day(0, 13, 37, 12), Day(0, 13, 37, 12)},
        {Day(0, 21, 59, 59), Day(0, 21, 59, 59)},
        {Day(0, 22), Day(1, 8)},
        {DateTime(2027, 12, 31, 23, 30, 0, DateTimeKind::Local), DateTime(2028, 1, 1, 8, 0, 0, DateTimeKind::Local)},
    };
    for (const auto& c : cases) EXPECT_EQ(Name(NotificationPlanner::Normalize(c.in)), Name(c.out)) << Name(c.in);
}

// The first slot is the later of exit plus 1 hour and last delivery plus 8 hours, moved into the
// daily window; each next slot is 8 hours on, moved the same way. For "recent delivery", 09:30 + 8
// h = 17:30 beats 10:00 + 1 h = 11:00, and 17:30 + 8 h = 01:30 becomes 08:00. For "old delivery",
// 01:00 + 8 h = 09:00 loses to 11:00.
TEST_F(NotificationPlannerTest, TheFirstSlotsFollowTheExitAndTheLastDelivery) {
    const struct {
        const char* name;
        DateTime exit;
        std::optional<DateTime> lastSent;
        DateTime slots[3];
    } cases[] = {
        {"late exit", Day(0, 23, 30), std::nullopt, {Day(1, 8), Day(1, 16), Day(2, 8)}},
        {"recent delivery", Day(0, 10), Day(0, 9, 30), {Day(0, 17, 30), Day(1, 8), Day(1, 16)}},
        {"exit an hour before quiet", Day(0, 21, 30), std::nullopt, {Day(1, 8), Day(1, 16), Day(2, 8)}},
        {"old delivery", Day(0, 10), Day(0, 1), {Day(0, 11), Day(0, 19), Day(1, 8)}},
        {"early exit", Day(0, 7), std::nullopt, {Day(0, 8), Day(0, 16), Day(1, 8)}},
    };
    for (const auto& c : cases) {
        PlannerInput input;
        input.Exit = c.exit;
        input.LastSent = c.lastSent;
        const auto plan = NotificationPlanner::Plan(input);
        // Fillers take the slots when there are no candidates, so the plan still reaches its full
        // length. The assert also guards the indexing below.
        ASSERT_EQ(plan.size(), 60u) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Name(plan[i].FireTime()), Name(c.slots[i])) << c.name << " slot " << i;
    }
}

TEST_F(NotificationPlannerTest, WithoutCandidatesMorningsAndAfternoonsTakeFillersAndRandomOnesNeverRepeat) {
    std::set<std::string> randomIds;
    for (int32_t seed = 1; seed <= 20; ++seed) {
        PlannerInput input;
        // An exit at 07:00 puts the first slot at 08:00, and from there slots alternate between
        // 08:00 and 16:00. That is why an even index means a morning and i / 2 gives the day.
        input.Exit = Day(0, 7);
        input.LastRandomId = "random_3";
        input.Seed = seed;
        const auto plan = NotificationPlanner::Plan(input);
        ASSERT_EQ(plan.size(), 60u);
        // Starts from the id handed in as LastRandomId, so the first random filler of the plan is
        // also checked against the one sent before it.
        std::string lastRandom = "random_3";
        for (size_t i = 0; i < plan.size(); ++i) {
            const PlannedNotification& p = plan[i];
            const bool morning = i % 2 == 0;
            EXPECT_EQ(Name(p.FireTime()), Name(Day(static_cast<int32_t>(i / 2), morning ? 8 : 16))) << i;
            EXPECT_EQ(p.tier, static_cast<int32_t>(morning ? Tier::Morning : Tier::Random)) << i;
            // rfind with position 0 matches only at the start of the string, which makes this a
            // prefix test.
            EXPECT_EQ(p.id.rfind(morning ? "morning_" : "random_", 0), 0u) << p.id;
            const NotificationEntry* entry = NotificationCatalog::TryGet(p.id);
            ASSERT_NE(entry, nullptr) << p.id;
            EXPECT_EQ(p.title, entry->Title);
            EXPECT_EQ(p.body, entry->Body);
            EXPECT_EQ(p.onceKey, "");
            EXPECT_EQ(p.trackingName, "");
            if (!morning) {
                // Only random fillers move the id to avoid; the morning ones between them do not.
                EXPECT_NE(p.id, lastRandom) << "seed " << seed << " item " << i;
                lastRandom = p.id;
                randomIds.insert(p.id);
            }
        }
    }
    // Twenty plans with 30 random fillers each make 600 picks, enough to expect each of the seven
    // ids at least once. Adding or removing a random filler in the catalogue changes this number.
    EXPECT_EQ(randomIds.size(), 7u) << "the seed drives the choice over the whole list";
}

// A smaller tier value is more important. A candidate counts if its window holds t, it is not
// marked used, its once key is not taken, and, after a feature notification on the same day, its
// tier is greater than that one. If none is left, a filler is chosen by the clock: Morning before
// 10:00, Random from then on.
TEST_F(NotificationPlannerTest, TryPickTakesTheMostImportantAllowedTier) {
    const DateTime from = Day(0, 0);
    const DateTime until = Day(5, 0);
    const struct {
        const char* name;
        std::vector<NotificationCandidate> all;
        DateTime t;
        // A feature tier here limits the pick to greater tiers; a filler tier or nullopt sets no
        // limit.
        std::optional<Tier> sentToday;
        std::unordered_set<std::string> usedKeys;
        // One flag for each entry of all, in the same order. Rows may leave it empty; the loop
        // below fills it up.
        std::vector<bool> used;
        Tier tier;
        int picked;  // index into all, -1 for a filler
    } cases[] = {
        {"churn long beats all",
         {Cand("a", Tier::LiveOpsPush, from, until), Cand("b", Tier::ChurnLong, from, until)},
         Day(0, 16), std::nullopt, {}, {}, Tier::ChurnLong, 1},
        {"morning filler at 08:00", {}, Day(0, 8), std::nullopt, {}, {}, Tier::Morning, -1},
        {"morning filler at 09:59", {}, Day(0, 9, 59, 59), std::nullopt, {}, {}, Tier::Morning, -1},
        {"random filler at 10:00", {}, Day(0, 10), std::nullopt, {}, {}, Tier::Random, -1},
        {"after a feature only greater tiers",
         {Cand("a", Tier::LiveOpsPush, from, until), Cand("b", Tier::IapDeal, from, until)},
         Day(0, 16), Tier::LiveOpsLocal, {}, {}, Tier::IapDeal, 1},
        {"an equal tier is not greater",
         {Cand("a", Tier::LiveOpsLocal, from, until)}, Day(0, 16), Tier::LiveOpsLocal, {}, {}, Tier::Random, -1},
        {"after a filler no limit",
         {Cand("a", Tier::LiveOpsPush, from, until)}, Day(0, 16), Tier::Morning, {}, {}, Tier::LiveOpsPush, 0},
        {"the window opens at its start",
         {Cand("a", Tier::LevelPush, Day(0, 16), until)}, Day(0, 16), std::nullopt, {}, {}, Tier::LevelPush, 0},
        {"the window is closed at its end",
         {Cand("a", Tier::LevelPush, from, Day(0, 16))}, Day(0, 16), std::nullopt, {}, {}, Tier::Random, -1},
        {"a used once key",
         {[&] { auto c = Cand("a", Tier::LevelPush, from, until); c.OnceKey = "k"; return c; }()},
         Day(0, 16), std::nullopt, {"k"}, {}, Tier::Random, -1},
        {"a used candidate",
         {Cand("a", Tier::LevelPush, from, until), Cand("b", Tier::LevelLocal, from, until)},
         Day(0, 16), std::nullopt, {}, {true, false}, Tier::LevelLocal, 1},
        {"a source's random candidate", {Cand("a", Tier::Random, from, until)}, Day(0, 16), std::nullopt, {}, {},
         Tier::Random, 0},
    };
    for (const auto& c : cases) {
        std::vector<bool> used = c.used;
        // Brings the flags to one per candidate, with those a row does not give counted as unused,
        // so the sizes match when TryPick reads them.
        used.resize(c.all.size(), false);
        static const NotificationCandidate stale;  // TryPick must overwrite what it is handed
        const NotificationCandidate* picked = &stale;
        // Only the first row expects ChurnLong, so in the other rows a tier that TryPick failed to
        // write would show up as a mismatch.
        Tier tier = Tier::ChurnLong;
        // The result is true for a filler as well; a null picked pointer is what tells a filler
        // from a candidate.
        ASSERT_TRUE(NotificationPlanner::TryPick(c.all, c.t, used, c.usedKeys, c.sentToday, picked, tier)) << c.name;
        EXPECT_EQ(tier, c.tier) << c.name;
        // Compares addresses: the pick must point into the caller's vector and not at a copy. For
        // a filler it must be null, which also proves that the stale pointer was replaced.
        EXPECT_EQ(picked, c.picked < 0 ? nullptr : &c.all[c.picked]) << c.name;
    }
}

// Within IapDeal and LiveOpsLocal the order is event end, then duration, then window start, then
// Order, then list position. LevelPush skips the two event criteria. Most rows make the winner
// worse on the criteria that come later, so a pass shows which one decided: in the first row an
// end on day 3 beats day 4 despite 99 hours against 1.
TEST_F(NotificationPlannerTest, TryPickBreaksTiesWithinATier) {
    const DateTime t = Day(0, 12);
    // The windows built here stay open until day 9, so with a start before noon on day 0 they hold
    // t and only the tie-break can decide. The ids are all "x", so the checks below go by address.
    const auto make = [&](Tier tier, DateTime end, int64_t hours, DateTime from, int32_t order) {
        NotificationCandidate c = Cand("x", tier, from, Day(9, 0));
        c.EventEnd = end;
        c.Duration = TimeSpan(hours * TimeSpan::TicksPerHour);
        c.Order = order;
        return c;
    };
    // Event end, duration and order stay at their defaults. The row using it gives the rival a far
    // end, 999 hours and order 9, so only the rule that an unset end sorts last can make the rival
    // win.
    NotificationCandidate unset = Cand("unset", Tier::LiveOpsLocal, Day(0, 0), Day(9, 0));
    const struct {
        const char* name;
        NotificationCandidate winner;
        NotificationCandidate loser;
    } cases[] = {
        {"the event that ends first", make(Tier::IapDeal, Day(3, 0), 99, Day(0, 11), 9),
         make(Tier::IapDeal, Day(4, 0), 1, Day(0, 1), 0)},
        {"then the shorter event", make(Tier::IapDeal, Day(3, 0), 24, Day(0, 11), 9),
         make(Tier::IapDeal, Day(3, 0), 48, Day(0, 1), 0)},
        {"then the earlier window", make(Tier::IapDeal, Day(3, 0), 24, Day(0, 1), 9),
         make(Tier::IapDeal, Day(3, 0), 24, Day(0, 11), 0)},
        {"then the lower order", make(Tier::IapDeal, Day(3, 0), 24, Day(0, 1), 1),
         make(Tier::IapDeal, Day(3, 0), 24, Day(0, 1), 2)},
        {"an event end left unset sorts last", make(Tier::LiveOpsLocal, Day(8, 0), 999, Day(0, 11), 9), unset},
        {"other tiers ignore the event", make(Tier::LevelPush, Day(8, 0), 99, Day(0, 1), 0),
         make(Tier::LevelPush, Day(1, 0), 1, Day(0, 2), 0)},
    };
    for (const auto& c : cases) {
        // Each pair is tried in both list orders, so a winner cannot pass merely by being listed
        // first.
        for (const bool winnerFirst : {true, false}) {
            const std::vector<NotificationCandidate> all =
                winnerFirst ? std::vector{c.winner, c.loser} : std::vector{c.loser, c.winner};
            const NotificationCandidate* picked = nullptr;
            Tier tier = Tier::Random;
            NotificationPlanner::TryPick(all, t, {false, false}, {}, std::nullopt, picked, tier);
            // The pick points into all, which holds copies, so the expected address comes from
            // there and not from c.winner.
            EXPECT_EQ(picked, &all[winnerFirst ? 0 : 1]) << c.name << (winnerFirst ? "" : " (listed second)");
        }
    }
    // Full ties keep the list order.
    const std::vector<NotificationCandidate> equal{make(Tier::IapDeal, Day(3, 0), 24, Day(0, 1), 0),
                                                   make(Tier::IapDeal, Day(3, 0), 24, Day(0, 1), 0)};
    const NotificationCandidate* picked = nullptr;
    Tier tier = Tier::Random;
    NotificationPlanner::TryPick(equal, t, {false, false}, {}, std::nullopt, picked, tier);
    // The two entries are equal in content, so only the address can tell which one was taken.
    EXPECT_EQ(picked, &equal[0]);
}

// One expected notification: a candidate's id, or an empty id for a filler of that tier.
struct Sent {
    DateTime at;
    std::string id;
    Tier tier;
};

void ExpectStart(const std::vector<PlannedNotification>& plan, const std::vector<Sent>& expected, const char* name) {
    // Only the beginning of the plan is compared, since fillers usually carry it on well past the
    // expected items. A failed assert leaves this helper but not the calling test, so the caller
    // goes on to its next case.
    ASSERT_GE(plan.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Name(plan[i].FireTime()), Name(expected[i].at)) << name << " item " << i;
        EXPECT_EQ(plan[i].tier, static_cast<int32_t>(expected[i].tier)) << name << " item " << i;
        // Which filler is taken depends on the seed, so for fillers the time and tier are checked
        // but not the id.
        if (!expected[i].id.empty()) {
            EXPECT_EQ(plan[i].id, expected[i].id) << name << " item " << i;
        }
    }
}

// A slot moves forward when a more important candidate's window starts after the slot and before
// the next one, ends no later than the next one, and starts within the daily hours. With slots at
// 08:00 and 16:00, a window from 10:00 to 12:00 would be missed, so the slot moves to 10:00 and
// the following one to 10:00 + 8 h = 18:00. A window still open at 16:00 can wait. After a move
// the check repeats: 08:00 goes to 10:00 for "a", then to 10:30 for the more important "p".
TEST_F(NotificationPlannerTest, AShortBetterWindowBetweenSlotsPullsTheSlotForward) {
    // LiveOpsPush is more important than LiveOpsLocal, so a push candidate can pull a slot that a
    // local one would fill, while another local one cannot.
    const auto push = [](std::string id, DateTime from, DateTime until) {
        return Cand(std::move(id), Tier::LiveOpsPush, from, until);
    };
    const auto local = [](std::string id, DateTime from, DateTime until) {
        return Cand(std::move(id), Tier::LiveOpsLocal, from, until);
    };
    const struct {
        const char* name;
        DateTime exit;
        std::vector<NotificationCandidate> candidates;
        std::vector<Sent> expected;
    } cases[] = {
        {"pulled to the window's start", Day(0, 7), {push("p", Day(0, 10), Day(0, 12))},
         {{Day(0, 10), "p", Tier::LiveOpsPush}, {Day(0, 18), "", Tier::Random}}},
        {"a window outlasting the next slot waits", Day(0, 7), {push("p", Day(0, 10), Day(0, 17))},
         {{Day(0, 8), "", Tier::Morning}, {Day(0, 16), "p", Tier::LiveOpsPush}}},
        {"a window ending at the next slot pulls", Day(0, 7), {push("p", Day(0, 10), Day(0, 16))},
         {{Day(0, 10), "p", Tier::LiveOpsPush}, {Day(0, 18), "", Tier::Random}}},
        {"a window one tick past the next slot waits", Day(0, 7),
         {push("p", Day(0, 10), Day(0, 16) + TimeSpan(1))},
         {{Day(0, 8), "", Tier::Morning}, {Day(0, 16), "p", Tier::LiveOpsPush}}},
        {"a window starting at the next slot waits", Day(0, 7), {push("p", Day(0, 16), Day(0, 17))},
         {{Day(0, 8), "", Tier::Morning}, {Day(0, 16), "p", Tier::LiveOpsPush}}},
        {"an empty window at the next slot does not pull", Day(0, 7), {push("p", Day(0, 16), Day(0, 16))},
         {{Day(0, 8), "", Tier::Morning}, {Day(0, 16), "", Tier::Random}}},
        {"the slot's own tier does not pull", Day(0, 7),
         {local("a", Day(0, 8), Day(5, 0)), local("b", Day(0, 10), Day(0, 12))},
         {{Day(0, 8), "a", Tier::LiveOpsLocal}, {Day(0, 16), "", Tier::Random}}},
        {"a lower tier pulls past the slot's candidate", Day(0, 7),
         {local("a", Day(0, 8), Day(5, 0)), push("p", Day(0, 10), Day(0, 12))},
         {{Day(0, 10), "p", Tier::LiveOpsPush}, {Day(0, 18), "a", Tier::LiveOpsLocal}}},
        {"the earliest start wins", Day(0, 7),
         {push("late", Day(0, 11), Day(0, 12)), push("early", Day(0, 10), Day(0, 12))},
         {{Day(0, 10), "early", Tier::LiveOpsPush}, {Day(0, 18), "", Tier::Random}}},
        {"pulled again from the pulled slot", Day(0, 7),
         {local("a", Day(0, 10), Day(0, 11)), push("p", Day(0, 10, 30), Day(0, 11))},
         {{Day(0, 10, 30), "p", Tier::LiveOpsPush}, {Day(0, 18, 30), "", Tier::Random}}},
        {"a start in the quiet hours does not pull", Day(0, 15), {push("p", Day(0, 23), Day(1, 7))},
         {{Day(0, 16), "", Tier::Random}, {Day(1, 8), "", Tier::Morning}}},
        {"a start before the quiet hours pulls", Day(0, 15), {push("p", Day(0, 21), Day(0, 23))},
         {{Day(0, 21), "p", Tier::LiveOpsPush}, {Day(1, 8), "", Tier::Morning}}},
    };
    for (const auto& c : cases) {
        PlannerInput input;
        input.Exit = c.exit;
        input.Candidates = c.candidates;
        ExpectStart(NotificationPlanner::Plan(input), c.expected, c.name);
    }

    // A delivered once key keeps its candidate from pulling (and from being sent).
    PlannerInput input;
    input.Exit = Day(0, 7);
    input.Candidates = {push("p", Day(0, 10), Day(0, 12))};
    // The window is the one that pulls to 10:00 in the first row of the table, so the delivered
    // key is the only reason for the slot to stay at 08:00.
    input.Candidates[0].OnceKey = "ws_d2_1";
    input.DeliveredOnceKeys = {"ws_d2_1"};
    ExpectStart(NotificationPlanner::Plan(input), {{Day(0, 8), "", Tier::Morning}, {Day(0, 16), "", Tier::Random}},
                "delivered once key");
}

TEST_F(NotificationPlannerTest, AFeatureNotificationLeavesTheRestOfItsDayToLessImportantTiers) {
    // Delivered this morning, before the exit.
    PlannerInput input;
    input.Exit = Day(0, 10);
    // 09:00 + 8 h = 17:00 is later than exit plus 1 hour, 11:00, so 17:00 is the first slot.
    input.LastSent = Day(0, 9);
    // Keys are midnights of the days. Today's LiveOpsLocal bars "p", whose tier is more important,
    // until the next day, although its window is already open at 17:00. Yesterday's entry must not
    // affect today.
    input.LastTierByDay = {{Day(0, 0), Tier::LiveOpsLocal}, {Day(-1, 0), Tier::ChurnLong}};
    input.Candidates = {Cand("p", Tier::LiveOpsPush, Day(0, 10), Day(3, 0))};
    ExpectStart(NotificationPlanner::Plan(input), {{Day(0, 17), "", Tier::Random}, {Day(1, 8), "p", Tier::LiveOpsPush}},
                "from the history");

    // Planned this morning, in the same plan.
    input = PlannerInput();
    input.Exit = Day(0, 7);
    // "a" takes 08:00 and so limits day 0 to greater tiers, which leaves 16:00 to a filler
    // although "p" is open by then. The window of "p" runs on to day 3, so it does not pull the
    // 08:00 slot either.
    input.Candidates = {Cand("a", Tier::LiveOpsLocal, Day(0, 8), Day(0, 9)),
                        Cand("p", Tier::LiveOpsPush, Day(0, 15), Day(3, 0))};
    ExpectStart(NotificationPlanner::Plan(input),
                {{Day(0, 8), "a", Tier::LiveOpsLocal}, {Day(0, 16), "", Tier::Random}, {Day(1, 8), "p", Tier::LiveOpsPush}},
                "from the plan");
}

TEST_F(NotificationPlannerTest, AOnceKeyIsPlannedAtMostOnceAndNeverAfterDelivery) {
    PlannerInput input;
    input.Exit = Day(0, 7);
    // "first" and "second" share a key and tie on everything but list position, so "first" takes
    // the 08:00 slot. The windows last until day 20, so the other two stay out because of their
    // keys and not for want of an open slot.
    for (const char* id : {"first", "second", "delivered"}) {
        input.Candidates.push_back(Cand(id, Tier::LiveOpsLocal, Day(0, 8), Day(20, 0)));
        input.Candidates.back().OnceKey = std::string(id) == "delivered" ? "card_20_5" : "ws_d2_7";
    }
    input.DeliveredOnceKeys = {"card_20_5"};
    const auto plan = NotificationPlanner::Plan(input);
    ASSERT_EQ(plan.size(), 60u);
    EXPECT_EQ(plan[0].id, "first");
    EXPECT_EQ(plan[0].onceKey, "ws_d2_7");
    for (const auto& p : plan) {
        EXPECT_NE(p.id, "second");
        EXPECT_NE(p.id, "delivered");
    }
}

// Title and body fall back to the catalogue one by one: the second row keeps its own title and
// takes the body from the entry. An unset tracking name becomes an empty string.
TEST_F(NotificationPlannerTest, TextsComeFromTheCandidateElseFromItsCatalogueEntry) {
    const auto withTexts = [](std::string id, std::optional<std::string> title, std::optional<std::string> body,
                              std::optional<std::string> tracking) {
        // The window is open at the 08:00 slot and there is no rival, so the candidate under test
        // is the first item of the plan.
        NotificationCandidate c = Cand(std::move(id), Tier::LevelLocal, Day(0, 0), Day(9, 0));
        c.Title = std::move(title);
        c.Body = std::move(body);
        c.TrackingName = std::move(tracking);
        return c;
    };
    const struct {
        NotificationCandidate candidate;
        const char* title;
        const char* body;
        const char* tracking;
    } cases[] = {
        {withTexts("levels_900", std::nullopt, std::nullopt, std::nullopt), "900+ Levels Are Waiting! 🎉",
         "Keep playing and see how far you can go!", ""},
        {withTexts("levels_900", "Over 900!", std::nullopt, std::nullopt), "Over 900!",
         "Keep playing and see how far you can go!", ""},
        {withTexts("rc_spring_sale", "Spring Sale", "Everything half off", "spring_sale"), "Spring Sale",
         "Everything half off", "spring_sale"},
    };
    for (const auto& c : cases) {
        PlannerInput input;
        input.Exit = Day(0, 7);
        input.Candidates = {c.candidate};
        const auto plan = NotificationPlanner::Plan(input);
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan[0].id, c.candidate.Id);
        EXPECT_EQ(plan[0].title, c.title);
        EXPECT_EQ(plan[0].body, c.body);
        EXPECT_EQ(plan[0].trackingName, c.tracking);
    }
}

TEST_F(NotificationPlannerTest, ACandidateWithoutTextsOrCatalogueEntryIsSkippedAndThePlanStands) {
    platform::ScopedLogCapture log;
    PlannerInput input;
    input.Exit = Day(0, 7);
    // ChurnLong would win the 08:00 slot and the window outlasts the whole plan, so without the
    // skip this candidate would come up again at later slots.
    NotificationCandidate bad = Cand("rc_lost", Tier::ChurnLong, Day(0, 0), Day(40, 0));
    bad.Body.reset();
    // Shared with rc_later below: if the skipped candidate marked its key as used, rc_later could
    // never be planned.
    bad.OnceKey = "rc_key";
    NotificationCandidate later = Cand("rc_later", Tier::LiveOpsPush, Day(1, 8), Day(40, 0));
    later.OnceKey = "rc_key";
    input.Candidates = {bad, Cand("levels_900", Tier::LevelLocal, Day(0, 0), Day(40, 0)), later};
    // Unlike rc_lost, this id has a catalogue entry that supplies the missing title, so the
    // candidate stays valid and takes the slot that rc_lost leaves.
    input.Candidates[1].Title.reset();

    const auto plan = NotificationPlanner::Plan(input);
    ASSERT_EQ(plan.size(), 60u);
    ExpectStart(plan, {{Day(0, 8), "levels_900", Tier::LevelLocal}, {Day(0, 16), "", Tier::Random},
                       {Day(1, 8), "rc_later", Tier::LiveOpsPush}},
                "skipped candidate");
    EXPECT_EQ(plan[0].title, "900+ Levels Are Waiting! 🎉");
    EXPECT_EQ(plan[2].onceKey, "rc_key") << "the skipped candidate used up no once key";
    for (const auto& p : plan) EXPECT_NE(p.id, "rc_lost");
    // The window covers 60 slots, so a warning given at each attempt would be counted many times.
    EXPECT_EQ(log->CountContaining("rc_lost"), 1) << "warned once, then left out";
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[LocalNotification] candidate rc_lost"));

    // Nor does it move a slot: a short better window of a candidate that cannot be shown pulls nothing.
    PlannerInput shortWindow;
    shortWindow.Exit = Day(0, 7);
    // More important than the morning filler and open only from 10:00 to 12:00, which would pull
    // the 08:00 slot if the body were there.
    NotificationCandidate unshowable = Cand("rc_gone", Tier::LiveOpsPush, Day(0, 10), Day(0, 12));
    unshowable.Body.reset();
    shortWindow.Candidates = {unshowable};
    ExpectStart(NotificationPlanner::Plan(shortWindow),
                {{Day(0, 8), "", Tier::Morning}, {Day(0, 16), "", Tier::Random}}, "unshowable short window");
}

// Two slots a day give 60 items in 30 days, so the last one is day 29 at 16:00. The late
// deliveries put the first slot near the other bound, 181 days after the exit and itself excluded.
// With an exit at 08:00 the slot on day 181 at 08:00 falls exactly on it and is dropped; an exit
// one second later lets that slot in.
TEST_F(NotificationPlannerTest, APlanStopsAtSixtyItemsOrTheHorizon) {
    const struct {
        const char* name;
        DateTime exit;
        std::optional<DateTime> lastSent;
        size_t size;
        DateTime last;
    } cases[] = {
        {"sixty long before the horizon", Day(0, 7), std::nullopt, 60, Day(29, 16)},
        {"the horizon's own slot is out", Day(0, 8), Day(179, 20), 2, Day(180, 16)},
        {"slots up to the horizon", Day(0, 8, 0, 1), Day(179, 20), 3, Day(181, 8)},
        {"nothing before the horizon", Day(0, 8), Day(181, 0), 0, Day(0, 0)},
    };
    for (const auto& c : cases) {
        PlannerInput input;
        input.Exit = c.exit;
        input.LastSent = c.lastSent;
        const auto plan = NotificationPlanner::Plan(input);
        ASSERT_EQ(plan.size(), c.size) << c.name;
        // The row that expects no items has only a placeholder as its last time, and back() on an
        // empty vector is undefined.
        if (!plan.empty()) {
            EXPECT_EQ(Name(plan.back().FireTime()), Name(c.last)) << c.name;
        }
    }
}

// Random candidates over a month; the ids name their index so each planned one can be checked
// against its window.
PlannerInput RandomInput(std::mt19937& gen) {
    // Both bounds are included. The draws share one generator, so adding, removing or reordering a
    // draw changes the inputs that follow. The standard fixes the output of mt19937 but not that
    // of the distribution, so a run number may stand for other data under another standard
    // library.
    const auto uniform = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(gen); };
    PlannerInput input;
    input.Exit = Day(0, 0) + TimeSpan(uniform(0, TimeSpan::TicksPerDay - 1));
    // Two inputs in three have a last delivery, up to 20 hours before the exit. It delays the
    // first slot only when less than 7 hours old, since 8 hours from the delivery must pass the
    // exit plus 1 hour; both sides of that limit occur.
    if (uniform(0, 2) > 0) input.LastSent = input.Exit - TimeSpan(uniform(0, 20 * TimeSpan::TicksPerHour));
    for (int32_t d = -1; d <= 0; ++d)
        if (uniform(0, 1) == 1) input.LastTierByDay[Day(d, 0)] = static_cast<Tier>(uniform(0, 8));
    const int64_t count = uniform(0, 40);
    for (int64_t i = 0; i < count; ++i) {
        // Starts range from a day before the exit to 30 days after it, so some windows are already
        // open, or even over, when the plan begins.
        const DateTime from = input.Exit + TimeSpan(uniform(-TimeSpan::TicksPerDay, 30 * TimeSpan::TicksPerDay));
        // About a third of the windows last 6 hours at most, shorter than the 8 hours between
        // slots, so they can fall between two slots and exercise the pull. The length is at least
        // one tick, so no window is empty.
        const int64_t length = uniform(0, 2) == 0 ? uniform(1, 6 * TimeSpan::TicksPerHour)
                                                  : uniform(1, 10 * TimeSpan::TicksPerDay);
        NotificationCandidate c = Cand("c" + std::to_string(i), static_cast<Tier>(uniform(0, 8)), from,
                                       from + TimeSpan(length));
        // Ten keys for up to 40 candidates make shared keys common, and the loop below marks each
        // key as delivered with a chance of one in five.
        if (uniform(0, 1) == 1) c.OnceKey = "key" + std::to_string(uniform(0, 9));
        if (uniform(0, 3) == 0) c.EventEnd = from + TimeSpan(uniform(0, 20 * TimeSpan::TicksPerDay));
        // Few distinct values, so that equal orders occur too.
        c.Order = static_cast<int32_t>(uniform(0, 3));
        input.Candidates.push_back(std::move(c));
    }
    for (int64_t k = 0; k < 10; ++k)
        if (uniform(0, 4) == 0) input.DeliveredOnceKeys.insert("key" + std::to_string(k));
    if (uniform(0, 1) == 1) input.LastRandomId = "random_" + std::to_string(uniform(1, 7));
    // The cast from an unsigned value also yields negative seeds.
    input.Seed = static_cast<int32_t>(gen());
    return input;
}

TEST_F(NotificationPlannerTest, SeededRandomInputsKeepEveryInvariant) {
    // The constant seed repeats the same 300 inputs on each run with the same standard library, so
    // a failure can be replayed from the run number in the trace.
    std::mt19937 gen(90102);
    for (int run = 0; run < 300; ++run) {
        const PlannerInput input = RandomInput(gen);
        const auto plan = NotificationPlanner::Plan(input);
        SCOPED_TRACE("run " + std::to_string(run) + ", exit " + Name(input.Exit));
        // Every day has a slot, so the horizon never cuts these month-long inputs short.
        ASSERT_EQ(plan.size(), 60u);
        // Also shows that one call to Plan leaves nothing behind that changes the next.
        EXPECT_EQ(plan, NotificationPlanner::Plan(input)) << "same input and seed, same plan";

        // Worked out from the input alone, apart from the planner's own slots. It is a lower bound
        // and not the exact first time, because the daily window or a pull may move the first slot
        // later.
        DateTime earliest = input.Exit + NotificationPlanner::FirstDelay;
        if (input.LastSent && *input.LastSent + NotificationPlanner::MinGap > earliest)
            earliest = *input.LastSent + NotificationPlanner::MinGap;
        // Starts as a copy of the history, so planned items on the exit's day are also checked
        // against what was sent before the exit.
        std::map<DateTime, Tier> tierByDay = input.LastTierByDay;
        std::map<DateTime, int> perDay;
        std::set<std::string> keys;
        std::set<std::string> sentCandidates;
        std::optional<DateTime> previous;
        for (const PlannedNotification& p : plan) {
            const DateTime t = p.FireTime();
            SCOPED_TRACE(Name(t) + " " + p.id);
            EXPECT_GE(t, earliest);
            if (previous) {
                EXPECT_GE(t - *previous, NotificationPlanner::MinGap) << "strictly rising, 8 hours apart";
            }
            previous = t;
            EXPECT_LT(t, input.Exit + NotificationPlanner::Horizon);
            EXPECT_GE(t.Hour(), 8);
            EXPECT_LT(t.Hour(), 22);
            // With 8 hours between items, the 14 hours from 08:00 to 22:00 hold two at most: after
            // 08:00 and 16:00 a third would fall at midnight. Deliveries from the history are not
            // counted here.
            EXPECT_LE(++perDay[t.Date()], 2);
            ASSERT_TRUE(NotificationTiers::IsDefined(p.tier));
            const Tier tier = static_cast<Tier>(p.tier);
            const auto day = tierByDay.find(t.Date());
            if (day != tierByDay.end() && !NotificationTiers::IsFiller(day->second)) {
                EXPECT_GT(tier, day->second) << "a day's later notification has a greater tier";
            }
            // The latest item stands for its day. Once that is a filler, the check above no longer
            // limits the next item of the day.
            tierByDay[t.Date()] = tier;
            if (!p.onceKey.empty()) {
                // insert reports false in second when the key is already in the set, so one call
                // both records the key and finds a duplicate.
                EXPECT_TRUE(keys.insert(p.onceKey).second) << "once key twice: " << p.onceKey;
                EXPECT_EQ(input.DeliveredOnceKeys.count(p.onceKey), 0u) << p.onceKey;
            }
            // RandomInput names its candidates "c" plus their index, while filler ids begin with
            // "morning_" or "random_", so the first letter is enough to tell them apart. A
            // candidate with a filler tier still belongs in this branch.
            if (p.id[0] == 'c') {
                // "c12" leads back to Candidates[12]. The mapping holds because each candidate is
                // appended in index order; at() throws if an id names no entry.
                const NotificationCandidate& c = input.Candidates.at(std::stoul(p.id.substr(1)));
                EXPECT_TRUE(sentCandidates.insert(p.id).second) << "a candidate sent twice";
                EXPECT_EQ(tier, c.Tier);
                EXPECT_TRUE(c.EligibleFrom <= t && t < c.EligibleUntil) << "sent outside its window";
                // The title can be dereferenced because Cand sets it and RandomInput does not
                // reset it.
                EXPECT_EQ(p.title, *c.Title);
            } else {
                EXPECT_TRUE(NotificationTiers::IsFiller(tier)) << "a filler id on a feature tier";
                EXPECT_NE(NotificationCatalog::TryGet(p.id), nullptr);
            }
        }
    }
}

}  // namespace
