// The classic interstitial and rewarded units on the embedded mediation network: the tier walk and
// its retry schedule on game time, the network restore, pacing, the reward rule, the replacing
// interstitial, the display counters and the one-pending-show rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/Interstitials.h"
#include "ads/MediationManager.h"
#include "ads/Rewarded.h"
#include "ads/rules/AppsFlyerRewardedDisplayedEventPolicy.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/ads/EmbeddedMediationService.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/CV_Data.h"
#include "remote_config/UserSegmentData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Network = platform::EmbeddedMediationService;
using Timing = platform::EmbeddedMediationService::RewardTiming;

// One completion of a show: how often it ran and with what.
struct Outcome {
    // Counted, not flagged, so that a completion that runs twice fails as surely as one that never
    // runs.
    int calls = 0;
    bool value = false;
    // The returned function keeps a pointer to this Outcome, so the Outcome must stay in place
    // until the show has been answered.
    std::function<void(bool)> Callback() {
        return [this](bool v) {
            ++calls;
            value = v;
        };
    }
};

class AdUnitsTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // A fresh engine on fresh folders; the table cases call Restart for each case.
    void Start() {
        // Restart reaches this point after Stop has released the engine, so the old folders are
        // not replaced under a running one.
        data = std::make_unique<test::TempDir>();
        resources = std::make_unique<test::TempDir>();
        // Both pacing values default to 0, so pacing does not stand in the way of tests about
        // something else. Tests of pacing override them with SetRemoteInt.
        engine = test::EngineWithTable(data->path(), resources->path(), R"(
            {"VariableName": "ads_interval", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "reward_inter_cooldown", "Type": 0, "DefaultValue": "0"})");
        // A fatal failure inside the helper would end only the helper; the wrapper ends Start as
        // well.
        ASSERT_NO_FATAL_FAILURE(backend_test::RunUntilReady(*engine));
        auto& network = Net();
        // With no latency a load is answered within a few frames, and an ad lasts one second of
        // game time. The network is initialized directly here, while the units wait for
        // StartUnits, so a test can script fill rates and failures first.
        network.SetLoadLatency(0.0, 0.0);
        network.SetAdDurationSeconds(1.0);
        network.SetSdkKey("test-mediation-key");
        network.InitializeSdk({});
        ASSERT_TRUE(engine->RunUntil([] { return Net().IsInitialized(); }, 10));
        manager = MediationManager::Instance();
        inter = manager->InterAd();
        rewarded = manager->RewardAd();
    }
    void Stop() {
        // The manager's statics, the diagnostics and the services live outside the engine, so
        // releasing the engine does not clear them. Without these resets the load counts and shown
        // ads of one case would be added to those of the next.
        MediationManager::ResetStatics();
        AdsInitializationDiagnostics::Reset();
        engine.reset();
        platform::Services::Reset();
        // These three pointers were taken from the manager of the engine just released, so they
        // must not outlive it.
        manager = nullptr;
        inter = nullptr;
        rewarded = nullptr;
    }
    void Restart() {
        Stop();
        Start();
    }

    static Network& Net() { return platform::Services::EmbeddedMediation(); }
    // Writes to the device store under the variable's name, where the value takes precedence over
    // the table default.
    void SetRemoteInt(const char* key, int value) { engine->Store()->SetInt(key, value); }

    // The lists must be filled before the units start, because an empty list leaves a unit
    // unstarted. The order within a list is the tier order, top first. The rewarded unit starts
    // first, and the interstitial unit is given it for the reward cooldown.
    void StartUnits(std::vector<std::string> interIds, std::vector<std::string> rewardedIds) {
        manager->LIST_INTERSTITIAL_ID = std::move(interIds);
        manager->LIST_REWARDED_ID = std::move(rewardedIds);
        rewarded->InitializeRewardedAds();
        inter->InitializeInterstitialAds(rewarded);
    }
    // Gives false if no ad is ready within 120 frames, so callers wrap it in an ASSERT.
    bool WaitInterReady() {
        return engine->RunUntil([this] { return inter->IsInterstitialSdkReady(); }, 120);
    }
    bool WaitRewardedReady() {
        return engine->RunUntil([this] { return rewarded->IsInit() && rewarded->IsRewardedAdReady(); }, 120);
    }
    // Frames until no full-screen ad is up and the last show was answered; a refused display is
    // recorded at the show and answered on the next frame, so two more frames run.
    bool FinishAd() {
        // An empty list of shown ads does not count as finished, so the result is false if the
        // show never reached the network. A finished ad is either hidden or carries a failure
        // text.
        const bool done = engine->RunUntil(
            [] {
                const auto& shown = Net().ShownAds();
                return !Net().IsFullscreenAdShowing() && !shown.empty() &&
                       (shown.back().hidden || !shown.back().failure.empty());
            },
            600);
        engine->RunFrames(2);
        return done;
    }
    // A refused display is in the list too but was never displayed, so it is not counted.
    static int CountShown(const char* format) {
        int n = 0;
        for (const auto& ad : Net().ShownAds())
            if (ad.format == format && ad.displayed) ++n;
        return n;
    }
    static size_t AfEvents(const std::string& name) {
        return platform::Services::EmbeddedAttribution().InAppEvents(name).size();
    }

    // Members are destroyed in reverse order, so an engine still held at the end goes before the
    // folders it was started on.
    std::unique_ptr<test::TempDir> data;
    std::unique_ptr<test::TempDir> resources;
    std::unique_ptr<platform::Engine> engine;
    MediationManager* manager = nullptr;
    Interstitials* inter = nullptr;
    Rewarded* rewarded = nullptr;
};

