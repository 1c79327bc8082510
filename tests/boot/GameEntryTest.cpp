/*
 * Boots a GameEntry over recording services and checks which calls it makes, in which order, and
 * when it leaves the entry scene. Boot() runs the start steps at once. The loading wait then needs
 * engine frames, and when it ends the finish steps run, the cloud gate closes and the scene
 * changes. Later tests raise events on the booted entry (pause, quit, day change, cloud restore,
 * ad close) and compare the calls recorded since the last clear. Tests that boot several times
 * destroy the entry and tick before the next round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "BootTestSupport.h"
#include "ads/AdLoading.h"
#include "ads/startup/CheckQC.h"
#include "ads/startup/AppOpenAdManager.h"
#include "gameplay/TempData.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using test::BootTest;

// Compared as a whole list, so an added, missing or moved start step fails the test. The cloud
// restore test also cuts its login triggers out of this list by name, so a change between
// MasterPassService and SecretDealService alters that expectation too.
const std::vector<std::string> kStartOrder = {
    "DynamicLanguagesFontLoader.UpdateNewLanguage",
    "AppServices.Initialize",
    "GameData.Load",
    "UserScoringData.InitValue",
    "HeartSystemManager.OnStart",
    "LocalNotificationService.OnEnterGame",
    "NotificationPermissionService.OnEntryStart",
    "EventConfigs.Init",
    "GameData.UpdateAddBoxSnapshot",
    "KitConfigManager.Load",
    "KitResource.LoadAsync",
    "GameData.CheckResetBoosterUsed",
    "GameData.CheckIncreaseDailyDay",
    "NoAdsPromptService.MigrateLegacyFlags",
    "DailyNoAdsService.SynchronizeDeviceDate",
    "DayChangeService.Init",
    "GameData.RemoveOldCoinSpendHistory",
    "UserSegmentData.LoginGame",
    "MasterPassService.TriggerLoginGame",
    "BlackFridayService.TriggerLoginGame",
    "ChristmasIapService.TriggerLoginGame",
    "DazzlingDropService.TriggerLoginGame",
    "ValentineIapService.TriggerLoginGame",
    "WomenDayService.TriggerLoginGame",
    "SpringDayIapService.TriggerLoginGame",
    "StarterPackIapService.TriggerLoginGame",
    "Recurring1Plus1Service.TriggerLoginGame",
    "RecurringOneOrAllService.TriggerLoginGame",
    "SummerOffer1Service.TriggerLoginGame",
    "SummerOffer2Service.TriggerLoginGame",
    "SecretDealService.TriggerLoginGame",
    "SurveyService.Init",
};

// Every step here converts stored state, so each runs. The season-pass steps run Summer first,
// then Halloween, each called once directly and then handed to the runner.
const std::vector<std::string> kFinishOrder = {
    "DataMigrationRunner.Run(win_streak_u87_progress)",
    "DataMigrationRunner.Run(win_streak_oct26_progress)",
    "MasterPassSummerPassMigrationStep.ReconcileCurrentCycle",
    "DataMigrationRunner.Run(master_pass_summer_pass_override)",
    "MasterPassHalloweenPassMigrationStep.ReconcileCurrentCycle",
    "DataMigrationRunner.Run(master_pass_halloween_pass_override)",
    "NoAdsTimeManager",
    "WelcomeBackRuntime",
    "OdeeoAds.NotifyLevelEnded",
};

// The first list is taken by value, so the append works on a copy and the shared constant stays as
// it was.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Follows a launch with an empty store from waking to gameplay. The calls made on waking are
// checked by position, the start and finish steps as whole lists.
TEST_F(BootTest, FirstLaunchRunsEveryServiceInOrderAndGoesToGameplay) {
    GameEntry& entry = Boot();
    EXPECT_TRUE(entry.isFirstOpen);
    EXPECT_EQ(services->calls.at(0), "KitSizeConverted.Orientation");
    // The run-long analytics components are made when the component wakes, before any frame.
    EXPECT_EQ(services->calls.at(1), "AnalyticsBoot.CreateRunServices");
    // First launch: the counter goes to 0, the new records are made, then this open is counted.
    EXPECT_EQ(
        std::vector<std::string>(services->calls.begin() + 2, services->calls.begin() + 5),
        (std::vector<std::string>{"RuzIRE.AppOpenCount", "GameData.CreateGameData", "RuzIRE.AppOpenCount"}));
    EXPECT_EQ(services->appOpenCount, 1);
    // This stored mark is what makes the next launch count as a later one; the tests below set it
    // by hand to skip the new-player path.
    EXPECT_EQ(engine->Store()->GetInt(KitEntryScene::NewGameKey, 0), 1);
    EXPECT_TRUE(entry.IsStartRoutineDone());
    // Right after Boot() the record ends with the last start step. The finish steps must wait for
    // the loading to end, so they appear only in the comparison after the scene change.
    EXPECT_EQ(CallsFrom(kStartOrder.front()), kStartOrder);

    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200));
    EXPECT_EQ(CallsFrom(kStartOrder.front()), Concat(kStartOrder, kFinishOrder));
    EXPECT_TRUE(TempData::IsDoneLoading);

    // The no-connection prompt is tried 2 s after the first scene change.
    engine->RunSeconds(1.9);
    // The two runs add up to 2.1 s, so the checks sit on either side of the 2 s delay: nothing at
    // 1.9 s, the prompt tried by 2.1 s.
    EXPECT_FALSE(Called("NoConnectionService.TryShowNoConnectionPopUp"));
    engine->RunSeconds(0.2);
    EXPECT_TRUE(Called("NoConnectionService.TryShowNoConnectionPopUp"));
    EXPECT_TRUE(TempData::IsAllowShowNoConnectionPopUp);
}

// With the mark stored, no new record is created, and the stored count goes on from 4 to 5 instead
// of restarting at 0.
TEST_F(BootTest, ALaterLaunchCountsTheOpenWithoutANewPlayer) {
    engine->Store()->SetInt(KitEntryScene::NewGameKey, 1);
    services->appOpenCount = 4;
    GameEntry& entry = Boot();
    EXPECT_FALSE(entry.isFirstOpen);
    EXPECT_FALSE(Called("GameData.CreateGameData"));
    EXPECT_EQ(services->appOpenCount, 5);
}

TEST_F(BootTest, TheOpenCounterStopsAtItsLargestValue) {
    engine->Store()->SetInt(KitEntryScene::NewGameKey, 1);
    // Adding one to the largest int32_t would be signed overflow, which is undefined in C++, so
    // the counter has to stay where it is.
    services->appOpenCount = std::numeric_limits<int32_t>::max();
    Boot();
    EXPECT_EQ(services->appOpenCount, std::numeric_limits<int32_t>::max());
}

// Start steps are guarded one by one. The recording services note a call before it throws, so the
// list is the same as in a clean boot even though two of its steps fail.
TEST_F(BootTest, AThrowingStepIsLoggedByNameAndTheRestStillRuns) {
    services->throwing = {"HeartSystemManager.OnStart", "SurveyService.Init", "NoAdsTimeManager"};
    Boot();
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[Boot] Start step HeartSystemManager.OnStart failed: "
                              "broken HeartSystemManager.OnStart"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "SurveyService.Init failed"));
    EXPECT_EQ(CallsFrom(kStartOrder.front()), kStartOrder);
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200));
    // WelcomeBackRuntime comes right after the throwing NoAdsTimeManager in the finish order, so
    // its call shows that these steps are guarded separately as well.
    EXPECT_TRUE(Called("WelcomeBackRuntime"));
}

// Unlike the start steps, the migrations share one guard: the first that throws ends the rest of
// the group. The failure must still let the gate close and the scene change, or the player would
// be stuck on the loading screen.
TEST_F(BootTest, FailingMigrationsAreGuardedAndTheSceneStillChanges) {
    services->throwing = {"MasterPassSummerPassMigrationStep.ReconcileCurrentCycle"};
    Boot();
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200));
    EXPECT_TRUE(log->Contains(
        platform::LogType::Error,
        "[BootCloud] Entry data migrations failed: broken MasterPassSummerPassMigrationStep.ReconcileCurrentCycle"));
    // The Halloween step comes after the throwing Summer step in the same group, so it is skipped
    // in this boot.
    EXPECT_FALSE(Called("MasterPassHalloweenPassMigrationStep.ReconcileCurrentCycle"));
    EXPECT_FALSE(GameEntry::BootCloudApplyGateOpen());
}

// From level 15, with the switch on and a cycle manager, the player joins and the token steps run
// first of the entry migrations: the reset of the records their empty forms left, then the three
// conversions in order. Below 15, or with the switch off, none runs (so none is recorded).
TEST_F(BootTest, TokenCollectionJoinsFromLevelFifteen) {
    const std::vector<std::string> tokenSteps = {
        "EventCycleManager.EnsureJoined(token_collection)",
        "DataMigrationRunner.Run(token_collection_empty_step_records_reset)",
        "DataMigrationRunner.Run(token_collection_event_cycle_v2)",
        "DataMigrationRunner.Run(token_collection_legacy_home_flow)",
        "DataMigrationRunner.Run(token_collection_threshold_mapping)",
        "DataMigrationRunner.Run(win_streak_u87_progress)",
    };
    // Supplies the cycle manager the join needs. It stays on for every case, so level and switch
    // alone decide the outcome.
    services->eventCycle = true;
    struct Case {
        int level;
        bool enabled;
        bool runs;
    };
    for (Case c : {Case{14, true, false}, Case{15, true, true}, Case{40, true, true}, Case{40, false, false}}) {
        // The services object is shared by all rounds, so calls left from the previous boot would
        // satisfy or spoil this round's checks.
        services->calls.clear();
        services->level = c.level;
        services->tokenCollection = c.enabled;
        GameEntry& entry = Boot();
        engine->RunUntil([&] { return entry.IsBootFinished(); }, 200);
        // When the token steps should run, the comparison starts at the join; otherwise it starts
        // at the win-streak step, the first migration of an ordinary boot.
        const std::vector<std::string> from = CallsFrom(c.runs ? tokenSteps.front() : kFinishOrder.front());
        const std::vector<std::string> expected = c.runs ? tokenSteps : std::vector<std::string>{kFinishOrder.front()};
        // Compares only as many calls as are expected, because other finish steps follow. The min
        // keeps the range inside the vector when fewer were recorded, so the test fails with a
        // readable difference instead of reading past the end.
        EXPECT_EQ(std::vector<std::string>(from.begin(), from.begin() + std::min(from.size(), expected.size())),
                  expected)
            << c.level << " " << c.enabled;
        // Stops before the last entry: the win-streak step runs in every case and is listed only
        // to show that the token steps come before it.
        for (size_t i = 0; i + 1 < tokenSteps.size(); ++i) EXPECT_EQ(Called(tokenSteps[i]), c.runs) << tokenSteps[i];
        // The entry is destroyed and a frame is run so that the next round boots without the old
        // component still listening.
        platform::Object::Destroy(&entry.gameObject());
        engine->Tick();
    }
}

// Level 1 goes to Gameplay whatever the switch says. At level 4 the switch decides: Home when off,
// Gameplay when on. At level 5 the switch no longer matters and the player goes Home, so cases 4
// and 5 pin the upper limit.
TEST_F(BootTest, SceneChoiceFollowsLevelAndRemovePreviewSwitch) {
    struct Case {
        int level;
        bool removePreview;
        const char* scene;
    };
    for (Case c : {Case{1, false, "Gameplay"}, Case{1, true, "Gameplay"}, Case{4, false, "Home"},
                   Case{4, true, "Gameplay"}, Case{5, true, "Home"}, Case{30, false, "Home"}}) {
        services->level = c.level;
        services->removePreview = c.removePreview;
        GameEntry& entry = Boot();
        ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() != GameScenes::EntryScene; }, 200));
        EXPECT_EQ(ActiveScene(), c.scene) << "level " << c.level << " preview " << c.removePreview;
        platform::Object::Destroy(&entry.gameObject());
        engine->Tick();
    }
}

// ---------------------------------------------------------------- loading time and trusted time

TEST_F(BootTest, TrustedTimeThatNeverComesEndsTheWaitAfterThreeRealSeconds) {
    test::FakeTrustTime clock;
    services->trustTime = &clock;
    GameEntry& entry = Boot();
    EXPECT_EQ(clock.requests, 1);
    // Game time stands still for the wait: it counts real time.
    platform::Time::SetTimeScale(0.f);
    // With game time frozen, a positive load time would never run out. Zero takes it out of the
    // wait, so trusted time alone holds the boot.
    entry.totalTimeLoad = 0.f;
    engine->RunUntil([&] { return entry.IsBootFinished(); }, 1000);
    // The wait ends at about 3 s of real time although the time scale is 0; a timeout counted in
    // game time would never fire here.
    EXPECT_NEAR(platform::Time::realtimeSinceStartup(), 3.0, 0.05);
    EXPECT_EQ(log->CountContaining("[TrustTime] Entry wait timeout"), 1);
    clock.Arrive();  // too late: nobody listens any more
    engine->RunFrames(5);
    EXPECT_EQ(log->CountContaining("[TrustTime] Entry wait timeout"), 1);
}

// The boot ends when both conditions hold, the load time and trusted time. Here the first is met
// at 1 s, and the arrival after 1.5 s ends the wait on the next frame, well before the 3 s
// timeout.
TEST_F(BootTest, TrustedTimeArrivingEndsTheWaitWithTheLoadTime) {
    test::FakeTrustTime clock;
    services->trustTime = &clock;
    GameEntry& entry = Boot();
    engine->RunSeconds(1.5);  // the load time (1 s) is over, trusted time is not
    EXPECT_FALSE(entry.IsBootFinished());
    clock.Arrive();
    engine->Tick();
    EXPECT_TRUE(entry.IsBootFinished());
    EXPECT_FALSE(log->Contains("[TrustTime] Entry wait timeout"));
}

// The bar shows tracked time over total time but keeps its highest value. The test changes the
// total while loading to push that ratio down, then moves it close to the end.
TEST_F(BootTest, ProgressNeverMovesBackAndShowsTruncatedPercent) {
    GameEntry& entry = Boot([](GameEntry& e) { e.totalTimeLoad = 10.f; });
    auto* slider = entry.loading_slider.Get();
    auto* text = entry.txt_progress.Get();
    engine->RunSeconds(2.0);
    float before = slider->value();
    // 2 s of a 10 s load gives 2 / 10 = 0.2.
    EXPECT_NEAR(before, 0.2f, 0.01f);
    entry.totalTimeLoad = 20.f;  // lengthened: the bar waits instead of moving back
    engine->RunSeconds(1.0);
    // By now 3 s of 20 s would give 0.15, below the 0.2 already shown, so the slider keeps its old
    // value.
    EXPECT_FLOAT_EQ(slider->value(), before);
    entry.totalTimeLoad = 10.f;
    entry.timeLoadTracking = 9.95f;
    engine->Tick();
    // At 9.95 s of 10 s the ratio is above 99.5 %. Rounding would show 100% while the boot is
    // still waiting; cutting off the fraction shows 99%.
    EXPECT_EQ(text->text(), "99%");
    EXPECT_FALSE(entry.IsBootFinished());
}

TEST_F(BootTest, LoadingShortensOnOpenedAdQcConfigAndBlockedAds) {
    struct Case {
        const char* what;
        bool adsBlocked;
        bool showOpenAds;
        bool showOpenAdsFirstOpen;
        // The launch adds one before the config is judged: 0 becomes 1, the first open, and 1
        // becomes 2, where the first-open switch no longer applies.
        int appOpenCount;  // before this launch
        bool adOpens;
        bool shortened;
    };
    // Each row isolates one reason to stop waiting for an ad. In the last row the config alone
    // would keep the full wait, as in the second-open row, so the shortening there comes from the
    // opened ad.
    for (Case c : {Case{"ads blocked", true, true, true, 3, false, true},
                   Case{"open ads off", false, false, true, 3, false, true},
                   Case{"first open, first-open ads off", false, true, false, 0, false, true},
                   Case{"second open, first-open ads off", false, true, false, 1, false, false},
                   Case{"an app-open ad opened", false, true, true, 3, true, true}}) {
        // Keeps the new-player path from resetting the counter to 0, so each row's appOpenCount is
        // the one the launch starts from.
        engine->Store()->SetInt(KitEntryScene::NewGameKey, 1);
        services->adsBlocked = c.adsBlocked;
        services->remoteShowOpenAds = c.showOpenAds;
        services->remoteShowOpenAdsFirstOpen = c.showOpenAdsFirstOpen;
        services->appOpenCount = c.appOpenCount;
        GameEntry& entry = Boot([](GameEntry& e) { e.totalTimeLoad = 10.f; });
        engine->RunSeconds(0.5);
        entry.checkQc->OnConfigFetched.Invoke();
        if (c.adOpens) entry.appOpen->OnAdOpenedEvent.Invoke();
        // Only 2.5 s of the 10 s load have passed by now, so a finished boot means that the wait
        // was cut short.
        engine->RunSeconds(2.0);
        EXPECT_EQ(entry.IsBootFinished(), c.shortened) << c.what;
        EXPECT_EQ(entry.aoaOpened, c.adOpens) << c.what;
        platform::Object::Destroy(&entry.gameObject());
        engine->Tick();
    }
}

// ---------------------------------------------------------------- boot cloud gate

TEST_F(BootTest, TheGateIsOpenFromTheStartAndClosesWhenTheBootFinishes) {
    // The gate is static and already open before any entry exists, so it can be read without one.
    EXPECT_TRUE(GameEntry::BootCloudApplyGateOpen());
    GameEntry& entry = Boot();
    EXPECT_TRUE(log->Contains("[BootCloud] Boot gate OPEN"));
    // The handler looks at the gate when the backend reports ready. While the boot is still
    // loading the gate is open, so the background sync is started.
    services->backendReady.Invoke();  // ready while loading: the boot sync starts
    EXPECT_TRUE(log->Contains("[BootCloud] Firebase READY. GateOpen=True"));
    EXPECT_TRUE(log->Contains("[BootCloud] Kick boot cloud sync"));
    EXPECT_TRUE(Called("CloudSyncService.SyncCloudInBackground(Boot)"));
    engine->RunUntil([&] { return entry.IsBootFinished(); }, 200);
    EXPECT_TRUE(log->Contains("[BootCloud] Boot finished -> CLOSE gate (prepare change scene)"));
    EXPECT_FALSE(GameEntry::BootCloudApplyGateOpen());
    services->backendReady.Invoke();  // runs once: removed itself
    EXPECT_EQ(log->CountContaining("Firebase READY"), 1);
}

// The mirror case: the backend comes up after the boot has closed the gate, so no boot sync may
// start. The store holds no new-game mark, which makes this a fresh install, and the session it
// finds signed in is signed out.
TEST_F(BootTest, ABackendReadyAfterTheBootSkipsTheSyncAndSignsOutAFreshInstall) {
    services->signedIn = true;
    GameEntry& entry = Boot();
    engine->RunUntil([&] { return entry.IsBootFinished(); }, 200);
    services->backendReady.Invoke();
    EXPECT_TRUE(log->Contains("[BootCloud] Firebase READY. GateOpen=False"));
    EXPECT_TRUE(log->Contains("[BootCloud] Firebase ready BUT gate already CLOSED -> skip kick boot sync"));
    EXPECT_FALSE(Called("CloudSyncService.SyncCloudInBackground(Boot)"));
    EXPECT_TRUE(Called("AuthService.SignOut"));
}

// The first event, a failed fetch, uses up the handler. The later successful one adds no calls, so
// the list holds a single set of follow-up steps and no config reload.
TEST_F(BootTest, RemoteValuesFetchedRunsOnceAndSkipsTheReloadAfterAFailure) {
    Boot();
    services->remoteFetched.Invoke(false);
    services->remoteFetched.Invoke(true);
    EXPECT_EQ(
        CallsFrom("NotificationPermissionService.OnEntryRemoteConfigFetched"),
        (std::vector<std::string>{"NotificationPermissionService.OnEntryRemoteConfigFetched",
                                  "GameData.UpdateRemoteMusicBG", "GameData.TryGetSpecialDealStartTime"}));
}

// ---------------------------------------------------------------- app state

TEST_F(BootTest, PauseResumeFocusAndQuitReachTheirServices) {
    GameEntry& entry = Boot();
    engine->RunUntil([&] { return entry.IsBootFinished(); }, 200);
    // Drops the calls of the boot, so the exact lists below hold what each app event caused.
    services->calls.clear();
    engine->SetPaused(true);
    // The order matters: the add-box snapshot is refreshed before the record is saved, and the
    // notifications are rebuilt last.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"GameData.UpdateAddBoxSnapshot", "GameData.Save",
                                                         "LocalNotificationService.Rebuild"}));
    services->calls.clear();
    engine->SetPaused(false);
    engine->SetFocused(false);
    engine->SetFocused(true);
    // One list covers three events: resume, focus lost and focus regained. Together they make two
    // calls, so an extra save or a second snapshot from any of them would fail here.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"LocalNotificationService.OnEnterGame",
                                                         "GameData.UpdateAddBoxSnapshot"}));
    services->calls.clear();
    engine->Quit();
    // Quitting also saves the scoring data, which a pause does not, and uses the quit variant of
    // the notification rebuild.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"GameData.Save", "UserScoringData.Save",
                                                         "LocalNotificationService.RebuildOnQuit"}));
    EXPECT_TRUE(log->Contains("Save On Application Quit"));
}

// A day change repeats a part of the start steps. The Valentine, Women's Day, Spring Day,
// recurring and summer offers get their login trigger at boot but not here, so this list is
// written out instead of cut from kStartOrder.
TEST_F(BootTest, DayChangeListenersGoWithTheEntryComponent) {
    GameEntry& entry = Boot();
    services->calls.clear();
    services->dayChanged.Invoke();
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{
                  "DailyNoAdsService.SynchronizeDeviceDate", "GameData.RemoveOldCoinSpendHistory",
                  "UserSegmentData.LoginGame", "MasterPassService.TriggerLoginGame",
                  "BlackFridayService.TriggerLoginGame", "ChristmasIapService.TriggerLoginGame",
                  "DazzlingDropService.TriggerLoginGame", "StarterPackIapService.TriggerLoginGame",
                  "SecretDealService.TriggerLoginGame"}));
    platform::Object::Destroy(&entry.gameObject());
    engine->Tick();
    services->calls.clear();
    services->dayChanged.Invoke();
    // The event source outlives the entry. A handler left behind would still be called after the
    // component is gone, so destroying the entry must remove them all.
    EXPECT_TRUE(services->calls.empty());
    EXPECT_EQ(KitEntryScene::Instance(), nullptr);
}

// A restore replaces the player's data in a running game, so most start steps and the migrations
// run again over the loaded values. The expected list is assembled from the boot lists; its first
// six finish entries are the migrations, so a migration added to kFinishOrder needs that number
// raised too.
TEST_F(BootTest, CloudRestoreReinitialisesInOrder) {
    GameEntry& entry = Boot();
    engine->RunUntil([&] { return entry.IsBootFinished(); }, 200);
    services->calls.clear();
    entry.InitForSyncCloud(false);
    std::vector<std::string> expected = {"RuzIRE.ShowBanner",
                                         "CloudSyncService.ReloadRuntimeDataFromPrefs",
                                         "WelcomeBackRuntime",
                                         "UserScoringData.InitValue",
                                         "HeartSystemManager.OnStart",
                                         "CampaignSegmentService.MigrateLegacySegmentIdIfNeeded",
                                         "GameData.CheckResetBoosterUsed",
                                         "GameData.CheckIncreaseDailyDay",
                                         "NoAdsPromptService.MigrateLegacyFlags",
                                         "DailyNoAdsService.SynchronizeDeviceDate",
                                         "GameData.GetSpecialDealStartTime",
                                         "UserSegmentData.LoginGame"};
    // Every login trigger of the boot but the secret deal's, which runs after the migrations here.
    auto first = std::find(kStartOrder.begin(), kStartOrder.end(), "MasterPassService.TriggerLoginGame");
    auto secretDeal = std::find(kStartOrder.begin(), kStartOrder.end(), "SecretDealService.TriggerLoginGame");
    // The end of the range is exclusive, so this copies the triggers from MasterPassService up to
    // SummerOffer2Service and leaves the secret deal out.
    expected.insert(expected.end(), first, secretDeal);
    // The migrations: the two win-streak steps and the two season-pass steps (each reconciled
    // directly, then run).
    expected.insert(expected.end(), kFinishOrder.begin(), kFinishOrder.begin() + 6);
    expected.insert(expected.end(), {"SecretDealService.TriggerLoginGame", "TempData.InitForSyncCloud"});
    // The recording world makes no welcome-back runtime, so the re-creation step is skipped.
    expected.erase(std::find(expected.begin(), expected.end(), "WelcomeBackRuntime"));
    EXPECT_EQ(services->calls, expected);

    // The migrations are guarded here as at boot.
    services->throwing = {"MasterPassSummerPassMigrationStep.ReconcileCurrentCycle"};
    // Cleared again, so the final call and the banner call found below belong to this second
    // restore.
    services->calls.clear();
    entry.InitForSyncCloud(true);
    EXPECT_TRUE(Called("TempData.InitForSyncCloud"));
    // The argument selects the banner call: true hides the banner, while false showed it in the
    // first restore.
    EXPECT_TRUE(Called("RuzIRE.HideBanner"));
}

// ---------------------------------------------------------------- the ad cover

// The cover around a full-screen ad lives on the kept entry object with one hidden overlay over
// every scene; an app-open ad's close takes it down. (Nothing in the game opens it: opened here.)
TEST_F(BootTest, TheAdCoverLivesOnTheEntryAndAnAppOpenAdsCloseTakesItDown) {
    GameEntry& entry = Boot();
    engine->Tick();
    AdLoading* cover = AdLoading::Instance();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(&cover->gameObject(), &entry.gameObject());
    ASSERT_EQ(cover->containers.size(), 1u);
    platform::GameObject* overlay = cover->containers[0].Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->activeSelf());

    cover->Open();
    EXPECT_TRUE(overlay->activeSelf());
    entry.appOpen->OnAdClosedEvent.Invoke();
    // Raising the close event on the app-open manager is enough to hide the overlay, so the entry
    // has connected the two. The static displayed flag must drop as well, or code reading it would
    // still see a cover.
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(AdLoading::isAdsLoadingDisplayed);

    platform::Object::Destroy(&entry.gameObject());
    engine->Tick();
    // The cover shares the entry's object and dies with it. Its static instance has to become
    // null, since a kept pointer would refer to a destroyed component.
    EXPECT_EQ(AdLoading::Instance(), nullptr);
}

}  // namespace
