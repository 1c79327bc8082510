#include <gtest/gtest.h>

#include <string>

#include "GameDataTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

class GameDataDailyTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // 22:00 local time: an hour and a half before the local midnight.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 15, 0, 0, platform::DateTimeKind::Utc));
        data = &Loaded();
    }
    void TearDown() override {
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        GameDataTest::TearDown();
    }
    void UseCounters() {
        data->totalBoosterUsed = 2;
        data->totalHeartAdsUsed = 3;
        data->totalCoinAdsUsed = 4;
        data->totalCoinMultRwUsed = 5;
    }
    bool CountersCleared() const {
        return data->totalBoosterUsed == 0 && data->totalHeartAdsUsed == 0 && data->totalCoinAdsUsed == 0 &&
               data->totalCoinMultRwUsed == 0;
    }

    GameData* data = nullptr;
    platform::ScopedLogCapture log;
};

TEST_F(GameDataDailyTest, DailyCountersResetOnlyOnALaterLocalDate) {
    UseCounters();
    data->CheckResetBoosterUsed();  // the first check only stamps the day
    EXPECT_FALSE(CountersCleared());
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Lần kiểm tra đầu tiên. Lưu thời gian hiện tại."));

    platform::DeviceClock::Advance(TimeSpan::FromHours(1));  // 23:00, same local day
    data->CheckResetBoosterUsed();
    EXPECT_FALSE(CountersCleared());

    platform::DeviceClock::Advance(TimeSpan::FromHours(1));  // 00:00 the next local day
    data->CheckResetBoosterUsed();
    EXPECT_TRUE(CountersCleared());
    EXPECT_NE(StoredText().find("\"totalCoinMultRwUsed\":0"), std::string::npos);

    // A clock set back a day is no new day, and the next day counts from the stored one.
    UseCounters();
    platform::DeviceClock::Advance(TimeSpan::FromDays(-1));
    data->CheckResetBoosterUsed();
    EXPECT_FALSE(CountersCleared());
    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    data->CheckResetBoosterUsed();
    EXPECT_FALSE(CountersCleared());
}

TEST_F(GameDataDailyTest, AnUnreadableStampStartsTheCheckAgainWithoutResetting) {
    UseCounters();
    Store().SetString(GameData::LastCheckTimeKey, "not a date");
    data->CheckResetBoosterUsed();
    EXPECT_FALSE(CountersCleared());
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Check Next Day - unreadable"));
    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    data->CheckResetBoosterUsed();
    EXPECT_TRUE(CountersCleared());
}

}  // namespace
