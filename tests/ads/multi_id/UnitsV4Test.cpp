// The two placement units of the multi-id controller on the embedded network: what a request
// carries (the bid under the ads key, "disable_auto_retries"), what the units report, which
// callbacks are theirs, the interstitial pacing and the rewarded reward.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "ads/AdsConfigManager.h"
#include "ads/multi_id/InterV4.h"
#include "ads/multi_id/RewardV4.h"
#include "platform/engine/Debug.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/header_bidding/EmbeddedHeaderBiddingService.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"

namespace {

using platform::AnalyticsRecord;
using test::ControllerFixture;
using Parameters = platform::EmbeddedMediationService::Parameters;
using NewSDKV4::AdUnitBaseV4;

// Drives the interstitial and rewarded units through a fully started controller and reads the
// effects from outside: the parameters the embedded network received, the analytics records, the
// log and the show callbacks. StartWithKey has to run first, as it installs the configuration and
// the ads key and brings the controller up. Tests then either call Hold, so that new loads stay
// unanswered and requests can be studied, or let loads fill and go on to a show. The services keep
// their records for the whole run, so tests clear them or compare with a count taken earlier.
constexpr auto Inter = NewSDKV4::AdPlacementV4::Inter;
constexpr auto Reward = NewSDKV4::AdPlacementV4::Reward;
constexpr auto Id1 = NewSDKV4::AdIdV4::Id1;
constexpr auto Id2 = NewSDKV4::AdIdV4::Id2;
constexpr auto Id3 = NewSDKV4::AdIdV4::Id3;
constexpr auto Id4 = NewSDKV4::AdIdV4::Id4;

// StartWithKey installs this one text for every test that starts the controller; what varies is
// the ads key, the unit ids, the pacing settings and the network's behaviour.
constexpr const char* kConfig = R"({"UeCPM_mul": 0.5, "UeCPM_save": true, "Swap_ecpm_rw": false,
    "cache_ad_size": 0, "Time_to_backup_inter": 0, "Time_to_backup_rw": 0, "v4_id4_enable": "off"})";

// Returns nothing for a missing parameter, which keeps "not sent" apart from a parameter sent as
// empty text or "0".
std::optional<std::string> Find(const Parameters& parameters, const std::string& key) {
    for (const auto& [k, v] : parameters)
        if (k == key) return v;
    return std::nullopt;
}

