// Home-entry cycle processing: which home entries start a cycle, what a new cycle does, the
// advance kinds, the clock set back, the token collection's first-join grace and the rollback
// hook's place in the order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CycleManagerTestSupport.h"
#include "boot/wiring/Wiring.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleHooks.h"
#include "events/EventCycleRevertTimeBranch.h"
#include "events/EventDeadlineScheduler.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/rollback/IEventCycleRollbackHomeProcessor.h"
#include "events/rollback/IEventCycleRollbackJournalStore.h"
#include "events/rollback/IEventCycleRollbackTrustTimeSource.h"
#include "events/TokenPayload.h"
#include "platform/json/Record.h"

namespace {

using namespace cycle_test;

// A feature payload: which cycle made it and whether its reward was claimed.
struct MarkerPayload {
    // Takes the value of `inits` at the time it is made, so 1 marks the first run of the
    // initialiser; the stale payload in the first test carries -1.
    int32_t madeBy = 0;
    bool claimed = false;
};
PLATFORM_RECORD(MarkerPayload, madeBy, claimed)

// Every `period` from an origin, lasting `duration`; never jumps straight to the present.
class FixedPeriodSchedule final : public CycleSchedule {
  public:
    // Monday 2 March, 08:00, so periods of 7 days start on Mondays and the default window runs
    // from Monday to Wednesday.
    DateTime origin = Local(2026, 3, 2, 8);
    TimeSpan period = Days(7);
    TimeSpan duration = Days(2);
    // Answering true with both spans puts the manager on its FIXED advance.
    bool TryGetFixedPeriod(TimeSpan& p, TimeSpan& d) const override {
        p = period;
        d = duration;
        return true;
    }
    DateTime SnapStartAtOrBefore(DateTime now) const override {
        // Whole periods since the origin: 24 March 10:00 is 22 days and 2 hours on, which gives 3
        // and the start 23 March 08:00. The division rounds toward zero, so `now` must not lie
        // before the origin.
        const int64_t n = (now - origin).Ticks() / period.Ticks();
        return origin + TimeSpan(n * period.Ticks());
    }
    DateTime GetCycleEnd(DateTime start) const override { return start + duration; }
    DateTime GetNextCycleStart(DateTime start) const override { return start + period; }
    const char* KindName() const override { return "FixedPeriodSchedule"; }
};

// Whole device-local hours; stepped, neither direct nor fixed.
class HourlyStepSchedule final : public CycleSchedule {
  public:
    // Cuts the ticks to the full hour, 13:30 to 13:00. With the end one hour later the windows
    // meet without a gap.
    DateTime SnapStartAtOrBefore(DateTime now) const override {
        return DateTime(now.Ticks() - now.Ticks() % TimeSpan::TicksPerHour, DateTimeKind::Local);
    }
    DateTime GetCycleEnd(DateTime start) const override { return start + TimeSpan::FromHours(1); }
    const char* KindName() const override { return "HourlyStepSchedule"; }
};

// Drives home entries through Enter and looks at what they leave behind: the stored window, the
// payload, the scheduled deadline, the log and the bus messages. The local clock stands at
// Thursday 5 March 2026, 10:00, unless a test moves it.
class HomeEntryTest : public CycleManagerTest {
  protected:
    // Joins the id and processes its home entry with an initialiser that saves a marker payload.
    void Enter(const std::string& id, bool skipLegacy = false) {
        // The manager passes over an event that is not joined, so the join comes first.
        EventIndexStorage::EnsureJoined(id);
        manager->ProcessCycleOnHomeEnter(
            id,
            [this, id] {
                // Called when the manager starts a cycle, so `inits` counts the new cycles and
                // each payload is stamped with its number.
                ++inits;
                auto payload = std::make_shared<MarkerPayload>();
                payload->madeBy = inits;
                EventService::SavePayload(id, payload);
            },
            skipLegacy);
    }
    // Copies the deadline out of the scheduler's map; no value means that nothing is scheduled for
    // the id.
    std::optional<DateTime> Deadline(const std::string& id) const {
        const auto& deadlines = manager->Scheduler()->Deadlines();
        auto it = deadlines.find(id);
        if (it == deadlines.end()) return std::nullopt;
        return it->second;
    }
    std::shared_ptr<MarkerPayload> Payload(const std::string& id) {
        return EventService::FindPayload<MarkerPayload>(id);
    }
    // Claims the current payload's reward, as the feature would.
    void Claim(const std::string& id) {
        // The result is used unchecked, and one test claims before any payload was saved, so this
        // has to be a call that answers a payload in that case too.
        auto payload = EventService::GetPayload<MarkerPayload>(id);
        payload->claimed = true;
        EventService::SavePayload(id, payload);
    }

