#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/Feature.h"
#include "player_data/record/GameData.h"
#include "shop/special_deal/SpecialDealStepSO.h"
#include "shop/special_deal/SpecialDealPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Reason = SpecialDealStepSO::Reason;

// A non-paying player at 10:00 local time (UTC+7), the starter-pack switch off and a one-hour deal.
class SpecialDealStepSOTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
        std::filesystem::create_directories(resources.path() / "Configs");
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "specialdeal_duration", "Type": 0, "DefaultValue": "3600"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        SpecialDealPopup::RegisterTemplate();
        step = platform::ScriptableObject::CreateInstance<SpecialDealStepSO>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        TempData::IsSpecialDealNewCycle = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    GameData& Data() { return *GameData::Instance(); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    struct Host : platform::Behaviour {};
    SpecialDealStepSO* step = nullptr;
    Host* host = nullptr;
    platform::ScopedLogCapture log;
};

TEST_F(SpecialDealStepSOTest, ReasonsInTheirOrder) {
    struct Row {
        const char* name;
        bool forced, pastEnd, lastChanceUsed, bought;
        int level;
        bool newCycle;
        int expected;  // a reason, or -1
    };
    const int none = -1;
    const int first = static_cast<int>(Reason::FirstTime);
    const int last = static_cast<int>(Reason::LastChance);
    const int cycle = static_cast<int>(Reason::NewCycle);
    const Row rows[] = {
        {"forced and past its end: the first time wins", true, true, false, false, 20, true, first},
        {"past its end, never bought", false, true, false, false, 20, true, last},
        {"last chance used, a new cycle from level 16", false, true, true, false, 16, true, cycle},
        {"running deal, a new cycle at level 16", false, false, false, false, 16, true, cycle},
        {"level 15 with the switch off: no new cycle", false, false, false, false, 15, true, none},
        {"no new cycle raised", false, false, false, false, 30, false, none},
        {"bought: no last chance, no new cycle", false, true, false, true, 30, true, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Data().ClearForced(Feature::SpecialDeal);
        if (row.forced) Data().MarkForced(Feature::SpecialDeal);
        Data().SetSpecialDealStartTime(DateTime::Now() - TimeSpan::FromHours(row.pastEnd ? 2 : 0));
        Data().SetSpecialLastChance(row.lastChanceUsed);
        RuzIRE::SetIsBuySpecialDeal(row.bought);
        Data().level = row.level;
        TempData::IsSpecialDealNewCycle = row.newCycle;
        step->ForceBypassQuotaFlag = false;
        const bool ok = step->OnCanExecute();
        EXPECT_EQ(ok ? step->GetReason() : none, row.expected);
        // Only the first time and the last chance skip the show quota.
        EXPECT_EQ(step->ForceBypassQuotaFlag, ok && row.expected != cycle);
    }
}

TEST_F(SpecialDealStepSOTest, TheFirstTimeClearsItsMarkAndOpensThePopup) {
    Data().MarkForced(Feature::SpecialDeal);
    TempData::IsSpecialDealNewCycle = true;
    ASSERT_TRUE(step->OnCanExecute());
    host->StartCoroutine(step->OnExecute());
    engine->RunFrames(2);
    EXPECT_FALSE(Data().HasForced(Feature::SpecialDeal));
    EXPECT_FALSE(TempData::IsSpecialDealNewCycle);
    SpecialDealPopup* popup = FrameManager::Instance()->CheckShowingFrame<SpecialDealPopup>();
    ASSERT_TRUE(popup && popup->gameObject().activeSelf());
    EXPECT_TRUE(log->Contains("SpecialDealStepSO - Execute First Time"));
    // Shown once: the mark is gone, so the next home entry has no first time.
    EXPECT_NE(step->OnCanExecute() ? step->GetReason() : -1, static_cast<int>(Reason::FirstTime));
}

}  // namespace
