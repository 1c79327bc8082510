/*
 * Walks one player through two days of the step that offers the hard and super-hard kits, checking
 * when it agrees to run, which reason it reports and which popup comes up. SetUp writes a level
 * configuration to a temporary directory, starts an engine on it and installs a fresh player
 * record; the test then changes just the level, the switch and the device clock. RunAt joins the
 * step's decision to its coroutine, and its effects are read back from GameData, Metricove and
 * FrameManager. That state persists between runs, so the order of the RunAt calls is part of the
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "home/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "remote_config/Configs.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/offers/level_kit/HardLevelKitSO.h"
#include "shop/offers/level_kit/LevelKitPackPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Reason = HardLevelKitSO::Reason;

// Sixty levels in order, level 10 hard and level 11 super-hard; the kit switch on; 09:00 local
// time (UTC+7).
class HardLevelKitSOTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 2, 0, 0, DateTimeKind::Utc));
        std::string levels, order;
        for (int id = 1; id <= 60; ++id) {
            const int mode = id == 10 ? 1 : id == 11 ? 2 : 0;
            // The comma goes in front of every entry but the first, which keeps the joined text a
            // valid JSON array.
            levels += (id > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                      ",\"levelModeType\":" + std::to_string(mode) + "}";
            order += (id > 1 ? "," : "") + std::string("{\"index\":") + std::to_string(id) +
                     ",\"levelId\":" + std::to_string(id) + "}";
        }
        std::filesystem::create_directories(resources.path() / "Configs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine is created on the same directory.
        std::ofstream(resources.path() / "Configs" / "GeneralConfig.json")
            << "{\"levels\":[" << levels << "],\"levelOrder\":[" << order << "]}";
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "hard_super_hard_kit", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        LevelKitPackPopups::RegisterTemplates();
        step = platform::ScriptableObject::CreateInstance<HardLevelKitSO>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        // A run leaves home_auto_popup here, outside the fixture, so it is put back for the next
        // test.
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    GameData& Data() { return *GameData::Instance(); }
    // Decides at that level and, when it runs, runs it to its end.
    bool RunAt(int32_t level) {
        Data().level = level;
        // A refusal returns before any coroutine starts, so false also means that no popup was
        // opened by this call.
        if (!step->OnCanExecute()) return false;
        host->StartCoroutine(step->OnExecute());
        engine->RunFrames(2);
        return true;
    }
    template <class Popup>
    bool Showing() {
        // A popup that is missing and one that is found but inactive both count as not showing.
        Popup* popup = FrameManager::Instance()->CheckShowingFrame<Popup>();
        return popup && popup->gameObject().activeSelf();
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    struct Host : platform::Behaviour {};
    HardLevelKitSO* step = nullptr;
    Host* host = nullptr;
    platform::ScopedLogCapture log;
};

TEST_F(HardLevelKitSOTest, AKitStartsBeforeItsLevelAndReopensOnlyThere) {
    EXPECT_FALSE(RunAt(9)) << "below level 10 and a normal level";
    EXPECT_FALSE(RunAt(12)) << "a normal level";
    // Level 10 is refused here and accepted once the value is back at 1, so the switch alone makes
    // the difference.
    engine->Store()->SetInt("hard_super_hard_kit", 0);
    EXPECT_FALSE(RunAt(10)) << "switch off";
    engine->Store()->SetInt("hard_super_hard_kit", 1);

    ASSERT_TRUE(RunAt(10));
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(Reason::StartHard));
    EXPECT_EQ(Data().LastShowHardLevelKitUIVer(), 1);
    EXPECT_EQ(Data().HardLevelKitStartLevel(), 10);
    // The expected length is read from the configuration for the current pack, so the check holds
    // whichever pack the start picked.
    EXPECT_EQ(Data().HardLevelKitEndTime() - Data().HardLevelKitStartTime(),
              TimeSpan::FromSeconds(Configs::HardLevelKitDuration(Data().CurrentPackIndex())));
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
    EXPECT_TRUE(Showing<DoorToDoorPackPopup>());
    FrameManager::Instance()->CheckShowingFrame<DoorToDoorPackPopup>()->OnClickClose();

    // Still running at its level: the same skin again, the window untouched.
    const DateTime start = Data().HardLevelKitStartTime();
    DeviceClock::Advance(TimeSpan::FromMinutes(1));
    engine->RunFrames(30);
    ASSERT_TRUE(RunAt(10));
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(Reason::ReopenHard));
    // An unchanged start time and a look still at 1 tell a reopening from a second start.
    EXPECT_EQ(Data().HardLevelKitStartTime(), start);
    EXPECT_EQ(Data().LastShowHardLevelKitUIVer(), 1);
    EXPECT_TRUE(Showing<DoorToDoorPackPopup>());

    // A super-hard level the same day: a window started today rules it out.
    EXPECT_FALSE(RunAt(11));

    // The next day the super-hard kit takes its turn, in its switched skin; the hard kit waits.
    DeviceClock::Advance(TimeSpan::FromDays(1));
    // Must come before the run at level 11, which would make the super-hard kit the last one
    // shown.
    EXPECT_FALSE(RunAt(10)) << "the hard kit was the last one shown";
    ASSERT_TRUE(RunAt(11));
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(Reason::StartSuperHard));
    // The super-hard kit keeps its own look value: its first start brings it to 1, whatever the
    // hard kit's value is.
    EXPECT_EQ(Data().LastShowSuperHardLevelKitUIVer(), 1);
    EXPECT_TRUE(Showing<DroneShippingPackPopup>());
}

}  // namespace