    int inits = 0;
};

TEST_F(HomeEntryTest, FirstEntryInsideAWindowStartsTheCycle) {
    // 168 hours fill the week, so one window ends where the next begins.
    MakeManager({Config("weekly", WeeklyMonday(168))});
    auto stale = std::make_shared<MarkerPayload>();
    stale->madeBy = -1;
    EventService::SavePayload("weekly", stale);

    Enter("weekly");

    DateTime start, end;
    ASSERT_TRUE(Stored("weekly", start, end));
    EXPECT_EQ(start, Local(2026, 3, 2, 8));
    EXPECT_EQ(end, Local(2026, 3, 9, 8));
    EXPECT_TRUE(log->Contains("[EventCycleManager] weekly INIT window ("));
    EXPECT_TRUE(log->Contains("[EventCycleManager] weekly FIRST-INIT now="));
    EXPECT_EQ(inits, 1);
    ASSERT_TRUE(Payload("weekly"));
    EXPECT_EQ(Payload("weekly")->madeBy, 1);  // the stale payload was deleted before the initialiser ran
    EXPECT_TRUE(manager->HasJustStartedFlag("weekly"));
    EXPECT_EQ(bus.messages, std::vector<std::string>{"updated:weekly"});
    EXPECT_EQ(Deadline("weekly"), Local(2026, 3, 9, 8));

    // Another entry inside the same window only re-syncs the deadline.
    log->lines.clear();
    bus.messages.clear();
    // The log and the message list were emptied just before, so what they hold after this entry
    // comes from it alone.
    SetLocalNow(Local(2026, 3, 6, 12));
    Enter("weekly");
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(log->Contains("CUTOVER"));
    EXPECT_TRUE(bus.messages.empty());
    EXPECT_EQ(Deadline("weekly"), Local(2026, 3, 9, 8));
}

TEST_F(HomeEntryTest, AWindowWithAGapIsStoredButStartsOnlyWhenItsCycleComes) {
    // 48 hours from Monday 08:00 end on Wednesday at 08:00 and leave a gap until the next Monday.
    MakeManager({Config("gap", WeeklyMonday(48))});

    Enter("gap");  // Thursday: Monday to Wednesday is over
    DateTime start, end;
    ASSERT_TRUE(Stored("gap", start, end));
    EXPECT_EQ(start, Local(2026, 3, 2, 8));
    EXPECT_EQ(end, Local(2026, 3, 4, 8));
    EXPECT_EQ(inits, 0);
    EXPECT_FALSE(log->Contains("FIRST-INIT"));
    // The window is stored although it is over, but with its end in the past there is nothing to
    // schedule.
    EXPECT_FALSE(Deadline("gap"));

    SetLocalNow(Local(2026, 3, 6, 10));  // Friday: still between cycles
    Enter("gap");
    EXPECT_TRUE(log->Contains("[EventCycleManager] gap GAP now="));
    ASSERT_TRUE(Stored("gap", start, end));
    EXPECT_EQ(start, Local(2026, 3, 2, 8));
    EXPECT_EQ(inits, 0);

    log->lines.clear();
    SetLocalNow(Local(2026, 3, 9, 9));  // the next Monday after 08:00
    Enter("gap");
    EXPECT_FALSE(log->Contains(" GAP "));
    EXPECT_TRUE(log->Contains("AdvanceWindow DIRECT"));
    EXPECT_TRUE(log->Contains("[EventCycleManager] gap CUTOVER old=("));
    ASSERT_TRUE(Stored("gap", start, end));
    EXPECT_EQ(start, Local(2026, 3, 9, 8));
    EXPECT_EQ(end, Local(2026, 3, 11, 8));
    // The first run of the initialiser belongs to the second window; storing the first one did not
    // call it.
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(Deadline("gap"), Local(2026, 3, 11, 8));
}

TEST_F(HomeEntryTest, FiveMissedWeeksAreOneJumpAndOneCycle) {
    // 35 days lie between the two entries, yet the missed weeks must not count one by one: the
    // advance goes straight to the window of 6 April, and the participation index and the
    // initialiser count rise by one.
    MakeManager({Config("chain_offer", ContinuousMonday())});
    // The record has to be there before it is read: what GetFeatureData answers is dereferenced
    // unchecked below.
    Metricove::Data().ListFeatureData.emplace_back(FeatureType::chain_offer);
    Enter("chain_offer");
    Claim("chain_offer");
    // Read after the first entry, so that the comparison covers the second cycle alone.
    const int32_t before = Metricove::Data().GetFeatureData(FeatureType::chain_offer)->ParticipationIndex;

    SetLocalNow(Local(2026, 4, 9, 10));
    Enter("chain_offer");

    EXPECT_EQ(log->Count("AdvanceWindow DIRECT"), 1);
    EXPECT_EQ(log->Count(" CUTOVER "), 1);
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::chain_offer)->ParticipationIndex, before + 1);
    EXPECT_EQ(inits, 2);
    ASSERT_TRUE(Payload("chain_offer"));
    EXPECT_FALSE(Payload("chain_offer")->claimed);
    DateTime start, end;
    ASSERT_TRUE(Stored("chain_offer", start, end));
    EXPECT_EQ(start, Local(2026, 4, 6, 8));
    EXPECT_EQ(end, Local(2026, 4, 13, 8));
}

