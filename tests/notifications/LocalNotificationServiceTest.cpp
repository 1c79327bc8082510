// The local notification service on the embedded scheduler: what entry, pause and quit leave on
// the phone and in the stored history, the permission gate, the failures each step survives, the
// open report, the session seed; and the scheduler side (slot ids, the cap, the channel, the
// order of the take-back).
#include "notifications/LocalNotificationService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "notifications/LocalNotificationDebug.h"
#include "notifications/LocalNotificationHistory.h"
#include "notifications/LocalNotificationOpenTracking.h"
#include "notifications/LocalNotificationPlatform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::EmbeddedNotificationScheduler;
using platform::TimeSpan;
using Service = LocalNotificationService;
using Platform = LocalNotificationPlatform;

// The clock is pinned here by SetUp, and the looping tests that advance it put it back at the end
// of a pass, so each pass plans from the same instant.
const DateTime kStart(2026, 3, 2, 9, 0, 0, DateTimeKind::Utc);

// Counts the recorded calls that begin with the prefix: rfind with position 0 can match at the
// start only, and the comparison adds 0 or 1. The match is on text, so "Cancel" would also count
// "CancelAll".
int CountCalls(const EmbeddedNotificationScheduler& scheduler, const std::string& prefix) {
    int n = 0;
    for (const std::string& call : scheduler.Calls()) n += call.rfind(prefix, 0) == 0;
    return n;
}

// Keeps the order in which the scheduler lists its entries, so a comparison with Range checks the
// order of the slots as well as their numbers.
std::vector<int32_t> Ids(const std::vector<platform::ScheduledNotification>& scheduled) {
    std::vector<int32_t> ids;
    for (const auto& s : scheduled) ids.push_back(s.id);
    return ids;
}

// Consecutive ids: Range(101000, 3) gives 101000, 101001 and 101002, and a count of 0 gives an
// empty list.
std::vector<int32_t> Range(int32_t from, int32_t count) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) ids.push_back(from + i);
    return ids;
}

