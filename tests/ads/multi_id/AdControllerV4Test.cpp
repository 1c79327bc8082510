// The loading side of the multi-id controller, as scripted fill timelines on the engine clock:
// the first run, low-eCPM mode, the cache limit, stopped ids and their revival, the play-time
// waits and the network's return.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "ads/multi_id/InterV4.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace {

using test::ControllerFixture;
using NewSDKV4::AdModeV4;

// A full configuration; each test overrides what it is about.
std::string Config(const std::string& overrides = "{}") {
    platform::JsonDocument doc = platform::JsonDocument::parse(R"({
        "bid_high_id1_cache_ad_0": 1.2, "bid_high_id2_cache_ad_0": 1.0, "bid_high_id3_cache_ad_0": 1.0,
        "bid_high_id1_cache_ad_1": 1.5, "bid_high_id2_cache_ad_1": 1.3, "bid_high_id3_cache_ad_1": 1.1,
        "default_retry_multiplier_down_id1": 0.9, "default_retry_multiplier_down_id2": 0.9,
        "default_retry_multiplier_down_id3": 0.9,
        "cache_ad_size": 0, "UeCPM_mul": 0.5, "UeCPM_save": true, "Swap_ecpm_rw": false,
        "Time_to_backup_inter": 0, "Time_to_backup_rw": 0, "v4_id4_enable": "off"})");
    // Top-level keys in the overrides replace those above or are added, and the rest stays. Keys
    // in neither text, such as reload_timing, remain absent, and some tests count on that.
    doc.update(platform::JsonDocument::parse(overrides));
    return doc.dump();
}

constexpr auto Inter = NewSDKV4::AdPlacementV4::Inter;
constexpr auto Reward = NewSDKV4::AdPlacementV4::Reward;
constexpr auto Id1 = NewSDKV4::AdIdV4::Id1;
constexpr auto Id2 = NewSDKV4::AdIdV4::Id2;
constexpr auto Id3 = NewSDKV4::AdIdV4::Id3;
constexpr auto Id4 = NewSDKV4::AdIdV4::Id4;

int Frames(double seconds) {
    return static_cast<int>(seconds * 60.0 + 0.5);
}

class AdControllerV4Test : public ControllerFixture {};

// ---- first run ----

TEST_F(AdControllerV4Test, FirstRunAsksOnlyTheDefaultIdThenBidsAfterItsFirstPositiveFill) {
    Configure(Config(R"({"v4_id4_enable": "on", "v4_id4_request_gap": 2})"));
    Network().SetUnitRevenue("i3", 0.004);
    platform::ScopedLogCapture log;
    // No frame runs between the start and the counts below, so these requests are made during the
    // start itself.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Manager().UseNewSdkV4());
    EXPECT_EQ(Ctrl().Mode(), AdModeV4::HighEcpm);
    for (auto placement : {Inter, Reward}) {
        SCOPED_TRACE(NewSDKV4::AdPlacementV4Name(placement));
        EXPECT_EQ(Requests(placement, Id3), 1);
        EXPECT_EQ(Requests(placement, Id1), 0);
        EXPECT_EQ(Requests(placement, Id2), 0);
        EXPECT_EQ(Requests(placement, Id4), 0);  // waits its gap of play
    }

    engine->RunFrames(Frames(LatencySeconds + 0.1));
    EXPECT_TRUE(Ready(Inter, Id3));
    // 0.004 USD is an eCPM of 4. The first value is taken whole: averaging it with the initial 0
    // at the weight of 0.5 would give 2, and the bid below would be 3 instead of 6.
    EXPECT_FLOAT_EQ(Ctrl().UecpmStore().GetUecpm(Inter), 4.0f);
    EXPECT_EQ(Requests(Inter, Id1), 1);
    EXPECT_EQ(Requests(Inter, Id2), 1);
    // The first bid of Id1 on a cache of one: bid_high_id1_cache_ad_1 x the smoothed eCPM.
    EXPECT_TRUE(log->Contains("Load Id1 bid=6 (uecpm=4 cache=1 f0)"));
    EXPECT_EQ(Requests(Inter, Id4), 0);

    // Added to the frames already run, this passes the 2 s gap of Id4 in both placements.
    engine->RunFrames(Frames(2.0));
    EXPECT_EQ(Requests(Inter, Id4), 1);
    EXPECT_EQ(Requests(Reward, Id4), 1);
}