TEST_F(HomeEntryTest, ANewCycleCountsForItsFeature) {
    struct Case {
        const char* id;
        // Empty for an event that counts towards none of the features; comparing it with a tracked
        // type is then false, which makes the expected rise 0.
        std::optional<FeatureType> counted;
        bool tokenKeyCounted;
    };
    const Case cases[] = {
        {"chain_offer", FeatureType::chain_offer, false},
        {"birthday_box", FeatureType::birthday_box, false},
        {"party_duties", FeatureType::party_duties, false},
        {"hallo_ween", FeatureType::halloween_pinata, false},
        {"master_pass", FeatureType::master_pass, false},
        {"token_collection", FeatureType::key_collection, true},
        {"piggy_bank", std::nullopt, false},
    };
    const FeatureType tracked[] = {FeatureType::chain_offer,  FeatureType::birthday_box, FeatureType::party_duties,
                                   FeatureType::halloween_pinata, FeatureType::master_pass, FeatureType::key_collection};
    std::vector<std::shared_ptr<EventCycleConfigSO>> configs;
    for (const Case& c : cases) configs.push_back(Config(c.id, ContinuousMonday()));
    MakeManager(configs);
    for (FeatureType type : tracked) Metricove::Data().ListFeatureData.emplace_back(type);
    // Given a real date, so that its reset to the minimum date can be seen at the end of the test.
    Metricove::Data().GetFeatureData(FeatureType::master_pass)->TimeFirstOpenPopup = Local(2026, 3, 3, 9);

    for (const Case& c : cases) {
        // Each row goes back to the first week and drops its id's index, so that it begins with a
        // first entry of its own. The counters keep running through the table and are compared by
        // difference.
        SetLocalNow(Local(2026, 3, 5, 10));
        EventIndexStorage::Remove(c.id);
        Enter(c.id);
        std::vector<int32_t> before;
        for (FeatureType type : tracked) before.push_back(Metricove::Data().GetFeatureData(type)->ParticipationIndex);
        const int32_t keysBefore = GameData::Instance()->TokenKeyTypeCount();

        SetLocalNow(Local(2026, 3, 12, 10));
        Enter(c.id);

        // All tracked features are checked for each row, so a count that goes to the wrong feature
        // shows as well as a missing one.
        for (size_t i = 0; i < std::size(tracked); ++i) {
            const int32_t expected = before[i] + (c.counted == tracked[i] ? 1 : 0);
            EXPECT_EQ(Metricove::Data().GetFeatureData(tracked[i])->ParticipationIndex, expected)
                << c.id << " feature " << static_cast<int>(tracked[i]);
        }
        EXPECT_EQ(GameData::Instance()->TokenKeyTypeCount(), keysBefore + (c.tokenKeyCounted ? 1 : 0)) << c.id;
    }
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::master_pass)->TimeFirstOpenPopup,
              DateTime::MinValue());
}

