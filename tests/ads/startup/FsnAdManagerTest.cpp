// Full-screen native ads after a full-screen ad: arming, the show and its three ways to end, the
// waterfall retries, the callback queue and the test-device ids. The library answers on its own
// worker thread; each frame the test waits (bounded) for the worker, then steps the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/startup/FsnAd.h"
#include "ads/startup/FsnAdManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {
namespace {

using platform::NativeFsnShowScript;

// An engine with the three trigger switches off and the level gate at 5. FsnAdManager keeps its
// state in statics, so it is reset before and after each test.
class FsnAdManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FsnAdManager::Reset();
        engine = EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "show_native_fullscreen_afterINT", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "show_native_fullscreen_afterRW", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "show_native_fullscreen_afterAdBreak", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "level_show_native_fullscreen", "Type": 0, "DefaultValue": "5"})");
        RuzIRE::SetIsNoAds(false);
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
        FsnAdManager::Reset();
        // These flags are static and outlive the engine. A completed show leaves IsSkipResumeAds
        // set, for one, which would carry over into the next test.
        RuzIRE::SetIsNoAds(false);
        MediationManager::IsSkipResumeAds = false;
        MediationManager::IsShowingAds = false;
        platform::AudioListener::SetPause(false);
    }

    platform::EmbeddedNativeFsnLibrary& Lib() { return platform::Services::EmbeddedNativeFsn(); }
    // Stores 1 or 0 under the remote key, which then counts in place of the table's default.
    void Switch(const char* key, bool on) { engine->Store()->SetInt(key, on ? 1 : 0); }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The flush comes before the tick so that the worker's answers are already queued when
            // the frame drains them. A failed ASSERT leaves only this helper; the calling test
            // goes on.
            ASSERT_TRUE(Lib().Flush());
            engine->Tick();
        }
    }
    // Counts 60 frames to the second and adds one to get past the given time: Seconds(1.5) runs 91
    // frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60) + 1); }
    // Started with the after-interstitial switch and both slots loaded.
    void StartLoaded() {
        Switch("show_native_fullscreen_afterINT", true);
        FsnAdManager::InitializeFsnAd();
        // The loads answer on the worker, so the slots become ready only after frames have drained
        // those answers.
        Frames(2);
        ASSERT_TRUE(FsnAdManager::IsAdReady());
    }
    // The mediation manager's order for a successful interstitial; answers the completions seen.
    std::shared_ptr<int> RunTrigger(int level = 7) {
        // Shared, because the completion may run in a later frame, long after this function has
        // returned.
        auto completions = std::make_shared<int>(0);
        FsnAdManager::BeginPendingTrigger(FsnTrigger::AfterInter, level);
        FsnAdManager::OnFullscreenAdDisplayed("inter-unit");
        const bool willShow = FsnAdManager::CanShowAfter(FsnTrigger::AfterInter, level);
        // Tells the manager whether a show follows. With true the hold taken on arming lasts until
        // the show ends; with false it is released here.
        FsnAdManager::EndPendingTrigger(willShow);
        if (willShow)
            FsnAdManager::ShowFsnAd("win", [completions] { ++*completions; });
        else
            ++*completions;
        // When no show follows, the count was raised above by hand, so a caller sees one
        // completion on either path.
        return completions;
    }

    TempDir data;
    TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(FsnAdManagerTest, ArmsOnlyWithTheSwitchTheLevelAndNoNoAds) {
    // The level gate is inclusive: with the table's 5, level 4 does not arm and level 5 does.
    struct Case {
        const char* name;
        bool switchOn;
        int level;
        bool noAds;
        bool armed;
    } cases[] = {
        {"switch off", false, 7, false, false},
        {"level below", true, 4, false, false},
        {"eligible", true, 5, false, true},
        {"no-ads (last: a purchase is never taken back)", true, 7, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLoaded();
        // Set after StartLoaded, which needs the switch on and no-ads off to get its ads. Each
        // refusal is thus tested with loaded ads and comes from the case's own condition.
        Switch("show_native_fullscreen_afterINT", c.switchOn);
        RuzIRE::SetIsNoAds(c.noAds);
        FsnAdManager::BeginPendingTrigger(FsnTrigger::AfterInter, c.level);
        FsnAdManager::OnFullscreenAdDisplayed("inter-unit");
        EXPECT_EQ(FsnAdManager::IsArmed(), c.armed);
        // The mute, the listener's pause and the Odeeo hold go together with arming: all on when
        // armed, none when not.
        EXPECT_EQ(FsnAdManager::IsGameAudioMuted(), c.armed);
        EXPECT_EQ(platform::AudioListener::pause(), c.armed);
        EXPECT_EQ(FsnAdManager::IsOdeeoHeld(), c.armed);
        FsnAdManager::EndPendingTrigger(false);
        EXPECT_FALSE(FsnAdManager::IsOdeeoHeld());
        EXPECT_FALSE(platform::AudioListener::pause());
        // StartLoaded runs again for the next case and has to find the manager unstarted.
        FsnAdManager::Reset();
        RuzIRE::SetIsNoAds(false);
    }
}

TEST_F(FsnAdManagerTest, ArmedWhileLoadingAndNotShownReleasesTheHoldAndRestoresThePause) {
    Switch("show_native_fullscreen_afterINT", true);
    platform::AudioListener::SetPause(true);  // paused before, by someone else
    FsnAdManager::InitializeFsnAd();          // loads asked, answers not yet drained
    FsnAdManager::BeginPendingTrigger(FsnTrigger::AfterInter, 9);
    // Arming does not need a ready ad: no frame has run since the loads were asked for.
    EXPECT_TRUE(FsnAdManager::IsArmed());
    FsnAdManager::OnFullscreenAdDisplayed("inter-unit");
    FsnAdManager::EndPendingTrigger(false);
    // Each hold is journalled with a plus and its release with a minus and the reason, so a hold
    // left open would show as an unmatched entry.
    EXPECT_EQ(FsnAdManager::HoldJournal(), (std::vector<std::string>{"+FSN pending", "-FSN not shown"}));
    EXPECT_FALSE(FsnAdManager::IsGameAudioMuted());
    EXPECT_TRUE(platform::AudioListener::pause()) << "the earlier pause state comes back";
}

TEST_F(FsnAdManagerTest, ShowCompletedFromTheWorkerEndsOnceAndReloads) {
    StartLoaded();
    auto completions = RunTrigger();
    EXPECT_TRUE(FsnAdManager::IsShowing());
    Seconds(2);
    EXPECT_EQ(*completions, 1);
    EXPECT_FALSE(FsnAdManager::IsShowing());
    EXPECT_EQ(FsnAdManager::CurrentPlacement(), "win");
    // The release names the slot that was shown, here the high-floor one.
    EXPECT_EQ(FsnAdManager::HoldJournal(), (std::vector<std::string>{"+FSN pending", "-FSN HighFloor"}));
    EXPECT_FALSE(platform::AudioListener::pause());
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);
    EXPECT_FALSE(MediationManager::IsShowingAds);
    EXPECT_TRUE(platform::Application::isFocused());
    Frames(2);
    EXPECT_TRUE(FsnAdManager::IsAdReady()) << "the shown slot loads again";
}

