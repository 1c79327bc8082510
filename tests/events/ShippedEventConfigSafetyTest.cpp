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
#include "events/UserEventCycleSnapshot.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/engine/Resources.h"
#include "platform/json/Record.h"
#include "player_data/cloud/EventIds.h"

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

// The ids the game asks the cycle manager about: every id whose payload travels with the cloud
// save, and the Labor Day offer, which the one-plus-one offer runs on inside its window.
std::vector<std::string> AskedIds() {
    std::vector<std::string> ids = EventIds::All();
    ids.push_back(EventIds::LaborDayIap);
    return ids;
}

// Every asked id is registered and has a non-empty window at any date: a missing entry would
// leave the feature unjoinable (the manager joins configured events only).
TEST_F(ShippedEventConfigSafetyTest, EveryAskedIdHasAWindowAtAnyDate) {
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(log->Count("[EventCycleDatabaseSO]"), 0) << log->All();
    MakeManager(shipped->events);
    const DateTime dates[] = {Local(2026, 11, 20, 8), Local(2026, 12, 31, 23, 30), Local(2027, 5, 1, 12),
                              Local(2027, 8, 15, 3)};
    for (const std::string& id : AskedIds()) {
        SCOPED_TRACE(id);
        const auto config = manager->FindConfig(id);
        ASSERT_TRUE(config && config->enabled && config->schedule);
        const std::string kind = config->schedule->KindName();
        const bool repeats = kind == "WeeklyAtSchedule" || kind == "ContinuousIntervalAtWeekdaySchedule" ||
                             kind == "MonthlyFirstDayAtSchedule" || kind == "FixedPeriodSchedule";
        for (const DateTime at : dates) {
            SCOPED_TRACE(at.ToString("yyyy-MM-dd HH:mm"));
            SetLocalNow(at);
            UserEventCycleSnapshot snapshot;
            ASSERT_TRUE(manager->GetSnapshot(id, snapshot));
            EXPECT_GT(snapshot.cycleEndLocal, snapshot.cycleStartLocal);
            EXPECT_GE(snapshot.cycleStartLocal.Year(), 2026);
            EXPECT_LE(snapshot.cycleEndLocal.Year(), 2027);
            if (repeats) {
                // A repeating event's window is the one around now, the last one before a gap, or
                // (the token collection's first-join grace in a gap) the coming one.
                const DateTime now = EventCycleManager::GetNowForEvent(id);
                TimeSpan period, duration;
                if (!config->schedule->TryGetFixedPeriod(period, duration)) period = Days(31);  // calendar months
                if (snapshot.cycleStartLocal <= now)
                    EXPECT_LT(now - snapshot.cycleStartLocal, period);
                else
                    EXPECT_LT(snapshot.cycleStartLocal - now, period);
            }
        }
    }
}

// Each dated event runs in its season (without a remote lifecycle, on its configured window), and
// the month from 2026-11-01 meets the umbrella, anniversary, Thanksgiving, Black Friday and Christmas ones.
TEST_F(ShippedEventConfigSafetyTest, EachSeasonalEventRunsInItsSeason) {
    ASSERT_NE(shipped, nullptr);
    MakeManager(shipped->events);
    const struct {
        const char* id;
        DateTime at;
    } cases[] = {
        {"hallo_ween", Local(2026, 10, 31, 20)},         {"halloween_iap", Local(2026, 10, 25, 12)},
        {"dazzling_drop", Local(2026, 11, 14, 12)},      {"thanks_giving", Local(2026, 11, 26, 12)},
        {"black_friday", Local(2026, 11, 27, 12)},       {"christmas_iap_endless", Local(2026, 12, 24, 12)},
        {"christmas_iap_wishlist", Local(2026, 12, 24, 12)}, {"christmas_iap_bonus", Local(2026, 12, 24, 12)},
        {"christmas_minigame", Local(2026, 12, 24, 12)}, {"anniversary_1plus2", Local(2026, 12, 20, 12)},
        {"valentine_iap_deal", Local(2027, 2, 14, 12)},  {"blooming_iap_gift", Local(2027, 3, 8, 12)},
        {"spring_iap_gift", Local(2027, 3, 21, 12)},     {"laborday_1plus1", Local(2027, 5, 1, 12)},
        {"summer_offer1", Local(2026, 6, 5, 12)},        {"summer_offer2", Local(2026, 6, 20, 12)},
        {"card_rush_bd", Local(2027, 6, 18, 12)},        {"party_duties", Local(2026, 11, 20, 12)},
        {"birthday_box", Local(2026, 11, 20, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SetLocalNow(c.at);
        UserEventCycleSnapshot snapshot;
        ASSERT_TRUE(manager->GetSnapshot(c.id, snapshot));
        EXPECT_TRUE(snapshot.isActiveNow) << snapshot.cycleStartLocal.ToString("yyyy-MM-dd HH:mm") << ".."
                                          << snapshot.cycleEndLocal.ToString("yyyy-MM-dd HH:mm");
        // Three weeks on, the single window is over.
        SetLocalNow(c.at + Days(21));
        ASSERT_TRUE(manager->GetSnapshot(c.id, snapshot));
        EXPECT_FALSE(snapshot.isActiveNow);
    }
}

// The events that take part in the rollback run on trusted time and have a rollback
// configuration; the others keep the device clock.
TEST_F(ShippedEventConfigSafetyTest, TheRollbackEventsRunOnTrustedTime) {
    ASSERT_NE(shipped, nullptr);
    for (const auto& config : shipped->events) {
        ASSERT_NE(config, nullptr);
        SCOPED_TRACE(config->eventId);
        const bool rollbackEvent = config->eventId == "win_streak" || config->eventId == "ca2_cardtreasures" ||
                                   config->eventId == "chain_offer";
        EXPECT_EQ(config->useTrustTime, rollbackEvent);
        EXPECT_EQ(rollback.count(config->eventId) > 0, rollbackEvent);
    }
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
