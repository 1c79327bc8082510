// The home entry's event work through the real services: an enabled, joined event of the entry
// has its cycle processed when the screen shows; a switched-off or unjoined one is left alone;
// joining waits for the unlock level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/wiring/Wiring.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "home/widgets/HomeController.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

// Callers choose only the id; the schedule keeps its default fields. Each call makes its own
// schedule object, so no two events share one.
std::shared_ptr<EventCycleConfigSO> Continuous(const std::string& id) {
    auto schedule = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
    auto config = std::make_shared<EventCycleConfigSO>();
    config->eventId = id;
    config->schedule = schedule;
    return config;
}

class HomeFrameEntryEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wiring::HomeScreen();
        // With the zone fixed at UTC+7 and the clock at 03:00 UTC, the test sees Thursday 5 March
        // 2026, 10:00 local, whatever zone the machine is in.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 5, 3, 0, 0, platform::DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // Both stores are reached through static calls and outlive a fixture, so what an earlier
        // test left in them is dropped before the first read.
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        GameData::Install(GameData::CreateGameData());
        HomeFrame::RegisterTemplates();
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
        auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        // "piggy_bank" has a remote switch, off unless the remote values turn it on; "chain_offer"
        // has none, so it is always on.
        database->events = {Continuous("joined_event"), Continuous("chain_offer"), Continuous("unjoined_event"),
                            Continuous("piggy_bank")};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object is off while the component is added, so the manager already has its database
        // when the object goes active.
        object->SetActive(false);
        object->AddComponent<EventCycleManager>()->database = database;
        object->SetActive(true);
    }
    // The plugin goes while the engine still runs, and the engine goes before the game record, so
    // scene objects are not left without a record during their own destruction.
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        engine.reset();
        GameData::Install(nullptr);
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        wiring::UnwireHomeScreen();
    }
    // Answers only whether a window is stored; the dates and the version are read because the call
    // needs somewhere to put them.
    static bool HasWindow(const std::string& id) {
        platform::DateTime start, end;
        int32_t version = 0;
        return EventIndexStorage::TryGetCycleWindow(id, start, end, version);
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Captures from the fixture's construction on, so lines logged during SetUp are included too.
    platform::ScopedLogCapture log;
};

TEST_F(HomeFrameEntryEventsTest, AShownHomeProcessesItsEnabledJoinedEvents) {
    // Guards the premise: if this event were on, the missing window expected below would prove
    // nothing.
    ASSERT_FALSE(EventService::IsEventEnabled("piggy_bank"));
    // Both joins come before the home exists, because the show itself processes the events.
    EventIndexStorage::EnsureJoined("chain_offer");
    EventIndexStorage::EnsureJoined("piggy_bank");

    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));

    EXPECT_TRUE(HasWindow("chain_offer"));
    EXPECT_TRUE(log->Contains("[EventCycleManager] chain_offer FIRST-INIT"));
    EXPECT_FALSE(HasWindow("piggy_bank"));
    EXPECT_FALSE(EventIndexStorage::HasJoined("unjoined_event"));
    // Joining is the condition here, not the switch: this event is in the database like the
    // others, yet its id may not even appear in the log.
    EXPECT_FALSE(log->Contains("unjoined_event"));
}

TEST_F(HomeFrameEntryEventsTest, JoiningWaitsForTheUnlockLevel) {
    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    const int32_t level = GameData::Instance()->Level();

    // The unlock level is inclusive: one level short leaves the event unjoined, and reaching it
    // exactly joins.
    frame->EnsureJoinEvent("joined_event", level + 1);
    EXPECT_FALSE(EventIndexStorage::HasJoined("joined_event"));
    frame->EnsureJoinEvent("joined_event", level);
    EXPECT_TRUE(EventIndexStorage::HasJoined("joined_event"));
}

}  // namespace