// Both units walk their tiers the same way; each case runs against either.
struct UnitUnderTest {
    const char* name;
    bool isRewarded;
};
const UnitUnderTest kBothUnits[] = {{"interstitial", false}, {"rewarded", true}};

TEST_F(AdUnitsTest, TiersAreTriedAtOnceInOrderAndACloseGoesBackToTheTop) {
    for (const auto& unit : kBothUnits) {
        SCOPED_TRACE(unit.name);
        Restart();
        const std::string p = unit.isRewarded ? "r" : "i";
        // The two upper tiers never fill, so the walk has to pass both and end at index 2.
        Net().SetUnitFillRate(p + "0", 0.0);
        Net().SetUnitFillRate(p + "1", 0.0);
        const double started = platform::Time::timeAsDouble();
        // The other unit gets a single id, which keeps its loads out of the counts: they use the
        // other prefix.
        if (unit.isRewarded) StartUnits({"i0"}, {"r0", "r1", "r2"});
        else StartUnits({"i0", "i1", "i2"}, {"r0"});
        ASSERT_TRUE(unit.isRewarded ? WaitRewardedReady() : WaitInterReady());
        const int tier = unit.isRewarded ? rewarded->CurrentTierIndex() : inter->CurrentTierIndex();
        EXPECT_EQ(tier, 2);
        // One request for each tier shows that the walk neither repeats nor skips one.
        EXPECT_EQ(Net().LoadRequests(p + "0"), 1);
        EXPECT_EQ(Net().LoadRequests(p + "1"), 1);
        EXPECT_EQ(Net().LoadRequests(p + "2"), 1);
        // All within the frames the answers took: no retry wait between tiers.
        EXPECT_LT(platform::Time::timeAsDouble() - started, 0.5);
        // The walk does the retrying, not the service.
        for (const char* tierId : {"0", "1", "2"}) {
            const auto parameter = unit.isRewarded ? Net().RewardedAdExtraParameter(p + tierId, "disable_auto_retries")
                                                   : Net().InterstitialExtraParameter(p + tierId, "disable_auto_retries");
            EXPECT_EQ(parameter.value_or(""), "true") << tierId;
        }

        Outcome shown;
        if (unit.isRewarded) rewarded->ShowRewarded("level_end", shown.Callback());
        else inter->ShowInterstitialAdsBreak("ads_break", shown.Callback());
        ASSERT_TRUE(FinishAd());
        EXPECT_EQ(shown.calls, 1);
        // The next load starts again at the top and walks down once more.
        EXPECT_EQ(Net().LoadRequests(p + "0"), 2);
        // The upper tiers still do not fill, so a walk that restarts at the top raises all three
        // counts from 1 to 2. Had the unit reloaded only the tier that was shown, the first two
        // would have stayed at 1.
        EXPECT_EQ(Net().LoadRequests(p + "1"), 2);
        EXPECT_EQ(Net().LoadRequests(p + "2"), 2);
    }
}

