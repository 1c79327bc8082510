// The deadline scheduler on a settable device clock (the engine's real-time clock advances with
// each frame's step), and the manager's use of it: expiry messages, re-arming and the rebuild on
// focus.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CycleManagerTestSupport.h"
#include "events/EventDeadlineScheduler.h"
#include "events/EventIndexStorage.h"
#include "platform/engine/Application.h"

namespace {

using namespace cycle_test;

// Runs a scheduler on a game object of its own and records each expired id in the order it is
// announced.
class EventDeadlineSchedulerTest : public CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        scheduler = platform::GameObject::Create("Deadlines")->AddComponent<EventDeadlineScheduler>();
        scheduler->OnExpired.Add(expiredHandler);
    }
    // Moves the device clock and the engine's real time forward together.
    void Advance(TimeSpan span) {
        // The clock moves before the frames run, so a wait that ends in the first tick already
        // reads the new time. The second tick adds a frame without adding time.
        SetLocalNow(platform::DateTime::Now() + span);
        engine->Tick(span.TotalSeconds());
        engine->Tick(0.0);
    }

    // Not owned here: the component was added to the game object created in SetUp.
    EventDeadlineScheduler* scheduler = nullptr;
    std::vector<std::string> expired;
    platform::Delegate<std::string> expiredHandler{[this](std::string id) { expired.push_back(id); }};
};

// b is registered before a, yet a is announced first, so ties are not settled by order of
// registration. The steps reach 10, 35 and 95 seconds: nothing, then the two due at 30, then the
// one due at 90. With no deadline left, the scheduler stops waiting.
TEST_F(EventDeadlineSchedulerTest, DeadlinesAtTheSameSecondExpireOneAfterTheOther) {
    const DateTime now = DateTime::Now();
    scheduler->RegisterOrUpdate("b", now + TimeSpan::FromSeconds(30));
    scheduler->RegisterOrUpdate("a", now + TimeSpan::FromSeconds(30));
    scheduler->RegisterOrUpdate("later", now + TimeSpan::FromSeconds(90));

    Advance(TimeSpan::FromSeconds(10));
    EXPECT_TRUE(expired.empty());
    Advance(TimeSpan::FromSeconds(25));
    EXPECT_EQ(expired, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scheduler->Deadlines().size(), 1u);
    Advance(TimeSpan::FromSeconds(60));
    EXPECT_EQ(expired, (std::vector<std::string>{"a", "b", "later"}));
    EXPECT_FALSE(scheduler->IsWaiting());
}

// An end that is not in the future is ignored: it neither arms a deadline nor removes the one
// already held for that id. An end equal to the current time counts as past.
TEST_F(EventDeadlineSchedulerTest, PastEndsAreNotArmedAndKeepAnArmedDeadline) {
    const DateTime now = DateTime::Now();
    scheduler->RegisterOrUpdate("e", now + TimeSpan::FromMinutes(5));
    scheduler->RegisterOrUpdate("e", now - TimeSpan::FromMinutes(5));
    scheduler->RegisterOrUpdate("past", now);
    ASSERT_EQ(scheduler->Deadlines().size(), 1u);
    EXPECT_EQ(scheduler->Deadlines().at("e"), now + TimeSpan::FromMinutes(5));

    // Rebuild replaces the whole set: e disappears although it was still due, and gone is dropped.
    // Neither is announced, so kept is the only id recorded after two minutes.
    scheduler->Rebuild({{"gone", now - TimeSpan::FromSeconds(1)}, {"kept", now + TimeSpan::FromMinutes(1)}});
    EXPECT_EQ(scheduler->Deadlines().size(), 1u);
    EXPECT_TRUE(scheduler->Deadlines().count("kept"));
    Advance(TimeSpan::FromMinutes(2));
    EXPECT_EQ(expired, std::vector<std::string>{"kept"});
}

// Two clocks are involved: the wait runs on engine time, while whether an end has come is judged
// by the device clock. After the 61 second tick the wait is over, but the device clock still shows
// 3660 seconds to go.
TEST_F(EventDeadlineSchedulerTest, AClockMovedBackDuringTheWaitFiresNothingUntilTheEndComes) {
    const DateTime end = DateTime::Now() + TimeSpan::FromSeconds(60);
    scheduler->RegisterOrUpdate("e", end);
    SetLocalNow(DateTime::Now() - TimeSpan::FromHours(1));
    engine->Tick(61.0);
    engine->Tick(0.0);
    EXPECT_TRUE(expired.empty());
    EXPECT_TRUE(scheduler->IsWaiting());

    // The routine waits again for what the clock now says is left (an hour and a minute).
    SetLocalNow(end);
    // Setting the clock to the end does not shorten a wait in progress: 30 of its 61 minutes have
    // passed, so nothing fires. The next 32 minutes bring it to 62, and the deadline is announced.
    engine->Tick(TimeSpan::FromMinutes(30).TotalSeconds());
    engine->Tick(0.0);
    EXPECT_TRUE(expired.empty());
    engine->Tick(TimeSpan::FromMinutes(32).TotalSeconds());
    engine->Tick(0.0);
    EXPECT_EQ(expired, std::vector<std::string>{"e"});
}

