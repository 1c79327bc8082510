#include "framework/time/DayChangeService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "framework/time/GameEvent.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameDataTestSupport.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// Records the bus message and where it came in the sequence.
struct DayChangedListener : platform::IListener<GameEvent> {
    explicit DayChangedListener(std::vector<std::string>& sequence) : sequence(sequence) {}
    void React(const GameEvent& message) override {
        if (message == GameEvent::DayChanged) sequence.push_back("bus");
    }
    std::vector<std::string>& sequence;
};

class DayChangeServiceTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // The record's daily checks reach the service through the boot's wiring.
        wiring::Cores();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // 23:59:30 local on 2026-03-01: thirty seconds before the local midnight.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 1, 16, 59, 30, platform::DateTimeKind::Utc));
        data = &Loaded();
        data->level = 10;
        // What the boot does before the service starts: both day stamps hold today.
        data->CheckResetBoosterUsed();
        data->CheckIncreaseDailyDay();
        platform::Bus::Subscribe<GameEvent>(&listener);
        service = platform::GameObject::Create("DayChangeService")->AddComponent<DayChangeService>();
        service->OnDayChanged.Add(onDayChanged);
    }
    void TearDown() override {
        platform::Bus::Unsubscribe<GameEvent>(&listener);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        wiring::UnwireCores();
        GameDataTest::TearDown();
    }
    // The device clock and the engine's real time move on together.
    void Pass(double seconds) {
        platform::DeviceClock::Advance(TimeSpan::FromSeconds(seconds));
        engine->Tick(seconds);
    }
    int Changes() const {
        int count = 0;
        for (const auto& step : sequence) count += step == "bus";
        return count;
    }
    // The wait announced last, in seconds.
    double LastScheduledWait() {
        double seconds = -1;
        for (const auto& entry : log->Entries())
            if (entry.message.rfind("secondsUntilMidnight ", 0) == 0) seconds = std::stod(entry.message.substr(21));
        return seconds;
    }

    GameData* data = nullptr;
    DayChangeService* service = nullptr;
    std::vector<std::string> sequence;
    DayChangedListener listener{sequence};
    // The record's daily checks have run by the time the list is raised.
    platform::Delegate<> onDayChanged{[this] {
        sequence.push_back(data->TotalBoosterUsed() == 0 && data->CurrentDailyDay() == 1 ? "event after checks"
                                                                                          : "event");
    }};
    platform::ScopedLogCapture log;
};

TEST_F(DayChangeServiceTest, MidnightWhileRunningChangesTheDayOnceInOrder) {
    data->totalBoosterUsed = 3;
    service->Init();
    EXPECT_DOUBLE_EQ(LastScheduledWait(), 30);
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "_lastDate = "));

    Pass(29);
    EXPECT_TRUE(sequence.empty());
    Pass(2);  // 00:00:01 on 2026-03-02
    EXPECT_EQ(sequence, (std::vector<std::string>{"event after checks", "bus"}));
    EXPECT_EQ(service->LastDate(), DateTime(2026, 3, 2));
    EXPECT_NEAR(LastScheduledWait(), 86400, 2);
    EXPECT_TRUE(service->IsWaitingForMidnight());

    Pass(3600);
    EXPECT_EQ(Changes(), 1);
    Pass(86400 - 3600);  // the next midnight
    EXPECT_EQ(Changes(), 2);
    EXPECT_EQ(service->LastDate(), DateTime(2026, 3, 3));
}

TEST_F(DayChangeServiceTest, BackgroundAcrossMidnightChangesOnceWhicheverComesFirst) {
    for (bool focusFirst : {true, false}) {
        SCOPED_TRACE(focusFirst ? "focus first" : "overdue wait first");
        sequence.clear();
        service->Init();
        engine->SetFocused(false);
        platform::DeviceClock::Advance(TimeSpan::FromHours(1));  // 00:59:30 the next day
        if (focusFirst) {
            engine->SetFocused(true);
            engine->Tick(3600);  // the frames that were held while away
        } else {
            engine->Tick(3600);
            engine->SetFocused(true);
        }
        EXPECT_EQ(Changes(), 1);
        EXPECT_TRUE(service->IsWaitingForMidnight());
        EXPECT_NEAR(LastScheduledWait(), 23 * 3600 + 30, 2);
        Pass(23 * 3600);
        EXPECT_EQ(Changes(), 1);
        // Back to the evening before for the next case.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 1, 16, 59, 30, platform::DateTimeKind::Utc));
    }
}