TEST_F(AdUnitsTest, AfterTheLowestTierTheRetryWaitsDoubleUpTo64Seconds) {
    for (const auto& unit : kBothUnits) {
        SCOPED_TRACE(unit.name);
        Restart();
        const std::string id = unit.isRewarded ? "r0" : "i0";
        // Created after Restart, so the log lines of the previous unit are not in it. Both units
        // use the same retry wording and differ only in the tag.
        platform::ScopedLogCapture log;
        Net().SetUnitFillRate(id, 0.0);
        StartUnits({"i0"}, {"r0"});
        // The first load is requested inside StartUnits, without a frame, so the time taken right
        // after it is the time of that load.
        std::vector<double> loadTimes{platform::Time::timeAsDouble()};
        int seen = Net().LoadRequests(id);
        ASSERT_EQ(seen, 1);
        // The waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, so the seventh retry falls
        // before 200 s and an eighth, 64 s later, does not.
        while (platform::Time::timeAsDouble() < 200.0) {
            engine->Tick();
            if (Net().LoadRequests(id) != seen) {
                seen = Net().LoadRequests(id);
                loadTimes.push_back(platform::Time::timeAsDouble());
            }
        }
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        // Seven gaps need eight load times. A missing or additional retry stops the test here,
        // before the loop reads past the end.
        ASSERT_EQ(loadTimes.size(), std::size(expected) + 1);
        for (size_t i = 0; i < std::size(expected); ++i) {
            const double gap = loadTimes[i + 1] - loadTimes[i];
            EXPECT_GE(gap, expected[i]) << "retry " << i + 1;
            // The gap also contains the frames in which the load fails and the timer is noticed,
            // so it may run slightly over the wait but not under it.
            EXPECT_LT(gap, expected[i] + 0.2) << "retry " << i + 1;
            const std::string line = std::string(unit.isRewarded ? "[Rewarded]" : "[Interstitials]") +
                                     " Reached lowest tier, retry #" + std::to_string(i + 1) + " after " +
                                     std::to_string(static_cast<int>(expected[i])) + "s";
            EXPECT_TRUE(log->Contains(line)) << line;
        }
    }
}

TEST_F(AdUnitsTest, ANetworkRestoreCancelsTheScheduledRetryAndLoadsAtOnce) {
    for (const auto& unit : kBothUnits) {
        SCOPED_TRACE(unit.name);
        Restart();
        const std::string id = unit.isRewarded ? "r0" : "i0";
        auto restore = [&] { unit.isRewarded ? rewarded->HandleNetworkRestored() : inter->HandleNetworkRestored(); };
        // Before the unit has started a restore loads nothing.
        restore();
        EXPECT_EQ(Net().LoadRequests(id), 0);

        Net().SetUnitFillRate(id, 0.0);
        StartUnits({"i0"}, {"r0"});
        // A retry count of 1 means that the first load has failed and its retry is scheduled,
        // which is the state the restore has to cancel.
        ASSERT_TRUE(engine->RunUntil(
            [&] { return (unit.isRewarded ? rewarded->RetryAttempt() : inter->RetryAttempt()) == 1; }, 60));
        // Filling is switched on before the restore, so that the load it starts succeeds and
        // leaves an ad in hand.
        Net().SetUnitFillRate(id, 1.0);
        restore();
        // The second request is there without a frame in between, so the restore itself made it
        // and not the timer. The retry count returns to 0 with it.
        EXPECT_EQ(Net().LoadRequests(id), 2);
        EXPECT_EQ(unit.isRewarded ? rewarded->RetryAttempt() : inter->RetryAttempt(), 0);
        // The retry that was due 2 s after the failure does not come; the held ad needs no load.
        engine->RunSeconds(5.0);
        EXPECT_EQ(Net().LoadRequests(id), 2);
        restore();
        EXPECT_EQ(Net().LoadRequests(id), 2);
    }
}