class UnitsV4Test : public ControllerFixture {
  protected:
    void TearDown() override {
        // One test sets the wall clock, which is static, so it is put back here before the base
        // class takes the rest down.
        platform::DeviceClock::ResetWallClock();
        ControllerFixture::TearDown();
    }
    // The start with the analytics backend ready; the ads key the bids go under is given to the
    // key holder before and again after the start (whose remote-value refresh replaces it).
    void StartWithKey(const std::string& key) {
        Configure(kConfig);
        AdsConfigManager::Instance()->key = key;
        backend_test::RunUntilReady(*engine);
        AdsConfigManager::Instance()->key = key;
        // A fatal assertion leaves only the function it stands in, so after a failed start the
        // calling test still runs on. It also requires the helper to return void.
        ASSERT_TRUE(Start());
        AdsConfigManager::Instance()->key = key;
    }
    static NewSDKV4::InterV4& InterUnit() { return *Ctrl().Inter(); }
    static NewSDKV4::RewardV4& RewardUnit() { return *Ctrl().Reward(); }
    static std::vector<AnalyticsRecord> Sent(const std::string& name) {
        return platform::Services::EmbeddedAnalytics().Events(name);
    }
    // Start-up sends requests for several units, so tests pick out the records of one unit before
    // they count them.
    static std::vector<AnalyticsRecord> SentFor(const std::string& name, const std::string& adUnitId) {
        std::vector<AnalyticsRecord> found;
        for (const auto& record : Sent(name))
            for (const auto& p : record.parameters)
                if (p.name == "ad_unit_id" && p.IsText() && p.Text() == adUnitId) found.push_back(record);
        return found;
    }
    // "name=kind:value " in order (t text, i integer, d double; doubles only by kind).
    static std::string Shape(const AnalyticsRecord& record) {
        // One string holds the names, the kinds and the order, so a renamed, added or reordered
        // parameter, or one that changed from integer to double, fails a single comparison. Values
        // of doubles are left out because some, such as load_time, are measured.
        std::string text;
        for (const auto& p : record.parameters) {
            text += p.name + "=";
            if (p.IsText()) text += "t:" + p.Text();
            if (p.IsLong()) text += "i:" + std::to_string(p.Long());
            if (p.IsDouble()) text += "d";
            text += " ";
        }
        return text;
    }
    static double DoubleOf(const AnalyticsRecord& record, const std::string& name) {
        for (const auto& p : record.parameters)
            if (p.name == name && p.IsDouble()) return p.Double();
        // NAN compares unequal to everything, so a missing parameter, or one sent as another kind,
        // fails any check of its value, including "at least 0".
        return NAN;
    }
    static int64_t LongOf(const AnalyticsRecord& record, const std::string& name) {
        for (const auto& p : record.parameters)
            if (p.name == name && p.IsLong()) return p.Long();
        // The value is not one that is_show takes, so a missing flag can't pass for 0 (refused) or
        // 1 (shown).
        return -1;
    }
    static Parameters LastInterLoad(const std::string& adUnitId) {
        // The most recent load is the last one. A unit without any load gives an empty set, so a
        // lookup in it finds nothing.
        auto loads = Network().InterstitialLoadParameters(adUnitId);
        return loads.empty() ? Parameters{} : loads.back();
    }
};

// ---- what a request carries ----