// The features count their own cycles and refresh their time-cheat states through registries
// they fill at boot: a registered entry runs once per new cycle (or focus regain, in order), and a
// feature that is not wired leaves no entry behind.
TEST_F(HomeEntryTest, RegisteredCycleCountersAndFocusRefreshesRunAndUnwiredFeaturesLeaveNone) {
    const std::string id = "cycle_hooks_test";
    int counted = 0;
    std::vector<std::string> refreshed;
    // The lambdas refer to locals of this test, so they have to be out of the registries before it
    // ends.
    ASSERT_TRUE(EventCycleHooks::CycleCounters().Add(id, [&] { ++counted; }));
    ASSERT_TRUE(EventCycleHooks::FocusTimeCheatRefreshes().Add("first", [&] { refreshed.push_back("first"); }));
    ASSERT_TRUE(EventCycleHooks::FocusTimeCheatRefreshes().Add("second", [&] { refreshed.push_back("second"); }));
    MakeManager({Config(id, ContinuousMonday())});
    Enter(id);
    // Whatever the first cycle counted is the baseline; the checks are on the rise after it.
    const int first = counted;
    SetLocalNow(Local(2026, 3, 12, 10));
    Enter(id);
    EXPECT_EQ(counted, first + 1) << "the next week's cycle";
    Enter(id);
    EXPECT_EQ(counted, first + 1) << "the same cycle again counts nothing";
    engine->SetFocused(false);
    engine->SetFocused(true);
    EXPECT_EQ(refreshed, (std::vector<std::string>{"first", "second"}));
    EventCycleHooks::CycleCounters().Remove(id);
    EventCycleHooks::FocusTimeCheatRefreshes().Clear();

    wiring::UnwireCores();
    EXPECT_TRUE(EventCycleHooks::CycleCounters().Empty());
    EXPECT_TRUE(EventCycleHooks::FocusTimeCheatRefreshes().Empty());
    // This hook is a single slot and not a registry, and it has to be empty after the unwiring as
    // well.
    EXPECT_FALSE(EventCycleHooks::beforeHomeProcessing);
}