// The service, the permission state and the registered scheduler are process-wide, so the fixture
// resets them on both sides of a test. Permission starts as granted; a test about a refusal has to
// set it itself.
class LocalNotificationServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        platform::DeviceClock::SetUtcNow(kStart);
        Service::ResetForTests();
        NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
        scheduler = OpenPhone();
    }
    // The scheduler is unregistered before the fixture drops its own reference, and the clock goes
    // back last, so a later test starts with neither this phone nor the pinned time.
    void TearDown() override {
        Service::ResetForTests();
        NotificationPermissionPlatform::ResetForTests();
        platform::Services::SetNotifications(nullptr);
        scheduler.reset();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // The phone's scheduler as a (new) process finds it: its schedule kept in the data directory.
    std::shared_ptr<EmbeddedNotificationScheduler> OpenPhone() {
        // A second call builds another instance over the same directory and registers it in place
        // of the first. The caller has to store the result in the scheduler member, or the checks
        // keep looking at the old instance.
        auto phone = std::make_shared<EmbeddedNotificationScheduler>(data.path());
        platform::Services::SetNotifications(phone);
        return phone;
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // A candidate the planner puts first: a pushed live-ops reminder open for two days.
    static void OfferPrize(DateTime exit, std::vector<NotificationCandidate>& list) {
        NotificationCandidate c;
        c.Id = "swamp_prize";
        c.Tier = NotificationTier::LiveOpsPush;
        c.EligibleFrom = exit;
        c.EligibleUntil = exit + TimeSpan::FromDays(2);
        c.Title = "Your prize waits";
        c.Body = "Claim it before the swamp closes";
        // The pause test finds this key again in the stored plan, and the open test finds the
        // tracking name below in the reported event.
        c.OnceKey = "swamp_prize_run_1";
        c.TrackingName = "swamp_prize_1";
        list.push_back(c);
    }

    // Members are destroyed in reverse order, so the directories, declared first, outlive the
    // engine and the scheduler that work in them.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<EmbeddedNotificationScheduler> scheduler;
};

// The ids repeat after five items (items 0 and 5 are both random_0) while title, body and hour
// differ, so the slot id cannot come from the item's id. Item 0 fires at 10:00 local on 3 March,
// and item 14 at midnight after it.
PlannedNotification Item(int i) {
    PlannedNotification p;
    p.id = "random_" + std::to_string(i % 5);
    p.tier = static_cast<int32_t>(NotificationTier::Random);
    p.fireTimeTicks = DateTime(2026, 3, 3, 10, 0, 0, DateTimeKind::Local).Ticks() + i * TimeSpan::TicksPerHour;
    p.title = "title " + std::to_string(i);
    p.body = "body " + std::to_string(i);
    return p;
}

TEST_F(LocalNotificationServiceTest, ScheduleSendsEachItemUnderItsSlotIdUpToTheCap) {
    struct Case {
        int items;
        int sent;
    };
    // 60 items fit, 70 are cut to 61 and an empty plan sends nothing. At the cap the ids run from
    // 101000 to 101060.
    for (const Case c : {Case{60, 60}, Case{70, 61}, Case{0, 0}}) {
        // Clears what the previous pass scheduled, otherwise its entries would mix with the ids
        // checked below.
        scheduler->CancelAll();
        std::vector<PlannedNotification> plan;
        for (int i = 0; i < c.items; ++i) plan.push_back(Item(i));
        Platform::Schedule(plan);
        const auto scheduled = scheduler->Scheduled();
        EXPECT_EQ(Ids(scheduled), Range(Platform::AndroidBaseId, c.sent)) << c.items << " items";
        for (size_t i = 0; i < scheduled.size(); ++i) {
            // Comparing entry i with plan item i also shows which end the cap cuts: of 70 items
            // the first 61 go out, and items 61 to 69 are dropped.
            const auto& s = scheduled[i];
            EXPECT_EQ(s.channelId, "quellwick_default");
            EXPECT_EQ(s.title, plan[i].title);
            EXPECT_EQ(s.body, plan[i].body);
            EXPECT_EQ(s.fireTime, plan[i].FireTime());
            EXPECT_EQ(s.smallIcon, "noti_small_icon");
            EXPECT_EQ(s.largeIcon, "app_icon");
            EXPECT_EQ(s.intentData, LocalNotificationOpenTracking::EncodePayload(plan[i]));
        }
    }
    // One channel, registered once in the process.
    EXPECT_EQ(CountCalls(*scheduler, "RegisterChannel"), 1);
    // An assertion rather than an expectation, because the next line indexes the first channel.
    ASSERT_EQ(scheduler->Channels().size(), 1u);
    const auto channel = scheduler->Channels()[0];
    EXPECT_EQ(channel.id, "quellwick_default");
    EXPECT_EQ(channel.name, "General");
    EXPECT_EQ(channel.description, "Game reminders");
    EXPECT_EQ(channel.importance, 3);
}

TEST_F(LocalNotificationServiceTest, ARefusedChannelIsRegisteredOnTheNextSchedule) {
    // One failure is scripted for the next registration, so the first Schedule throws and the
    // second finds a working scheduler.
    scheduler->Script().FailNext("refused", "RegisterChannel");
    EXPECT_THROW(Platform::Schedule({Item(0)}), std::exception);
    // The channel is registered before anything is sent, so its refusal leaves no notification
    // behind.
    EXPECT_TRUE(scheduler->Scheduled().empty());
    Platform::Schedule({Item(0)});
    // The registration may be remembered only once it has succeeded. If the refused attempt were
    // remembered, this second call would skip it and the list would stay empty.
    EXPECT_EQ(scheduler->Channels().size(), 1u);
    EXPECT_EQ(Ids(scheduler->Scheduled()), Range(101000, 1));
}

TEST_F(LocalNotificationServiceTest, CancelAllTakesEverythingBackThenEachSlotThenTheTray) {
    // The whole call list is compared, 1 + 61 + 1 = 63 calls, so a scheduler call added to SetUp
    // would break this test.
    Platform::CancelAll();
    std::vector<std::string> expected{"CancelAll"};
    // All 61 slots up to the cap are cancelled by id although nothing was scheduled; the loop does
    // not depend on a stored plan.
    for (int32_t id : Range(101000, 61)) expected.push_back("Cancel " + std::to_string(id));
    expected.push_back("RemoveDisplayed");
    EXPECT_EQ(scheduler->Calls(), expected);
}

TEST_F(LocalNotificationServiceTest, APauseStoresThePlanAndSchedulesItWithTheOfferedCandidate) {
    Service::SetSwampQuestSource(&OfferPrize);
    Service::OnEnterGame();
    Service::Rebuild();
    EXPECT_TRUE(Service::RebuiltSinceEnter());

    const LocalNotificationHistory history = Service::LoadHistory();
    // The planner fills 60 slots, one fewer than the 61 the platform sends, so a full plan is not
    // cut by the cap.
    ASSERT_EQ(history.planned.size(), 60u) << "every slot gets a notification";
    const auto scheduled = scheduler->Scheduled();
    ASSERT_EQ(Ids(scheduled), Range(101000, 60));
    // Stored entry i and phone slot i have to stay the same notification; the open test relies on
    // this when it pairs planned[0] with id 101000.
    for (size_t i = 0; i < scheduled.size(); ++i) {
        EXPECT_EQ(scheduled[i].fireTime, history.planned[i].FireTime());
        EXPECT_EQ(scheduled[i].title, history.planned[i].title);
    }
    EXPECT_EQ(history.planned[0].id, "swamp_prize");
    EXPECT_EQ(history.planned[0].onceKey, "swamp_prize_run_1");
    EXPECT_EQ(scheduled[0].title, "Your prize waits");
    // The prize is eligible from the exit itself, yet its fire time has to lie strictly after now.
    EXPECT_GT(scheduled[0].fireTime, DateTime::Now());
}

TEST_F(LocalNotificationServiceTest, APauseWithoutPermissionCancelsEverythingStoresNoPlanAndSendsNothing) {
    for (NativePermissionState state :
         {NativePermissionState::NotDetermined, NativePermissionState::Denied, NativePermissionState::Blocked}) {
        NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
        // Drops the delivered entries of the previous pass; they would otherwise be added to the
        // count compared with due below.
        Service::ResetHistory();
        Service::Rebuild();  // an earlier plan, handed to the phone
        const std::vector<PlannedNotification> earlier = Service::LoadHistory().planned;
        ASSERT_EQ(earlier.size(), 60u);

        // Two days are enough for part of the 60 items to fall due while the plan is still the
        // stored one.
        platform::DeviceClock::Advance(TimeSpan::FromDays(2));
        size_t due = 0;
        // An item due exactly now counts as delivered, hence the inclusive comparison.
        for (const auto& p : earlier) due += p.FireTime() <= DateTime::Now();
        ASSERT_GT(due, 0u);
        NotificationPermissionPlatform::SetState(state);
        const int sendsBefore = CountCalls(*scheduler, "Send");
        // The granted rebuild above also touches the tray and sends, so both counts are taken here
        // and only the change is checked.
        const int trayBefore = scheduler->RemoveDisplayedCount();
        Service::Rebuild();

        const LocalNotificationHistory history = Service::LoadHistory();
        EXPECT_TRUE(scheduler->Scheduled().empty()) << static_cast<int>(state);
        EXPECT_EQ(scheduler->RemoveDisplayedCount(), trayBefore + 1);
        EXPECT_EQ(CountCalls(*scheduler, "Send"), sendsBefore);
        EXPECT_TRUE(history.planned.empty());
        EXPECT_EQ(history.delivered.size(), due) << "the earlier plan's due items count as delivered";
        // A pause without permission still counts as a finished rebuild, so a quit after it does
        // not plan again.
        EXPECT_TRUE(Service::RebuiltSinceEnter());
        platform::DeviceClock::SetUtcNow(kStart);
    }
}

TEST_F(LocalNotificationServiceTest, QuitPlansOnlyWhenNoRebuildSucceededSinceTheLastEntry) {
    Service::OnEnterGame();
    Service::Rebuild();  // pause
    // The pause has set the flag, so this call returns without planning: the rebuild count stays 1
    // and the sends stay 60 rather than 120.
    Service::RebuildOnQuit();
    EXPECT_EQ(Service::RebuildCount(), 1);
    EXPECT_EQ(CountCalls(*scheduler, "Send"), 60) << "a pause then a quit plans once";

    Service::OnEnterGame();  // resume
    // Entry clears the flag and takes the schedule back, which is why a quit straight after it has
    // to plan again.
    EXPECT_FALSE(Service::RebuiltSinceEnter());
    EXPECT_TRUE(scheduler->Scheduled().empty());
    Service::RebuildOnQuit();  // quit without a pause
    EXPECT_EQ(Service::RebuildCount(), 2);
    EXPECT_EQ(Ids(scheduler->Scheduled()), Range(101000, 60));
}

TEST_F(LocalNotificationServiceTest, AThrowingSourceCostsOnlyItsOwnCandidates) {
    // The plan the other sources make without it (the seed is the process's: the same fillers).
    const std::vector<PlannedNotification> without = Service::BuildPlan(DateTime::Now(), Service::LoadHistory());
    // It throws after offering one candidate: that one stays, as what it added before failing.
    Service::SetSwampQuestSource([](DateTime exit, std::vector<NotificationCandidate>& list) {
        // The list is passed by reference, so the prize is already in the caller's list when the
        // exception leaves the source.
        OfferPrize(exit, list);
        throw std::runtime_error("event payload broken");
    });
    platform::ScopedLogCapture log;
    Service::Rebuild();
    EXPECT_EQ(log->CountContaining("[LocalNotification] SwampQuest source failed: event payload broken"), 1);
    EXPECT_TRUE(Service::RebuiltSinceEnter());
    const std::vector<PlannedNotification> planned = Service::LoadHistory().planned;
    // The prize takes one of the 60 slots rather than adding a slot, so the others share 59.
    ASSERT_EQ(planned.size(), 60u);
    EXPECT_EQ(planned[0].id, "swamp_prize");
    // The sources after it still offered theirs: past the prize the plan is the one made without it.
    std::vector<std::string> rest, withoutIds;
    for (size_t i = 1; i < planned.size(); ++i) rest.push_back(planned[i].id);
    for (const auto& p : without) withoutIds.push_back(p.id);
    // No player record is installed here, so the level reads 0 and the churn source offers its
    // new-player rows, newbie_4h among them.
    EXPECT_NE(std::find(rest.begin(), rest.end(), "newbie_4h"), rest.end()) << "the churn source ran";
    EXPECT_NE(std::find(withoutIds.begin(), withoutIds.end(), "newbie_4h"), withoutIds.end());
    EXPECT_EQ(scheduler->Scheduled().size(), 60u);
}

TEST_F(LocalNotificationServiceTest, EntryGuardsEachStepOnItsOwn) {
    struct Case {
        const char* what;
        const char* failingCall;  // on the scheduler; none: the device store's flushes fail
        bool cancelled;           // the earlier schedule is gone after entry
    };
    const Case cases[] = {
        {"a failed save", nullptr, true},
        {"an unreadable opening intent", "LastOpenedIntentData", true},
        // The cancels by id still take the earlier schedule back.
        {"a refused take-back", "CancelAll", true},
    };
    for (const Case& c : cases) {
        // Each pass needs an empty history and then a fresh plan, so that the delivered entries
        // checked below come from this pass.
        Service::ResetHistory();
        Service::Rebuild();
        const std::vector<PlannedNotification> earlier = Service::LoadHistory().planned;
        ASSERT_EQ(earlier.size(), 60u);
        LocalNotificationDebug::Arm(earlier[0]);
        // After a day some of the earlier items are due; entry has to move them to the delivered
        // list, which is expected to be non-empty.
        platform::DeviceClock::Advance(TimeSpan::FromDays(1));

        platform::ScopedLogCapture log;
        if (c.failingCall)
            scheduler->Script().FailNext("refused", c.failingCall);
        else
            Store().FailFlushesForTesting("disk full");
        Service::OnEnterGame();
        Store().FailFlushesForTesting("");

        // Only a lower bound: the test asks that the failure is logged, not how many steps report
        // it.
        EXPECT_GE(log->Count(platform::LogType::Exception), 1) << c.what;
        EXPECT_EQ(scheduler->Scheduled().empty(), c.cancelled) << c.what;
        EXPECT_FALSE(LocalNotificationDebug::LoadArmed().has_value()) << c.what << ": the armed test is dropped";
        const LocalNotificationHistory history = Service::LoadHistory();
        // This holds in the failed-save pass too: the changed history can be read from the store
        // although the flush was refused.
        EXPECT_TRUE(history.planned.empty()) << c.what;
        EXPECT_FALSE(history.delivered.empty()) << c.what;
        EXPECT_FALSE(Service::RebuiltSinceEnter());
        platform::DeviceClock::SetUtcNow(kStart);
    }
}

TEST_F(LocalNotificationServiceTest, AFailedRebuildIsNotCountedAsDoneSoTheQuitPlansAgain) {
    struct Case {
        const char* what;
        const char* failingCall;  // none: the device store's flushes fail
    };
    const Case cases[] = {{"a refused send", "Send"}, {"a refused take-back", "CancelAll"}, {"a failed save", nullptr}};
    for (const Case& c : cases) {
        // Also sets the rebuild count back to 0, so the 2 expected below is the failed rebuild
        // plus the one at quit.
        Service::ResetForTests();
        Service::OnEnterGame();
        platform::ScopedLogCapture log;
        if (c.failingCall)
            scheduler->Script().FailNext("refused", c.failingCall);
        else
            Store().FailFlushesForTesting("disk full");
        Service::Rebuild();
        Store().FailFlushesForTesting("");
        EXPECT_EQ(log->Count(platform::LogType::Exception), 1) << c.what;
        EXPECT_FALSE(Service::RebuiltSinceEnter()) << c.what;

        if (!c.failingCall) {
            // The plan is kept pending in the store: the reminders go out all the same.
            EXPECT_EQ(Ids(scheduler->Scheduled()), Range(101000, 60)) << c.what;
        }
        // The failure left the flag unset, so the quit plans again, this time with nothing
        // scripted to fail.
        Service::RebuildOnQuit();
        EXPECT_EQ(Service::RebuildCount(), 2) << c.what;
        EXPECT_TRUE(Service::RebuiltSinceEnter()) << c.what;
        // The second run reuses the slots from 101000 on, so the phone ends with 60 entries even
        // where the failed run had already sent its own.
        EXPECT_EQ(Ids(scheduler->Scheduled()), Range(101000, 60)) << c.what;
        EXPECT_EQ(Service::LoadHistory().planned.size(), 60u) << c.what;
    }
}

TEST_F(LocalNotificationServiceTest, AnOpenFromANotificationIsReportedOnceAcrossResumes) {
    backend_test::RunUntilReady(*engine);
    Service::SetSwampQuestSource(&OfferPrize);
    Service::Rebuild();
    const PlannedNotification tapped = Service::LoadHistory().planned[0];
    // Marks the slot of planned[0] as the one tapped. It has to happen before OpenPhone below,
    // which reads the mark back from the shared directory.
    ASSERT_TRUE(scheduler->OpenOnNextStart(101000));

    // The next start, after the notification fired; the phone repeats the old intent on resume.
    platform::DeviceClock::SetUtcNow(tapped.FireTime().ToUniversalTime() + TimeSpan::FromMinutes(5));
    scheduler = OpenPhone();
    platform::Services::EmbeddedAnalytics().ClearRecords();
    Store().FailFlushesForTesting("disk full");  // a failed save costs the report nothing
    Service::OnEnterGame();
    Store().FailFlushesForTesting("");
    // Reads the recorded events anew at each call, so the same lambda serves before and after the
    // second entry.
    const auto opens = [] {
        return platform::Services::EmbeddedAnalytics().Events(LocalNotificationOpenTracking::EventName);
    };
    EXPECT_EQ(opens().size(), 1u);
    // From here the phone hands out the already reported intent again, and the next entry has to
    // recognise it.
    scheduler->RepeatStaleIntent(true);
    Service::OnEnterGame();

    const auto events = opens();
    ASSERT_EQ(events.size(), 1u) << "the repeated intent is not reported again";
    const platform::AnalyticsParameter* name = events[0].Find(LocalNotificationOpenTracking::NotiNameParam);
    ASSERT_NE(name, nullptr);
    // The event carries the tracking name, swamp_prize_1, and not the candidate id swamp_prize.
    EXPECT_EQ(name->Text(), "swamp_prize_1");
}

TEST_F(LocalNotificationServiceTest, TheSessionSeedKeepsThePlanInOneProcessAndAResetDrawsANewOne) {
    const int32_t seed = Service::SessionSeed();
    EXPECT_EQ(Service::SessionSeed(), seed);
    const LocalNotificationHistory history;
    const auto plan = Service::BuildPlan(DateTime::Now(), history);
    ASSERT_EQ(plan.size(), 60u);
    // Equal plans need three equal inputs: the seed of the process, the empty history and the
    // pinned clock. With a running clock the two calls could differ.
    EXPECT_EQ(Service::BuildPlan(DateTime::Now(), history), plan);

    Service::Rebuild();
    ASSERT_TRUE(Store().HasKey(Service::PrefHistory));
    Service::ResetHistory();
    // The reset removes the stored key itself, not just its content, and drops the seed along with
    // it.
    EXPECT_FALSE(Store().HasKey(Service::PrefHistory));
    EXPECT_NE(Service::SessionSeed(), seed);  // a new 32-bit draw (equal once in 2^32)
}

TEST_F(LocalNotificationServiceTest, AnUnreadableHistoryLoadsEmptyAndASavedOneReadsBack) {
    Store().SetString(Service::PrefHistory, "{not json");
    // A text that cannot be parsed yields an empty history instead of an exception, so one bad
    // value does not stop entry or planning.
    EXPECT_EQ(Service::LoadHistory(), LocalNotificationHistory{});

    LocalNotificationHistory history;
    history.planned = {Item(0), Item(1)};
    history.onceKeys = {"card_20_1"};
    Service::SaveHistory(history);
    EXPECT_EQ(Service::LoadHistory(), history);
}

TEST_F(LocalNotificationServiceTest, LogPlanWritesOneRecordWithAnIndentedLinePerItem) {
    platform::ScopedLogCapture log;
    const std::vector<PlannedNotification> plan{Item(0), Item(1)};
    // The time is passed in, so the expected text does not depend on the clock; the 9 seconds show
    // the zero padding.
    Service::LogPlan(DateTime(2026, 3, 2, 18, 5, 9, DateTimeKind::Local), plan);
    Service::Log("hello");
    const auto entries = log->Entries();
    // Two calls give two records: the plan's item lines are joined by line breaks inside the first
    // record.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "[LocalNotification] rebuild 2026-03-02 18:05:09: scheduled 2\n    " +
                                      LocalNotificationDebug::FormatLogLine(plan[0]) + "\n    " +
                                      LocalNotificationDebug::FormatLogLine(plan[1]));
    EXPECT_EQ(entries[1].message, "[LocalNotification] hello");
}

}  // namespace