TEST(BidTextV4, TheBidIsWrittenAsInvariantGeneralText) {
    struct Case {
        float bid;
        const char* text;
    };
    // The text is that of the single-precision value: 12.345f widened to double first would show
    // stray digits. 1234567 is written out without an exponent. Negative, infinite and undefined
    // bids all become "0", and so does negative zero, whose sign is dropped.
    const std::vector<Case> cases{
        {0.96f, "0.96"}, {1.5f, "1.5"}, {2.0f, "2"}, {0.1f, "0.1"}, {12.345f, "12.345"}, {1234567.f, "1234567"},
        {0.0f, "0"},     {-0.0f, "0"},  {-1.0f, "0"}, {NAN, "0"},     {INFINITY, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdUnitBaseV4::FormatBid(c.bid), c.text) << c.bid;
}

TEST_F(UnitsV4Test, RequestsCarryTheBidUnderTheAdsKeyAndSwitchOffTheNetworksOwnRetries) {
    StartWithKey("bid_k");
    Hold();
    // The parameters as each request left them (the network takes them at the load).
    const auto bidOf = [](const std::string& u) { return Network().InterstitialExtraParameter(u, "bid_k"); };
    // The default request goes to i3 and carries an explicit "0" in place of a bid.
    InterUnit().LoadDefault();
    EXPECT_EQ(bidOf("i3"), "0");

    InterUnit().LoadWithBid(Id1, 0.96f);
    EXPECT_EQ(Find(LastInterLoad("i1"), "bid_k"), "0.96");  // the load that went out carried it
    EXPECT_EQ(Find(LastInterLoad("i1"), "disable_auto_retries"), "true");
    EXPECT_TRUE(InterUnit().HasFloorApplied("i1"));
    // Compared with the widened float: 0.96f as a double differs from the literal 0.96 by more
    // than this comparison allows.
    EXPECT_DOUBLE_EQ(InterUnit().GetRequestedEcpm("i1"), static_cast<double>(0.96f));

    // A request without floor takes a bid back ...
    InterUnit().LoadWithoutFloor(Id1, false);
    // The bid is taken back by writing "0" over it, so the network is not left with the earlier
    // "0.96" for this load.
    EXPECT_EQ(bidOf("i1"), "0");
    EXPECT_FALSE(InterUnit().HasFloorApplied("i1"));
    EXPECT_EQ(InterUnit().GetRequestedEcpm("i1"), 0.0);

    // ... but leaves alone a parameter that holds no bid of the unit's.
    InterUnit().LoadWithBid(Id2, 0.0f);
    EXPECT_EQ(bidOf("i2"), "0");
    EXPECT_FALSE(InterUnit().HasFloorApplied("i2"));
    // Text planted from outside shows whether the unit writes. No floor is marked for i2, so the
    // request leaves the text alone; for i1 above, the same call wrote "0".
    Network().SetInterstitialExtraParameter("i2", "bid_k", "untouched");
    InterUnit().LoadWithoutFloor(Id2, false);
    EXPECT_EQ(bidOf("i2"), "untouched");
    // The switch for the network's own retries is still set on the path that leaves the bid alone.
    EXPECT_EQ(Network().InterstitialExtraParameter("i2", "disable_auto_retries"), "true");
}

TEST_F(UnitsV4Test, WithoutAnAdsKeyNoBidParameterIsSentAndALaterKeyIsTakenUp) {
    // Opened before the start, so it holds the warnings of the whole run.
    platform::ScopedLogCapture log;
    StartWithKey("");
    // The first requests went out without a key: no parameter under an empty name, no "0" either.
    EXPECT_EQ(LastInterLoad("i3"), (Parameters{{"disable_auto_retries", "true"}}));
    Hold();
    InterUnit().LoadWithBid(Id1, 1.5f);
    // Comparing the whole set also rules out a bid sent under an empty name, which a lookup by key
    // would miss.
    EXPECT_EQ(LastInterLoad("i1"), (Parameters{{"disable_auto_retries", "true"}}));
    EXPECT_FALSE(InterUnit().HasFloorApplied("i1"));
    EXPECT_EQ(InterUnit().GetRequestedEcpm("i1"), 0.0);  // reported as the bid-less request it was
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "no ads key yet: i1"));

    // The key holder is refreshed after a fetch: the next request uses the new key.
    AdsConfigManager::Instance()->key = "late_k";
    RewardUnit().LoadWithBid(Id2, 2.25f);
    auto loads = Network().RewardedAdLoadParameters("r2");
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(Find(loads.back(), "late_k"), "2.25");
    EXPECT_TRUE(RewardUnit().HasFloorApplied("r2"));

    // A key replaced later does not leave the bid standing under the old name.
    AdsConfigManager::Instance()->key = "new_k";
    // By now r2 has a bid of 2.25 under "late_k". The request under "new_k" has to set the old
    // name to "0" as well, or the network would hold two bids for the same unit.
    RewardUnit().LoadWithBid(Id2, 3.0f);
    EXPECT_EQ(Network().RewardedAdExtraParameter("r2", "late_k"), "0");
    EXPECT_EQ(Network().RewardedAdExtraParameter("r2", "new_k"), "3");
}

TEST_F(UnitsV4Test, AnEmptyAdUnitIdNeverReachesTheNetwork) {
    // Set replaces the settings as a whole, so the values from SetUp are repeated here, and it
    // comes before the start, which reads the ids.
    AdsSettings settings;
    settings.sdkKey = "test-sdk-key";
    settings.multiIdInterIds = {"i1", "", "i3", ""};
    settings.multiIdRewardIds = {"r1", "r2", "r3", "r4"};
    AdsSettings::Set(settings);
    StartWithKey("bid_k");
    Hold();
    // Counted after the start, so the comparison covers just the two calls that follow.
    const int before = Network().LoadRequests("");
    InterUnit().LoadWithBid(Id2, 1.0f);
    InterUnit().LoadWithoutFloor(Id4, true);
    EXPECT_EQ(Network().LoadRequests(""), before);
    // The id must not be marked as loading either: no request went out, so no answer would come to
    // clear the mark.
    EXPECT_FALSE(Loading(Inter, Id2));
    EXPECT_FALSE(InterUnit().IsReady(Id2));
}