TEST_F(AdUnitsTest, PacingOfTheInterstitialShows) {
    struct Case {
        const char* name;
        int interval;
        int cooldown;
        double sinceInterstitial;  // seconds of game time since the unit started
        // Written straight into the rewarded unit's cooldown timer; no rewarded ad is shown.
        float sinceRewarded;
        bool isResume;
        bool adBreak;
        bool shows;
    };
    // The limits are tested from both sides: 20 s against an interval of 30 is refused and 31 is
    // enough, 15 s against a cooldown of 60 is refused and 61 is enough. A resume show is free of
    // the interval but not of the cooldown, and an ad break is free of both.
    const Case cases[] = {
        {"interval not reached", 30, 0, 20, 100, false, false, false},
        {"a resume skips the interval", 30, 0, 20, 100, true, false, true},
        {"interval reached", 30, 0, 31, 100, false, false, true},
        {"rewarded cooldown blocks a normal show", 0, 60, 100, 15, false, false, false},
        {"rewarded cooldown blocks a resume show", 0, 60, 100, 15, true, false, false},
        {"rewarded cooldown reached", 0, 60, 100, 61, false, false, true},
        {"an ad break ignores both", 30, 60, 5, 15, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetRemoteInt("ads_interval", c.interval);
        SetRemoteInt("reward_inter_cooldown", c.cooldown);
        StartUnits({"i0"}, {"r0"});
        ASSERT_TRUE(WaitInterReady());
        // Runs up to a point on the game clock, not for a span. If starting up took 0.5 s, a case
        // of 20 runs another 19.5 s.
        engine->RunSeconds(c.sinceInterstitial - platform::Time::timeAsDouble());
        // This has to follow the run above, since the timer advances with game time: a value of 15
        // set before a run of about 100 s would end far beyond the cooldown of 60.
        rewarded->SetTimeRewardInterCooldown(c.sinceRewarded);
        // The condition is asked only for a normal show, as it takes no resume or ad break
        // argument. It must agree with what the show then does.
        if (!c.isResume && !c.adBreak) {
            EXPECT_EQ(inter->CanShowInterstitialCondition(5), c.shows);
        }

        Outcome done;
        if (c.adBreak) inter->ShowInterstitialAdsBreak("ads_break", done.Callback());
        else inter->ShowInterstitial("level_end", c.isResume, done.Callback(), 5);
        if (!c.shows) {
            // Refused at once, without a frame, and nothing stays pending.
            EXPECT_EQ(done.calls, 1);
            EXPECT_FALSE(done.value);
            EXPECT_FALSE(inter->HasPendingShow());
            EXPECT_EQ(CountShown("INTER"), 0);
        } else {
            // The flag is up as soon as the show has been accepted, before a frame runs, and is
            // down again when the ad has been answered.
            EXPECT_TRUE(MediationManager::IsShowingAds);
            ASSERT_TRUE(FinishAd());
            EXPECT_EQ(done.calls, 1);
            EXPECT_TRUE(done.value);
            EXPECT_EQ(CountShown("INTER"), 1);
            EXPECT_FALSE(MediationManager::IsShowingAds);
            // A normal show and an ad break both restart the interval.
            EXPECT_LT(inter->InterstitialCooldownElapsed(), 0.1f);
        }
    }
}

// Timing is the only difference between the first two cases: the same reward callback counts
// before the close and is ignored after it.
TEST_F(AdUnitsTest, TheRewardCountsOnlyWhenItsCallbackComesBeforeTheClose) {
    struct Case {
        const char* name;
        Timing timing;
        bool displayFails;
        bool earned;
    };
    const Case cases[] = {
        {"reward, then close", Timing::BeforeHidden, false, true},
        {"close, then reward", Timing::AfterHidden, false, false},
        {"close without reward", Timing::Never, false, false},
        {"display failure", Timing::BeforeHidden, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Net().SetRewardTiming(c.timing);
        // Scripts a failure for the next show. It must follow Restart, which resets the service
        // and the script with it.
        if (c.displayFails) Net().Script().FailNext("Display failed", "Show");
        StartUnits({"i0"}, {"r0"});
        ASSERT_TRUE(WaitRewardedReady());
        // Ten seconds bring the cooldown timer above 10, so that a timer restarted by the show,
        // below 0.1, can be told from one left alone.
        engine->RunSeconds(10.0);
        Outcome done;
        rewarded->ShowRewarded("level_win_multi_coin", done.Callback());
        ASSERT_TRUE(FinishAd());
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(done.value, c.earned);
        EXPECT_FALSE(MediationManager::IsShowingAds);
        if (c.displayFails) {
            // The cooldown timer is not restarted, and the same tier loads again.
            EXPECT_GT(rewarded->TimeRewardInterCooldown(), 10.0f);
            // The first request loaded the ad and the second followed the failed display, so the
            // unit does not remain without an ad.
            EXPECT_EQ(Net().LoadRequests("r0"), 2);
        } else {
            // Any close restarts the cooldown, also one that earned nothing: the timer depends on
            // the ad having been displayed, not on the reward.
            EXPECT_LT(rewarded->TimeRewardInterCooldown(), 0.1f);
        }
    }
}

TEST_F(AdUnitsTest, ARewardedShowWithNothingLoadedFailsAtOnceAndCountsNoWatchedAd) {
    Net().SetUnitFillRate("r0", 0.0);
    StartUnits({"i0"}, {"r0"});
    // Time for the failed load to be answered, so that the unit is past its first attempt when the
    // show is asked for.
    engine->RunFrames(3);
    // The test compares with the count before the show, so it need not start at zero.
    const int watched = UserSegmentData::TotalAdRewardWatched();
    Outcome done;
    rewarded->ShowRewarded("free_coin", done.Callback());
    // The answer comes within the call, and nothing stays pending that could block a later show.
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.value);
    EXPECT_FALSE(rewarded->HasPendingShow());
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), watched);
    EXPECT_TRUE(Net().ShownAds().empty());
}

