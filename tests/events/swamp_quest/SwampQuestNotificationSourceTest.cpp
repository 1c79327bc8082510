// Swamp Quest's notification candidates from an event of the test's own (a settable clock, a
// record in memory, the built-in configuration unless a case says): the prize reminder, the
// invitation to the next run, and when there is neither. The device zone is UTC+7, so a candidate
// placed by a stray zone conversion instead of relative to the exit shows at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SwampQuestFakes.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestNotificationSource.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "notifications/NotificationIds.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Source = SwampQuestNotificationSource;
using T = SwampQuestTime;

// Wednesday 28 October 2026, 09:00 UTC: inside the Wednesday window (00:00 to Thursday 00:00).
const DateTime kNow{2026, 10, 28, 9, 0, 0, DateTimeKind::Utc};
const DateTime kWindowStart{2026, 10, 28, 0, 0, 0, DateTimeKind::Utc};
TimeSpan H(int64_t hours) {
    return TimeSpan(hours * TimeSpan::TicksPerHour);
}

using swamp_test_fakes::FakeClock;
using swamp_test_fakes::FakeRemote;
using swamp_test_fakes::MemoryStore;

class SwampQuestNotificationSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(H(7)));
        time = std::make_shared<FakeClock>(kNow);
        store = std::make_shared<MemoryStore>();
        remote = std::make_shared<FakeRemote>();
        exitLocal = kNow.ToLocalTime();
    }
    void TearDown() override {
        SwampQuestRegistry::ResetForTests();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    std::unique_ptr<SwampQuestEvent> MakeEvent() {
        SwampQuestDefinition definition = SwampQuestDefinitions::List().front();
        return std::make_unique<SwampQuestEvent>(definition, store, remote, time, [this] { return level; });
    }
    std::vector<NotificationCandidate> Collect() {
        auto swampEvent = MakeEvent();
        std::vector<NotificationCandidate> into;
        Source::Collect(swampEvent.get(), exitLocal, into);
        return into;
    }
    // A stage-1 run started `ago` before now and won (its run end 10 hours after its start).
    void WonRun(TimeSpan ago, bool claimed) {
        auto s = std::make_shared<SwampQuestState>();
        const SwampQuestRules rules;
        rules.StartRun(*s, kNow - ago, 77);
        s->milestoneIndex = 8;
        s->result = SwampQuestResult::Win;
        s->tier = 3;
        s->winners = 12;
        s->endUtc = T::ToUnix(rules.GetRunEnd(*s));
        s->rewardClaimed = claimed;
        s->firstRunDone = true;
        store->state = s;
    }

    std::shared_ptr<FakeClock> time;
    std::shared_ptr<MemoryStore> store;
    std::shared_ptr<FakeRemote> remote;
    int32_t level = 30;
    DateTime exitLocal;
};

void ExpectCandidate(const NotificationCandidate& c, const std::string& id, DateTime from, DateTime until,
                     const std::string& onceKey) {
    SCOPED_TRACE(id);
    EXPECT_EQ(c.Id, id);
    EXPECT_EQ(c.Tier, NotificationTier::LiveOpsPush);
    EXPECT_EQ(c.EligibleFrom, from);
    EXPECT_EQ(c.EligibleUntil, until);
    EXPECT_EQ(c.EventEnd, until);
    EXPECT_EQ(c.Duration, until - from);
    EXPECT_EQ(c.OnceKey, std::optional<std::string>(onceKey));
    EXPECT_EQ(c.EligibleFrom.Kind(), DateTimeKind::Local);
    EXPECT_EQ(c.EligibleUntil.Kind(), DateTimeKind::Local);
    // Order, texts and tracking stay the catalogue's.
    EXPECT_EQ(c.Order, 0);
    EXPECT_FALSE(c.Title || c.Body || c.TrackingName);
}

TEST_F(SwampQuestNotificationSourceTest, AWonRunWaitingForItsEndGivesThePrizeAndAStageTwoInvitation) {
    WonRun(H(7), false);  // started 02:00, ends 12:00, cooldown to 13:00
    const std::string runStart = std::to_string(store->state->runStartUtc);
    const auto into = Collect();
    ASSERT_EQ(into.size(), 2u);
    ExpectCandidate(into[0], NotificationIds::SwampPrize, exitLocal + H(3), exitLocal + H(3) + H(48),
                    "swamp_prize_swamp_quest_" + runStart);
    // A stage-1 win early in the window: the next run is stage 2, from the cooldown's end to the
    // window's end (Thursday 00:00, 15 hours after now).
    ExpectCandidate(into[1], NotificationIds::SwampStartStage2, exitLocal + H(4), exitLocal + H(15),
                    "swamp_start_swamp_quest_" + std::to_string(T::ToUnix(kWindowStart)) + "_" + runStart);
}

TEST_F(SwampQuestNotificationSourceTest, APrizeWhoseRunEndPassedIsOfferedFromTheExit) {
    WonRun(H(11), false);  // ended an hour ago
    const auto into = Collect();
    ASSERT_GE(into.size(), 1u);
    ExpectCandidate(into[0], NotificationIds::SwampPrize, exitLocal, exitLocal - H(1) + H(48),
                    "swamp_prize_swamp_quest_" + std::to_string(store->state->runStartUtc));
}

