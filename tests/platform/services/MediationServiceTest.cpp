/*
 * Exercises an embedded ad mediation service: start, loads, full-screen shows, banner and MREC
 * views, and parameters kept per ad unit. Its events arrive as the engine runs, and the fixture
 * turns them into short text lines in one list, so a test compares a whole sequence at once. Most
 * tests start the SDK, load a unit, show it, and clear the list between steps. Fill rate, latency,
 * seed, reachability and a script decide the outcomes. A loaded ad is used up by its show, which
 * matters wherever a test loads the same unit again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/ads/EmbeddedMediationService.h"

namespace platform {
namespace {

using RewardTiming = EmbeddedMediationService::RewardTiming;

// Subscribes to the events before any test starts the SDK, so the first start's answer is recorded
// too.
class MediationServiceTest : public test::ServiceTest {
  protected:
    EmbeddedMediationService ads;
    std::vector<std::string> seen;  // callbacks in order, "<kind> <unit>[ <detail>]"
    std::vector<MediationSdkConfiguration> configurations;

    MediationServiceTest() {
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ads.SdkInitialized().Add([this](const MediationSdkConfiguration& c) { configurations.push_back(c); });
        Record(ads.InterstitialEvents(), "inter");
        Record(ads.RewardedEvents(), "rewarded");
        Record(ads.BannerEvents(), "banner");
        Record(ads.MRecEvents(), "mrec");
    }
    ~MediationServiceTest() override {
        // The reading is process-wide: leave it as every other test expects it.
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // One overload serves both interstitial and rewarded ads. The kind is captured by value
    // because the parameter is gone by the time a callback runs.
    void Record(FullscreenAdEvents& e, std::string kind) {
        e.onAdLoaded.Add([this, kind](const std::string& id, const MediationAdInfo&) {
            seen.push_back(kind + " loaded " + id);
        });
        e.onAdLoadFailed.Add([this, kind](const std::string& id, const MediationErrorInfo& err) {
            // Gives lines such as "inter load failed inter-1 <code> <message>"; expected texts
            // have to be built the same way.
            seen.push_back(kind + " load failed " + id + " " + std::to_string(err.code) + " " + err.message);
        });
        e.onAdDisplayed.Add([this, kind](const std::string& id, const MediationAdInfo&) {
            seen.push_back(kind + " displayed " + id);
        });
        e.onAdDisplayFailed.Add(
            [this, kind](const std::string& id, const MediationErrorInfo& err, const MediationAdInfo&) {
                seen.push_back(kind + " display failed " + id + " " + std::to_string(err.code));
            });
        e.onAdHidden.Add([this, kind](const std::string& id, const MediationAdInfo&) {
            seen.push_back(kind + " hidden " + id);
        });
        e.onAdRevenuePaid.Add([this, kind](const std::string& id, const MediationAdInfo& info) {
            // std::to_string writes six decimals, so a revenue of 0.25 reads 0.250000. Expected
            // lines use the same call instead of a literal.
            seen.push_back(kind + " revenue " + id + " " + std::to_string(info.revenue));
        });
        e.onAdReceivedReward.Add([this, kind](const std::string& id, const MediationReward&, const MediationAdInfo&) {
            seen.push_back(kind + " reward " + id);
        });
    }
    // The lines for views are shorter than those for full-screen ads: a failed load leaves out the
    // code, and revenue leaves out the amount.
    void Record(AdViewEvents& e, std::string kind) {
        e.onAdLoaded.Add([this, kind](const std::string& id, const MediationAdInfo&) {
            seen.push_back(kind + " loaded " + id);
        });
        e.onAdLoadFailed.Add([this, kind](const std::string& id, const MediationErrorInfo& err) {
            seen.push_back(kind + " load failed " + id + " " + err.message);
        });
        e.onAdRevenuePaid.Add([this, kind](const std::string& id, const MediationAdInfo&) {
            seen.push_back(kind + " revenue " + id);
        });
        e.onAdClicked.Add([this, kind](const std::string& id, const MediationAdInfo&) {
            seen.push_back(kind + " clicked " + id);
        });
    }

    // Brings the SDK to the started state with an empty list. It does not clear the
    // configurations, and a failed ASSERT leaves only this helper.
    void Start() {
        ads.SetSdkKey("test-sdk-key");
        ads.InitializeSdk({"inter-1", "reward-1"});
        ASSERT_TRUE(engine->RunUntil([&] { return ads.IsInitialized(); }, 5));
        seen.clear();
    }
    // Loads both units and waits for the answers (latency at most 1.5 s of game time).
    void LoadBoth() {
        ads.LoadInterstitial("inter-1");
        ads.LoadRewardedAd("reward-1");
        // The wait is for exactly two lines, so the list has to be empty on entry and both units
        // have to be unloaded. A loaded unit does not answer a repeat load. Failed loads would
        // count as well, so callers rely on both units filling.
        ASSERT_TRUE(engine->RunUntil([&] { return seen.size() == 2; }, 120));
        seen.clear();
    }
};

TEST_F(MediationServiceTest, StartNeedsAKeyAnswersTheCountryOnceAndNeverLogsTheKey) {
    ScopedLogCapture log;
    ads.InitializeSdk({"inter-1"});
    engine->RunFrames(3);
    // Without a key the start gives no answer at all, only a logged error, and a later start with
    // a key still works.
    EXPECT_TRUE(configurations.empty());
    EXPECT_TRUE(log->Contains(LogType::Error, "no SDK key"));

    ads.SetCountryCode("VN");
    ads.SetSdkKey("secret-sdk-key-123");
    ads.InitializeSdk({"inter-1", "reward-1"});
    ads.InitializeSdk({"other"});  // a second start changes nothing
    engine->RunFrames(3);
    ASSERT_EQ(configurations.size(), 1u);
    EXPECT_EQ(configurations[0].countryCode, "VN");
    EXPECT_TRUE(configurations[0].isSuccessfullyInitialized);
    // The unit list is that of the first accepted start; "other" from the ignored one is not in
    // it.
    EXPECT_EQ(ads.InitializedAdUnitIds(), (std::vector<std::string>{"inter-1", "reward-1"}));
    EXPECT_TRUE(ads.SdkKeyEquals("secret-sdk-key-123"));
    // The capture has been open since before the first start, so it covers the refused start, the
    // accepted one and the ignored one.
    EXPECT_EQ(log->CountContaining("secret-sdk-key-123"), 0);
}

TEST_F(MediationServiceTest, AFailedStartAnswersNoCountryAndLeavesLoadsRefused) {
    ads.Script().FailNext("backend down", "Initialize");
    ads.SetSdkKey("k");
    ads.InitializeSdk({"inter-1"});
    engine->RunFrames(2);
    // A failed start still raises the event once; only the flag and the empty country tell it from
    // a success.
    ASSERT_EQ(configurations.size(), 1u);
    EXPECT_FALSE(configurations[0].isSuccessfullyInitialized);
    EXPECT_EQ(configurations[0].countryCode, "");
    // A load on a service that did not start is not swallowed: it is answered through the failure
    // event, with its own code.
    ads.LoadInterstitial("inter-1");
    ASSERT_TRUE(engine->RunUntil([&] { return !seen.empty(); }, 120));
    EXPECT_EQ(seen[0], "inter load failed inter-1 " + std::to_string(MediationErrorCode::NotInitialized) +
                           " SDK not initialized");
}

TEST_F(MediationServiceTest, LoadOutcomes) {
    struct Case {
        const char* name;
        double fill;
        bool offline;
        const char* scriptedFailure;
        std::string expected;
    };
    const std::string noFill = std::to_string(MediationErrorCode::NoFill);
    // A scripted failure reports the NoFill code with the script's text, so only the message sets
    // it apart from a real lack of fill. The offline row keeps a fill rate of 1 to show that the
    // network is looked at first.
    const std::vector<Case> cases = {
        {"fills", 1, false, nullptr, "rewarded loaded reward-1"},
        {"no fill", 0, false, nullptr, "rewarded load failed reward-1 " + noFill + " No Fill"},
        {"offline beats fill", 1, true, nullptr,
         "rewarded load failed reward-1 " + std::to_string(MediationErrorCode::NoNetwork) + " No network"},
        {"scripted", 1, false, "timeout", "rewarded load failed reward-1 " + noFill + " timeout"},
    };
    // One start serves all rows, so each row has to leave the unit empty for the next.
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        ads.SetUnitFillRate("reward-1", c.fill);
        Network::SetReachability(c.offline ? NetworkReachability::NotReachable
                                           : NetworkReachability::ReachableViaCarrierDataNetwork);
        if (c.scriptedFailure) ads.Script().FailNext(c.scriptedFailure, "Load");
        double asked = Time::timeAsDouble();
        ads.LoadRewardedAd("reward-1");
        ads.LoadRewardedAd("reward-1");  // already loading: one answer
        ASSERT_TRUE(engine->RunUntil([&] { return !seen.empty(); }, 200));
        double latency = Time::timeAsDouble() - asked;
        // Latency lies between 0.5 and 1.5 seconds. The lower bound allows for rounding, the upper
        // one for two sixtieths of a second, as an answer can only be seen once a frame has run.
        EXPECT_GE(latency, 0.5 - 1e-6);
        EXPECT_LE(latency, 1.5 + 2.0 / 60);
        // Gives a second answer time to turn up, so that the comparison below proves the repeated
        // load was not a request of its own.
        engine->RunFrames(100);
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
        // Works because the failure lines say "load failed", which does not contain "loaded".
        bool filled = c.expected.find("loaded") != std::string::npos;
        EXPECT_EQ(ads.IsRewardedAdReady("reward-1"), filled);
        if (filled) {
            auto info = ads.GetRewardedAdInfo("reward-1");
            ASSERT_TRUE(info);
            EXPECT_EQ(info->networkName, EmbeddedMediationService::kDefaultNetworkName);
            EXPECT_EQ(info->adFormat, "REWARDED");
            // Loaded stays loaded: a repeat load is not a new request.
            ads.LoadRewardedAd("reward-1");
            engine->RunFrames(100);
            EXPECT_EQ(seen.size(), 1u);
            ads.ShowRewardedAd("reward-1", "drain");  // use it up for the next case
            // Waits for the ad to close, so that its late events fall before the next row clears
            // the list.
            engine->RunUntil([&] { return !ads.IsFullscreenAdShowing(); }, 300);
        }
    }
}

TEST_F(MediationServiceTest, OneSeedGivesOneSequenceOfFillsAndLatencies) {
    engine.reset();  // each run gets a fresh engine, as a host run with --seed does
    // Each run has its own engine, so frame counts start alike and the numbers in two outcomes can
    // be compared.
    auto run = [](uint32_t seed) {
        Engine run;
        EmbeddedMediationService net;
        net.SetSdkKey("k");
        net.SetSeed(seed);
        net.SetFillRate(0.5);
        net.InitializeSdk({});
        run.RunFrames(2);
        // Reads like "F45 N97 ": a fill answered in frame 45, then a failure in frame 97.
        std::string outcome;  // fill or not, and the frame of the answer
        net.InterstitialEvents().onAdLoaded.Add([&](const std::string&, const MediationAdInfo&) {
            outcome += "F" + std::to_string(Time::frameCount()) + " ";
        });
        net.InterstitialEvents().onAdLoadFailed.Add([&](const std::string&, const MediationErrorInfo&) {
            outcome += "N" + std::to_string(Time::frameCount()) + " ";
        });
        for (int i = 0; i < 12; ++i) {
            size_t before = outcome.size();
            net.LoadInterstitial("u");
            // Only one load is open at a time; any growth of the text is its answer.
            run.RunUntil([&] { return outcome.size() != before; }, 200);
            // A fill has to be shown and closed before the next round. Otherwise the next load
            // would find the unit still loaded and give no answer.
            if (net.IsInterstitialReady("u")) {
                net.ShowInterstitial("u", "p");
                run.RunUntil([&] { return !net.IsFullscreenAdShowing(); }, 300);
            }
        }
        return outcome;
    };
    std::string first = run(7);
    // With a fill rate of one half, both outcomes have to occur in the 12 loads. Otherwise the
    // comparisons below would only test the latencies.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('N'), std::string::npos);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(MediationServiceTest, AShowReportsDisplayAndRevenueThenTheRewardByItsTiming) {
    struct Case {
        RewardTiming timing;
        std::vector<std::string> expected;
    };
    const std::string revenue = "rewarded revenue reward-1 " + std::to_string(0.25);
    // Only the place of the reward changes between the rows. Display and revenue come first each
    // time, and Never leaves the reward out while the rest stays.
    const std::vector<Case> cases = {
        {RewardTiming::BeforeHidden,
         {"rewarded displayed reward-1", revenue, "rewarded reward reward-1", "rewarded hidden reward-1"}},
        {RewardTiming::AfterHidden,
         {"rewarded displayed reward-1", revenue, "rewarded hidden reward-1", "rewarded reward reward-1"}},
        {RewardTiming::Never, {"rewarded displayed reward-1", revenue, "rewarded hidden reward-1"}},
    };
    Start();
    ads.SetUnitRevenue("reward-1", 0.25);
    ads.SetAdDurationSeconds(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.timing));
        // The record of shows runs on across rows; clearing it makes entry 0 this row's ad.
        ads.ClearShownAds();
        LoadBoth();
        ads.SetRewardTiming(c.timing);
        ads.ShowRewardedAd("reward-1", "level_win_multi_coin");
        // The state changes at once, while the events have to wait for a frame.
        EXPECT_TRUE(ads.IsFullscreenAdShowing());
        EXPECT_FALSE(ads.IsRewardedAdReady("reward-1"));  // used up by the show
        EXPECT_TRUE(seen.empty());                        // callbacks come from the queue
        // Just short of the 3 seconds the ad lasts, so neither the hidden event nor a reward may
        // have come yet.
        engine->RunSeconds(2.9);
        EXPECT_EQ(seen.size(), 2u);  // displayed and revenue; still on screen
        ASSERT_TRUE(engine->RunUntil([&] { return !ads.IsFullscreenAdShowing(); }, 60));
        // The ad can stop showing before the last events are delivered. The extra frames let a
        // reward that follows the hidden event arrive.
        engine->RunFrames(2);
        EXPECT_EQ(seen, c.expected);
        ASSERT_EQ(ads.ShownAds().size(), 1u);
        const auto& shown = ads.ShownAds()[0];
        EXPECT_EQ(shown.placement, "level_win_multi_coin");
        EXPECT_EQ(shown.info.placement, "level_win_multi_coin");
        EXPECT_DOUBLE_EQ(shown.info.revenue, 0.25);
        // The record agrees with the events: with Never, no reward is noted as granted.
        EXPECT_EQ(shown.rewardGranted, c.timing != RewardTiming::Never);
        seen.clear();
        // LoadBoth loaded this unit as well. Left loaded, it would not answer in the next row, and
        // the wait for two lines would fail.
        ads.ShowInterstitial("inter-1", "level_end");  // the other loaded unit, to empty it
        engine->RunUntil([&] { return !ads.IsFullscreenAdShowing(); }, 300);
        seen.clear();
    }
}

TEST_F(MediationServiceTest, OnlyOneFullScreenAdAtATimeAndRefusedShowsOnlyFailDisplay) {
    Start();
    LoadBoth();
    ads.ShowInterstitial("inter-1", "level_end");
    ads.ShowRewardedAd("reward-1", "spin");  // while the interstitial is up
    // It gets the same "already showing" code as the refused rewarded ad, and not "not ready": a
    // busy screen is checked before the unit's own state.
    ads.ShowInterstitial("missing", "x");     // never loaded
    engine->RunUntil([&] { return !ads.IsFullscreenAdShowing(); }, 300);
    engine->RunFrames(1);
    const std::string busy = std::to_string(MediationErrorCode::FullscreenAdAlreadyShowing);
    // Refusals are delivered while the first ad is still up, so they stand between its revenue and
    // its hidden line.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "inter displayed inter-1",
                        "inter revenue inter-1 " + std::to_string(EmbeddedMediationService::kDefaultRevenue),
                        "rewarded display failed reward-1 " + busy,
                        "inter display failed missing " + busy,
                        "inter hidden inter-1",
                    }));
    // The refused rewarded ad is still there, and shows now.
    EXPECT_TRUE(ads.IsRewardedAdReady("reward-1"));

    // A scripted display failure uses the ad up and reports nothing else.
    seen.clear();
    // Unlike the refusal for a busy screen, which leaves the ad loaded, this failure costs the ad.
    ads.Script().FailNext("renderer crashed", "Show");
    ads.ShowRewardedAd("reward-1", "spin");
    engine->RunFrames(300);
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded display failed reward-1 " +
                                              std::to_string(MediationErrorCode::DisplayFailed)}));
    EXPECT_FALSE(ads.IsRewardedAdReady("reward-1"));
    EXPECT_FALSE(ads.IsFullscreenAdShowing());
    seen.clear();
    ads.ShowRewardedAd("reward-1", "spin");  // nothing loaded now
    engine->RunFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded display failed reward-1 " +
                                              std::to_string(MediationErrorCode::AdNotReady)}));
    // Refused shows are recorded too: the interstitial, two refusals for the busy screen, the
    // scripted failure and the show without an ad. Entry 3 is thus the scripted one.
    ASSERT_EQ(ads.ShownAds().size(), 5u);
    EXPECT_EQ(ads.ShownAds()[3].failure, "renderer crashed");
    EXPECT_FALSE(ads.ShownAds()[3].displayed);
}

TEST_F(MediationServiceTest, ViewsLoadOnCreationRefreshAndStopWhenDestroyed) {
    Start();
    ads.SetViewRefreshSeconds(10);
    // The refresh time runs from an answer, not from the request: 0.5 + 10 + 0.5 gives 11 s for
    // the second answer, and the same step gives 21.5 s for the third.
    ads.SetLoadLatency(0.5, 0.5);  // loads answer at 0.5, 11, 21.5, ... s
    ads.CreateBanner("banner-1", AdViewPosition::BottomCenter);
    ads.SetBannerExtraParameter("banner-1", "adaptive_banner", "true");
    engine->RunSeconds(1.6);
    EXPECT_EQ(seen, std::vector<std::string>{"banner loaded banner-1"});  // hidden: no revenue
    ads.ShowBanner("banner-1");
    // Now at 11.6 s, just past the second answer. The banner is shown by this time, so that load
    // also brings revenue.
    engine->RunSeconds(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"banner loaded banner-1", "banner loaded banner-1",
                                              "banner revenue banner-1"}));
    Network::SetReachability(NetworkReachability::NotReachable);
    // Now at 21.6 s, just past the third answer, which fails because the network is gone.
    engine->RunSeconds(10);
    EXPECT_EQ(seen.back(), "banner load failed banner-1 No network");
    // A failed refresh also takes away the loaded state the earlier answer had given.
    EXPECT_FALSE(ads.BannerState("banner-1")->loaded);
    // The click does not depend on a loaded ad, and its event is there at once, without a frame.
    EXPECT_TRUE(ads.SimulateBannerClick("banner-1"));
    EXPECT_EQ(seen.back(), "banner clicked banner-1");

    ads.DestroyBanner("banner-1");
    seen.clear();
    // Long enough for two refresh rounds, so silence means that the refresh timer has ended with
    // the view.
    engine->RunSeconds(25);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ads.SimulateBannerClick("banner-1"));
    // The state can still be read after the view is destroyed, and its counts carry on when the
    // view is created again.
    int loadsBefore = ads.BannerState("banner-1")->loadCount;
    ads.CreateBanner("banner-1", AdViewPosition::TopCenter);
    auto state = ads.BannerState("banner-1");
    EXPECT_EQ(state->createCount, 2);
    EXPECT_EQ(state->position, AdViewPosition::TopCenter);
    EXPECT_FALSE(state->shown);  // a new view starts hidden
    // Extra parameters belong to the unit and not to the view, so they survive the destroy and
    // create, while position and visibility start anew.
    EXPECT_EQ(state->extraParameters,
              (std::vector<std::pair<std::string, std::string>>{{"adaptive_banner", "true"}}));
    // Creating the view starts a load at once; it is counted before it is answered.
    EXPECT_EQ(state->loadCount, loadsBefore + 1);
}

TEST_F(MediationServiceTest, MrecTakesNamedOrDpPlaces) {
    Start();
    ads.CreateMRec("mrec-1", AdViewPosition::Centered);
    EXPECT_FALSE(ads.MRecState("mrec-1")->shown);
    ads.UpdateMRecPosition("mrec-1", 30, 110);
    // A place given in dp is kept as a pair. The named position set next clears it, so its
    // presence tells which of the two is in force.
    EXPECT_EQ(ads.MRecState("mrec-1")->customDp, std::make_pair(30.0f, 110.0f));
    ads.UpdateMRecPosition("mrec-1", AdViewPosition::Centered);
    EXPECT_FALSE(ads.MRecState("mrec-1")->customDp);
    ads.ShowMRec("mrec-1");
    EXPECT_TRUE(ads.MRecState("mrec-1")->shown);
    ads.UpdateMRecPosition("never-created", 1, 2);  // nothing to move
    // Moving an unknown unit must not create a state for it as a side effect.
    EXPECT_FALSE(ads.MRecState("never-created"));
}

TEST_F(MediationServiceTest, TheDebuggerOpensOnlyInADebugBuild) {
    // Called without starting the SDK. Whether it opens depends on NDEBUG, so each build checks
    // its own half of the rule.
    ads.ShowMediationDebugger();
#ifdef NDEBUG
    EXPECT_EQ(ads.DebuggerOpenCount(), 0);
#else
    EXPECT_EQ(ads.DebuggerOpenCount(), 1);
#endif
}

TEST_F(MediationServiceTest, APendingAnswerAfterTheServiceIsGoneReachesNobody) {
    auto net = std::make_unique<EmbeddedMediationService>();
    int answers = 0;
    net->SetSdkKey("k");
    net->SdkInitialized().Add([&](const MediationSdkConfiguration&) { ++answers; });
    net->InitializeSdk({});
    // No frame has run since the start was asked for, so its answer is still pending. Delivering
    // it now would call into a destroyed object.
    net.reset();
    engine->RunFrames(3);
    EXPECT_EQ(answers, 0);
}

TEST_F(MediationServiceTest, TheServicesSlotServesTheEmbeddedNetworkForOneEngine) {
    // A country other than the default marks this instance, so a leftover of it can be recognised
    // under the next engine.
    Services::EmbeddedMediation().SetCountryCode("FR");
    EXPECT_EQ(&Services::Mediation(), &Services::EmbeddedMediation());
    engine.reset();
    test::TempDir other;
    Engine next(test::OptionsWithDataDir(other.path()));
    // The default country shows that the first service went with its engine and a new one was
    // made.
    EXPECT_EQ(Services::EmbeddedMediation().CountryCode(), EmbeddedMediationService::kDefaultCountryCode);
    // Drops the services while the local engine still exists, as it is destroyed at the end of
    // this test.
    Services::Reset();
}

TEST_F(MediationServiceTest, EachLoadKeepsTheUnitParametersItWentOutWith) {
    Start();
    ads.SetInterstitialExtraParameter("inter-1", "bid_key", "1.5");
    ads.LoadInterstitial("inter-1");
    ads.SetInterstitialExtraParameter("inter-1", "bid_key", "2");
    // The value "2" is set while the first load is still open and is replaced before the next real
    // one, so it appears in neither record.
    ads.LoadInterstitial("inter-1");  // still loading: no second request, nothing recorded
    ASSERT_TRUE(engine->RunUntil([&] { return !seen.empty(); }, 120));
    ads.ShowInterstitial("inter-1", "p");
    // Leaves time for the ad to be shown and closed. The show has used it up, so the load below
    // counts as a new request.
    engine->RunSeconds(3);
    ads.SetInterstitialExtraParameter("inter-1", "bid_key", "0");
    ads.LoadInterstitial("inter-1");
    const auto loads = ads.InterstitialLoadParameters("inter-1");
    // The second load has not been answered yet: parameters are recorded when a load goes out, not
    // when it returns.
    ASSERT_EQ(loads.size(), 2u);
    using Parameters = EmbeddedMediationService::Parameters;
    EXPECT_EQ(loads[0], (Parameters{{"bid_key", "1.5"}}));
    EXPECT_EQ(loads[1], (Parameters{{"bid_key", "0"}}));
    EXPECT_TRUE(ads.RewardedAdLoadParameters("reward-1").empty());
}

TEST_F(MediationServiceTest, LocalParametersKeepAnotherSdksObjectPerUnitAndTheTabletTestIsScripted) {
    // A type known only to this test stands in for an object of another SDK. The service stores it
    // without knowing what it is.
    struct Bid {
        int cents = 0;
    };
    ads.SetInterstitialLocalExtraParameter("inter-1", "answer", Bid{120});
    ads.SetInterstitialLocalExtraParameter("inter-1", "answer", Bid{150});  // replaces
    // Stored as a std::string on purpose: a bare literal would be kept as a char pointer, and the
    // std::string cast below would throw.
    ads.SetRewardedAdLocalExtraParameter("reward-1", "answer", std::string("error"));
    ads.SetBannerLocalExtraParameter("banner-1", "answer", Bid{30});
    ASSERT_NE(ads.InterstitialLocalExtraParameter("inter-1", "answer"), nullptr);
    // any_cast asks for the exact type that was stored. The lookup gives a pointer that is null
    // when nothing is set, so it is checked before it is used.
    EXPECT_EQ(std::any_cast<Bid>(*ads.InterstitialLocalExtraParameter("inter-1", "answer")).cents, 150);
    EXPECT_EQ(std::any_cast<std::string>(*ads.RewardedAdLocalExtraParameter("reward-1", "answer")), "error");
    EXPECT_EQ(std::any_cast<Bid>(*ads.BannerLocalExtraParameter("banner-1", "answer")).cents, 30);
    // The same key under another format's unit is not found, although reward-1 has an "answer"
    // among the rewarded ads.
    EXPECT_EQ(ads.InterstitialLocalExtraParameter("reward-1", "answer"), nullptr);  // per format and unit
    EXPECT_EQ(ads.InterstitialLocalExtraParameter("inter-1", "other"), nullptr);
    EXPECT_FALSE(ads.IsTablet());
    ads.SetTablet(true);
    EXPECT_TRUE(ads.IsTablet());
}

}  // namespace
}  // namespace platform