// A zero fill is still an ad that can be shown, so it takes its cache place. It must not become
// the smoothed eCPM, though, because the bids are multiples of that value.
TEST_F(AdControllerV4Test, AFirstFillOfZeroIsCachedButStartsNoBidsAndChangesNoStore) {
    Configure(Config());
    Network().SetUnitRevenue("i3", 0.0);
    ASSERT_TRUE(Start());
    engine->RunFrames(Frames(LatencySeconds + 0.1));

    EXPECT_TRUE(Ready(Inter, Id3));
    EXPECT_EQ(State().GetLoadedEcpm(Inter, Id3), 0.0);
    EXPECT_EQ(Ctrl().UecpmStore().GetUecpm(Inter), 0.0f);
    EXPECT_EQ(Ctrl().GetMaxEcpm(), 10.0f);  // the rewarded fill at the network's default revenue
    // Nothing is written for a zero, so a later run would not find a saved eCPM of 0.
    EXPECT_FALSE(Store().HasKey("NewSDKV4_Uecpm_inter"));
    EXPECT_EQ(Requests(Inter, Id1), 0);
    EXPECT_EQ(Requests(Inter, Id2), 0);
}

// ---- low-eCPM mode ----

TEST_F(AdControllerV4Test, LowModeAsksOnlyId3WithoutFloorAndRetriesItWithoutLimit) {
    // The mode is chosen at the start from the saved maximum, so the store is filled first. A
    // maximum of 1 is below the threshold of 5, which gives the low mode.
    Store().SetString("NewSDKV4_MaxEcpm", "1");
    // With this saved value a bid for Id3 would be 1.0 x 3 = 3. The floor of 0 checked at the end
    // is therefore due to the mode and not to a missing eCPM.
    Store().SetString("NewSDKV4_Uecpm_inter", "3");
    // "high" allows Id4 in the high mode only, so it has to stay silent here along with Id1 and
    // Id2.
    Configure(Config(R"({"v4_ecpm_threshold": 5, "reload_count_id3": 1, "reload_timing": [1],
                         "v4_id4_enable": "high"})"));
    Network().SetFillRate(0.0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Ctrl().Mode(), AdModeV4::LowEcpm);

    // A request every latency + 1 s of play, well past reload_count_id3.
    engine->RunFrames(Frames(6.2));
    // A reload count of 1 would allow the first request and one retry, two in all. Four or more
    // show that the limit is not applied to Id3 in this mode.
    EXPECT_GE(Requests(Inter, Id3), 4);
    EXPECT_FALSE(Ctrl().FlowState().IsOverloadFlagged(Inter, Id3));
    for (auto id : {Id1, Id2, Id4}) {
        EXPECT_EQ(Requests(Inter, id), 0);
        EXPECT_EQ(Requests(Reward, id), 0);
    }
    // Without a floor, although the placement has a smoothed eCPM.
    EXPECT_EQ(Ctrl().Inter()->GetRequestedEcpm("i3"), 0.0);
}

// ---- cache limit ----

