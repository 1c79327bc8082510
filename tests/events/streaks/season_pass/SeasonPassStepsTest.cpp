/*
 * Checks when the season pass start and end steps may run, and that the end step lasts as long as
 * the popup it shows. The fixture builds an engine on the shipped configuration, installs a player
 * record and keeps the pass payload in a test store. Tests edit that payload, the player's level,
 * the pass switch and a static clock-cheat flag, then ask CanExecute. The end step is also run as
 * a coroutine on a host object, so frames must pass before its popup appears and again before it
 * finishes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "boot/wiring/Wiring.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassStartStepSO.h"
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

class Host : public platform::Behaviour {};

// Sets the flag once Execute has ended. Both pointers are raw and must stay valid until then.
platform::Routine RunStep(HomeFlowStepSO* step, bool* done) {
    co_await step->Execute();
    *done = true;
}

// A player record, the shipped remote table with the main pass switched on, and the clock set.
class SeasonPassStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Payload times are computed from this clock through Now(), so the tests work with seconds
        // relative to it.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 15, 5, 0, 0, DateTimeKind::Utc));
        // The shipped default table of remote values, so the switches have their rows.
        // The shipped pass configuration, whose skins name their end popups.
        const auto passConfig = resources.path() / "Configs" / "MasterPassConfigManagement.json";
        // copy_file does not create missing folders, so the parent has to exist first.
        std::filesystem::create_directories(passConfig.parent_path());
        std::filesystem::copy_file(platform::Resources::DefaultRoot() / "Configs" / "MasterPassConfigManagement.json",
                                   passConfig, std::filesystem::copy_options::overwrite_existing);
        // Comes after the copy, as the engine is pointed at this resource folder and the
        // configuration is loaded right after.
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        MasterPassConfigManagement::Instance()->Init();
        wiring::LevelFlow();  // the golden-benefit reconciliation the end step runs
        GameData::Install(GameData::CreateGameData());
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        engine->RunFrames(1);
        // Switches the main pass on; the start test writes 0 to the same key to see the step
        // refuse.
        engine->Store()->SetInt("masterpass_event", 1);
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        // Taken before a step can push a popup, so TearDown knows whether the templates were there
        // already. One name stands for all four.
        hadEndPopups = platform::Templates::Has(MasterPassEndPopup::TemplateName);
    }
    void TearDown() override {
        // The payload store is emptied while the engine still exists.
        store.Clear();
        engine.reset();
        // The end popups the end step's push registered.
        for (const char* name : {MasterPassEndPopup::TemplateName, MasterPassEndPopup::FestiveTemplateName,
                                 MasterPassEndPopup::HalloweenTemplateName, MasterPassEndPopup::SummerTemplateName})
            if (!hadEndPopups) platform::Templates::Unregister(name);
        GameData::Install(nullptr);
        wiring::UnwireLevelFlow();
        platform::DeviceClock::Reset();
    }

    static int64_t Now() { return DateTime::UtcNow().ToUnixTimeSeconds(); }
    // Builds a joined cycle last seen a minute ago and ending in a day (86400 s), so it is still
    // running by default. The local payload is gone on return: tests make further edits through
    // the returned pointer and take a new one after another call.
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
    bool hadEndPopups = false;
};

TEST_F(SeasonPassStepsTest, TheStartStepOpensFromLevel20ForAJoinedCycleNotYetStarted) {
    auto* step = platform::ScriptableObject::CreateInstance<MasterPassStartStepSO>();
    Joined(false);
    struct Case {
        int level;
        bool timeCheat;
        bool runs;
    };
    // Level 19 is just below the limit and 20 is on it; the third case keeps the passing level and
    // fails on the clock cheat alone.
    for (const Case c : {Case{19, false, false}, Case{20, false, true}, Case{20, true, false}}) {
        GameData::Instance()->SetLevel(c.level);
        MasterPassService::_isTimeSkipper = c.timeCheat;
        EXPECT_EQ(step->CanExecute(), c.runs) << "level " << c.level << " cheat " << c.timeCheat;
    }
    // The last case left this static flag true, which would also block the checks that follow.
    MasterPassService::_isTimeSkipper = false;
    // The ordinary runs above leave the flag off; it is on once CanExecute has passed with the
    // forced mark set.
    EXPECT_FALSE(step->ForceBypassQuotaFlag);
    GameData::Instance()->SetForced(Feature::MasterPass);
    EXPECT_TRUE(step->CanExecute());
    EXPECT_TRUE(step->ForceBypassQuotaFlag) << "the forced mark runs past the quotas";

    Joined(true);
    EXPECT_FALSE(step->CanExecute()) << "a started cycle is not unlocked again";
    engine->Store()->SetInt("masterpass_event", 0);
    // Back to a cycle not yet started, so the switch is the reason left for refusing, not the
    // started session.
    Joined(false);
    EXPECT_FALSE(step->CanExecute()) << "no pass switch on";
}

TEST_F(SeasonPassStepsTest, TheEndStepRunsFromThreeSecondsBeforeTheEndAndWaitsForTheEndPopup) {
    GameData::Instance()->SetLevel(30);
    auto* step = platform::ScriptableObject::CreateInstance<MasterPassEndStepSO>();
    struct Case {
        int64_t secondsToEnd;
        bool timeCheat;
        int level;
        bool runs;
    };
    // 4 s before the end is too early, 3 s is on the limit, and 10 s past the end still runs. The
    // last two cases take the passing 3 s and break one other condition each: the clock, then the
    // level.
    for (const Case c : {Case{4, false, 30, false}, Case{3, false, 30, true}, Case{-10, false, 30, true},
                         Case{3, true, 30, false}, Case{3, false, 19, false}}) {
        // A new payload for each case, because CanExecute changes the login time in the record.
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
    // Stored like this, login and end are 86400 s apart, far more than the 3 s allowed. The step
    // can run only because the login moves to now, which brings the gap to 0.
    payload->lastLoginUnixTime = Now() - 86400;
    payload->endEventUnixTime = Now();
    ASSERT_TRUE(step->CanExecute());
    // Read again through the service, so the check is on the record it holds.
    EXPECT_EQ(MasterPassService::FindPayload()->lastLoginUnixTime, Now());

    bool done = false;
    // The flag is a local, so the step has to end inside this test; hiding the popup below brings
    // that about.
    host->StartCoroutine(RunStep(step, &done));
    engine->RunFrames(3);
    MasterPassEndPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->TryFindActiveFrameOfType(popup)) << "the skin's end popup shows";
    // rfind from position 0 is a starts-with test: the object's name may have something after the
    // template name.
    EXPECT_EQ(popup->gameObject().name().rfind(MasterPassEndPopup::TemplateName, 0), 0u);
    EXPECT_FALSE(done) << "the step lasts as long as its popup";
    popup->Hide();
    engine->RunFrames(2);
    EXPECT_TRUE(done);

    // A skin without an end popup: the ended cycle waits, and the step reports nothing it did not
    // show.
    payload = Joined(true);
    payload->eventId = 9;
    // Zero seconds to the end was enough to run above, so the refusal comes from the skin.
    payload->endEventUnixTime = Now();
    MasterPassService::SavePayload(payload);
    EXPECT_FALSE(step->CanExecute());
}

}  // namespace
