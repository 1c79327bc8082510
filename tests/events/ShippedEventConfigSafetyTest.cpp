// The shipped event configurations must not let a device clock set back reopen a cycle that was
// already paid out: an event may start a new cycle on a reverted clock only when it runs on
// trusted time and takes part in the rollback (which reconciles its windows and keeps the paid
// cycle's payload). Every feature payload here records what was claimed, so the rule applies to
// every shipped event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CycleManagerTestSupport.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/engine/Resources.h"
#include "platform/json/Record.h"

namespace {

using namespace cycle_test;

struct ClaimPayload {
    bool claimed = false;
};
PLATFORM_RECORD(ClaimPayload, claimed)

class TrustedAt final : public EventTrustTimeSource {
  public:
    DateTimeOffset now;
    bool IsPresent() override { return true; }
    bool IsTrusted() override { return true; }
    DateTimeOffset Now() override { return now; }
};

class ShippedEventConfigSafetyTest : public CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        EventCycleDatabaseSO::EnsureRegistered();
        EventCycleRollbackConfigSO::EnsureRegistered();
        shipped = platform::Resources::Load<EventCycleDatabaseSO>(EventCycleDatabaseSO::Path);
        rollback = EventCycleRollbackPlugin::IndexConfigs(
            platform::Resources::LoadAll<EventCycleRollbackConfigSO>(EventCycleRollbackPlugin::ConfigResourcesPath));
    }
    EventCycleDatabaseSO* shipped = nullptr;
    EventCycleRollbackPlugin::ConfigMap rollback;
};

TEST_F(ShippedEventConfigSafetyTest, OnlyTrustedRollbackEventsMayResetOnARevertedClock) {
    ASSERT_NE(shipped, nullptr);
    ASSERT_FALSE(shipped->events.empty());
    for (const auto& config : shipped->events) {
        ASSERT_NE(config, nullptr) << "a shipped entry does not read";
        if (!config->resetPayloadOnRevertedTime) continue;
        EXPECT_TRUE(config->useTrustTime) << config->eventId;
        EXPECT_TRUE(rollback.count(config->eventId)) << config->eventId << " takes no part in the rollback";
    }
}

TEST_F(ShippedEventConfigSafetyTest, WinStreakRunsWeeklyOnTrustedTimeWithTheRollback) {
    ASSERT_NE(shipped, nullptr);
    std::shared_ptr<EventCycleConfigSO> winStreak;
    for (const auto& config : shipped->events)
        if (config && config->eventId == "win_streak") winStreak = config;
    ASSERT_TRUE(winStreak);
    EXPECT_TRUE(winStreak->useTrustTime);
    ASSERT_TRUE(winStreak->schedule);
    EXPECT_STREQ(winStreak->schedule->KindName(), "ContinuousIntervalAtWeekdaySchedule");
    EXPECT_TRUE(rollback.count("win_streak"));
}

TEST_F(ShippedEventConfigSafetyTest, AClockSetBackReopensNoPaidOutCycle) {
    ASSERT_NE(shipped, nullptr);
    // Trusted time stays where it was; only the device clock goes back.
    TrustedAt trusted;
    EventCycleManager::SetTrustTimeSource(&trusted);
    MakeManager(shipped->events);
    const DateTime firstEntry = Local(2026, 3, 10, 10);
    for (const std::string& id : manager->ConfiguredEventIds()) {
        SCOPED_TRACE(id);
        SetLocalNow(firstEntry);
        trusted.now = DateTimeOffset::Now();
        EventIndexStorage::EnsureJoined(id);
        manager->ProcessCycleOnHomeEnter(id, [id] { EventService::SavePayload(id, std::make_shared<ClaimPayload>()); });
        auto payload = EventService::GetPayload<ClaimPayload>(id);
        payload->claimed = true;  // the cycle's reward was paid out
        EventService::SavePayload(id, payload);
        DateTime start, end;
        const bool hadWindow = Stored(id, start, end);

        for (int daysBack : {1, 3, 8, 40}) {
            SetLocalNow(firstEntry - Days(daysBack));
            int inits = 0;
            manager->ProcessCycleOnHomeEnter(id, [&inits] { ++inits; });
            EXPECT_EQ(inits, 0) << daysBack << " days back";
            ASSERT_TRUE(EventService::FindPayload<ClaimPayload>(id)) << daysBack << " days back";
            EXPECT_TRUE(EventService::FindPayload<ClaimPayload>(id)->claimed) << daysBack << " days back";
            DateTime nowStart, nowEnd;
            EXPECT_EQ(Stored(id, nowStart, nowEnd), hadWindow);
            if (hadWindow) {
                EXPECT_EQ(nowStart, start) << daysBack << " days back";
            }
        }
        EXPECT_FALSE(log->Contains("REVERT-TIME-CUTOVER"));
    }
}

}  // namespace