TEST_F(AdUnitsTest, AReplacingInterstitialEarnsTheRewardByItsRevenueAndKeepsTheInterval) {
    struct Case {
        const char* name;
        bool displayFails;
        bool earned;
    };
    const Case cases[] = {{"revenue reported before the close", false, true}, {"display failure", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.displayFails) Net().Script().FailNext("Display failed", "Show");
        StartUnits({"i0"}, {"r0"});
        ASSERT_TRUE(WaitInterReady());
        // These 40 s make the final check possible. A show that restarted the interval would leave
        // the elapsed time below 0.1 s, as in the pacing test.
        engine->RunSeconds(40.0);
        Outcome done;
        inter->ShowInterReplaceReward("level_win_multi_coin", false, done.Callback());
        ASSERT_TRUE(FinishAd());
        EXPECT_EQ(done.calls, 1);
        // An interstitial has no reward callback, so its revenue report takes that part. A display
        // that fails brings no revenue, and so no reward.
        EXPECT_EQ(done.value, c.earned);
        // The time since the last interstitial is not restarted by a replacing show.
        EXPECT_GT(inter->InterstitialCooldownElapsed(), 40.0f);
        EXPECT_FALSE(MediationManager::IsShowingAds);
    }
}

// The fault: a second show asked for while one is pending used to replace the pending completion,
// so the first request never completed. Now the second is refused at once and the first completes
// exactly once.
TEST_F(AdUnitsTest, ASecondShowWhileOneIsPendingIsRefusedAndTheFirstCompletesOnce) {
    enum class Show { Normal, AdBreak, Replace, Rewarded };
    struct Case {
        const char* name;
        Show first;
        Show second;
    };
    // The three kinds of interstitial show share one unit, so a pending show of one kind must also
    // refuse another kind. The rewarded unit is tested against itself.
    const Case cases[] = {
        {"normal, then normal", Show::Normal, Show::Normal},
        {"ad break, then replace", Show::AdBreak, Show::Replace},
        {"replace, then ad break", Show::Replace, Show::AdBreak},
        {"rewarded, then rewarded", Show::Rewarded, Show::Rewarded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartUnits({"i0"}, {"r0"});
        ASSERT_TRUE(WaitInterReady());
        ASSERT_TRUE(WaitRewardedReady());
        // Starts a show of the given kind on the unit it belongs to. The outcome is passed by
        // reference, because the callback writes to it later.
        auto show = [&](Show kind, Outcome& outcome) {
            switch (kind) {
                case Show::Normal: inter->ShowInterstitial("level_end", true, outcome.Callback(), 5); break;
                case Show::AdBreak: inter->ShowInterstitialAdsBreak("ads_break", outcome.Callback()); break;
                case Show::Replace: inter->ShowInterReplaceReward("free_coin", false, outcome.Callback()); break;
                case Show::Rewarded: rewarded->ShowRewarded("free_coin", outcome.Callback()); break;
            }
        };
        Outcome first, second;
        show(c.first, first);
        show(c.second, second);
        // No frame has run yet: the second request was answered inside its own call, while the
        // first is still open.
        EXPECT_EQ(second.calls, 1);
        EXPECT_FALSE(second.value);
        EXPECT_EQ(first.calls, 0);
        ASSERT_TRUE(FinishAd());
        EXPECT_EQ(first.calls, 1);
        EXPECT_TRUE(first.value);
        // Still 1 after the ad has closed, so the end of the first show does not answer the
        // refused one again. One shown ad confirms that the second never reached the network.
        EXPECT_EQ(second.calls, 1);
        EXPECT_EQ(Net().ShownAds().size(), 1u);
    }
}

TEST_F(AdUnitsTest, ACompletionMayAskForTheNextAdAtOnce) {
    StartUnits({"i0"}, {"r0"});
    ASSERT_TRUE(WaitInterReady());
    ASSERT_TRUE(WaitRewardedReady());
    Outcome next;
    Outcome first;
    auto firstDone = first.Callback();
    // The completion runs while the rewarded unit is finishing its show, and from there it starts
    // an interstitial. The unit must therefore clear its own state before it calls back: lowering
    // IsShowingAds afterwards would wipe out the flag of the new show.
    rewarded->ShowRewarded("free_coin", [&](bool earned) {
        firstDone(earned);
        inter->ShowInterstitialAdsBreak("ads_break", next.Callback());
    });
    // Stops on the frame in which the rewarded show is answered, when the interstitial has been
    // requested but cannot have ended yet.
    ASSERT_TRUE(engine->RunUntil([&] { return first.calls == 1; }, 600));
    // The interstitial asked for from the completion is up, and the game knows it.
    EXPECT_TRUE(inter->HasPendingShow());
    EXPECT_TRUE(MediationManager::IsShowingAds);
    ASSERT_TRUE(engine->RunUntil([&] { return next.calls == 1; }, 600));
    EXPECT_TRUE(next.value);
    EXPECT_FALSE(MediationManager::IsShowingAds);
}

TEST_F(AdUnitsTest, DisplayCountersSendTheirNumberedAttributionEvents) {
    StartUnits({"i0"}, {"r0"});
    // The counters are set one short of a milestone, so two displays cover the milestone and the
    // number after it: 19 becomes 20 and then 21, 4 becomes 5 and then 6.
    CV_Data::SetAFInterDisplayedTime(19);
    CV_Data::SetAFRewardedDisplayedTime(4);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WaitInterReady());
        Outcome done;
        inter->ShowInterstitialAdsBreak("ads_break", done.Callback());
        ASSERT_TRUE(FinishAd());
        ASSERT_TRUE(WaitRewardedReady());
        rewarded->ShowRewarded("free_coin", done.Callback());
        ASSERT_TRUE(FinishAd());
    }
    EXPECT_EQ(CV_Data::AFInterDisplayedTime(), 21);
    // The plain event goes out with each display, the numbered one only when the count is a
    // milestone. So 20 has its own event and 21 has none.
    EXPECT_EQ(AfEvents("af_inters_displayed"), 2u);
    EXPECT_EQ(AfEvents("af_inters_displayed_20"), 1u);
    EXPECT_EQ(AfEvents("af_inters_displayed_21"), 0u);
    EXPECT_EQ(CV_Data::AFRewardedDisplayedTime(), 6);
    EXPECT_EQ(AfEvents("af_rewarded_ad_displayed"), 2u);
    EXPECT_EQ(AfEvents("af_rewarded_displayed_5"), 1u);
    EXPECT_EQ(AfEvents("af_rewarded_displayed_6"), 0u);
}

