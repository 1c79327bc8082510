#include <gtest/gtest.h>

#include <string>

#include "GameDataTestSupport.h"
#include "analytics/Metricove.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

int32_t DailyRewardParticipation() {
    return Metricove::Data().GetFeatureData(FeatureType::daily_reward)->ParticipationIndex;
}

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

TEST_F(GameDataDailyTest, TheDailyDayMovesOnByTheDaysPassedFromLevel10) {
    struct Case {
        int32_t level;
        int32_t day;
        int32_t daysPassed;
        int32_t expectedDay;
        bool newCycle;
    };
    const Case cases[] = {
        {10, 5, 2, 0, true},   // past day 6: a new cycle
        {10, 2, 9, 4, true},   // many days away
        {10, 3, 1, 4, false},  // the next day of the same cycle
        {10, 5, 1, 6, false},  // the last day is still this cycle
        {9, 2, 3, 2, false},   // below level 10 nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", day " + std::to_string(c.day) + " + " +
                     std::to_string(c.daysPassed));
        Store().DeleteKey(GameData::CheckDailyDayKey);
        data->level = c.level;
        data->currentDailyDay = c.day;
        data->claimedDays = {0, 1};
        data->isDoneShowDaily = true;
        const int32_t participation = DailyRewardParticipation();

        data->CheckIncreaseDailyDay();  // the first check only stamps the day
        EXPECT_EQ(data->CurrentDailyDay(), c.day);
        EXPECT_EQ(Store().HasKey(GameData::CheckDailyDayKey), c.level >= 10);

        platform::DeviceClock::Advance(TimeSpan::FromDays(c.daysPassed));
        data->CheckIncreaseDailyDay();
        EXPECT_EQ(data->CurrentDailyDay(), c.expectedDay);
        EXPECT_EQ(data->ClaimedDays().empty(), c.newCycle);
        EXPECT_EQ(DailyRewardParticipation(), participation + (c.newCycle ? 1 : 0));
        EXPECT_EQ(data->IsDoneShowDaily(), c.level < 10);
        if (c.level >= 10) {
            EXPECT_NE(StoredText().find("\"currentDailyDay\":" + std::to_string(c.expectedDay)), std::string::npos);
        }
        platform::DeviceClock::Advance(TimeSpan::FromDays(-c.daysPassed));
    }
}

TEST_F(GameDataDailyTest, AnUnreadableDailyStampIsLoggedAndTheCheckStartsAgain) {
    data->level = 12;
    data->currentDailyDay = 3;
    Store().SetString(GameData::CheckDailyDayKey, "yesterday");
    EXPECT_EQ(data->CheckDailyDay(), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "unreadable \"CheckDailyDay\""));
    EXPECT_EQ(std::to_string(DateTime::Now().ToBinary()), Store().GetString(GameData::CheckDailyDayKey, ""));

    Store().SetString(GameData::CheckDailyDayKey, "12x");
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(data->CurrentDailyDay(), 3);
    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(data->CurrentDailyDay(), 4);
}

TEST_F(GameDataDailyTest, AClockSetBackResetsAndAdvancesNothing) {
    data->level = 10;
    data->currentDailyDay = 2;
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    const std::string lastCheck = Store().GetString(GameData::LastCheckTimeKey, "");
    const std::string dailyCheck = Store().GetString(GameData::CheckDailyDayKey, "");
    UseCounters();

    platform::DeviceClock::Advance(TimeSpan::FromDays(-3));
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    platform::DeviceClock::Advance(TimeSpan::FromDays(3));  // back on the stamped day
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    EXPECT_FALSE(CountersCleared());
    EXPECT_EQ(data->CurrentDailyDay(), 2);
    EXPECT_EQ(Store().GetString(GameData::LastCheckTimeKey, ""), lastCheck);
    EXPECT_EQ(Store().GetString(GameData::CheckDailyDayKey, ""), dailyCheck);

    platform::DeviceClock::Advance(TimeSpan::FromDays(1));  // counted from the stored day
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    EXPECT_TRUE(CountersCleared());
    EXPECT_EQ(data->CurrentDailyDay(), 3);
}

// One launch with the clock far ahead used to stamp both day checks there, and every real day
// after it read as "the same day" for years: no daily reward and no counter reset.
TEST_F(GameDataDailyTest, AStampFromAClockSetFarAheadIsMovedBackOnceTrustedTimeDisagrees) {
    data->level = 12;
    data->currentDailyDay = 1;
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    const DateTime real = DateTime::UtcNow();
    platform::DeviceClock::SetUtcNow(DateTime(2100, 6, 1, 12, 0, 0, platform::DateTimeKind::Utc));
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    const int32_t day = data->CurrentDailyDay();
    const std::string aheadStamp = Store().GetString(GameData::CheckDailyDayKey, "");

    // Back on the real clock, the next day. Without a time server's answer the stamp may be a
    // clock set back: it stays, and nothing counts.
    platform::DeviceClock::SetUtcNow(real.AddDays(1));
    UseCounters();
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(data->CurrentDailyDay(), day);
    EXPECT_EQ(Store().GetString(GameData::CheckDailyDayKey, ""), aheadStamp);

    // The server says the real now: both stamps come back to now, today stands.
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(real.AddDays(1)));
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(data->CurrentDailyDay(), day);
    EXPECT_FALSE(CountersCleared());
    EXPECT_EQ(Store().GetString(GameData::CheckDailyDayKey, ""), std::to_string(DateTime::Now().ToBinary()));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "\"CheckDailyDay\" was stamped at 2100-06-01"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "\"LastCheckTime\" was stamped at 2100-06-01"));

    // The next real day counts again.
    platform::DeviceClock::Advance(TimeSpan::FromDays(1));
    data->CheckResetBoosterUsed();
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(data->CurrentDailyDay(), (day + 1) % 7);
    EXPECT_TRUE(CountersCleared());
}