TEST_F(HomeEntryTest, FixedPeriodAdvancesBySkippedPeriodsAndFallsBackToOneWhenTheCountOverflows) {
    struct Case {
        const char* name;
        TimeSpan period;
        TimeSpan duration;
        DateTime later;
        const char* k;
        bool started;
        DateTime newStart;
    };
    // Counted from 2 March 08:00, k=3 lands on 23 March, whose two days hold the 24th. k=4 lands
    // on 30 March, which is still ahead on the 27th, so nothing starts. In the last row one day
    // holds 864,000,000,000 periods of one tick, too many for 32 bits, and the single period used
    // instead does not reach the present.
    const Case cases[] = {
        {"three periods on, inside", Days(7), Days(2), Local(2026, 3, 24, 10), "k=3,", true, Local(2026, 3, 23, 8)},
        {"four periods on, in the gap", Days(7), Days(2), Local(2026, 3, 27, 10), "k=4,", false, {}},
        {"count beyond 32 bits", TimeSpan(1), TimeSpan(1), Local(2026, 3, 3, 10), "k=1,", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one id, so the previous row's index is dropped here and its manager
        // destroyed further down, before the next one is built.
        EventIndexStorage::Forget();
        EventIndexStorage::Remove("fixed");
        log->lines.clear();
        inits = 0;
        auto schedule = std::make_shared<FixedPeriodSchedule>();
        schedule->period = c.period;
        schedule->duration = c.duration;
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        MakeManager({Config("fixed", schedule)});
        // Two hours past the origin, so the rows with 7-day periods store the window of 2 March
        // and advance from it.
        SetLocalNow(Local(2026, 3, 2, 10));
        Enter("fixed");
        DateTime firstStart, firstEnd;
        ASSERT_TRUE(Stored("fixed", firstStart, firstEnd));

        SetLocalNow(c.later);
        Enter("fixed");

        EXPECT_TRUE(log->Contains("AdvanceWindow FIXED")) << log->All();
        // The comma in the pattern ends the number, so that k=1 cannot match k=10.
        EXPECT_TRUE(log->Contains(c.k)) << log->All();
        DateTime start, end;
        ASSERT_TRUE(Stored("fixed", start, end));
        if (c.started) {
            EXPECT_EQ(start, c.newStart);
            EXPECT_EQ(end, c.newStart + c.duration);
            EXPECT_TRUE(log->Contains(" CUTOVER "));
        } else {
            EXPECT_EQ(start, firstStart);  // nothing is stored when the present is not inside
            EXPECT_FALSE(log->Contains(" CUTOVER "));
        }
    }
}

TEST_F(HomeEntryTest, SteppedScheduleStepsUpToTheBoundAndStoresNothingPastIt) {
    MakeManager({Config("hourly", std::make_shared<HourlyStepSchedule>())});
    SetLocalNow(Local(2026, 3, 5, 10, 30));
    Enter("hourly");

    SetLocalNow(Local(2026, 3, 5, 13, 30));
    Enter("hourly");
    // From the stored hour of 10:00 it takes three steps, to 11:00, 12:00 and 13:00, to reach the
    // hour that holds 13:30.
    EXPECT_EQ(log->Count("AdvanceWindow STEP"), 3);
    DateTime start, end;
    ASSERT_TRUE(Stored("hourly", start, end));
    EXPECT_EQ(start, Local(2026, 3, 5, 13));

    log->lines.clear();
    // 2000 hours ahead is more than the bound of 1024 steps can cover. The walk ends short of the
    // present and none of it is kept: the stored window stays at 13:00.
    SetLocalNow(Local(2026, 3, 5, 13, 30) + TimeSpan::FromHours(2000));
    Enter("hourly");
    EXPECT_EQ(log->Count("AdvanceWindow STEP"), 1024);
    ASSERT_TRUE(Stored("hourly", start, end));
    EXPECT_EQ(start, Local(2026, 3, 5, 13));
    EXPECT_FALSE(log->Contains(" CUTOVER "));
}

TEST_F(HomeEntryTest, AClockSetBackStartsACycleOnlyWhereTheEventAllowsIt) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset on revert" : "no reset on revert");
        // An id for each pass keeps the stored window and payload of the first from reaching the
        // second.
        const std::string id = reset ? "resets" : "keeps";
        MakeManager({Config(id, ContinuousMonday(), reset)});
        inits = 0;
        SetLocalNow(Local(2026, 3, 10, 10));  // the stored window began yesterday
        Enter(id);
        Claim(id);
        bus.messages.clear();

        SetLocalNow(Local(2026, 3, 7, 10));  // three days back, before the stored start
        Enter(id);

        DateTime start, end;
        ASSERT_TRUE(Stored(id, start, end));
        UserEventCycleSnapshot snapshot;
        ASSERT_TRUE(manager->TryGetJoinedSnapshot(id, snapshot));
        // With the reset, the older week of 2 to 9 March replaces the stored one and counts as a
        // new cycle with an unclaimed payload. Without it, the window of 9 March stays, inactive
        // and without a deadline while the clock is before it, and the claimed payload is kept, so
        // going back in time does not offer the reward again.
        if (reset) {
            EXPECT_TRUE(log->Contains("[EventCycleManager] resets REVERT-TIME-CUTOVER old=("));
            EXPECT_EQ(start, Local(2026, 3, 2, 8));
            EXPECT_EQ(end, Local(2026, 3, 9, 8));
            EXPECT_EQ(inits, 2);
            EXPECT_FALSE(Payload(id)->claimed);
            EXPECT_EQ(bus.messages, std::vector<std::string>{"updated:" + id});
            EXPECT_EQ(Deadline(id), Local(2026, 3, 9, 8));
            EXPECT_TRUE(snapshot.isActiveNow);
        } else {
            EXPECT_EQ(start, Local(2026, 3, 9, 8));
            EXPECT_EQ(inits, 1);
            EXPECT_TRUE(Payload(id)->claimed);
            EXPECT_TRUE(bus.messages.empty());
            EXPECT_FALSE(Deadline(id));
            EXPECT_FALSE(snapshot.isActiveNow);
        }
        platform::Object::DestroyImmediate(&manager->gameObject());
    }
}