TEST_F(FsnAdManagerTest, SecondShowWhileOneRunsCompletesAtOnce) {
    StartLoaded();
    auto first = RunTrigger();
    int second = 0;
    // The refused show calls its completion inside this very call, with no frame in between, and
    // leaves the running show and its own completion alone.
    FsnAdManager::ShowFsnAd("again", [&] { ++second; });
    EXPECT_EQ(second, 1);
    Seconds(2);
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(FsnAdManagerTest, NoAdReadyAtShowTimeSkipsAndCompletesOnce) {
    // With no fill both slots fail to load, so the show below finds nothing to present.
    Lib().SetFillRate(0);
    Switch("show_native_fullscreen_afterINT", true);
    FsnAdManager::InitializeFsnAd();
    Frames(2);
    int completions = 0;
    // Called without a trigger before it: the show takes the hold itself and gives it back as
    // skipped, as the journal shows.
    FsnAdManager::ShowFsnAd("win", [&] { ++completions; });
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(FsnAdManager::IsShowing());
    EXPECT_EQ(FsnAdManager::HoldJournal(), (std::vector<std::string>{"+FSN pending", "-FSN skipped"}));
    EXPECT_EQ(FsnAdManager::ShowId(), 0) << "no show was numbered";
}

TEST_F(FsnAdManagerTest, TimeoutWithoutFocusLossEndsTheShowAndALateCompletionIsIgnored) {
    StartLoaded();
    // The scripted show never takes the focus away, so neither a completion nor a return of focus
    // can end it and the timer has to.
    Lib().ScriptNextShow(NativeFsnShowScript::NoActivity);
    auto completions = RunTrigger();
    // The two waits put the checks on either side of the 5 s limit: 241 frames are about 4 s, and
    // 91 more make about 5.5 s.
    Seconds(4);
    EXPECT_TRUE(FsnAdManager::IsShowing()) << "the 5 s have not passed";
    Seconds(1.5);
    EXPECT_FALSE(FsnAdManager::IsShowing());
    EXPECT_EQ(*completions, 1);
    const int32_t id = FsnAdManager::ShowId();
    // The library reports the completion after the show was closed by the timer. It must not run
    // the callback again, number a new show or set IsShowingAds.
    Lib().CompleteLate();
    Frames(3);
    EXPECT_EQ(*completions, 1);
    EXPECT_EQ(FsnAdManager::ShowId(), id);
    EXPECT_FALSE(MediationManager::IsShowingAds);
}

TEST_F(FsnAdManagerTest, StuckLibraryAdIsReplaced) {
    struct Case {
        const char* name;
        NativeFsnShowScript script;
    } cases[] = {
        {"another ad is showing", NativeFsnShowScript::AnotherAdShowing},
        {"focus back without completion", NativeFsnShowScript::NeverCompletes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLoaded();
        // Keeps the wrapper from before the show, to tell a replaced slot from one that merely
        // loaded again.
        auto stuck = FsnAdManager::HighFloorAd();
        Lib().ScriptNextShow(c.script);
        auto completions = RunTrigger();
        // Two seconds are well short of the 5 s timeout, so the show was ended by the stuck ad
        // being noticed and not by the timer.
        Seconds(2);
        EXPECT_EQ(*completions, 1);
        EXPECT_FALSE(FsnAdManager::IsShowing());
        EXPECT_TRUE(stuck->IsDisposed());
        EXPECT_NE(FsnAdManager::HighFloorAd(), stuck) << "the slot gets a new wrapper";
        Seconds(6);  // the timeout of the ended show changes nothing
        EXPECT_EQ(*completions, 1);
        FsnAdManager::Reset();
    }
}

TEST_F(FsnAdManagerTest, FailedLoadsBackOffAndNoAdsStopsTheRetries) {
    Lib().SetFillRate(0);
    Switch("show_native_fullscreen_afterINT", true);
    FsnAdManager::InitializeFsnAd();
    // The wait doubles with each failure, 2 to the power of the attempt, and stops at 64: attempt
    // 6 gives 64, and attempt 7 gives 64 where doubling would give 128.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    Frames(2);
    for (int attempt = 1; attempt <= 7; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(FsnAdManager::RetryAttempt(true), attempt);
        EXPECT_EQ(FsnAdManager::LastRetryDelay(true), expected[attempt - 1]);
        // From the failure seen to the next one: the wait, within a few frames.
        const double seen = platform::Time::realtimeSinceStartupAsDouble();
        // Runs until the next failure raises the attempt count. The bound of 4200 frames is about
        // 70 s, just above the longest wait of 64 s, so a retry that never comes fails the checks
        // below and does not hang the test.
        for (int frame = 0; frame < 70 * 60 && FsnAdManager::RetryAttempt(true) == attempt; ++frame) Frames(1);
        const double waited = platform::Time::realtimeSinceStartupAsDouble() - seen;
        // The margins are in frames of a sixtieth of a second: about three early and six late.
        EXPECT_GE(waited, expected[attempt - 1] - 0.05);
        EXPECT_LE(waited, expected[attempt - 1] + 0.1);
    }
    Frames(2);
    RuzIRE::SetIsNoAds(true);
    const int loads = Lib().LoadCount();
    // An eighth attempt is already waiting with at most 64 s to go. Sixty-five seconds pass its
    // due time, so an unchanged load count shows that no-ads stopped it.
    Seconds(65);
    EXPECT_EQ(Lib().LoadCount(), loads);
}

TEST(FsnAdQueueTest, ActionsFromAnotherThreadRunEachInItsOwnGuard) {
    FsnAd::PendingCallbacks().Clear();
    std::vector<int> ran;
    std::thread worker([&] {
        FsnAd::PendingCallbacks().Enqueue([&] { ran.push_back(1); });
        FsnAd::PendingCallbacks().Enqueue([] { throw std::runtime_error("bad callback"); });
        FsnAd::PendingCallbacks().Enqueue([&] { ran.push_back(3); });
    });
    // Joined before the dispatch, so the vector is touched by this thread alone when the actions
    // run.
    worker.join();
    // The action that throws counts as dispatched: three are taken from the queue while only 1 and
    // 3 leave a mark, and the throw does not reach the caller.
    EXPECT_EQ(FsnAd::DispatchPendingCallbacks(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(FsnAd::PendingCallbacks().Count(), 0u);
}

TEST(FsnAdTestIdsTest, LinesAreSkippedHashedOrUpperCased) {
    // Comment and blank lines drop out and the rest is trimmed, the carriage return included. A
    // 16-digit id is lower-cased and hashed, so the two spellings of it give one entry; a 32-digit
    // one is taken as a finished hash and only upper-cased, as is any other text. Four id lines
    // thus leave three ids.
    const std::string text = "# devices\n\n  0123456789AbCdEf  \nabcdef0123456789abcdef0123456789\n#x\n"
                             "0123456789abcdef\nshort\r\n";
    const auto ids = FsnAd::ParseTestDeviceIds(text);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], FsnAd::Md5HexUpper("0123456789abcdef")) << "hashed from the lower-case form, once";
    EXPECT_EQ(ids[0].size(), 32u);
    EXPECT_EQ(ids[1], "ABCDEF0123456789ABCDEF0123456789");
    EXPECT_EQ(ids[2], "SHORT");
    EXPECT_EQ(FsnAd::Md5HexUpper(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(FsnAdManagerTest, StartMergesTheTestDeviceIdsIntoTheRequestConfiguration) {
    // Written before the start, which is when the file is read.
    std::ofstream(resources.path() / "FsnAndroidTestDeviceIds.txt") << "# test\nabcdef0123456789abcdef0123456789\n";
    // The file holds this same hash in lower case. After upper-casing it matches the one already
    // set, so the merge keeps two ids, the existing ones first.
    platform::Services::MobileAds().SetRequestConfiguration({{"EXISTING", "ABCDEF0123456789ABCDEF0123456789"}});
    Switch("show_native_fullscreen_afterRW", true);
    FsnAdManager::InitializeFsnAd();
    EXPECT_EQ(platform::Services::MobileAds().GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"EXISTING", "ABCDEF0123456789ABCDEF0123456789"}));
}

TEST_F(FsnAdManagerTest, NoTriggerOrNoAdsLeavesTheFormatUnstarted) {
    FsnAdManager::InitializeFsnAd();
    EXPECT_FALSE(FsnAdManager::IsStarted());
    EXPECT_EQ(FsnAdManager::GetDebugStatus(), "off (remote config / no ads / not init)");
    Switch("show_native_fullscreen_afterAdBreak", true);
    RuzIRE::SetIsNoAds(true);
    // A switch is on this time, so no-ads alone keeps the format off, and even level 99 does not
    // get past it.
    FsnAdManager::InitializeFsnAd();
    EXPECT_FALSE(FsnAdManager::IsStarted());
    EXPECT_FALSE(FsnAdManager::CanShowAfter(FsnTrigger::AfterAdBreak, 99));
}

}  // namespace
}  // namespace test
