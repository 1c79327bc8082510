// The returning-player values the analytics layer reads: the "user_lapse" text, the clock it is
// read at, and the diagnostic trail of what was sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kMidnight = 20'600 * kDay;  // 00:00:00 UTC

// An engine with a store, a player record, and device clocks that stand still.
class WelcomeBackClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kMidnight + 100));
        platform::DeviceClock::SetTickCount64(1'000'000);
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        GameData::Install(GameData::CreateGameData());
        WelcomeBackDiagnostics::ClearHistory();
    }
    void TearDown() override {
        WelcomeBackDiagnostics::ClearHistory();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    void TrustedAt(int64_t unixSeconds) {
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(unixSeconds));
        ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(WelcomeBackClockTest, NowIsTheDeviceClockUntilTimeIsTrustedThenTheTrustedTime) {
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 100);
    EXPECT_FALSE(TrustTimeProvider::Exists()) << "reading the time made no provider";

    TrustTimeProvider::Instance();
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 100) << "a provider still waiting for its server";

    TrustedAt(kMidnight + 5 * kDay);
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 5 * kDay);
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kMidnight - 10 * kDay));
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 5 * kDay) << "the device clock no longer counts";
}

TEST_F(WelcomeBackClockTest, EachSentValueIsRecordedWithBothClocksAndTheStateInABoundedTrail) {
    GameData::Instance()->WelcomeBack().lapseDays = 4;
    GameData::Instance()->WelcomeBack().cycleId = "wb-7";
    WelcomeBackDiagnostics::RecordPropertySet("4_1_0");
    ASSERT_EQ(WelcomeBackDiagnostics::Count(), 1u);
    const WelcomeBackDiagnostics::PropertySet first = WelcomeBackDiagnostics::Newest(WelcomeBackDiagnostics::Count() - 1);
    EXPECT_EQ(first.value, "4_1_0");
    EXPECT_EQ(first.recordedUtc.ToUnixTimeSeconds(), kMidnight + 100);
    EXPECT_EQ(first.providerUtc, kMidnight + 100);
    EXPECT_FALSE(first.trusted);
    EXPECT_NE(first.snapshot.find("\"lapseDays\":4"), std::string::npos) << first.snapshot;
    EXPECT_NE(first.snapshot.find("\"cycleId\":\"wb-7\""), std::string::npos) << first.snapshot;

    TrustedAt(kMidnight + kDay);
    GameData::Install(nullptr);
    WelcomeBackDiagnostics::RecordPropertySet("4_0_0");
    const WelcomeBackDiagnostics::PropertySet& second = WelcomeBackDiagnostics::Newest(0);
    EXPECT_TRUE(second.trusted);
    EXPECT_EQ(second.recordedUtc.ToUnixTimeSeconds(), kMidnight + 100);
    EXPECT_EQ(second.providerUtc, kMidnight + kDay);
    EXPECT_FALSE(second.snapshot.empty()) << "a record without a player record says so";

    for (size_t i = 0; i < WelcomeBackDiagnostics::Capacity; ++i)
        WelcomeBackDiagnostics::RecordPropertySet("v" + std::to_string(i));
    ASSERT_EQ(WelcomeBackDiagnostics::Count(), WelcomeBackDiagnostics::Capacity);
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(WelcomeBackDiagnostics::Count() - 1).value, "v0") << "the oldest went first";
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(0).value,
              "v" + std::to_string(WelcomeBackDiagnostics::Capacity - 1));

    engine.reset();
    EXPECT_TRUE((WelcomeBackDiagnostics::Count() == 0)) << "the trail belongs to one run";
}

}  // namespace