TEST_F(AdControllerV4Test, AFillBeyondTheCacheEvictsTheLowestOnlyWhenStrictlyBetter) {
    Configure(Config());
    // With the network held, fills and failures are handed to the controller directly, which lets
    // a test choose their order and values without running frames.
    Hold();
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        int cacheSize;
        std::vector<std::pair<NewSDKV4::AdIdV4, double>> fills;  // revenue in USD, in order
        std::vector<NewSDKV4::AdIdV4> ready;
    };
    // With room for two, Id3 at 2 and Id2 at 1 fill the cache, then Id1 at 3 is compared with the
    // lowest, 1, and Id2 goes. With room for one, 3 beats 2 but 2 does not beat 2, so the newcomer
    // is dropped. A size of 0 means no limit.
    const std::vector<Case> cases{
        {"a better fill evicts", 1, {{Id3, 0.002}, {Id1, 0.003}}, {Id1}},
        {"an equal fill is dropped", 1, {{Id3, 0.002}, {Id1, 0.002}}, {Id3}},
        {"the lowest of two goes", 2, {{Id3, 0.002}, {Id2, 0.001}, {Id1, 0.003}}, {Id3, Id1}},
        {"no limit", 0, {{Id3, 0.002}, {Id1, 0.003}, {Id2, 0.001}, {Id4, 0.005}}, {Id3, Id1, Id2, Id4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One controller serves all the cases, so ads left from the previous case are cleared
        // before the new cache size is installed.
        for (auto id : NewSDKV4::AdIdHelperV4::All) State().MarkNotReady(Inter, id);
        Configure(Config(R"({"cache_ad_size": )" + std::to_string(c.cacheSize) + "}"));
        for (const auto& [id, revenue] : c.fills) Ctrl().OnAdLoaded(Inter, id, revenue);
        for (auto id : NewSDKV4::AdIdHelperV4::All) {
            const bool expected = std::find(c.ready.begin(), c.ready.end(), id) != c.ready.end();
            EXPECT_EQ(Ready(Inter, id), expected) << NewSDKV4::AdIdV4Name(id);
        }
    }
}

// ---- stopped ids and their revival ----

class StoppedIdTest : public AdControllerV4Test {
  protected:
    void SetUp() override {
        // The base comes first, because configuring and starting need the engine it sets up.
        AdControllerV4Test::SetUp();
        Configure(Config(R"({"reload_count_id1": 2})"));
        Hold();
        ASSERT_TRUE(Start());
        // Without a smoothed eCPM there is no bid and Id1 would have no request in flight for
        // StopId1 to fail.
        Ctrl().OnAdLoaded(Inter, Id3, 0.002);  // a smoothed eCPM: the bid ids ask
    }
    // Fails Id1 (retried at once, reload_timing being absent) until it stops.
    int StopId1() {
        int failures = 0;
        // The bound of 10 ends the loop if the flag never appears, so the test fails on its checks
        // instead of hanging.
        while (!Ctrl().FlowState().IsOverloadFlagged(Inter, Id1) && failures < 10) {
            Ctrl().OnAdLoadFailed(Inter, Id1);
            ++failures;
        }
        return failures;
    }
};

TEST_F(StoppedIdTest, TheThirdFailureStopsId1AndEachRevivalRestartsIt) {
    platform::ScopedLogCapture log;
    // A reload_count_id1 of 2 allows two retries: failures one and two ask again, and the third
    // stops the id.
    EXPECT_EQ(StopId1(), 3);
    EXPECT_FALSE(Loading(Inter, Id1));
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Stop retry Id1, reload_count reached"));

    struct Case {
        const char* name;
        std::function<void()> revive;
        int failCountAfter;
    };
    // The last column is the expected failure count, with -1 standing for unchanged. An Id4 fill
    // lets Id1 ask again but does not forgive its failures, whereas the other three triggers start
    // the count from zero.
    const std::vector<Case> cases{
        {"the next show", [] { Ctrl().CheckOverloadIds(Inter); }, 0},
        {"a fill of its partner", [] { Ctrl().OnAdLoaded(Inter, Id2, 0.001); }, 0},
        {"the network's return", [] { Ctrl().HandleNetworkRestored(); }, 0},
        {"an Id4 fill keeps the count", [] { Ctrl().OnAdLoaded(Inter, Id4, 0.001); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left Id1 loading again, so it has to be failed until it stops before
        // the next trigger is tried.
        StopId1();
        ASSERT_TRUE(Ctrl().FlowState().IsOverloadFlagged(Inter, Id1));
        const int failCount = Ctrl().GetFailCount(Inter, Id1);
        const int requests = Requests(Inter, Id1);
        c.revive();
        EXPECT_FALSE(Ctrl().FlowState().IsOverloadFlagged(Inter, Id1));
        EXPECT_TRUE(Loading(Inter, Id1));
        // No frame runs after the trigger, so the request is made inside the call, and exactly
        // once.
        EXPECT_EQ(Requests(Inter, Id1), requests + 1);
        EXPECT_EQ(Ctrl().GetFailCount(Inter, Id1), c.failCountAfter < 0 ? failCount : c.failCountAfter);
    }
}

TEST_F(AdControllerV4Test, AStoppedId4WaitsForTheNetworkNotForAShow) {
    Configure(Config(R"({"v4_id4_enable": "on", "v4_id4_request_gap": 0.05, "v4_id4_reload_count": 1})"));
    Hold();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Loading(Inter, Id4));  // a gap below 0.1 s asks at once
    // With v4_id4_reload_count at 1, this failure is retried at once and the second one stops the
    // id.
    Ctrl().OnAdLoadFailed(Inter, Id4);
    EXPECT_TRUE(Loading(Inter, Id4));
    Ctrl().OnAdLoadFailed(Inter, Id4);
    EXPECT_TRUE(Ctrl().FlowState().IsOverloadFlagged(Inter, Id4));
    EXPECT_FALSE(Loading(Inter, Id4));

    // These two triggers, a show and a fill of another id, both revive a stopped Id1. Id4 must
    // ignore them and wait for the network.
    Ctrl().CheckOverloadIds(Inter);
    Ctrl().OnAdLoaded(Inter, Id2, 0.003);
    EXPECT_FALSE(Loading(Inter, Id4));

    Ctrl().HandleNetworkRestored();
    EXPECT_TRUE(Loading(Inter, Id4));
    EXPECT_EQ(Ctrl().GetFailCount(Inter, Id4), 0);
}

TEST_F(AdControllerV4Test, ABidRequestForId4OnlyWarns) {
    // A gap of 5 s keeps Id4 from asking at the start, so a request counted below could only come
    // from the direct call.
    Configure(Config(R"({"v4_id4_enable": "on", "v4_id4_request_gap": 5})"));
    Hold();
    ASSERT_TRUE(Start());
    platform::ScopedLogCapture log;
    Ctrl().TryLoadAdWithBid(Inter, Id4);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[NewSDKV4] TryLoadAdWithBid goi voi ID4 (Inter) - bo qua, "
                                                          "ID4 phai di qua TryLoadId4."));
    EXPECT_FALSE(Loading(Inter, Id4));
    EXPECT_EQ(Requests(Inter, Id4), 0);
}

