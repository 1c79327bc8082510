#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;
using platform::TimeSpan;

constexpr int64_t kNow = 1'772'384'370;  // 2026-03-01 16:59:30 UTC

// Rewarded ads during the hours after the first start: "rw_grace_period" counts once trusted time
// has arrived.
class RewardedGracePeriodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow));
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "rw_grace_period", "Type": 0, "DefaultValue": "24"},
                                          {"VariableName": "show_rw_rrday_based", "Type": 1, "DefaultValue": "false"},
                                          {"VariableName": "show_rw_rrday", "Type": 0, "DefaultValue": "0"})");
        GameData::Install(GameData::CreateGameData());
    }
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // The first start, that many hours before the device's now, as the boot records it (local).
    void StartedHoursAgo(double hours) {
        GameData::Instance()->SetTimeUserStartGame(DateTime::Now().AddHours(-hours));
    }
    // A trusted clock whose server time is the device's now shifted by that many hours.
    void TrustedAt(double hoursFromDevice) {
        auto* clock = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
        clock->HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kNow).AddHours(hoursFromDevice));
        ASSERT_TRUE(clock->IsTrusted());
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(RewardedGracePeriodTest, TheGracePeriodHoldsRewardedAdsBackOnceTimeIsTrusted) {
    struct Case {
        const char* name;
        double startedHoursAgo;
        double trustedShiftHours;
        bool allowed;
    };
    const Case cases[] = {
        {"an hour after the first start", 1, 0, false},
        {"just short of the period", 23.9, 0, false},
        {"the period over", 24, 0, true},
        {"long after", 500, 0, true},
        {"the trusted clock is what counts", 20, 5, true},
        {"a first start ahead of trusted time", 1, -2, true},
        {"a first start ahead of the device clock", -3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedHoursAgo(c.startedHoursAgo);
        TrustedAt(c.trustedShiftHours);
        EXPECT_EQ(Configs::CanShowRewarded("revive_level"), c.allowed);
        platform::Object::DestroyImmediate(platform::GameObject::Find("TrustTimeProvider"));
    }
}

TEST_F(RewardedGracePeriodTest, AllowedWithoutTrustedTimeOrWhenActiveDaysDecide) {
    StartedHoursAgo(1);
    // No trusted clock, and one that has not heard from its server: no period can be measured.
    EXPECT_TRUE(Configs::CanShowRewarded("revive_level"));
    EXPECT_EQ(platform::GameObject::Find("TrustTimeProvider"), nullptr) << "asking made no clock";
    auto* clock = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
    ASSERT_FALSE(clock->IsTrusted());
    EXPECT_TRUE(Configs::CanShowRewarded("revive_level"));

    // A recorded start that cannot be read is no reason to hold ads back.
    clock->HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kNow));
    EXPECT_FALSE(Configs::CanShowRewarded("revive_level"));
    GameData::Instance()->timeUserStartGame = "not a date";
    EXPECT_TRUE(Configs::CanShowRewarded("revive_level"));

    // Active days decide instead of the period when the remote switch says so.
    StartedHoursAgo(1);
    engine->Store()->SetInt("show_rw_rrday_based", 1);
    engine->Store()->SetInt("show_rw_rrday", 0);
    EXPECT_TRUE(Configs::CanShowRewarded("revive_level"));
}

}  // namespace