TEST_F(UnitsV4Test, ALoadWithoutFloorAsksHeaderBiddingFirstAndItsAnswerReachesThatUnit) {
    AdsSettings settings;
    settings.sdkKey = "test-sdk-key";
    settings.multiIdInterIds = {"i1", "i2", "i3", "i4"};
    settings.multiIdRewardIds = {"r1", "r2", "r3", "r4"};
    // With these three values present, a load that asks for it goes to header bidding first; the
    // settings from SetUp leave them out.
    settings.amazonApiKey = "aps-key";
    settings.amazonInterstitialId = "aps-inter";
    settings.amazonRewardedId = "aps-video";
    AdsSettings::Set(settings);
    StartWithKey("bid_k");
    Hold();
    auto& bids = platform::Services::EmbeddedHeaderBidding();
    // The start may have asked for bids of its own, so the requests are counted and indexed from
    // here.
    const size_t before = bids.Requests().size();
    InterUnit().LoadWithoutFloor(Id4, true);
    RewardUnit().LoadWithoutFloor(Id4, true);
    InterUnit().LoadWithoutFloor(Id1, false);  // without requestAps: no bid asked
    // Three loads but two bid requests. This has to be a fatal check, because the next lines index
    // into the list.
    ASSERT_EQ(bids.Requests().size(), before + 2);
    // The slot shows which unit asked: the interstitial slot comes first because that load was
    // made first.
    EXPECT_EQ(bids.Requests()[before].shape.slotId, "aps-inter");
    EXPECT_EQ(bids.Requests()[before + 1].shape.slotId, "aps-video");
    // The answers need some frames to arrive. Each is then attached to the ad unit whose load
    // asked for it, i4 or r4, as a local parameter.
    engine->RunSeconds(1.0);
    EXPECT_NE(Network().InterstitialLocalExtraParameter("i4", "amazon_ad_response"), nullptr);
    EXPECT_NE(Network().RewardedAdLocalExtraParameter("r4", "amazon_ad_response"), nullptr);
}

// ---- what the units report ----

TEST_F(UnitsV4Test, RequestsAndFillsAreReportedWithTypedParametersAndUtcTimes) {
    // Set before the start, so that the first requests already carry this time.
    platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 4, 5, 6, 7, platform::DateTimeKind::Utc));
    StartWithKey("bid_k");
    ASSERT_TRUE(engine->RunUntil([] { return Ready(Inter, Id3); }, kMaxFrames));

    const auto requests = SentFor("maxsdk_ad_request", "i3");
    // The first request filled, so there is no second one and the retry count in the shape is 0.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Shape(requests[0]),
              "ad_format=t:INTER ad_platform=t:AppLovin ad_unit_id=t:i3 floor_price=d uecpm=d ecpm_threshold=d "
              "id_type=t:ID3 retry_count=i:0 ");
    EXPECT_EQ(DoubleOf(requests[0], "floor_price"), 0.0);
    const auto rewardRequests = SentFor("maxsdk_ad_request", "r3");
    ASSERT_EQ(rewardRequests.size(), 1u);
    // The format is the first parameter, as the shape above fixes, so it can be read by position.
    EXPECT_EQ(rewardRequests[0].parameters[0].Text(), "REWARDED");

    const auto fills = SentFor("maxsdk_ad_load_success", "i3");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(Shape(fills[0]),
              "ad_format=t:INTER ad_platform=t:AppLovin ad_network=t:EmbeddedNetwork ad_unit_id=t:i3 "
              "ad_unit_name=t:i3 uecpm=d ecpm_threshold=d id_type=t:ID3 floor_price=d retry_count=i:0 is_load=i:1 "
              "load_time=d ");
    EXPECT_GT(DoubleOf(fills[0], "load_time"), 0.0);
    // Both times are UTC text with whole seconds, and the latency of half a second doesn't move
    // the fill out of the set second.
    EXPECT_EQ(InterUnit().GetRequestTimestamp("i3"), "2026-03-04 05:06:07");
    EXPECT_EQ(InterUnit().GetSuccessTimestamp("i3"), "2026-03-04 05:06:07");
    EXPECT_EQ(InterUnit().GetLoadedNetworkName("i3"), "EmbeddedNetwork");
    // A unit without a request reads as empty text and 0 ms, not as an error.
    EXPECT_EQ(InterUnit().GetRequestTimestamp("never"), "");
    EXPECT_EQ(InterUnit().GetLoadTimeMs("never"), 0.0);
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().UserProperties()["new_sdk_version"], "4");
}

