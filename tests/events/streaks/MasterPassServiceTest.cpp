#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/TempDir.h"

namespace {

TEST(MasterPassServiceTest, AnalyticsFeatureFollowsThePassSkin) {
    const std::pair<std::optional<int32_t>, int32_t> cases[] = {
        {std::nullopt, 2}, {0, 2}, {1, 2}, {2, 17}, {3, 19}, {4, 2}, {-1, 2}};
    for (const auto& [skin, feature] : cases) {
        std::optional<MasterPassPayload> payload;
        if (skin) {
            payload.emplace();
            payload->eventId = *skin;
        }
        EXPECT_EQ(static_cast<int32_t>(MasterPassService::GetMetricoveFeatureType(payload ? &*payload : nullptr)),
                  feature)
            << (skin ? *skin : -99);
    }
}

TEST(MasterPassServiceTest, PassCountIsReadFromItsKeyEachTime) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    auto engine = std::make_unique<platform::Engine>(options);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(2), 0);
    engine->Store()->SetInt("master_pass_event_2_count", 4);
    engine->Store()->SetInt("master_pass_event_3_count", 1);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(2), 4);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(3), 1);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(0), 0);
}

TEST(MasterPassServiceTest, LoginOnAnEarlierLocalDayFlagsANewLoginDay) {
    // 00:30 local in UTC+7 is still the day before in UTC: the local dates decide.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
    const platform::DateTime now(2026, 3, 1, 17, 30, 0, platform::DateTimeKind::Utc);  // 00:30 on 2 March local
    platform::DeviceClock::SetUtcNow(now);
    struct Case {
        const char* name;
        int64_t lastLogin;
        bool newDay;
    };
    const int64_t nowUnix = now.ToUnixTimeSeconds();
    const Case cases[] = {
        {"an hour ago, the day before locally", nowUnix - 3600, true},
        {"ten minutes ago, the same local day", nowUnix - 600, false},
        {"no login stamped", 0, false},
    };
    test::MasterPassPayloadStore pass;
    for (const Case& c : cases) {
        MasterPassService::_isNewLoginDay = false;
        MasterPassPayload payload;
        payload.lastLoginUnixTime = c.lastLogin;
        pass.Store(payload);
        MasterPassService::TriggerLoginGame();
        EXPECT_EQ(MasterPassService::IsNewLoginDay(), c.newDay) << c.name;
    }
    pass.Clear();
    MasterPassService::TriggerLoginGame();
    EXPECT_FALSE(MasterPassService::IsNewLoginDay()) << "no record";
    MasterPassService::_isNewLoginDay = false;
    platform::DeviceClock::Reset();
    platform::TimeZoneInfo::SetLocal(nullptr);
}

}  // namespace