TEST(EventCycleRevertTimeBranchTest, DecidesOnlyForAnEarlierScheduleWindowHoldingThePresent) {
    // There is no fixture here, so the test itself sets the local zone its dates are reckoned in,
    // UTC+7, and clears it at the end.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    // Both schedules are held here for the whole test, because the table keeps raw pointers to
    // them.
    auto continuous = ContinuousMonday();
    auto gaps = WeeklyMonday(48);
    const DateTime storedStart = Local(2026, 3, 9, 8);
    struct Case {
        const char* name;
        bool enabled;
        const CycleSchedule* schedule;
        DateTime now;
        std::optional<DateTime> start;
    };
    // The clock has to lie strictly before the stored start; being equal to it decides nothing. In
    // the gap row the schedule's window of 2 to 4 March is already over on the 6th, so there is no
    // running cycle to go back to, while on the 3rd the same schedule has one.
    const Case cases[] = {
        {"earlier window", true, continuous.get(), Local(2026, 3, 7, 10), Local(2026, 3, 2, 8)},
        {"switched off", false, continuous.get(), Local(2026, 3, 7, 10), std::nullopt},
        {"no schedule", true, nullptr, Local(2026, 3, 7, 10), std::nullopt},
        {"not before the stored start", true, continuous.get(), storedStart, std::nullopt},
        {"in a gap before the stored start", true, gaps.get(), Local(2026, 3, 6, 10), std::nullopt},
        {"inside the earlier gapped window", true, gaps.get(), Local(2026, 3, 3, 10), Local(2026, 3, 2, 8)},
    };
    for (const Case& c : cases) {
        auto decision = EventCycleRevertTimeBranch::TryCreateNewCycleDecision(c.enabled, c.schedule, storedStart, c.now);
        ASSERT_EQ(decision.has_value(), c.start.has_value()) << c.name;
        if (decision) {
            EXPECT_EQ(decision->CycleStartLocal, *c.start) << c.name;
        }
    }
    platform::TimeZoneInfo::SetLocal(nullptr);
}

// The grace shows in TokenPayload's allowPreStartAccess, so these tests enter with an initialiser
// that saves that type instead of the marker.
class TokenCollectionGraceTest : public HomeEntryTest {
  protected:
    void EnterToken() {
        EventIndexStorage::EnsureJoined("token_collection");
        manager->ProcessCycleOnHomeEnter("token_collection", [this] {
            ++inits;
            // Saved with its defaults, so a flag found set afterwards was not set by the
            // initialiser.
            EventService::SavePayload("token_collection", std::make_shared<TokenPayload>());
        });
    }
    std::shared_ptr<TokenPayload> Token() { return EventService::FindPayload<TokenPayload>("token_collection"); }
};

TEST_F(TokenCollectionGraceTest, ReachedAfterTheCycleEndedItGetsTheNextWindowEarly) {
    MakeManager({Config("token_collection", WeeklyMonday(48))});
    Metricove::Data().ListFeatureData.emplace_back(FeatureType::key_collection);

    EnterToken();  // Thursday, after Monday to Wednesday
    DateTime start, end;
    ASSERT_TRUE(Stored("token_collection", start, end));
    EXPECT_EQ(start, Local(2026, 3, 9, 8));
    EXPECT_EQ(end, Local(2026, 3, 11, 8));
    EXPECT_TRUE(log->Contains("[EventCycleManager] token_collection FIRST-GRACE now="));
    ASSERT_TRUE(Token());
    EXPECT_TRUE(Token()->allowPreStartAccess);
    // The snapshot is active on Thursday although the stored window opens on Monday: pre-start
    // access counts as being inside it.
    UserEventCycleSnapshot snapshot;
    ASSERT_TRUE(manager->TryGetJoinedSnapshot("token_collection", snapshot));
    EXPECT_TRUE(snapshot.isActiveNow);
    EXPECT_EQ(Deadline("token_collection"), Local(2026, 3, 11, 8));
    // Read after the grace entry, so that the rise checked at the end belongs to the real start.
    const int32_t participation = Metricove::Data().GetFeatureData(FeatureType::key_collection)->ParticipationIndex;

    // Token() is called again for the save, so the change is kept only if both calls answer the
    // same object.
    Token()->uiLastAnimatedStage = 4;  // progress made during the grace
    EventService::SavePayload("token_collection", Token());
    SetLocalNow(Local(2026, 3, 9, 9));
    EnterToken();
    EXPECT_TRUE(log->Contains("[EventCycleManager] token_collection REAL-START after grace now="));
    // Once for the grace and once for the real start, which makes a new payload; that is why the
    // stage reached during the grace is back at 0.
    EXPECT_EQ(inits, 2);
    EXPECT_FALSE(Token()->allowPreStartAccess);
    EXPECT_EQ(Token()->uiLastAnimatedStage, 0);
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::key_collection)->ParticipationIndex, participation + 1);
}

