/*
 * Tests the consent step that runs before the mobile-ads service starts: update the consent state,
 * pause the game, show the form, resume, start the service, then call back. The platform answers
 * on worker threads, so each answer is queued on the UMPManager and handled when the engine ticks;
 * checks made before the first tick see an untouched state. The actions write what they saw into a
 * StepLog, while the diagnostics tell how far the start got. The later tests turn to the queue
 * itself and to the debug settings of the request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/startup/StartupTestSupport.h"
#include "platform/engine/Debug.h"
#include "remote_config/FirebaseManager.h"

namespace {

using test::StartupTest;
using test::WatchedConsent;
using D = AdsInitializationDiagnostics;
using Stage = AdsInitializationStage;

// What one run of the consent step did, as the three actions saw it.
struct StepLog {
    std::vector<std::string> steps;  // "pause", "resume", "callback" in the order they ran
};

class UmpTest : public StartupTest {
  protected:
    // A manager without CheckQC beside it, so a test calls InitUMP itself and passes its own
    // actions.
    UMPManager* MakeUmp() {
        ump = platform::GameObject::Create("Ump")->AddComponent<UMPManager>();
        return ump;
    }
    // The actions keep a reference to the log, so it has to outlive every frame in which they may
    // still run.
    void Start(StepLog& run) {
        ump->InitUMP([&run] { run.steps.push_back("callback"); }, [&run] { run.steps.push_back("pause"); },
                     [&run] { run.steps.push_back("resume"); });
    }
};

TEST_F(UmpTest, TheConsentStepRunsOnWorkerThreadCompletionsAndEndsWithTheCallback) {
    struct Case {
        const char* name;
        bool inRegion;
        platform::ConsentOutcome formAnswer;
        bool failUpdate;
        std::vector<std::string> steps;
        int formsShown;
        UmpConsentAnswer answer;
        bool consent;
        bool updateSucceeded;
        std::string lastError;
    };
    const std::vector<Case> cases = {
        {"form shown, granted", true, platform::ConsentOutcome::Granted, false, {"pause", "resume", "callback"}, 1,
         UmpConsentAnswer::Granted, true, true, ""},
        {"form shown, denied", true, platform::ConsentOutcome::Denied, false, {"pause", "resume", "callback"}, 1,
         UmpConsentAnswer::Denied, false, true, ""},
        // Outside the consent regions no form shows, yet the pause and the resume still run.
        {"not required", false, platform::ConsentOutcome::Denied, false, {"pause", "resume", "callback"}, 0,
         UmpConsentAnswer::NotRequired, true, true, ""},
        // An update error skips the pause and the form; the mobile-ads service still starts.
        {"update error", true, platform::ConsentOutcome::Granted, true, {"callback"}, 0, UmpConsentAnswer::Error,
         false, false, "UMP consent update: FormError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are absolute, so each case starts from fresh services and diagnostics.
        platform::Services::Reset();
        D::Reset();
        auto& consent = platform::Services::EmbeddedConsent();
        consent.SetInConsentRegion(c.inRegion);
        consent.SetAnswer(c.formAnswer);
        // Has to be scripted before Start, because InitUMP asks for the update at once.
        if (c.failUpdate) consent.Script().FailNext("offline", "Update");
        MakeUmp();
        StepLog run;
        Start(run);

        // The update answered off the main thread: nothing of it has run yet.
        EXPECT_NE(consent.LastCompletionThread(), std::this_thread::get_id());
        EXPECT_EQ(D::Stage(), Stage::ConsentUpdateRequested);
        // The whole answer waits as one queued action until a frame drains the queue.
        EXPECT_EQ(ump->PendingMainThreadActions(), 1u);
        EXPECT_TRUE(run.steps.empty());
        EXPECT_EQ(UMPManager::ConsentAnswer(), UmpConsentAnswer::Unknown);
        EXPECT_FALSE(UMPManager::HasUserConsent()) << "no answer yet is no consent";

        // Waits for the callback as the last step; stopping at the first one could catch the run
        // between pause and resume.
        ASSERT_TRUE(engine->RunUntil([&] { return !run.steps.empty() && run.steps.back() == "callback"; }, 10));
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_EQ(consent.FormShownCount(), c.formsShown);
        EXPECT_EQ(platform::Services::EmbeddedMobileAds().InitializeCount(), 1);
        EXPECT_EQ(UMPManager::ConsentAnswer(), c.answer);
        EXPECT_EQ(UMPManager::HasUserConsent(), c.consent);
        EXPECT_EQ(D::ConsentUpdateSucceeded(), c.updateSucceeded);
        EXPECT_TRUE(D::ConsentFormCompleted());
        EXPECT_TRUE(D::GoogleMobileAdsInitialized());
        EXPECT_EQ(D::Stage(), Stage::GoogleMobileAdsInitialized);
        EXPECT_EQ(D::LastError(), c.lastError);

        // Further frames would bring out an action that was queued twice.
        engine->RunFrames(3);
        EXPECT_EQ(run.steps.size(), c.steps.size()) << "each action runs once";
        platform::Object::DestroyImmediate(&ump->gameObject());
    }
}

TEST_F(UmpTest, TheFormIsAskedForWithGameTimeStoppedAndAThrowStillResumesAndStarts) {
    auto watched = std::make_shared<WatchedConsent>();
    platform::Services::SetConsent(watched);
    auto* entry = MakeEntry();
    (void)entry;
    // The consent step runs whatever the switch says, so it is left off here and no mediation
    // starts.
    StoreSwitch(false);
    // A scale that is neither 0 nor 1, so the checks below can tell the pause and the resume from
    // a scale that was never touched.
    platform::Time::SetTimeScale(0.5f);
    watched->throwAtForm = true;
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    ASSERT_TRUE(TickUntilEvaluated());

    EXPECT_EQ(watched->formAsks, 1);
    EXPECT_EQ(watched->timeScaleAtForm, 0.f);
    EXPECT_EQ(platform::Time::timeScale(), 1.f) << "the resume sets 1 whatever the scale was before";
    // The throw is caught and recorded with the step it came from. The start goes on past it, so
    // the mobile-ads service still comes up.
    EXPECT_EQ(D::LastError(), "UMP consent form: form library missing");
    EXPECT_TRUE(D::GoogleMobileAdsInitialized());
    EXPECT_EQ(UMPManager::ConsentAnswer(), UmpConsentAnswer::Error);
}

TEST_F(UmpTest, APlatformThatNeverAnswersHoldsTheStartAtItsStage) {
    struct Case {
        const char* name;
        bool silentConsent;
        Stage stage;
    };
    const Case cases[] = {
        {"consent never answers", true, Stage::ConsentUpdateRequested},
        {"mobile ads never answer", false, Stage::GoogleMobileAdsRequested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Services::Reset();
        D::Reset();
        // Outside the region no form is shown, so the second case runs straight on to the
        // mobile-ads request and stops there.
        platform::Services::EmbeddedConsent().SetInConsentRegion(false);
        if (c.silentConsent)
            platform::Services::EmbeddedConsent().SetSilent(true);
        else
            platform::Services::EmbeddedMobileAds().SetSilent(true);
        MakeUmp();
        StepLog run;
        Start(run);
        engine->RunFrames(30);
        EXPECT_EQ(D::Stage(), c.stage);
        // With a silent consent service no step has run, while with silent mobile ads the pause
        // and the resume have. The test for empty comes first because back() on an empty vector is
        // undefined.
        EXPECT_TRUE(run.steps.empty() || run.steps.back() != "callback");
        platform::Object::DestroyImmediate(&ump->gameObject());
    }
}

TEST_F(UmpTest, WorkFromOtherThreadsRunsInOrderOnTheMainThreadAndAThrowLeavesTheRest) {
    MakeUmp();
    std::vector<int> ran;
    ump->RunOnMainThread([&ran] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0}) << "from the main thread: at once, not queued";
    EXPECT_EQ(ump->PendingMainThreadActions(), 0u);

    std::thread::id ranOn;
    std::thread worker([&] {
        ump->RunOnMainThread([&ran, &ranOn] {
            // Records the thread that runs the action, to be compared with the main thread after
            // the tick.
            ranOn = std::this_thread::get_id();
            ran.push_back(1);
        });
        ump->RunOnMainThread([] { throw std::runtime_error("broken action"); });
        ump->RunOnMainThread([&ran] { ran.push_back(2); });
        ump->RunOnMainThread([&ran] { ran.push_back(3); });
    });
    worker.join();
    EXPECT_EQ(ran.size(), 1u) << "queued, not run on the worker";
    EXPECT_EQ(ump->PendingMainThreadActions(), 4u);

    platform::ScopedLogCapture log;
    engine->Tick();
    // The throwing action is used up and not tried again; the two behind it stay queued for the
    // next frame.
    EXPECT_EQ(ran, (std::vector<int>{0, 1})) << "the throw ends this frame's draining";
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(log->Contains("broken action"));
    engine->Tick();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3})) << "the rest runs in the next frame, in order";
}

TEST_F(UmpTest, ManyThreadsQueueWithoutLosingWork) {
    MakeUmp();
    std::atomic<int> queued{0};
    // A plain int is enough, as the queued actions run on the main thread inside Tick. The counter
    // next to it is atomic because four workers raise it at once.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                ump->RunOnMainThread([&ran] { ++ran; });
                ++queued;
            }
        });
    for (auto& w : workers) w.join();
    // One tick drains the whole queue when nothing throws: 4 threads with 250 actions each make
    // 1000.
    engine->Tick();
    EXPECT_EQ(ran, queued.load());
    EXPECT_EQ(ump->PendingMainThreadActions(), 0u);
}

TEST_F(UmpTest, DebugModeAsksForTheEeaWithTheTestDevicesAndNeverTagsUnderAge) {
    MakeUmp();
    // Both fields are set before Start, since the request is built and sent inside that call; it
    // can be read back below without running a frame.
    ump->isDebug = true;
    ump->testDeviceIds = {"HASH-1", "HASH-2"};
    StepLog run;
    Start(run);
    const auto& request = platform::Services::EmbeddedConsent().LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_FALSE(request->tagForUnderAgeOfConsent);
    ASSERT_TRUE(request->debugSettings.has_value());
    EXPECT_EQ(request->debugSettings->debugGeography, platform::ConsentDebugGeography::EEA);
    EXPECT_EQ(request->debugSettings->testDeviceHashedIds, (std::vector<std::string>{"HASH-1", "HASH-2"}));
#ifdef NDEBUG
    // The request still carries the debug settings in such a build, but the consent service does
    // not apply them.
    EXPECT_FALSE(platform::Services::EmbeddedConsent().LastDebugSettingsApplied()) << "never in a release build";
#endif
}

}  // namespace
