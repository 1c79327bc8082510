#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/StoreService.h"
#include "platform/ui/Text.h"
#include "remote_config/Configs.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "shop/support/OneStepFlow.h"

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
            levels += (id > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                      ",\"levelModeType\":" + std::to_string(mode) + "}";
            order += (id > 1 ? "," : "") + std::string("{\"index\":") + std::to_string(id) +
                     ",\"levelId\":" + std::to_string(id) + "}";
        }
        std::filesystem::create_directories(resources.path() / "Configs");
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
        if (!step->OnCanExecute()) return false;
        host->StartCoroutine(step->OnExecute());
        engine->RunFrames(2);
        return true;
    }
    template <class Popup>
    bool Showing() {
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
    engine->Store()->SetInt("hard_super_hard_kit", 0);
    EXPECT_FALSE(RunAt(10)) << "switch off";
    engine->Store()->SetInt("hard_super_hard_kit", 1);

    ASSERT_TRUE(RunAt(10));
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(Reason::InitHardKit));
    EXPECT_EQ(Data().LastShowHardLevelKitUIVer(), 1);
    EXPECT_EQ(Data().HardLevelKitStartLevel(), 10);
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
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(Reason::HomeAutoPopupHardKit));
    EXPECT_EQ(Data().HardLevelKitStartTime(), start);
    EXPECT_EQ(Data().LastShowHardLevelKitUIVer(), 1);
    EXPECT_TRUE(Showing<DoorToDoorPackPopup>());

    // A super-hard level the same day: a window started today rules it out.
    EXPECT_FALSE(RunAt(11));

    // The next day the super-hard kit takes its turn, in its switched skin; the hard kit waits.
    DeviceClock::Advance(TimeSpan::FromDays(1));
    EXPECT_FALSE(RunAt(10)) << "the hard kit was the last one shown";
    ASSERT_TRUE(RunAt(11));
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(Reason::InitSuperHardKit));
    EXPECT_EQ(Data().LastShowSuperHardLevelKitUIVer(), 1);
    EXPECT_TRUE(Showing<DroneShippingPackPopup>());
}

// Which kit may start on which day: one start a calendar day (a kit that ends after midnight still
// takes the next day), the kits take turns, and each start switches that kit's look.
TEST_F(HardLevelKitSOTest, KitDays) {
    struct Row {
        int day;
        int hour;  // local
        int level;
        int expected;  // a reason, or -1 for none
        int look;      // the kit's look value after the row (when it ran)
    };
    const int none = -1;
    const Row rows[] = {
        {0, 23, 10, static_cast<int>(Reason::InitHardKit), 1},  // starts 23:58, ends 00:03 the next day
        {1, 9, 11, none, 0},                                       // the end time falls on today
        {2, 9, 10, none, 0},                                       // the hard kit started last
        {2, 9, 11, static_cast<int>(Reason::InitSuperHardKit), 1},
        {2, 9, 10, none, 0},                                       // a kit date is today
        {3, 9, 11, none, 0},                                       // the super-hard kit started last
        {3, 9, 10, static_cast<int>(Reason::InitHardKit), 0},    // the other look this time
        {3, 9, 10, static_cast<int>(Reason::HomeAutoPopupHardKit), 0},
    };
    for (const Row& row : rows) {
        const int minute = row.hour == 23 ? 58 : 0;
        // Local time is UTC+7.
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 0, 0, 0, DateTimeKind::Utc) + TimeSpan::FromDays(row.day) +
                               TimeSpan::FromHours(row.hour - 7) + TimeSpan::FromMinutes(minute));
        const bool ran = RunAt(row.level);
        const std::string where = "day " + std::to_string(row.day) + " level " + std::to_string(row.level);
        ASSERT_EQ(ran ? step->GetReason() : none, row.expected) << where;
        if (!ran) continue;
        const bool superHard = row.level == 11;
        EXPECT_EQ(superHard ? Data().LastShowSuperHardLevelKitUIVer() : Data().LastShowHardLevelKitUIVer(), row.look)
            << where;
        LevelKitPackPopup* shown = superHard ? static_cast<LevelKitPackPopup*>(
                                                   FrameManager::Instance()->CheckShowingFrame<ArcaneSupplyPackPopup>())
                                             : FrameManager::Instance()->CheckShowingFrame<MagicSpellPackPopup>();
        if (!shown || !shown->gameObject().activeSelf())
            shown = superHard ? static_cast<LevelKitPackPopup*>(
                                    FrameManager::Instance()->CheckShowingFrame<DroneShippingPackPopup>())
                              : FrameManager::Instance()->CheckShowingFrame<DoorToDoorPackPopup>();
        ASSERT_TRUE(shown && shown->gameObject().activeSelf()) << where;
        EXPECT_EQ(shown->Kind(), HardLevelKitTypes::SkinFor(superHard, row.look)) << where;
        shown->OnClickClose();
        engine->RunFrames(30);
    }
}

// The kit popup holds the flow the step paused: its close resumes it before hiding (the next step
// must not see the popup leave with the flow still held), the end of the kit's window resumes it
// too, and a purchase only hides (the purchase presentation resumes it when it ends).
TEST_F(HardLevelKitSOTest, TheKitPopupReleasesTheHeldFlowOnCloseAndTimeOutButNotOnPurchase) {
    enum class End { Close, TimeOut, Purchase };
    const struct {
        End end;
        bool resumed;
    } rows[] = {{End::Close, true}, {End::TimeOut, true}, {End::Purchase, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.end));
        // A fresh record each row: a new kit, the door-to-door look first.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Data().level = 10;
        HomeFlowManager* flow = test::StartOneStepFlow(*host, step);
        platform::GameObject* flowObject = &flow->gameObject();
        engine->RunFrames(2);
        auto* popup = FrameManager::Instance()->CheckShowingFrame<DoorToDoorPackPopup>();
        ASSERT_TRUE(popup && popup->gameObject().activeSelf());
        ASSERT_TRUE(flow->IsPaused());

        int hides = 0;
        bool pausedAtHide = false;
        platform::Delegate<FrameBase*> onHidden{[&](FrameBase* frame) {
            if (frame != popup) return;
            ++hides;
            pausedAtHide = flow->IsPaused();
        }};
        FrameBase::OnFrameHidden.Add(onHidden);
        switch (row.end) {
            case End::Close: popup->OnClickClose(); break;
            case End::Purchase: popup->PurchaseSuccess(platform::StoreProduct{}); break;
            case End::TimeOut:
                DeviceClock::Advance(TimeSpan::FromMinutes(21));
                ASSERT_TRUE(engine->RunUntil([&] { return hides > 0; }, 200));
                EXPECT_EQ(popup->eventTimer->text(), "00:00:00");
                break;
        }
        EXPECT_EQ(hides, 1);
        EXPECT_EQ(flow->IsPaused(), !row.resumed);
        if (row.end == End::Close) {
            EXPECT_FALSE(pausedAtHide) << "resumed before the hide";
        }
        FrameBase::OnFrameHidden.Remove(onHidden);
        platform::Object::DestroyImmediate(flowObject);
        engine->RunFrames(2);
    }
}

}  // namespace