TEST_F(SwampQuestNotificationSourceTest, CandidatesArePlacedRelativeToTheExitNotByZone) {
    WonRun(H(7), false);
    exitLocal = DateTime(2031, 1, 2, 20, 15, 0, DateTimeKind::Local);
    const auto into = Collect();
    ASSERT_EQ(into.size(), 2u);
    EXPECT_EQ(into[0].EligibleFrom, exitLocal + H(3));
    EXPECT_EQ(into[1].EligibleFrom, exitLocal + H(4));
    EXPECT_EQ(into[1].EligibleUntil, exitLocal + H(15));

    // An exit time of another kind still gives local candidates.
    exitLocal = DateTime::SpecifyKind(exitLocal, DateTimeKind::Unspecified);
    for (const auto& c : Collect()) EXPECT_EQ(c.EligibleFrom.Kind(), DateTimeKind::Local);
}

TEST_F(SwampQuestNotificationSourceTest, NoRunEverInsideAWindowInvitesFromTheExitToTheWindowEnd) {
    const auto into = Collect();
    ASSERT_EQ(into.size(), 1u);
    ExpectCandidate(into[0], NotificationIds::SwampStartStage1, exitLocal, exitLocal + H(15),
                    "swamp_start_swamp_quest_" + std::to_string(T::ToUnix(kWindowStart)) + "_0");
}

TEST_F(SwampQuestNotificationSourceTest, OutsideAWindowTheInvitationWaitsForTheNextOne) {
    time->now = kNow - H(24);  // Tuesday 09:00; the next window opens Wednesday 00:00
    exitLocal = time->now.ToLocalTime();
    const auto into = Collect();
    ASSERT_EQ(into.size(), 1u);
    ExpectCandidate(into[0], NotificationIds::SwampStartStage1, exitLocal + H(15), exitLocal + H(39),
                    "swamp_start_swamp_quest_" + std::to_string(T::ToUnix(kWindowStart)) + "_0");
}

TEST_F(SwampQuestNotificationSourceTest, NothingIsOffered) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"a claimed win when no window opens within 401 days",
         [this] {
             WonRun(H(7), true);
             remote->config.realStartTimeUtc = T::ToUnix(kNow + TimeSpan::FromDays(500));
         }},
        {"a running run",
         [this] {
             auto s = std::make_shared<SwampQuestState>();
             SwampQuestRules().StartRun(*s, kNow - H(1), 5);
             store->state = s;
         }},
        {"a locked event", [this] { level = 12; }},
        {"a switched-off event", [this] { remote->enabled = false; }},
        {"the next window more than 401 days ahead",
         [this] { remote->config.realStartTimeUtc = T::ToUnix(kNow + TimeSpan::FromDays(402)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->state.reset();
        remote = std::make_shared<FakeRemote>();
        level = 30;
        c.prepare();
        EXPECT_TRUE(Collect().empty());
    }
    // A claimed win offers no prize, only the invitation.
    remote = std::make_shared<FakeRemote>();
    WonRun(H(7), true);
    const auto into = Collect();
    ASSERT_EQ(into.size(), 1u);
    EXPECT_EQ(into[0].Id, NotificationIds::SwampStartStage2);
    // Without an event nothing happens.
    std::vector<NotificationCandidate> none;
    Source::Collect(nullptr, exitLocal, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(SwampQuestNotificationSourceTest, AddDropsRangesThatEndAtTheExitOrBeforeTheirStart) {
    const DateTime exit = exitLocal;
    std::vector<NotificationCandidate> into;
    Source::Add(into, "swamp_start_s1", exit - H(5), exit - H(1), exit - H(1), "k", exit);  // ended before
    Source::Add(into, "swamp_start_s1", exit - H(5), exit, exit, "k", exit);  // ends at the exit
    Source::Add(into, "swamp_start_s1", exit + H(2), exit + H(2), exit + H(2), "k", exit);  // empty range
    Source::Add(into, "swamp_start_s1", exit + H(3), exit + H(2), exit + H(2), "k", exit);  // reversed
    EXPECT_TRUE(into.empty());
    Source::Add(into, "swamp_prize", exit, exit + H(1), exit + H(9), "key", exit);
    ASSERT_EQ(into.size(), 1u);
    EXPECT_EQ(into[0].EventEnd, exit + H(9));
    EXPECT_EQ(into[0].Duration, H(1));
}

TEST_F(SwampQuestNotificationSourceTest, TheRegistryPathCollectsEveryEvent) {
    WonRun(H(7), false);
    SwampQuestRegistry::AddForTests(MakeEvent());
    std::vector<NotificationCandidate> into;
    Source::Collect(exitLocal, into);
    ASSERT_EQ(into.size(), 2u);
    EXPECT_EQ(into[0].Id, NotificationIds::SwampPrize);
    EXPECT_EQ(into[1].Id, NotificationIds::SwampStartStage2);
}

}  // namespace