TEST_F(DayChangeServiceTest, FocusChangesNothingBeforeInitOrOnTheSameDate) {
    engine->SetFocused(false);
    platform::DeviceClock::Advance(TimeSpan::FromHours(2));
    engine->SetFocused(true);  // before Init: ignored, though the date differs
    EXPECT_FALSE(log->Contains(platform::LogType::Log, "today = "));
    EXPECT_FALSE(service->IsWaitingForMidnight());

    service->Init();
    const int waits = log->CountContaining("secondsUntilMidnight ");
    engine->SetFocused(false);
    platform::DeviceClock::Advance(TimeSpan::FromHours(3));
    engine->SetFocused(true);
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ(log->CountContaining("secondsUntilMidnight "), waits + 1);  // the wait restarted
    EXPECT_TRUE(service->IsWaitingForMidnight());
}

TEST_F(DayChangeServiceTest, AWakeBeforeTheDeviceMidnightWaitsForIt) {
    service->Init();
    // The real-time wait ends while the device clock still shows the old date.
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(29.9));
    engine->Tick(30);
    EXPECT_EQ(Changes(), 0);
    Pass(0.2);
    engine->Tick();
    EXPECT_EQ(Changes(), 1);
    Pass(3600);
    EXPECT_EQ(Changes(), 1);
}

TEST_F(DayChangeServiceTest, ADateMovedBackChangesTheDayButResetsAndAdvancesNothing) {
    service->Init();
    Pass(31);  // 2026-03-02: the day advanced once, the stamps hold the new date
    ASSERT_EQ(Changes(), 1);
    data->totalBoosterUsed = 4;
    const int32_t day = data->CurrentDailyDay();

    engine->SetFocused(false);
    platform::DeviceClock::Advance(TimeSpan::FromDays(-3));
    engine->SetFocused(true);
    EXPECT_EQ(Changes(), 2);
    EXPECT_EQ(service->LastDate(), DateTime(2026, 2, 27));
    EXPECT_EQ(data->TotalBoosterUsed(), 4);
    EXPECT_EQ(data->CurrentDailyDay(), day);
}

TEST_F(DayChangeServiceTest, AThrowingSubscriberDoesNotStopTheNextMidnight) {
    platform::Delegate<> throwing{[] { throw std::runtime_error("subscriber failed"); }};
    service->OnDayChanged.Add(throwing);
    service->Init();
    Pass(31);
    EXPECT_TRUE(log->Contains(platform::LogType::Exception, "subscriber failed"));
    EXPECT_TRUE(service->IsWaitingForMidnight());
    service->OnDayChanged.Remove(throwing);
    Pass(86400);
    EXPECT_EQ(Changes(), 1);  // the first change's message was stopped by the throw
    EXPECT_EQ(service->LastDate(), DateTime(2026, 3, 3));
}

// No midnight follows the calendar's last day: the start-up step used to fail on the next day's
// date. It starts, says why no change is scheduled, and none comes.
TEST_F(DayChangeServiceTest, OnTheCalendarsLastDayTheServiceStartsWithoutAMidnight) {
    platform::DeviceClock::SetUtcNow(
        DateTime(9999, 12, 31, 16, 0, 0, platform::DateTimeKind::Utc));  // 23:00 local
    EXPECT_NO_THROW(service->Init());
    EXPECT_TRUE(service->HasInit());
    EXPECT_EQ(service->LastDate(), DateTime(9999, 12, 31));
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "lies on the calendar's last day; no day change is scheduled"));
    EXPECT_FALSE(service->IsWaitingForMidnight());
    Pass(1800);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(DayChangeServiceTest, ASecondServiceRemovesItself) {
    auto* second = platform::GameObject::Create("Second")->AddComponent<DayChangeService>();
    EXPECT_EQ(DayChangeService::Instance(), service);
    EXPECT_FALSE(platform::IsAlive(&second->gameObject()));
}

}  // namespace
