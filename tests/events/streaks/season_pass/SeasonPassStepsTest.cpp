#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "boot/wiring/Wiring.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassStartStepSO.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

class Host : public platform::Behaviour {};

// A popup that shows until *closed.
platform::Routine Popup(int* shown, const bool* closed) {
    ++*shown;
    platform::WaitUntil wait{[closed] { return *closed; }};
    co_await wait;
}

platform::Routine RunStep(HomeFlowStepSO* step, bool* done) {
    co_await step->Execute();
    *done = true;
}

// A player record, the shipped remote table with the main pass switched on, and the clock set.
class SeasonPassStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 15, 5, 0, 0, DateTimeKind::Utc));
        // The shipped default table of remote values, so the switches have their rows.
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        wiring::LevelFlow();  // the golden-benefit reconciliation the end step runs
        GameData::Install(GameData::CreateGameData());
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        engine->RunFrames(1);
        engine->Store()->SetInt("masterpass_event", 1);
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        MasterPassEndStepSO::endPopup = nullptr;
        store.Clear();
        engine.reset();
        GameData::Install(nullptr);
        wiring::UnwireLevelFlow();
        platform::DeviceClock::Reset();
    }

    static int64_t Now() { return DateTime::UtcNow().ToUnixTimeSeconds(); }
    MasterPassPayload* Joined(bool started) {
        MasterPassPayload payload;
        payload.isInitialized = true;
        payload.joinedSession = true;
        payload.startedSession = started;
        payload.lastLoginUnixTime = Now() - 60;
        payload.endEventUnixTime = Now() + 86400;
        return store.Store(payload);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore store;  // declared after the engine: ends first
    Host* host = nullptr;
};

TEST_F(SeasonPassStepsTest, TheStartStepOpensFromLevel20ForAJoinedCycleNotYetStarted) {
    auto* step = platform::ScriptableObject::CreateInstance<MasterPassStartStepSO>();
    Joined(false);
    struct Case {
        int level;
        bool timeCheat;
        bool runs;
    };
    for (const Case c : {Case{19, false, false}, Case{20, false, true}, Case{20, true, false}}) {
        GameData::Instance()->SetLevel(c.level);
        MasterPassService::_isTimeSkipper = c.timeCheat;
        EXPECT_EQ(step->CanExecute(), c.runs) << "level " << c.level << " cheat " << c.timeCheat;
    }
    MasterPassService::_isTimeSkipper = false;
    EXPECT_FALSE(step->ForceBypassQuotaFlag);
    GameData::Instance()->SetForced(Feature::MasterPass);
    EXPECT_TRUE(step->CanExecute());
    EXPECT_TRUE(step->ForceBypassQuotaFlag) << "the forced mark runs past the quotas";

    Joined(true);
    EXPECT_FALSE(step->CanExecute()) << "a started cycle is not unlocked again";
    engine->Store()->SetInt("masterpass_event", 0);
    Joined(false);
    EXPECT_FALSE(step->CanExecute()) << "no pass switch on";
}

TEST_F(SeasonPassStepsTest, TheEndStepRunsFromThreeSecondsBeforeTheEndAndWaitsForTheEndPopup) {
    GameData::Instance()->SetLevel(30);
    auto* step = platform::ScriptableObject::CreateInstance<MasterPassEndStepSO>();
    int shown = 0;
    bool closed = false;
    MasterPassEndStepSO::endPopup = [&shown, &closed](MasterPassPayload*) { return Popup(&shown, &closed); };
    struct Case {
        int64_t secondsToEnd;
        bool timeCheat;
        int level;
        bool runs;
    };
    for (const Case c : {Case{4, false, 30, false}, Case{3, false, 30, true}, Case{-10, false, 30, true},
                         Case{3, true, 30, false}, Case{3, false, 19, false}}) {
        MasterPassPayload* payload = Joined(true);
        payload->endEventUnixTime = Now() + c.secondsToEnd;
        MasterPassService::_isTimeSkipper = c.timeCheat;
        GameData::Instance()->SetLevel(c.level);
        EXPECT_EQ(step->CanExecute(), c.runs) << c.secondsToEnd << " s to the end, cheat " << c.timeCheat
                                              << ", level " << c.level;
    }
    MasterPassService::_isTimeSkipper = false;
    GameData::Instance()->SetLevel(30);

    // The login time is brought up to now: a record last seen a day before its end runs now.
    MasterPassPayload* payload = Joined(true);
    payload->lastLoginUnixTime = Now() - 86400;
    payload->endEventUnixTime = Now();
    ASSERT_TRUE(step->CanExecute());
    EXPECT_EQ(MasterPassService::FindPayload()->lastLoginUnixTime, Now());

    bool done = false;
    host->StartCoroutine(RunStep(step, &done));
    engine->RunFrames(3);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(done) << "the step lasts as long as its popup";
    closed = true;
    engine->RunFrames(2);
    EXPECT_TRUE(done);

    // Without the end popup the ended cycle waits, and the step reports nothing it did not show.
    MasterPassEndStepSO::endPopup = nullptr;
    EXPECT_FALSE(step->CanExecute());
}

}  // namespace
