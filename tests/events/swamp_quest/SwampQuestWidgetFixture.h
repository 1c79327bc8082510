#pragma once
// A Swamp Quest event over a record kept in memory, a clock the test sets and a remote switch the
// test flips, registered as the registry's event: at Monday 2026-10-26 10:00 UTC, inside the
// built-in schedule's first window, for a player at level 30. Runs, wins and losses are written
// straight into the record, as the rules would have left them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "SwampQuestFakes.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/bus/Event.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace swamp_widget_test {

using platform::DateTime;
using platform::TimeSpan;

inline DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return DateTime(y, mo, d, h, mi, 0, platform::DateTimeKind::Utc);
}
inline int64_t Unix(DateTime t) { return SwampQuestTime::ToUnix(t); }
inline DateTime Minutes(DateTime t, double minutes) { return t + TimeSpan::FromMinutes(minutes); }

using swamp_test_fakes::FakeClock;
using swamp_test_fakes::FakeRemote;
using swamp_test_fakes::MemoryStore;

class SwampQuestWidgetTest : public ::testing::Test {
  protected:
    // Monday, in the window that opened at 00:00 UTC.
    static DateTime Start() { return Utc(2026, 10, 26, 10); }

    void SetUp() override {
        // The cases' own event is the one the registry finds: none built by an earlier case.
        SwampQuestRegistry::ResetForTests();
        SwampQuestTimer::ResetForTests();
        LevelExitGate::ResetForTests();
        engine = std::make_unique<platform::Engine>();
        time->now = Start();
    }
    void TearDown() override {
        // The scene goes first: icons and popups let go of the event as they are destroyed.
        engine.reset();
        platform::Time::SetTimeScale(1.f);
        SwampQuestRegistry::ResetForTests();
        SwampQuestFrame::ResetForTests();
        SwampQuestTimer::ResetForTests();
        SwampQuestCountSound::ResetForTests();
        LevelExitGate::ResetForTests();
    }

    SwampQuestEvent* MakeEvent() {
        auto made = std::make_unique<SwampQuestEvent>(SwampQuestDefinitions::List().front(), store, remote, time,
                                                      [] { return 30; });
        swampEvent = SwampQuestRegistry::AddForTests(std::move(made));
        return swampEvent;
    }
    SwampQuestState& State() { return *store->state; }

    // A run of stage 1 that started `minutesAgo` before now and cleared `milestones` milestones,
    // the last of them `sinceMilestone` minutes ago.
    void Running(double minutesAgo, int32_t milestones = 0, double sinceMilestone = -1) {
        SwampQuestState& s = State();
        s = SwampQuestState{};
        s.runStartUtc = Unix(Minutes(time->now, -minutesAgo));
        s.milestoneIndex = milestones;
        s.lastMilestoneUtc = sinceMilestone < 0 ? s.runStartUtc : Unix(Minutes(time->now, -sinceMilestone));
        s.firstRunDone = true;
    }
    // A won run (all eight milestones) whose start was `minutesAgo` ago; the built-in stage 1 runs
    // 600 minutes.
    void Won(double minutesAgo, bool claimed = false) {
        Running(minutesAgo, SwampQuestRules::MilestoneCount, 1);
        State().result = SwampQuestResult::Win;
        State().endUtc = State().runStartUtc + 600 * 60;
        State().tier = 0;
        State().rewardClaimed = claimed;
    }
    // Eliminated `minutesAgo` ago (the loss cools down for 30 minutes).
    void Lost(double minutesAgo, bool animPending) {
        Running(minutesAgo + 60);
        State().result = SwampQuestResult::Lose;
        State().endUtc = Unix(Minutes(time->now, -minutesAgo));
        State().loseAnimPending = animPending;
    }

    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>(std::make_shared<SwampQuestState>());
    std::shared_ptr<FakeRemote> remote = std::make_shared<FakeRemote>();
    std::shared_ptr<FakeClock> time = std::make_shared<FakeClock>();
    SwampQuestEvent* swampEvent = nullptr;
};

}  // namespace swamp_widget_test