// A trusted now that confirms a clock set back keeps the stamp: setting the clock back wins no day.
TEST_F(GameDataDailyTest, AStampAheadOfAClockSetBackStaysWhenTrustedTimeAgreesWithTheStamp) {
    data->level = 12;
    data->currentDailyDay = 2;
    data->CheckIncreaseDailyDay();
    const std::string stamp = Store().GetString(GameData::CheckDailyDayKey, "");
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(DateTime::UtcNow()));
    platform::DeviceClock::Advance(TimeSpan::FromDays(-2));
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(Store().GetString(GameData::CheckDailyDayKey, ""), stamp);
    platform::DeviceClock::Advance(TimeSpan::FromDays(2));
    data->CheckIncreaseDailyDay();
    EXPECT_EQ(data->CurrentDailyDay(), 2);
}

TEST_F(GameDataDailyTest, ClaimsOfTheCycle) {
    data->currentDailyDay = 3;
    EXPECT_FALSE(data->HasClaimedRewardToday());
    data->ClaimReward(0);
    data->ClaimReward(2);
    EXPECT_TRUE(data->HasAnyMissedDay());  // day 1 was missed
    data->ClaimToday();
    EXPECT_TRUE(data->HasClaimedRewardToday());

    data->isDoneShowDaily = true;  // not saved yet
    data->ClaimReward(2);          // already claimed: nothing added, still saved
    EXPECT_EQ(data->ClaimedDays(), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_NE(StoredText().find("\"claimedDays\":[0,2,3],\"isDoneShowDaily\":true"), std::string::npos);
    data->ClaimReward(1);
    EXPECT_FALSE(data->HasAnyMissedDay());

    data->currentDailyDay = 0;
    data->claimedDays.clear();
    EXPECT_FALSE(data->HasAnyMissedDay());

    // The developer's next day wraps like a real one but counts no participation.
    const int32_t participation = DailyRewardParticipation();
    data->currentDailyDay = 5;
    data->claimedDays = {4, 5};
    data->CheatNextDay(3);
    EXPECT_EQ(data->CurrentDailyDay(), 1);
    EXPECT_TRUE(data->ClaimedDays().empty());
    EXPECT_EQ(DailyRewardParticipation(), participation);
}

TEST_F(GameDataDailyTest, ARemoteMusicChoiceOverridesThePlayerOnce) {
    EXPECT_TRUE(data->TriggerRemoteMusicBG());
    data->UpdateRemoteMusicBG();  // a new record takes the default 0 once: music on
    EXPECT_TRUE(data->IsEnableMusic());
    EXPECT_FALSE(data->TriggerRemoteMusicBG());

    Store().SetInt("music_background", 2);  // a fetched value
    data->UpdateRemoteMusicBG();
    EXPECT_FALSE(data->IsEnableMusic());
    EXPECT_EQ(data->MusicBackgroundRemote(), 2);

    data->SetMusic(true);  // the player's later choice
    data->UpdateRemoteMusicBG();
    EXPECT_TRUE(data->IsEnableMusic());

    Store().SetInt("music_background", 3);
    data->UpdateRemoteMusicBG();
    EXPECT_TRUE(data->IsEnableMusic());
    Store().SetInt("music_background", 1);
    data->UpdateRemoteMusicBG();
    EXPECT_FALSE(data->IsEnableMusic());
    data->Save(true);
    EXPECT_NE(StoredText().find("\"_triggerRemoteMusicBG\":false,\"_musicBackgroundRemote\":1"), std::string::npos);
}

TEST_F(GameDataDailyTest, TheMusicSwitchFadesOutAndPlaysAgain) {
    auto* host = platform::GameObject::Create("SettingManager");
    auto* settings = host->AddComponent<SettingManager>();
    auto* music = host->AddComponent<platform::AudioSource>();
    music->SetClip(platform::AudioTable::Add("test_bgm", 120.f));
    music->SetLoop(true);
    music->Play();
    settings->musicAudioSource = music;

    data->SetMusic(false);
    EXPECT_NE(StoredText().find("\"isEnableMusic\":false"), std::string::npos);
    engine->RunSeconds(0.5);
    EXPECT_TRUE(music->isPlaying());  // fading over a second
    engine->RunSeconds(0.6);
    EXPECT_FALSE(music->isPlaying());

    data->SetMusic(true);
    engine->RunSeconds(1.5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NE(StoredText().find("\"isEnableMusic\":true"), std::string::npos);
}

}  // namespace
