/*
 * Drives the notification permission flow through the service's static entry points, then checks
 * what was asked of the system, what was stored and what is due to be shown next. The fixture
 * starts an engine on two temporary directories with a two-row remote table and adds a host whose
 * coroutines that engine steps frame by frame. Tests seed the device store, the platform's
 * permission state and its scripted answer, call the service, and read back counters, flags and
 * log lines. A show level of 0 asks while the app loads; a positive one leaves the question to an
 * in-game prompt driven by levels won. Service and platform keep static state, so both are reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "notifications/NotificationPermissionService.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// Empty on purpose: it only gives the tests a behaviour on a game object, which is what the entry
// calls take and what coroutines are started on.
class Host : public platform::Behaviour {};

class NotificationPermissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The show level defaults to 0 here, so a test that does not store another value runs in
        // the mode that asks at loading. The engine comes first because the game object and
        // Store() depend on it.
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "level_show_notification_popup", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""})");
        host = platform::GameObject::Create("Entry")->AddComponent<Host>();
        // Each case is a fresh process on a device never asked.
        NotificationPermissionPlatform::ResetForTests();
        NotificationPermissionService::ResetForTests();
    }
    // Both counters are running totals since the last platform reset. A test that loops over rows
    // must either reset the platform for each row or compare differences.
    static int Requests() { return NotificationPermissionPlatform::RequestCount(); }
    static int SettingsOpened() { return NotificationPermissionPlatform::OpenSettingsCount(); }
    // The game record, the services and the two notification classes are reached through statics,
    // so whatever stays installed here would be seen by the next test.
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        NotificationPermissionPlatform::ResetForTests();
        NotificationPermissionService::ResetForTests();
    }
    // A record with `won` levels won.
    static void Won(int32_t won) {
        // The record is created once and then reused, so a test may call this many times and also
        // step back, as from 21 wins to 20.
        if (!GameData::Instance()) GameData::Install(GameData::CreateGameData());
        // The record holds the level to be played next: 20 wins are stored as level 21.
        GameData::Instance()->level = won + 1;
    }
    // Runs the routine on the entry host, 60 frames a second, until it ends (bounded).
    bool RunToEnd(platform::Routine routine, int maxFrames = 60 * 130) {
        // The flag is shared between the wrapping coroutine and the predicate. If the frame limit
        // is hit, this function returns while the coroutine is still suspended, and a flag on the
        // stack would be gone when it resumes. The default limit of 130 seconds leaves room for a
        // request that waits 120 seconds for an answer.
        auto done = std::make_shared<bool>(false);
        host->StartCoroutine(Finishing(std::move(routine), done));
        return engine->RunUntil([done] { return *done; }, maxFrames);
    }
    // Parameters are taken by value so that they live in the coroutine's own frame; references
    // would dangle once RunToEnd has returned.
    static platform::Routine Finishing(platform::Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }
    // Reads the subscription from outside: at least one handler on the token event counts as
    // subscribed.
    static bool MessagingSubscribed() { return platform::Services::Messaging().TokenReceived().Count() > 0; }
    // Dereferences the engine, so it is usable only between SetUp and the engine's reset in
    // TearDown.
    platform::DeviceStore& Store() { return *engine->Store(); }

    // The directories are declared before the engine because members are destroyed in reverse
    // order: an engine still alive at that point goes before the folders it works on.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::Behaviour* host = nullptr;
};

TEST_F(NotificationPermissionTest, AnAnswerAfterTheLoadingScreenDefersTheRequestToTheNextStart) {
    platform::ScopedLogCapture log;
    NotificationPermissionService::OnEntryStart(host);
    // The second argument says that the loading screen was already left. The request is then only
    // recorded as pending, so the count stays at 0.
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, true);
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(NotificationPermissionService::PendingLoadingRequest());

    // The next start of the app (the stored state is what carries over).
    NotificationPermissionService::OnEntryStart(host);
    // The deferred request goes out from the start call itself, before this start's remote config
    // arrives.
    EXPECT_EQ(Requests(), 1) << "asked during the next start";
    // Asking clears the stored mark; left set, it would bring a request on the following start as
    // well.
    EXPECT_FALSE(NotificationPermissionService::PendingLoadingRequest());
    // No frames are run in this test, so with no scripted answer the request has to finish inside
    // the start call.
    EXPECT_TRUE(log->Contains("[Notification] Loading request result: NoAnswer"));

    // Config arriving during loading would normally ask, but the deferred request has already used
    // up this start's one request.
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_EQ(Requests(), 1) << "one request per start";
}

TEST_F(NotificationPermissionTest, TheLoadingRequestFollowsTheModeAndThePermission) {
    struct Case {
        const char* name;
        // 0 selects the request at loading; a positive level selects prompt mode.
        int32_t showLevel;
        NativePermissionState state;
        bool leftLoading;
        int requests;
        bool pendingAfter;
    };
    const Case cases[] = {
        {"during loading", 0, NativePermissionState::NotDetermined, false, 1, false},
        {"denied is asked again", 0, NativePermissionState::Denied, false, 1, false},
        {"already granted", 0, NativePermissionState::Granted, false, 0, false},
        {"prompt mode clears a deferred request", 20, NativePermissionState::NotDetermined, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetInt(NotificationPermissionService::RcLevelKey, c.showLevel);
        // Only the prompt row starts with a deferred request, as it has to show both that the
        // request is not made and that its mark is removed.
        Store().SetInt(NotificationPermissionService::PrefPendingLoadingRequest, c.showLevel > 0 ? 1 : 0);
        NotificationPermissionPlatform::SetState(c.state);
        // The counter is not reset between rows, so each row compares against its own starting
        // value.
        const int before = Requests();

        // The cached mode at entry is the same value: a deferred request in prompt mode stays unasked.
        NotificationPermissionService::OnEntryStart(host);
        // The start call above opens a new start for each row. Without it the second row could not
        // ask, since the first row has already made its request.
        NotificationPermissionService::OnEntryRemoteConfigFetched(host, c.leftLoading);
        EXPECT_EQ(Requests() - before, c.requests);
        EXPECT_EQ(NotificationPermissionService::PendingLoadingRequest(), c.pendingAfter);
    }
}

TEST_F(NotificationPermissionTest, APlayerPastTheShowLevelGetsOneCatchUpShow) {
    GameData::Install(GameData::CreateGameData());
    // The level is set directly and OnLevelWon is not called, so the catch-up can come only from
    // the config call comparing 45 wins with the show level of 20.
    GameData::Instance()->level = 46;  // 45 won
    Store().SetInt(NotificationPermissionService::RcLevelKey, 20);
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_TRUE(NotificationPermissionService::CatchUpShow());

    // The first half left the mark in the store. It has to go, or the second half would read the
    // old mark instead of a new decision.
    Store().DeleteKey(NotificationPermissionService::PrefCatchUpShow);
    Store().SetInt(NotificationPermissionService::PrefNativeDenied, 1);
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_FALSE(NotificationPermissionService::CatchUpShow()) << "a player the system denied gets none";
}

// Show level 20 over a player's wins: nothing at 19; the 20th marks and forces the first show;
// its showing stores 20; due again from 30 while the permission is missing; a grant ends it.
TEST_F(NotificationPermissionTest, ThePromptShowsAtTheShowLevelAndEveryTenWinsAfter) {
    // A value written under this key in the device store is read as the remote one, so no fetch is
    // needed.
    Store().SetInt(NotificationPermissionService::RcLevelKey, 20);
    Won(19);
    NotificationPermissionService::OnLevelWon();
    EXPECT_FALSE(NotificationPermissionService::PendingFirstShow());
    EXPECT_FALSE(NotificationPermissionService::IsFirstShowNow());
    EXPECT_FALSE(NotificationPermissionService::ShouldShowNow());

    Won(20);
    // The first-show mark is set by the win that reaches the show level exactly. A count already
    // beyond it, such as 45, sets nothing.
    NotificationPermissionService::OnLevelWon();
    EXPECT_TRUE(NotificationPermissionService::PendingFirstShow());
    EXPECT_TRUE(NotificationPermissionService::IsFirstShowNow());
    Won(21);  // one more win before the home flow ran: the mark still holds
    EXPECT_TRUE(NotificationPermissionService::ShouldShowNow());

    // MarkShown stores the current win count, so the record goes back to 20 to make the later
    // arithmetic start from there.
    Won(20);
    NotificationPermissionService::MarkShown();
    EXPECT_EQ(NotificationPermissionService::LastShownWonLevel(), 20);
    EXPECT_FALSE(NotificationPermissionService::PendingFirstShow());
    // Flushed at once: a fresh store on the same directory reads it.
    EXPECT_EQ(platform::DeviceStore::Open(data.path())->GetInt(NotificationPermissionService::PrefLastShownWonLevel, -1), 20);

    // Starts at 20 again on purpose: repeating the win that set the first-show mark must not set
    // it once the prompt has been shown. At 29 the distance is 9, one short of a reshow.
    for (int32_t won = 20; won <= 29; ++won) {
        Won(won);
        NotificationPermissionService::OnLevelWon();
        EXPECT_FALSE(NotificationPermissionService::ShouldShowNow()) << won;
        EXPECT_FALSE(NotificationPermissionService::IsFirstShowNow()) << won;
    }
    Won(30);
    // 30 - 20 = 10 wins since the last showing, which is enough.
    EXPECT_TRUE(NotificationPermissionService::ShouldShowNow());
    EXPECT_FALSE(NotificationPermissionService::IsFirstShowNow()) << "a reshow is not forced";
    // Now 30 is stored: 39 is 9 wins away and stays quiet, 40 is 10 away and is due.
    NotificationPermissionService::MarkShown();
    Won(39);
    EXPECT_FALSE(NotificationPermissionService::ShouldShowNow()) << "each showing restarts the count";
    Won(40);
    EXPECT_TRUE(NotificationPermissionService::ShouldShowNow());
    // Nothing tells the service about this change, so the following check passes only if the
    // permission is read from the platform when asked.
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    EXPECT_FALSE(NotificationPermissionService::ShouldShowNow()) << "granted from the settings";
}

TEST_F(NotificationPermissionTest, ACatchUpAt45ShowsAtTheNextHomeFlowOnce) {
    Store().SetInt(NotificationPermissionService::RcLevelKey, 20);
    Won(45);
    NotificationPermissionService::OnLevelWon();
    // Nothing has been shown yet, which reads as a last win count of -1. That value is not a base
    // for the ten-win rule; otherwise 45 - (-1) = 46 would make the prompt due here.
    EXPECT_FALSE(NotificationPermissionService::ShouldShowNow()) << "the win count passed 20 long ago";

    NotificationPermissionService::OnEntryStart(host);
    // This call sets the catch-up mark, and the mark alone makes the prompt due in the checks
    // below.
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_TRUE(NotificationPermissionService::CatchUpShow());
    EXPECT_TRUE(NotificationPermissionService::ShouldShowNow());
    EXPECT_FALSE(NotificationPermissionService::IsFirstShowNow()) << "no forced first show";
    EXPECT_EQ(Requests(), 0) << "prompt mode asks nothing at loading";

    // Clears the catch-up mark and stores 45. The stored count is what keeps the next config call
    // from granting another catch-up.
    NotificationPermissionService::MarkShown();
    EXPECT_FALSE(NotificationPermissionService::CatchUpShow());
    EXPECT_FALSE(NotificationPermissionService::ShouldShowNow());
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_FALSE(NotificationPermissionService::CatchUpShow()) << "shown once: no second catch-up";
    // 45 + 10 = 55, the first count at which the normal reshow rule applies.
    Won(55);
    EXPECT_TRUE(NotificationPermissionService::ShouldShowNow()) << "then the ten-win reshow";
}

// The notify-me action: when the system will not ask, the settings screen and no request;
// otherwise the dialog's answer, with a refusal faster than a dialog also opening the settings.
TEST_F(NotificationPermissionTest, NotifyMeAsksOrOpensTheSettingsByStateStoredRefusalAndAnswerTime) {
    using Kind = NativePermissionAnswer::Kind;
    struct Case {
        const char* name;
        NativePermissionState state;
        // Seeds the refusal kept in the device store, which is separate from the platform's own
        // state: a stored refusal sends the player to the settings even while the system says not
        // determined.
        bool storedDenial;
        NativePermissionAnswer answer;
        int requests, settings;
        bool deniedAfter;
        NativePermissionState stateAfter;
    };
    // The first three rows script a grant although no request is expected, so a wrong request
    // would show up twice: in the count and as a granted state afterwards. The rows of 3 and 0.2
    // seconds lie on either side of the limit that tells a real dialog from an instant refusal.
    const Case cases[] = {
        {"denied", NativePermissionState::Denied, false, {Kind::GrantAfter, 1}, 0, 1, false, NativePermissionState::Denied},
        {"blocked", NativePermissionState::Blocked, false, {Kind::GrantAfter, 1}, 0, 1, false,
         NativePermissionState::Blocked},
        {"refused before", NativePermissionState::NotDetermined, true, {Kind::GrantAfter, 1}, 0, 1, true,
         NativePermissionState::NotDetermined},
        {"refused after 3 s", NativePermissionState::NotDetermined, false, {Kind::DenyAfter, 3}, 1, 0, true,
         NativePermissionState::Denied},
        {"refused in 0.2 s", NativePermissionState::NotDetermined, false, {Kind::DenyAfter, 0.2}, 1, 1, true,
         NativePermissionState::Denied},
        {"granted", NativePermissionState::NotDetermined, false, {Kind::GrantAfter, 2}, 1, 0, false,
         NativePermissionState::Granted},
        {"no answer in 120 s", NativePermissionState::NotDetermined, false, {Kind::Never, 0}, 1, 0, false,
         NativePermissionState::NotDetermined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroes the counters, so the expected numbers are absolute here. It has to come before
        // the state and answer are set, or it would wipe them.
        NotificationPermissionPlatform::ResetForTests();
        NotificationPermissionPlatform::SetState(c.state);
        NotificationPermissionPlatform::SetAnswer(c.answer);
        // Written for each row, including the 0: the platform reset does not touch the device
        // store, and a refusal from the previous row would still be there.
        Store().SetInt(NotificationPermissionService::PrefNativeDenied, c.storedDenial ? 1 : 0);
        ASSERT_TRUE(RunToEnd(NotificationPermissionService::HandleNotifyMe()));
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(SettingsOpened(), c.settings);
        EXPECT_EQ(NotificationPermissionService::NativeDenied(), c.deniedAfter);
        EXPECT_EQ(NotificationPermissionPlatform::GetState(), c.stateAfter);
    }
}

TEST_F(NotificationPermissionTest, TheRefusalsSpeedIsMeasuredInRealTimeNotGameTime) {
    // A paused game's clock stands still: a 3-second answer would read as one without a dialog.
    platform::Time::SetTimeScale(0);
    NotificationPermissionPlatform::SetAnswer({NativePermissionAnswer::Kind::DenyAfter, 3});
    // The result is kept and asserted later because a failing ASSERT leaves the function at once,
    // and the time scale would stay at 0 for the tests that follow.
    const bool ended = RunToEnd(NotificationPermissionService::HandleNotifyMe());
    platform::Time::SetTimeScale(1);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(NotificationPermissionService::NativeDenied());
    // Three real seconds count as a dialog the player answered, so the settings stay closed.
    EXPECT_EQ(SettingsOpened(), 0);
}

TEST_F(NotificationPermissionTest, AGrantSubscribesToPushMessagesOnceTheBackendIsReady) {
    NotificationPermissionPlatform::SetAnswer({NativePermissionAnswer::Kind::GrantAfter, 1});
    ASSERT_TRUE(RunToEnd(NotificationPermissionService::HandleNotifyMe()));
    EXPECT_FALSE(MessagingSubscribed()) << "the backend is not ready";

    backend_test::RunUntilReady(*engine);
    // The first grant left the permission given. Going back to an unasked state lets the second
    // call request again, this time with the backend ready.
    NotificationPermissionPlatform::ResetForTests();
    NotificationPermissionPlatform::SetAnswer({NativePermissionAnswer::Kind::GrantAfter, 1});
    ASSERT_TRUE(RunToEnd(NotificationPermissionService::HandleNotifyMe()));
    EXPECT_TRUE(MessagingSubscribed());
}

TEST_F(NotificationPermissionTest, AGrantAtLoadingSubscribesToPushMessages) {
    backend_test::RunUntilReady(*engine);
    NotificationPermissionPlatform::SetAnswer({NativePermissionAnswer::Kind::GrantAfter, 1});
    // Capture has to begin before the entry calls, as the result line checked below is logged
    // while frames run.
    platform::ScopedLogCapture log;
    // Nothing is pending, so this call only opens the start; the request comes from the config
    // call after it.
    NotificationPermissionService::OnEntryStart(host);
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_TRUE(NotificationPermissionService::LoadingRequestStarted());
    // 90 frames are 1.5 seconds at 60 a second, enough for the answer scripted after 1 second.
    engine->RunFrames(90);
    EXPECT_TRUE(log->Contains("[Notification] Loading request result: Granted"));
    EXPECT_TRUE(MessagingSubscribed());
    EXPECT_EQ(Requests(), 1);
}

TEST_F(NotificationPermissionTest, ResetForDebugForgetsThePromptsStoredState) {
    for (const char* key :
         {NotificationPermissionService::PrefLastShownWonLevel, NotificationPermissionService::PrefNativeDenied,
          NotificationPermissionService::PrefPendingFirstShow, NotificationPermissionService::PrefCatchUpShow,
          NotificationPermissionService::PrefPendingLoadingRequest})
        Store().SetInt(key, 1);
    // Stored beside the prompt's own keys to show that the reset removes named keys and does not
    // empty the store.
    Store().SetInt(NotificationPermissionService::RcLevelKey, 20);
    NotificationPermissionService::ResetForDebug();
    // A second store opened on the same directory sees only what was written to disk, so removals
    // that stayed in memory would fail here.
    auto opened = platform::DeviceStore::Open(data.path());
    ASSERT_TRUE(opened);
    platform::DeviceStore& reread = *opened;
    for (const char* key :
         {NotificationPermissionService::PrefLastShownWonLevel, NotificationPermissionService::PrefNativeDenied,
          NotificationPermissionService::PrefPendingFirstShow, NotificationPermissionService::PrefCatchUpShow,
          NotificationPermissionService::PrefPendingLoadingRequest})
        EXPECT_FALSE(reread.HasKey(key)) << key;
    EXPECT_EQ(reread.GetInt(NotificationPermissionService::RcLevelKey, 0), 20) << "the remote value stays";
    // -1 is the value read when no showing is stored.
    EXPECT_EQ(NotificationPermissionService::LastShownWonLevel(), -1);
}

}  // namespace