TEST_F(TokenCollectionGraceTest, ComingBackAfterTheGraceWindowEndedOnlyClearsThePreStartAccess) {
    MakeManager({Config("token_collection", WeeklyMonday(48))});
    EnterToken();
    ASSERT_TRUE(Token()->allowPreStartAccess);

    // Thursday 12 March is past the window of 9 to 11 March, so it went by without an entry. The
    // early access ends, but no cycle is started for the missed window, and the payload from the
    // grace stays.
    SetLocalNow(Local(2026, 3, 12, 10));
    EnterToken();
    EXPECT_FALSE(Token()->allowPreStartAccess);
    EXPECT_FALSE(log->Contains("REAL-START"));
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(log->Contains("token_collection GAP now="));
}

TEST_F(TokenCollectionGraceTest, ReachedWhileACycleRunsItStartsLikeAnyEvent) {
    MakeManager({Config("token_collection", WeeklyMonday(48))});
    // Two hours into the window of 2 March: with a cycle running there is no need to hand out the
    // next one early.
    SetLocalNow(Local(2026, 3, 2, 10));
    EnterToken();
    EXPECT_FALSE(log->Contains("FIRST-GRACE"));
    EXPECT_TRUE(log->Contains("token_collection INIT window"));
    EXPECT_TRUE(log->Contains("token_collection FIRST-INIT"));
    EXPECT_EQ(inits, 1);
}

// The rollback layer with a home processor the test scripts, so the hook's place in the order
// shows: it runs before any window work, sees the window as it was, and may stop or pre-empt it.
class NoTrustTime final : public IEventCycleRollbackTrustTimeSource {
  public:
    // Reports that there is no trusted clock, and Bind drops its callback, so the rollback layer
    // hears of no change from here.
    bool Exists() override { return false; }
    bool IsTrusted() override { return false; }
    DateTimeOffset Now() override { return DateTimeOffset::Now(); }
    void Bind(std::function<void()>) override {}
    void Unbind() override {}
};
class EmptyJournalStore final : public IEventCycleRollbackJournalStore {
  public:
    // Each load answers a new, empty journal, and Save reports success without keeping anything,
    // so no state carries over from one entry to another.
    std::unique_ptr<EventCycleRollbackJournal> Load() override { return std::make_unique<EventCycleRollbackJournal>(); }
    bool Save(const EventCycleRollbackJournal*) override { return true; }
};
class ScriptedHomeProcessor final : public IEventCycleRollbackHomeProcessor {
  public:
    // Has to be set before an entry reaches the hook: calling an empty std::function throws.
    std::function<EventCycleRollbackHookResult()> onProcess;
    EventCycleRollbackHookResult ProcessHome(const EventCycleRollbackHomeRequest&) override { return onProcess(); }
};