TEST_F(UnitsV4Test, EachUnitTakesOnlyTheCallbacksOfItsOwnFourIds) {
    StartWithKey("bid_k");
    Hold();
    // The records of the start are dropped, so the checks for "nothing sent" and "exactly one"
    // count only what the events below cause.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    platform::MediationAdInfo info;
    info.networkName = "Net";
    info.revenue = 0.002;
    info.adFormat = "INTER";
    auto& inter = Network().InterstitialEvents();
    auto& rewarded = Network().RewardedEvents();
    // A rewarded id on the interstitial callbacks, an interstitial id on the rewarded ones, a stranger.
    for (const char* foreign : {"r3", "stranger", ""}) {
        info.adUnitIdentifier = foreign;
        inter.onAdLoaded.Invoke(foreign, info);
        inter.onAdLoadFailed.Invoke(foreign, platform::MediationErrorInfo{204, "No Fill"});
    }
    info.adUnitIdentifier = "i1";
    rewarded.onAdLoaded.Invoke("i1", info);
    for (auto id : {Id1, Id2, Id3, Id4}) {
        EXPECT_FALSE(Ready(Inter, id));
        EXPECT_FALSE(Ready(Reward, id));
        // The foreign failures must not count, or they would lower bids and use up retries for ads
        // that never failed.
        EXPECT_EQ(Ctrl().GetFailCount(Inter, id), 0);
    }
    EXPECT_TRUE(Loading(Inter, Id3));  // the pending default request is untouched
    EXPECT_TRUE(Sent("maxsdk_ad_load_success").empty());

    info.adUnitIdentifier = "i3";
    // The same event with an id of its own is taken, which proves that the handlers are connected
    // and that the silence above came from the filter.
    inter.onAdLoaded.Invoke("i3", info);
    EXPECT_TRUE(Ready(Inter, Id3));
    EXPECT_FALSE(Ready(Reward, Id3));
    EXPECT_EQ(Sent("maxsdk_ad_load_success").size(), 1u);
}

// ---- pacing and the show ----