TEST_F(EventDeadlineSchedulerTest, AListenerMayArmTheNextDeadlineFromInsideTheExpiry) {
    // The manager re-arms from inside OnExpired; that must not stop the routine it runs in.
    platform::Delegate<std::string> rearm{[this](std::string id) {
        // The recording handler was added first, so the size is already 1 at the first expiry. At
        // the second it is 2, which ends the chain.
        if (id == "e" && expired.size() == 1) scheduler->RegisterOrUpdate("e", DateTime::Now() + TimeSpan::FromSeconds(30));
    }};
    scheduler->OnExpired.Add(rearm);
    scheduler->RegisterOrUpdate("e", DateTime::Now() + TimeSpan::FromSeconds(30));
    Advance(TimeSpan::FromSeconds(31));
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_TRUE(scheduler->Deadlines().count("e"));
    Advance(TimeSpan::FromSeconds(31));
    EXPECT_EQ(expired.size(), 2u);
    // rearm is local to this test, so it is taken off the event before it goes out of scope.
    scheduler->OnExpired.Remove(rearm);
}

class ManagerDeadlineTest : public CycleManagerTest {
  protected:
    // Joins the event, then runs the home entry that arms its deadline in the manager's scheduler.
    void JoinAndEnter(const std::string& id) {
        EventIndexStorage::EnsureJoined(id);
        manager->ProcessCycleOnHomeEnter(id);
    }
};

TEST_F(ManagerDeadlineTest, AnEndedWindowIsAnnouncedOnceAndTheNextOneArmed) {
    MakeManager({Config("weekly", ContinuousMonday()), Config("other", WeeklyMonday(48))});
    JoinAndEnter("weekly");
    ASSERT_EQ(manager->Scheduler()->Deadlines().at("weekly"), Local(2026, 3, 9, 8));
    // Drops what joining and entering sent, so that the comparison below sees only the expiry.
    bus.messages.clear();

    const DateTime end = Local(2026, 3, 9, 8);
    // Has to be computed before the clock is moved; afterwards the difference would be zero and
    // the wait would never run out.
    const double seconds = (end - DateTime::Now()).TotalSeconds();
    SetLocalNow(end);
    engine->Tick(seconds);
    engine->Tick(0.0);

    // The stored window has ended: expiry sent; no home entry moved it, so nothing is armed.
    EXPECT_EQ(bus.messages, std::vector<std::string>{"expired:weekly"});
    EXPECT_FALSE(manager->Scheduler()->Deadlines().count("weekly"));
}

// Ends that passed in the background are cleared by the rebuild and not announced one by one: the
// bus carries a single rebuilt message.
TEST_F(ManagerDeadlineTest, RegainingFocusRebuildsWithoutExpiryForDeadlinesLeftBehind) {
    MakeManager({Config("weekly", ContinuousMonday()), Config("gap", WeeklyMonday(168))});
    JoinAndEnter("weekly");
    JoinAndEnter("gap");
    ASSERT_EQ(manager->Scheduler()->Deadlines().size(), 2u);
    bus.messages.clear();

    SetLocalNow(Local(2026, 3, 10, 10));  // past both ends while in the background
    engine->SetFocused(false);
    engine->SetFocused(true);

    EXPECT_EQ(bus.messages, std::vector<std::string>{"rebuilt"});
    EXPECT_TRUE(manager->Scheduler()->Deadlines().empty());
    // Further frames show that the old wait does not announce the dropped deadlines late.
    engine->Tick(0.0);
    engine->Tick(0.0);
    EXPECT_EQ(bus.messages, std::vector<std::string>{"rebuilt"});
}

// The focus event is global and outlives the manager, so a handler left on it would refer to a
// destroyed object. The counts are relative, since other listeners may already be there.
TEST_F(ManagerDeadlineTest, TheFocusNoticeIsLeftWhenTheManagerGoes) {
    const size_t before = platform::Application::focusChanged().Count();
    MakeManager({Config("weekly", ContinuousMonday())});
    EXPECT_EQ(platform::Application::focusChanged().Count(), before + 1);
    platform::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(platform::Application::focusChanged().Count(), before);
}

}  // namespace