// ---- waits counted in play time ----

TEST_F(AdControllerV4Test, TheId4GapDoesNotRunWhilePausedOrUnderAFullScreenAd) {
    Configure(Config(R"({"v4_id4_enable": "on", "v4_id4_request_gap": 2})"));
    Hold();
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        std::function<void(bool)> freeze;
    };
    // Each function takes true to freeze play and false to release it. The release matters for the
    // rest of the test, since the waits advance only while play runs.
    const std::vector<Case> cases{
        {"time scale 0", [](bool on) { platform::Time::SetTimeScale(on ? 0.0f : 1.0f); }},
        {"a full-screen ad", [](bool on) { MediationManager::ToggleIsShowingAds(on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Ctrl().IsWaitingLoad(Inter, Id4));
        const int requests = Requests(Inter, Id4);
        c.freeze(true);
        // Five seconds is well beyond the 2 s gap, so a wait measured in frames alone would have
        // ended here.
        engine->RunFrames(Frames(5.0));
        EXPECT_EQ(Requests(Inter, Id4), requests);
        c.freeze(false);
        engine->RunFrames(Frames(2.6));
        EXPECT_EQ(Requests(Inter, Id4), requests + 1);
        // Failing the request puts Id4 back into its wait, which the next case requires on entry.
        Ctrl().OnAdLoadFailed(Inter, Id4);  // the next request waits its gap again
    }
}

TEST_F(AdControllerV4Test, AfterACloseId3IsAskedAgainWithABidOnceTheBackupTimeHasPassed) {
    Configure(Config());
    Hold();
    ASSERT_TRUE(Start());
    Ctrl().OnAdLoaded(Inter, Id3, 0.002);
    // Because this ad stays, one ad is cached when Id3 asks again and the multiplier is 1.1. With
    // an empty cache it would be 1.0, and the bid 2.5 instead of 2.75.
    Ctrl().OnAdLoaded(Inter, Id1, 0.003);  // stays cached while Id3 is shown

    platform::ScopedLogCapture log;
    Ctrl().OnAdHidden(Inter, Id3);  // Time_to_backup_inter 0: at once
    EXPECT_TRUE(Loading(Inter, Id3));
    EXPECT_EQ(Requests(Inter, Id3), 2);
    // bid_high_id3_cache_ad_1 x the smoothed eCPM (2, then 3 at a weight of 0.5: 2.5).
    EXPECT_TRUE(log->Contains("Load Id3 bid=2.75 (uecpm=2.5 cache=1 f0)"));

    Ctrl().OnAdLoaded(Inter, Id3, 0.002);
    // The new backup time is installed on the running controller and applies to the next close
    // without a restart.
    Configure(Config(R"({"Time_to_backup_inter": 3})"));
    Ctrl().OnAdHidden(Inter, Id3);
    EXPECT_TRUE(Ctrl().IsWaitingLoad(Inter, Id3));
    // 2.8 s is still inside the 3 s wait, and the further 1.2 s bring the total to 4 s, past it.
    engine->RunFrames(Frames(2.8));
    EXPECT_EQ(Requests(Inter, Id3), 2);
    engine->RunFrames(Frames(1.2));
    EXPECT_EQ(Requests(Inter, Id3), 3);
}

// ---- the network's return ----

TEST_F(AdControllerV4Test, TheNetworksReturnDropsStaleAdsAndAsksEveryIdlePairAgain) {
    // The long retry delay keeps Id2 waiting for the whole test, so its new request can only come
    // from the network's return.
    Configure(Config(R"({"reload_timing": [30]})"));
    Hold();
    ASSERT_TRUE(Start());
    Ctrl().OnAdLoaded(Inter, Id3, 0.002);  // the network holds no such ad: stale
    Ctrl().OnAdLoadFailed(Inter, Id2);     // waits 30 s for its retry
    Ctrl().OnAdLoadFailed(Inter, Id2);
    ASSERT_TRUE(Ctrl().IsWaitingLoad(Inter, Id2));
    const int id3Requests = Requests(Inter, Id3);
    const int id1Requests = Requests(Inter, Id1);

    platform::ScopedLogCapture log;
    // HandleNetworkRestored is not called here: the controller has to notice the loss and the
    // return itself while frames run in each state.
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    engine->RunFrames(Frames(1.2));
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine->RunFrames(Frames(1.2));

    EXPECT_TRUE(log->Contains(platform::LogType::Log, "NetworkRestored -> stale ready Id3, mark not ready"));
    EXPECT_FALSE(Ready(Inter, Id3));
    // The dropped ad frees its id, which is then asked for again in the same pass.
    EXPECT_EQ(Requests(Inter, Id3), id3Requests + 1);
    // Only 2.4 s of the 30 s have gone by, so the return cancels the pending retry and loads at
    // once, with the failure count cleared.
    EXPECT_FALSE(Ctrl().IsWaitingLoad(Inter, Id2));
    EXPECT_TRUE(Loading(Inter, Id2));
    EXPECT_EQ(Ctrl().GetFailCount(Inter, Id2), 0);
    EXPECT_EQ(Requests(Inter, Id1), id1Requests);  // still loading: left alone
}

}  // namespace