// Only an ordinary interstitial counts toward the no-ads prompts, once per display: an in-level ad
// break and an interstitial in place of a rewarded video do not.
TEST_F(AdUnitsTest, OnlyOrdinaryInterstitialsCountTowardTheNoAdsPrompts) {
    enum class Kind { Ordinary, AdBreak, ReplaceReward };
    struct Case {
        const char* name;
        Kind kind;
        // What the no-ads counter of a new GameData must show after one display of this kind.
        int32_t counted;
    };
    const Case cases[] = {
        {"ordinary", Kind::Ordinary, 1}, {"ad break", Kind::AdBreak, 0}, {"replacing a reward", Kind::ReplaceReward, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Each case gets new data, so the count starts at zero and no prompt has been forced.
        GameData::Install(GameData::CreateGameData());
        // The destructor runs at the end of each pass and also when an ASSERT leaves the test
        // early, so the installed data does not stay behind for the next case or test.
        struct Uninstall {
            ~Uninstall() { GameData::Install(nullptr); }
        } uninstall;
        StartUnits({"i0"}, {"r0"});
        ASSERT_TRUE(WaitInterReady());
        Outcome done;
        if (c.kind == Kind::Ordinary) inter->ShowInterstitial("level_end", true, done.Callback(), 10);
        if (c.kind == Kind::AdBreak) inter->ShowInterstitialAdsBreak("ads_break", done.Callback());
        if (c.kind == Kind::ReplaceReward) inter->ShowInterReplaceReward("level_win_multi_coin", false, done.Callback());
        ASSERT_TRUE(FinishAd());
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(GameData::Instance()->CountInterAdsShowed(), c.counted);
        // One ordinary display is enough to force the first no-ads prompt. The other two kinds
        // must leave it alone.
        EXPECT_EQ(GameData::Instance()->HasForced(Feature::FirstNoAdsPrompt), c.counted > 0);
    }
}

TEST_F(AdUnitsTest, LoadAdConfigIsSentOncePerUnitWithTheListStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> interIds;
        // Expected status of the interstitial unit. The rewarded unit has two ids in both cases
        // and so reports "success" in both.
        const char* status;
    };
    // The status describes the id list and not the load: with one id the ad does load and is
    // shown, yet the status is "fail". Two ids give "success".
    const Case cases[] = {{"one id", {"i0"}, "fail"}, {"two ids", {"i0", "i1"}, "success"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartUnits(c.interIds, {"r0", "r1"});
        ASSERT_TRUE(WaitInterReady());
        // A close loads again: no second event.
        Outcome done;
        inter->ShowInterstitialAdsBreak("ads_break", done.Callback());
        ASSERT_TRUE(FinishAd());
        ASSERT_TRUE(WaitInterReady());
        ASSERT_TRUE(WaitRewardedReady());
        std::vector<std::string> formats;
        for (const auto& r : platform::Services::EmbeddedAnalytics().Events("load_ad_config")) {
            const auto* format = r.Find("ad_format");
            const auto* status = r.Find("status");
            // Both pointers are used below, so a missing parameter has to stop the test here.
            ASSERT_TRUE(format && status);
            const std::string f = std::get<std::string>(format->value);
            formats.push_back(f);
            EXPECT_EQ(std::get<std::string>(status->value), f == "interstitial" ? c.status : "success");
        }
        // The two units may send in either order; what counts is that each sent one event. A
        // second one after the reload would make the list longer.
        std::sort(formats.begin(), formats.end());
        EXPECT_EQ(formats, (std::vector<std::string>{"interstitial", "video_rewarded"}));
    }
}

TEST_F(AdUnitsTest, EmptyIdListsLeaveTheUnitsUnstartedAndTheCooldownBlocksInterstitials) {
    SetRemoteInt("reward_inter_cooldown", 30);
    StartUnits({"i0"}, {});
    EXPECT_FALSE(rewarded->IsInit());
    EXPECT_EQ(AdsInitializationDiagnostics::RewardedLoadState(), AdsInitializationDiagnostics::InitFailedState);
    EXPECT_EQ(AdsInitializationDiagnostics::LastError(), "Rewarded: Ad Unit ID empty");
    ASSERT_TRUE(WaitInterReady());
    // Far longer than the cooldown of 30 s, so time alone cannot be the reason for the refusals
    // below.
    engine->RunSeconds(120.0);
    // The rewarded timer never runs, so the cooldown is never reached, for resume requests too.
    EXPECT_EQ(rewarded->TimeRewardInterCooldown(), 0.0f);
    Outcome normal, resume, adBreak;
    inter->ShowInterstitial("level_end", false, normal.Callback(), 5);
    inter->ShowInterstitial("level_end", true, resume.Callback(), 5);
    // Both shows are answered within their calls. The resume request is refused too, because it
    // skips the interval and not the cooldown.
    EXPECT_EQ(normal.calls, 1);
    EXPECT_FALSE(normal.value);
    EXPECT_EQ(resume.calls, 1);
    EXPECT_FALSE(resume.value);
    // An ad break does not look at the cooldown, so it is shown even though the rewarded unit
    // never started.
    inter->ShowInterstitialAdsBreak("ads_break", adBreak.Callback());
    ASSERT_TRUE(FinishAd());
    EXPECT_TRUE(adBreak.value);
}

TEST(AppsFlyerRewardedDisplayedEventPolicyTest, MilestonesAreOneEveryFifthToThirtyAndEveryTenthTo200) {
    // The counts probe the edges of the rule: 35 is a fifth beyond 30, 195 is no tenth, 210 lies
    // beyond 200, and 0 and -5 are multiples of five below the range.
    const struct {
        int count;
        bool send;
    } cases[] = {{0, false}, {1, true},   {2, false},   {5, true},    {29, false}, {30, true}, {35, false},
                 {40, true}, {195, false}, {200, true}, {210, false}, {-5, false}};
    for (const auto& c : cases) EXPECT_EQ(AppsFlyerRewardedDisplayedEventPolicy::ShouldSend(c.count), c.send) << c.count;
    int milestones = 0;
    // The sum is 1 for the first display, 6 for 5 to 30 in fives and 17 for 40 to 200 in tens, 24
    // in all. Counting on to 250 would reveal milestones above 200.
    for (int n = 1; n <= 250; ++n) milestones += AppsFlyerRewardedDisplayedEventPolicy::ShouldSend(n) ? 1 : 0;
    EXPECT_EQ(milestones, 24);
    EXPECT_EQ(AppsFlyerRewardedDisplayedEventPolicy::GetEventName(40), "af_rewarded_displayed_40");
}

}  // namespace