class RollbackHookOrderTest : public HomeEntryTest {
  protected:
    void InstallPlugin(const std::string& id) {
        auto* config = platform::ScriptableObject::CreateInstance<EventCycleRollbackConfigSO>();
        config->eventId = id;
        config->enableRollback = true;
        // The plugin shares `processor` with the fixture, so a test can still set onProcess after
        // the plugin is installed. The config names the one event the plugin is switched on for.
        EventCycleRollbackHooks::SetPlugin(std::make_shared<EventCycleRollbackPlugin>(
            std::vector<EventCycleRollbackConfigSO*>{config}, std::make_shared<NoTrustTime>(), processor,
            std::make_shared<EmptyJournalStore>()));
    }
    std::shared_ptr<ScriptedHomeProcessor> processor = std::make_shared<ScriptedHomeProcessor>();
};

TEST_F(RollbackHookOrderTest, ABlockingHookStopsAllWindowWork) {
    MakeManager({Config("weekly", WeeklyMonday(168))});
    InstallPlugin("weekly");
    // Starts as true, so that the check below fails if the hook did not run at all.
    bool sawWindow = true;
    processor->onProcess = [&] {
        DateTime s, e;
        // The lookup is made from inside the hook, because the order is what counts: no window may
        // be stored yet at this moment.
        sawWindow = Stored("weekly", s, e);
        return EventCycleRollbackHookResult::BlockLegacyForRetry;
    };
    Enter("weekly");
    EXPECT_FALSE(sawWindow);
    DateTime start, end;
    EXPECT_FALSE(Stored("weekly", start, end));
    EXPECT_EQ(inits, 0);
    EXPECT_FALSE(log->Contains("INIT"));
}

TEST_F(RollbackHookOrderTest, AWindowWrittenByTheHookIsAnnouncedWithoutANewPayload) {
    MakeManager({Config("weekly", WeeklyMonday(168))});
    InstallPlugin("weekly");
    processor->onProcess = [&] {
        // The hook stores the window itself. The manager finds it afterwards and still sets the
        // just-started flag, sends the message and schedules the deadline, but neither deletes the
        // payload nor calls the initialiser.
        EventIndexStorage::SetCycleWindow("weekly", Local(2026, 3, 2, 8), Local(2026, 3, 9, 8), 1);
        return EventCycleRollbackHookResult::ContinueLegacy;
    };
    // Claimed before the entry, to show that the payload survives it: one made by the initialiser
    // would be unclaimed.
    Claim("weekly");
    Enter("weekly");
    EXPECT_TRUE(log->Contains("[EventCycleManager] weekly FIRST-INIT (via rollback) now="));
    EXPECT_FALSE(log->Contains("INIT window"));
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(Payload("weekly")->claimed);
    EXPECT_TRUE(manager->HasJustStartedFlag("weekly"));
    EXPECT_EQ(bus.messages, std::vector<std::string>{"updated:weekly"});
    EXPECT_EQ(Deadline("weekly"), Local(2026, 3, 9, 8));
}

TEST_F(RollbackHookOrderTest, SkippingLegacyProcessingRunsOnlyTheHook) {
    MakeManager({Config("weekly", WeeklyMonday(168))});
    InstallPlugin("weekly");
    int hooks = 0;
    processor->onProcess = [&] {
        ++hooks;
        return EventCycleRollbackHookResult::ContinueLegacy;
    };
    // The hook answers ContinueLegacy, but that does not override the flag: no window is stored
    // and the initialiser is not called.
    Enter("weekly", /*skipLegacy=*/true);
    EXPECT_EQ(hooks, 1);
    DateTime start, end;
    EXPECT_FALSE(Stored("weekly", start, end));
    EXPECT_EQ(inits, 0);
}

TEST_F(HomeEntryTest, NothingRunsForAnEventNotJoinedOrNotConfigured) {
    MakeManager({Config("win_streak", ContinuousMonday())});
    // Calls the manager directly, because Enter would join the event first. win_streak is
    // configured but not joined, and unknown is neither.
    manager->ProcessCycleOnHomeEnter("win_streak", [this] { ++inits; });
    manager->ProcessCycleOnHomeEnter("unknown", [this] { ++inits; });
    EXPECT_EQ(inits, 0);
    // Processing must not join the event as a side effect.
    EXPECT_FALSE(EventIndexStorage::HasJoined("win_streak"));
    EXPECT_TRUE(log->Contains("[WinStreakRollbackDiag][EventCycle] ProcessCycle skipped: player has not joined."));
}

}  // namespace
