// The Swamp Quest countdown companion: the end each target counts to through a run, a win and a
// loss; the schedule window's end by its length; the seconds a countdown is given (negative once
// past); one redraw per changed end; and an override end that holds until it is cleared.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "SwampQuestWidgetFixture.h"
#include "events/CountdownSources.h"
#include "events/TimerEvent.h"
#include "platform/engine/GameObject.h"

namespace swamp_widget_test {
namespace {

using Target = SwampQuestTimer::Target;

class SwampQuestTimerTest : public SwampQuestWidgetTest {
  protected:
    void TearDown() override {
        if (sourceAdded) CountdownSources::PayloadSources().Remove(SwampQuestDefinitions::EventId);
        SwampQuestWidgetTest::TearDown();
    }

    // The countdown's read of the quest, as the boot wires it; every read is a redraw.
    void WireSource() {
        sourceAdded = CountdownSources::PayloadSources().Add(
            SwampQuestDefinitions::EventId,
            {17,
             [this](PayloadTimerType, const platform::Component* widget) -> std::optional<double> {
                 ++reads;
                 double seconds = 0;
                 if (!SwampQuestTimer::TryGetRemainingSeconds(widget, SwampQuestDefinitions::EventId, seconds))
                     return std::nullopt;
                 return seconds;
             }},
            17);
        ASSERT_TRUE(sourceAdded);
    }
    // A countdown counting by payload time with its companion (none when withCompanion is false).
    TimerEvent* Countdown(Target target, bool withCompanion = true) {
        auto* object = platform::GameObject::Create("Timer");
        object->SetActive(false);
        auto* widget = object->AddComponent<TimerEvent>();
        widget->eventId = SwampQuestDefinitions::EventId;
        widget->usePayloadTime = true;
        widget->enableClockAnim = false;
        if (withCompanion) object->AddComponent<SwampQuestTimer>()->target = static_cast<int32_t>(target);
        object->SetActive(true);
        return widget;
    }
    static SwampQuestTimer* Companion(TimerEvent* widget) { return widget->GetComponent<SwampQuestTimer>(); }
    static int32_t Shown(TimerEvent* widget) { return widget->RemainSec(); }