class PacingV4Test : public UnitsV4Test {
  protected:
    // Started with the default ids filled, the interval and the rewarded cooldown given.
    void StartReady(int interval, int rewardCooldown) {
        // Written before the start so that the values are in place when the controller comes up.
        // SetUp gives both a default of 0, meaning no wait.
        Store().SetInt("ads_interval", interval);
        Store().SetInt("reward_inter_cooldown", rewardCooldown);
        StartWithKey("bid_k");
        ASSERT_TRUE(engine->RunUntil([] { return Ready(Inter, Id3) && Ready(Reward, Id3); }, kMaxFrames));
        // Restarts the interval at this moment, so the time played in a test is counted from a
        // known point and not from the start-up.
        InterUnit().ForceResetInterTime();
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // Gives a table-driven test a complete restart between cases. The data directory belongs to
    // the fixture object and survives this, so the stored pacing values of the last case are
    // deleted. That has to wait for SetUp, because the store belongs to the engine that TearDown
    // has destroyed.
    void Fresh() {
        TearDown();
        SetUp();
        Store().DeleteAll();
    }
};

TEST_F(PacingV4Test, AResumeSkipsOnlyTheIntervalAndAnAdBreakSkipsBoth) {
    struct Case {
        const char* name;
        bool isResume, isSwapRw, isAdsBreak;
        int interval, cooldown;
        const char* refusal;  // nullptr: shown
    };
    // Ten seconds are played in each case, so an interval of 30 and a cooldown of 1000 are both
    // still running when the show is asked for, and 0 switches that wait off.
    const std::vector<Case> cases{
        {"normal, interval running", false, false, false, 30, 0, "[NewSDKV4] [Inter] threshold not reached "},
        {"normal, cooldown running", false, false, false, 0, 1000,
         "[NewSDKV4] [Inter] reward inter cooldown not reached "},
        {"resume, interval running", true, false, false, 30, 0, nullptr},
        {"resume, cooldown running", true, false, false, 0, 1000,
         "[NewSDKV4] [Inter] reward inter cooldown not reached "},
        {"ad break, both running", false, false, true, 30, 1000, nullptr},
        {"in place of a rewarded ad, both running", false, true, false, 30, 1000, nullptr},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for the first case.
        if (!first) Fresh();
        first = false;
        StartReady(c.interval, c.cooldown);
        engine->RunSeconds(10.0);
        platform::ScopedLogCapture log;
        // Stays empty until the callback runs, which keeps "not answered yet" apart from
        // "refused".
        std::optional<bool> answer;
        Ctrl().ShowInterstitial("level_end", c.isResume, [&](bool ok) { answer = ok; }, c.isSwapRw, 5, c.isAdsBreak);
        if (c.refusal) {
            // No frame has run since the call, so a refusal must come before ShowInterstitial
            // returns.
            ASSERT_TRUE(answer.has_value());  // at once
            EXPECT_FALSE(*answer);
            EXPECT_TRUE(log->Contains(c.refusal));
            EXPECT_TRUE(log->Contains(" sec left"));
            auto calls = Sent("maxsdk_ad_call_inter");
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(LongOf(calls[0], "is_show"), 0);
            EXPECT_TRUE(Network().ShownAds().empty());
            // Only the refused interval case has an interval of 30; the refused cooldown cases run
            // with 0.
            if (c.interval == 30) {
                // 30 s interval, about 10 s played since the last close.
                const auto& entries = log->Entries();
                for (const auto& e : entries)
                    if (e.message.find("threshold not reached") != std::string::npos) {
                        // Skips the eight characters of "reached " and reads the number up to "
                        // sec left": 30 - 10 leaves 20 seconds.
                        EXPECT_NEAR(std::stod(e.message.substr(e.message.find("reached ") + 8)), 20.0, 0.1);
                    }
            }
            continue;
        }
        // A show that goes ahead answers later, once frames have run, unlike the refusals above.
        ASSERT_TRUE(engine->RunUntil([&] { return answer.has_value(); }, kMaxFrames));
        EXPECT_TRUE(*answer);
        ASSERT_EQ(Network().ShownAds().size(), 1u);
        EXPECT_EQ(Network().ShownAds()[0].placement, "level_end");
        auto calls = Sent("maxsdk_ad_call_inter");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(LongOf(calls[0], "is_show"), 1);
        EXPECT_GE(DoubleOf(calls[0], "show_time"), 0.0);
        // Only an interstitial of its own restarts the interval.
        if (c.isSwapRw) {
            // The ad in place of a rewarded one leaves the ten seconds already counted untouched.
            // A resume or an ad break shows an interstitial of its own, so its counter starts
            // again.
            EXPECT_GT(InterUnit().InterstitialCooldownElapsed(), 9.0f);
        } else {
            EXPECT_LT(InterUnit().InterstitialCooldownElapsed(), 0.5f);
        }
    }
}

TEST_F(PacingV4Test, TheIntervalStandsStillWhileAFullScreenAdShowsAndTheRewardedCooldownDoesNot) {
    StartReady(0, 0);
    // Gives the interstitial counter a value above 0, so standing still can be told from being
    // reset.
    engine->RunSeconds(2.0);
    std::optional<bool> answer;
    Ctrl().ShowRewarded("free_coin", [&](bool ok) { answer = ok; });
    // The show takes some frames to come up; both counters are read once the ad is on screen.
    ASSERT_TRUE(engine->RunUntil([] { return MediationManager::IsShowingAds; }, kMaxFrames));
    const float interBefore = InterUnit().InterstitialCooldownElapsed();
    const float rewardBefore = RewardUnit().TimeRewardInterCooldown();
    engine->RunSeconds(0.5);  // the ad is up for 1 s
    ASSERT_TRUE(MediationManager::IsShowingAds);
    // Exact equality, because the counter must not move at all while the ad is up.
    EXPECT_EQ(InterUnit().InterstitialCooldownElapsed(), interBefore);
    EXPECT_NEAR(RewardUnit().TimeRewardInterCooldown() - rewardBefore, 0.5f, 0.05f);
    ASSERT_TRUE(engine->RunUntil([&] { return answer.has_value(); }, kMaxFrames));
    EXPECT_LT(RewardUnit().TimeRewardInterCooldown(), 0.1f);  // restarted by the close
    engine->RunSeconds(0.5);
    // Half a second after the ad the counter has moved on from its old value, so it was paused and
    // not restarted.
    EXPECT_GT(InterUnit().InterstitialCooldownElapsed(), interBefore + 0.4f);  // counting again
}

TEST_F(PacingV4Test, TheRewardCountsOnlyWhenGrantedBeforeTheClose) {
    using Timing = platform::EmbeddedMediationService::RewardTiming;
    struct Case {
        const char* name;
        Timing timing;
        bool earned;
    };
    const std::vector<Case> cases{
        {"before the close", Timing::BeforeHidden, true},
        {"after the close", Timing::AfterHidden, false},
        {"never", Timing::Never, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) Fresh();
        first = false;
        StartReady(0, 0);
        // Set after the start in every case, because the restart between cases resets the platform
        // services and this setting with them.
        Network().SetRewardTiming(c.timing);
        std::optional<bool> answer;
        int calls = 0;
        Ctrl().ShowRewarded("free_coin", [&](bool ok) {
            answer = ok;
            ++calls;
        });
        ASSERT_TRUE(engine->RunUntil([&] { return answer.has_value(); }, kMaxFrames));
        // Gives a reward that is granted after the close time to arrive; it must neither change
        // the answer nor run the callback a second time.
        engine->RunSeconds(0.5);
        EXPECT_EQ(*answer, c.earned);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(RewardUnit().CanReceiveReward());  // a late grant does not carry to the next show
        auto sent = Sent("maxsdk_ad_call_rewarded");
        ASSERT_EQ(sent.size(), 1u);
        // The event reports that the ad was shown, so it says 1 even when no reward was earned.
        EXPECT_EQ(LongOf(sent[0], "is_show"), 1);
    }
}

TEST_F(PacingV4Test, AShowWithNothingReadyFailsAtOnceAndReportsIt) {
    StartReady(0, 0);
    // Changes only the controller's own state; the filled ad is not taken from the network. The
    // refusal therefore rests on the state table.
    Ctrl().MarkNotReady(Reward, Id3);
    platform::ScopedLogCapture log;
    std::optional<bool> answer;
    Ctrl().ShowRewarded("free_coin", [&](bool ok) { answer = ok; });
    // Answered inside the call, with no frame run, so the game is not left waiting for an ad that
    // won't come.
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(log->Contains("[NewSDKV4] [Reward] Rewarded ad not ready"));
    auto sent = Sent("maxsdk_ad_call_rewarded");
    ASSERT_EQ(sent.size(), 1u);
    // The failed attempt is still reported once, with 0 for not shown.
    EXPECT_EQ(LongOf(sent[0], "is_show"), 0);
}

}  // namespace