    bool sourceAdded = false;
    int reads = 0;
};

TEST_F(SwampQuestTimerTest, EachTargetCountsToItsEndThroughARunAWinAndALoss) {
    MakeEvent();
    const DateTime now = Start();
    struct Case {
        const char* what;
        std::function<void()> record;
        Target target;
        std::optional<DateTime> end;
    };
    const Case cases[] = {
        {"no run", [this] { State() = SwampQuestState{}; }, Target::Run, std::nullopt},
        {"no run, to the run's end", [this] { State() = SwampQuestState{}; }, Target::RunEnd, std::nullopt},
        // The first milestone's 120 minutes count from the run's start.
        {"running", [this] { Running(10); }, Target::Run, Minutes(now, 110)},
        // Right after the first milestone, the second one's 120 minutes count from it.
        {"milestone reached", [this] { Running(50, 1, 5); }, Target::Run, Minutes(now, 115)},
        {"running, to the run's end", [this] { Running(10); }, Target::RunEnd, Minutes(now, 590)},
        {"won", [this] { Won(60); }, Target::Run, Minutes(now, 540)},
        {"won, to the run's end", [this] { Won(60); }, Target::RunEnd, Minutes(now, 540)},
        {"lost", [this] { Lost(5, false); }, Target::Run, std::nullopt},
        {"lost, to the run's end", [this] { Lost(5, false); }, Target::RunEnd, std::nullopt},
        // The loss cools down 30 minutes, and that end lies in the open window.
        {"lost, to the next start", [this] { Lost(5, false); }, Target::NextStart, Minutes(now, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.record();
        EXPECT_EQ(SwampQuestTimer::GetEnd(swampEvent, c.target), c.end);
    }
    EXPECT_EQ(SwampQuestTimer::GetEnd(nullptr, Target::NextStart), std::nullopt);
}

TEST_F(SwampQuestTimerTest, TheWindowEndsAfterItsLengthOfAtLeastOneDay) {
    MakeEvent();
    struct Case {
        int32_t days;
        DateTime now;
        std::optional<DateTime> end;
    };
    const Case cases[] = {
        {0, Start(), Utc(2026, 10, 27)},
        {1, Start(), Utc(2026, 10, 27)},
        {3, Start(), Utc(2026, 10, 29)},
        // Tuesday is no start day and Monday's one-day window is over.
        {1, Utc(2026, 10, 27, 10), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        remote->config.realDurationDays = c.days;
        swampEvent->ReloadConfig();
        time->now = c.now;
        EXPECT_EQ(SwampQuestTimer::GetEnd(swampEvent, Target::StartWindowEnd), c.end);
    }
}

TEST_F(SwampQuestTimerTest, TheCountdownIsGivenSecondsFromTheEventsNowNegativeOncePast) {
    MakeEvent();
    Running(10);
    TimerEvent* widget = Countdown(Target::Run);
    double seconds = -1;
    ASSERT_TRUE(SwampQuestTimer::TryGetRemainingSeconds(widget, SwampQuestDefinitions::EventId, seconds));
    EXPECT_DOUBLE_EQ(seconds, 110 * 60.0);
    EXPECT_EQ(Companion(widget)->recordedEnd, Minutes(Start(), 110));

    // Past the deadline while a level protects the run: still an end, now behind.
    State().enteredLevelUtc = Unix(Minutes(Start(), 100));
    time->now = Minutes(Start(), 115.5);
    ASSERT_TRUE(SwampQuestTimer::TryGetRemainingSeconds(widget, SwampQuestDefinitions::EventId, seconds));
    EXPECT_DOUBLE_EQ(seconds, -5.5 * 60);

    // Without a companion the countdown counts to the run.
    ASSERT_TRUE(SwampQuestTimer::TryGetRemainingSeconds(Countdown(Target::Run, false),
                                                        SwampQuestDefinitions::EventId, seconds));
    EXPECT_DOUBLE_EQ(seconds, -5.5 * 60);

    // Nothing to count to: a lost run, no widget, no quest under the id.
    Lost(5, false);
    EXPECT_FALSE(SwampQuestTimer::TryGetRemainingSeconds(widget, SwampQuestDefinitions::EventId, seconds));
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(Companion(widget)->recordedEnd, std::nullopt);
    Running(10);
    EXPECT_FALSE(SwampQuestTimer::TryGetRemainingSeconds(nullptr, SwampQuestDefinitions::EventId, seconds));
    EXPECT_FALSE(SwampQuestTimer::TryGetRemainingSeconds(widget, "other_event", seconds));
}

TEST_F(SwampQuestTimerTest, ResyncRedrawsOncePerChangedEnd) {
    WireSource();
    MakeEvent();
    TimerEvent* widget = Countdown(Target::Run);
    SwampQuestTimer* companion = Companion(widget);
    ASSERT_EQ(reads, 1) << "the widget reads once as it is enabled";

    // No run: no end, as already drawn.
    companion->Resync();
    EXPECT_EQ(reads, 1);

    Running(10);
    companion->Resync();
    companion->Resync();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(Shown(widget), 110 * 60);

    // The milestone reached: the next deadline, once.
    Running(20, 1, 0);
    companion->Resync();
    companion->Resync();
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(Shown(widget), 120 * 60);
}

TEST_F(SwampQuestTimerTest, AnOverrideEndHoldsUntilItIsCleared) {
    WireSource();
    MakeEvent();
    Running(10);
    TimerEvent* widget = Countdown(Target::Run);
    SwampQuestTimer* companion = Companion(widget);
    ASSERT_EQ(Shown(widget), 110 * 60);

    companion->SetOverrideEnd(Minutes(Start(), 30));
    EXPECT_EQ(Shown(widget), 30 * 60);
    const int drawn = reads;

    // The run moves on under the override: nothing reaches the widget.
    Running(20, 1, 0);
    companion->Resync();
    EXPECT_EQ(reads, drawn);
    double seconds = 0;
    ASSERT_TRUE(SwampQuestTimer::TryGetRemainingSeconds(widget, SwampQuestDefinitions::EventId, seconds));
    EXPECT_DOUBLE_EQ(seconds, 30 * 60.0);

    companion->SetOverrideEnd(std::nullopt);
    EXPECT_EQ(Shown(widget), 120 * 60);
}

}  // namespace
}  // namespace swamp_widget_test
