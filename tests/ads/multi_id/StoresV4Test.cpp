// The multi-id controller's small classes: bids and retry factors, retry delays and limits, the
// two eCPM stores (smoothing, checkpoint mode, stored text), the state table, the flow flags, the
// state log line and the id table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/AdFlowStateV4.h"
#include "ads/multi_id/AdStateLoggerV4.h"
#include "ads/multi_id/AdStateManagerV4.h"
#include "ads/multi_id/AdTrackingV4.h"
#include "ads/multi_id/AdUnitIdResolverV4.h"
#include "ads/multi_id/BidCalculatorV4.h"
#include "ads/multi_id/MaxEcpmStoreV4.h"
#include "ads/multi_id/RetryPolicyV4.h"
#include "ads/multi_id/UecpmStoreV4.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using namespace NewSDKV4;
using P = AdPlacementV4;
using Id = AdIdV4;

// Checks the controller's helper classes directly, with no controller or ad network running: most
// tests build the object on the stack, feed it values and compare its answers with worked numbers.
// The bid, retry and smoothing rules read a static configuration that a test replaces through
// UpdateConfig, so it is reset on both sides of a test. The eCPM stores keep their values as text
// in the device store of the running engine. Start can therefore be called again in the middle of
// a test to play a second run on the same data, and OnDisk opens the directory a second time to
// see what has been written out.
class StoresV4Test : public ::testing::Test {
  protected:
    // The configuration is static and outlives a fixture object, so it is cleared before the
    // engine comes up and a test begins without bids, factors or delays.
    void SetUp() override {
        AdConfigV4::ResetForTests();
        Start();
    }
    void TearDown() override {
        AdConfigV4::ResetForTests();
        engine.reset();
    }
    // A (new) run on the same data directory.
    void Start() {
        // The old engine goes first: assigning straight away would build the new one while the old
        // one still had the same data directory open.
        engine.reset();
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": "{}"})");
    }
    // What another process would read from the file now: proves the write was flushed.
    std::string OnDisk(const std::string& key) {
        // The fallback text tells a missing key from one that holds an empty string, and a
        // directory that can't be opened gives a third answer.
        auto other = platform::DeviceStore::Open(data.path());
        return other ? other->GetString(key, "<absent>") : "<no store>";
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    // Declared before the engine, so the directories outlive it: members are destroyed in reverse
    // order.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

// ---- bids and retries ----

TEST_F(StoresV4Test, TheBidIsMultiplierTimesUecpmTimesFailFactorInSinglePrecision) {
    // The keys are chosen so that the lookup meets a list that is too short, one that is missing,
    // one that is empty and one that holds a 0. Id4 has no key here.
    AdConfigV4::UpdateConfig(R"({
        "bid_high_id1_cache_ad_0": 1.2, "bid_high_id1_cache_ad_1": 0.7,
        "bid_high_id2_cache_ad_0": 2, "bid_high_id3_cache_ad_0": 5, "bid_high_id3_cache_ad_1": 0.5,
        "retry_multiplier_down_id1_cache_ad_0": [0.8, 0.5],
        "retry_multiplier_down_id2_cache_ad_0": [0.5, 0],
        "retry_multiplier_down_id3_cache_ad_0": [0.1],
        "retry_multiplier_down_id3_cache_ad_1": [],
        "default_retry_multiplier_down_id1": 0.1,
        "default_retry_multiplier_down_id3": 0.9})");
    struct Case {
        Id id;
        float uecpm;
        int32_t failCount;
        int32_t cacheCount;
        float bid;
    };
    // Three failures against [0.8, 0.5] take 0.8, 0.5 and 0.5 again, which is 0.2, and 1.2 x 4 x
    // 0.2 gives 0.96. Two cached ads use the cache_ad_1 multiplier, 0.7. Id3 gives 0 on an empty
    // cache although its cache_ad_0 multiplier is 5.
    const Case cases[] = {
        {Id::Id1, 4, 3, 0, 1.2f * 4.0f * (0.8f * 0.5f * 0.5f)},  // 0.96
        {Id::Id1, 4, 0, 0, 1.2f * 4.0f},
        {Id::Id1, 4, 1, 2, 0.7f * 4.0f * 0.1f},  // cache_ad_1 list absent: the default factor
        {Id::Id1, 0, 3, 0, 0},                   // no smoothed eCPM: no bid
        {Id::Id1, -1, 0, 0, 0},
        {Id::Id2, 3, 1, 0, 2.0f * 3.0f * 0.5f},
        {Id::Id2, 3, 2, 0, 0},  // a 0 factor stops the product
        {Id::Id2, 3, 9, 0, 0},
        {Id::Id3, 8, 0, 0, 0},                          // the default id never bids on an empty cache
        {Id::Id3, 2, 2, 1, 0.5f * 2.0f * (0.9f * 0.9f)},  // empty list: default factor squared
        {Id::Id4, 3, 5, 0, 3},                          // multiplier 1, factor 1
    };
    BidCalculatorV4 bids;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdIdV4Name(c.id)) + " f" + std::to_string(c.failCount) + " c" +
                     std::to_string(c.cacheCount));
        // The comparison is exact, and float products depend on their order: the fail factor is
        // multiplied up first, then applied to multiplier times eCPM, as the brackets in the table
        // show. Regrouping the calculation can change the last bit.
        EXPECT_EQ(bids.CalculateFinalBid(P::Inter, c.id, c.uecpm, c.failCount, c.cacheCount), c.bid);
    }
    // The configuration keys name no placement, so the first case gives a rewarded ad the same
    // bid. The tolerance is there because the literal 0.96 is rounded on its own, not through the
    // product.
    EXPECT_NEAR(bids.CalculateFinalBid(P::Reward, Id::Id1, 4, 3, 0), 0.96f, 1e-6f);
}

TEST_F(StoresV4Test, FactorListsRepeatTheirLastEntry) {
    AdConfigV4::UpdateConfig(
        R"({"retry_multiplier_down_id1_cache_ad_1": [0.5], "default_retry_multiplier_down_id2": 0.9})");
    RetryPolicyV4 retry;
    // Four failures on a one-entry list use that entry four times: 0.5 x 0.5 x 0.5 x 0.5 = 0.0625.
    EXPECT_FLOAT_EQ(retry.GetAccumulatedFailFactor(P::Inter, Id::Id1, 1, 4), 0.0625f);
    // Id2 has no list, so its default factor stands in for every failure: 0.9 x 0.9 = 0.81. With
    // no failure the product is 1 and the bid stays whole.
    EXPECT_FLOAT_EQ(retry.GetAccumulatedFailFactor(P::Inter, Id::Id2, 0, 2), 0.81f);
    EXPECT_FLOAT_EQ(retry.GetAccumulatedFailFactor(P::Inter, Id::Id2, 0, 0), 1.0f);
    // An id with neither a list nor a default yields no factors at all, which the bid calculation
    // takes as a factor of 1.
    EXPECT_FALSE(retry.GetRetryFactors(P::Inter, Id::Id4, 0).has_value());
}

TEST_F(StoresV4Test, RetryDelaysFollowReloadTimingAndLimitsTheReloadCounts) {
    AdConfigV4::UpdateConfig(R"({"reload_timing": [2, 5, 10], "reload_count_id1": 2, "reload_count_id2": 0,
                                 "reload_count_id3": -1, "v4_id4_reload_count": 1})");
    RetryPolicyV4 retry;
    // Failure n waits for entry n - 1 of the list, and counts past its end stay on the last entry:
    // failure 3 and failure 7 both wait 10. A count of 0 or below means no wait.
    const std::pair<int32_t, float> delays[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 5}, {3, 10}, {7, 10}};
    for (const auto& [failCount, delay] : delays) EXPECT_EQ(retry.GetRetryDelay(failCount), delay) << failCount;

    struct Limit {
        Id id;
        int32_t failCount;
        bool canRetry;
    };
    // The limit is inclusive: with a reload count of 2 the second failure may still be retried and
    // the third may not. Counts of 0 and -1 set no limit, so 100 failures pass. Id4 takes its
    // limit from a key of a different form.
    const Limit limits[] = {{Id::Id1, 2, true},   {Id::Id1, 3, false}, {Id::Id2, 100, true},
                            {Id::Id3, 100, true}, {Id::Id4, 1, true},  {Id::Id4, 2, false}};
    for (const Limit& l : limits)
        EXPECT_EQ(retry.CanRetryReload(l.id, l.failCount), l.canRetry) << AdIdV4Name(l.id) << " f" << l.failCount;

    // An empty list and a missing one both mean no delay; there is no last entry to fall back on.
    AdConfigV4::UpdateConfig(R"({"reload_timing": []})");
    EXPECT_EQ(retry.GetRetryDelay(3), 0);
    AdConfigV4::UpdateConfig("{}");
    EXPECT_EQ(retry.GetRetryDelay(3), 0);
}

// ---- eCPM stores ----

TEST_F(StoresV4Test, TheSmoothedEcpmAveragesFillsAndIsFlushedPerWrite) {
    UecpmStoreV4 store;
    EXPECT_EQ(UecpmStoreV4::GetKey(P::Inter), "NewSDKV4_Uecpm_inter");
    EXPECT_EQ(UecpmStoreV4::GetKey(P::Reward), "NewSDKV4_Uecpm_reward");

    store.UpdateEcpm(P::Inter, 2, 0.7f, true);  // no value yet: the fill itself
    EXPECT_FLOAT_EQ(store.GetUecpm(P::Inter), 2);
    // The multiplier is the weight of the old value, not of the new fill: 1.2 + 1.4 = 2.6.
    store.UpdateEcpm(P::Inter, 4, 0.7f, true);  // 0.3 x 4 + 0.7 x 2
    EXPECT_FLOAT_EQ(store.GetUecpm(P::Inter), 2.6f);
    // No Flush is called here, so the value can be on disk only if the update wrote it out itself.
    EXPECT_FLOAT_EQ(platform::ParseSingle(OnDisk("NewSDKV4_Uecpm_inter")), 2.6f);
    store.UpdateEcpm(P::Inter, 0, 0.7f, true);  // an empty fill changes nothing
    EXPECT_FLOAT_EQ(store.GetUecpm(P::Inter), 2.6f);
    EXPECT_EQ(store.GetUecpm(P::Reward), 0);  // placements apart
    EXPECT_FALSE(store.HasValidUecpm(P::Reward));

    // Without save the run's value moves but the stored one stays.
    store.UpdateEcpm(P::Inter, 10, 0, false);
    // A weight of 0 drops the old value entirely, so the fill of 10 stands alone.
    EXPECT_FLOAT_EQ(store.GetUecpm(P::Inter), 10);
    // A new store object has no value of this run and falls back to the stored text, which is
    // still the last saved 2.6.
    EXPECT_FLOAT_EQ(UecpmStoreV4().GetUecpm(P::Inter), 2.6f);

    // Clearing takes away both the run's value and the stored key; the key is gone from the file,
    // not set to 0.
    store.Clear(P::Inter);
    EXPECT_EQ(store.GetUecpm(P::Inter), 0);
    EXPECT_EQ(OnDisk("NewSDKV4_Uecpm_inter"), "<absent>");
}

TEST_F(StoresV4Test, TheSmoothingWeightIsClampedToZeroOne) {
    // Fills of 2 and then 4 show the weight in use. 1.5 acts as 1 and keeps the 2, -1 acts as 0
    // and takes the 4, and 0.5 gives 1 + 2 = 3.
    const std::pair<float, float> cases[] = {{1.5f, 2}, {1, 2}, {-1, 4}, {0, 4}, {0.5f, 3}};
    for (const auto& [multiplier, expected] : cases) {
        // A new object without saving leaves nothing for the next case, whose first fill must
        // again be taken as it is.
        UecpmStoreV4 store;
        store.UpdateEcpm(P::Reward, 2, multiplier, false);
        store.UpdateEcpm(P::Reward, 4, multiplier, false);
        EXPECT_FLOAT_EQ(store.GetUecpm(P::Reward), expected) << multiplier;
    }
}

TEST_F(StoresV4Test, StoredTextReadsInvariantAndBadTextReadsZero) {
    // Spaces around the number, a plus sign and an exponent are accepted. A comma is refused both
    // as decimal point and as thousands separator, so the result doesn't depend on the device's
    // language. Negative and non-finite values read as 0, which the stores treat as no value.
    const std::pair<const char*, float> cases[] = {
        {"3.5", 3.5f}, {" 3.5 ", 3.5f}, {"+1e1", 10}, {"", 0},     {"abc", 0},
        {"-2", 0},     {"1,5", 0},      {"3,500", 0}, {"NaN", 0}, {"Infinity", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        Store().SetString("NewSDKV4_Uecpm_reward", text);
        Store().SetString("NewSDKV4_MaxEcpm", text);
        EXPECT_FLOAT_EQ(UecpmStoreV4().GetUecpm(P::Reward), value);
        // Read without BeginSession: the stored highest value is available before a session has
        // chosen its mode.
        MaxEcpmStoreV4 max;
        EXPECT_FLOAT_EQ(max.GetMaxEcpm(), value);
        EXPECT_EQ(max.HasMaxEcpm(), value > 0);
    }
    // A value of another type under the key reads as no value too.
    Store().SetFloat("NewSDKV4_MaxEcpm", 7);
    EXPECT_EQ(MaxEcpmStoreV4().GetMaxEcpm(), 0);
}

TEST_F(StoresV4Test, TheHighestEcpmOnlyGrowsUnlessCheckpointModeRestartsIt) {
    struct Step {
        float fill;
        bool accepted;
        float highest;
    };
    struct Case {
        bool save;
        std::vector<Step> steps;
    };
    // Starting from a stored 9, the saving mode takes only a fill above it; an equal 9 is refused.
    // Checkpoint mode lets the first positive fill replace the 9 even though 0.4 is lower, then
    // grows from there: 0.3 is refused and 0.5 taken. A fill of 0 doesn't count as that first
    // fill.
    const Case cases[] = {
        {true, {{0.4f, false, 9}, {0, false, 9}, {9, false, 9}, {10, true, 10}}},
        {false, {{0, false, 9}, {0.4f, true, 0.4f}, {0.3f, false, 0.4f}, {0.5f, true, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save ? "grows" : "checkpoint");
        Store().SetString("NewSDKV4_MaxEcpm", "9");
        // Flushed by hand, because the first steps are refused and write nothing, yet the file is
        // compared after them. It also puts the 9 back for the second case.
        Store().Flush();
        MaxEcpmStoreV4 max;
        max.BeginSession(c.save);
        EXPECT_EQ(max.IsCheckpointMode(), !c.save);
        for (const Step& s : c.steps) {
            EXPECT_EQ(max.TryUpdate(s.fill), s.accepted) << s.fill;
            EXPECT_FLOAT_EQ(max.GetMaxEcpm(), s.highest) << s.fill;
            // Accepted values reach the file at once. In checkpoint mode the old 9 stays there
            // until a fill replaces it, so a run without fills doesn't lose it.
            EXPECT_FLOAT_EQ(platform::ParseSingle(OnDisk("NewSDKV4_MaxEcpm")), s.highest) << s.fill;
        }
    }
}

TEST_F(StoresV4Test, StoredValuesSurviveANewRun) {
    {
        UecpmStoreV4 uecpm;
        // One third has no finite decimal form, so text cut to a few digits would read back as a
        // different float. As the first fill it is stored unsmoothed, whatever the weight.
        uecpm.UpdateEcpm(P::Reward, 1.0f / 3.0f, 0.5f, true);
        MaxEcpmStoreV4 max;
        max.BeginSession(true);
        max.TryUpdate(1.0f / 3.0f);
    }
    // Both store objects are gone by now and the engine is rebuilt, so the values can come only
    // from the data directory.
    Start();
    EXPECT_EQ(UecpmStoreV4().GetUecpm(P::Reward), 1.0f / 3.0f);  // the text round-trips exactly
    EXPECT_EQ(MaxEcpmStoreV4().GetMaxEcpm(), 1.0f / 3.0f);
}

// ---- state table and flags ----

TEST_F(StoresV4Test, TheStateTableKeepsCreationOrderForTiesAndLimitsTheCache) {
    AdStateManagerV4 state;
    EXPECT_EQ(AdStateManagerV4::Key(P::Inter, Id::Id3), "Inter_Id3");
    EXPECT_EQ(AdStateManagerV4::Key(P::Reward, Id::Id1), "Reward_Id1");
    // With nothing ready the answer is a null pointer, which a caller has to test before reading
    // the candidate.
    EXPECT_EQ(state.GetBestReadyCandidate(P::Inter), nullptr);

    // Marking a failure is enough to create the entry. Id4 therefore stands first in the table and
    // shows that creation order settles a tie only among ready ads.
    state.MarkFailed(P::Inter, Id::Id4);  // made first, never ready
    state.MarkLoaded(P::Inter, Id::Id2, 3);
    state.MarkLoaded(P::Inter, Id::Id1, 3);
    state.MarkLoaded(P::Reward, Id::Id3, 50);
    state.MarkLoaded(P::Inter, Id::Id3, 1);
    EXPECT_EQ(state.GetBestReadyCandidate(P::Inter)->AdId, Id::Id2);  // tie: the first made
    EXPECT_EQ(state.GetLowestReadyCandidate(P::Inter)->AdId, Id::Id3);
    // Id1, Id2 and Id3 count; the failed Id4 and the rewarded Id3 don't.
    EXPECT_EQ(state.GetReadyCount(P::Inter), 3);

    // A size of 0 or less means no limit, so such a cache is never full. With three ads ready,
    // sizes 1 and 3 are full and 4 has room.
    const std::pair<int32_t, bool> caches[] = {{0, false}, {-1, false}, {1, true}, {3, true}, {4, false}};
    for (const auto& [size, full] : caches) EXPECT_EQ(state.IsCacheFull(P::Inter, size), full) << size;

    state.MarkFailed(P::Inter, Id::Id2);
    state.MarkFailed(P::Inter, Id::Id2);
    state.MarkNotReady(P::Inter, Id::Id2);  // keeps the fail count
    EXPECT_EQ(state.GetFailCount(P::Inter, Id::Id2), 2);
    // With Id2 out, Id1 at 3 beats Id3 at 1.
    EXPECT_EQ(state.GetBestReadyCandidate(P::Inter)->AdId, Id::Id1);
    state.MarkLoading(P::Inter, Id::Id2);
    EXPECT_TRUE(state.IsLoading(P::Inter, Id::Id2));
    // The fill ends the loading state as well; otherwise the id would count as ready and as still
    // loading at the same time.
    state.MarkLoaded(P::Inter, Id::Id2, 2);  // a fill clears the failures
    EXPECT_EQ(state.GetFailCount(P::Inter, Id::Id2), 0);
    EXPECT_FALSE(state.IsLoading(P::Inter, Id::Id2));
}

TEST_F(StoresV4Test, OverloadedIdsAreListedInFirstWrittenOrder) {
    AdFlowStateV4 flow;
    // Writing false already fixes Id3's place in the list, ahead of Id1, and clearing Id1 and
    // setting it again further down doesn't move it to the end. The list comes out as Id3, Id1,
    // Id2.
    flow.SetOverload(P::Inter, Id::Id3, false);  // written first, set later
    flow.SetOverload(P::Inter, Id::Id1, true);
    flow.SetOverload(P::Reward, Id::Id2, true);
    flow.SetOverload(P::Inter, Id::Id2, true);
    flow.SetOverload(P::Inter, Id::Id3, true);
    flow.SetOverload(P::Inter, Id::Id1, false);
    flow.SetOverload(P::Inter, Id::Id1, true);
    EXPECT_EQ(flow.GetListOverLoadIds(P::Inter), (std::vector<Id>{Id::Id3, Id::Id1, Id::Id2}));
    EXPECT_EQ(flow.GetListOverLoadIds(P::Reward), (std::vector<Id>{Id::Id2}));
    // The overload flag is kept apart from the other flow flags: setting it leaves these two at
    // false.
    EXPECT_FALSE(flow.IsWaitingToReset(P::Inter, Id::Id1));
    EXPECT_FALSE(flow.IsLoadedFirstTime(P::Reward));
}

TEST_F(StoresV4Test, TheStateLogLineSummarisesThePlacement) {
    AdStateManagerV4 state;
    state.MarkLoaded(P::Inter, Id::Id1, 3.5);
    state.MarkLoading(P::Inter, Id::Id3);
    state.MarkFailed(P::Inter, Id::Id4);
    state.MarkFailed(P::Inter, Id::Id4);
    state.MarkLoaded(P::Reward, Id::Id2, 1.23456);
    AdStateLoggerV4 logger(state);
    // The summary runs in a fixed order, Id2 first, not in the order of creation. Ids without an
    // entry appear as EMPTY(f0), as the rewarded line below shows, where 1.23456 is also cut to
    // two decimals.
    EXPECT_EQ(logger.GetPlacementStateSummary(P::Inter), "Id2:EMPTY(f0) | Id1:READY(3.5) | Id3:LOADING | Id4:EMPTY(f2)");
    platform::ScopedLogCapture log;
    logger.Log(P::Reward, "Loaded Id2");
    EXPECT_TRUE(log->Contains(platform::LogType::Log,
                              "====> Corvanta SDK: [NewSDKV4][Reward] Loaded Id2 | Id2:READY(1.23) | Id1:EMPTY(f0) | "
                              "Id3:EMPTY(f0) | Id4:EMPTY(f0)"));
}

// ---- ids and the shown-ad record ----

TEST_F(StoresV4Test, AdUnitIdsResolveBothWaysInWalkOrder) {
    // The first four ids are the interstitial ones, the last four the rewarded ones. "shared" sits
    // in both groups at different places, so the placement has to decide which id it means.
    const AdUnitIdResolverV4 ids("i1", "shared", "i3", "", "r1", "r2", "shared", "r4");
    EXPECT_EQ(ids.GetAdUnitId(P::Inter, Id::Id3), "i3");
    EXPECT_EQ(ids.GetAdUnitId(P::Inter, Id::Id1), "i1");
    EXPECT_EQ(ids.GetAdUnitId(P::Reward, Id::Id4), "r4");
    // A value outside the enum gives empty text, the same answer as for an id left blank.
    EXPECT_EQ(ids.GetAdUnitId(P::Inter, static_cast<Id>(7)), "");

    struct Case {
        P placement;
        const char* adUnitId;
        bool found;
        Id id;
    };
    // A miss sets the id to Id3. An empty text doesn't match the blank fourth interstitial id, and
    // the comparison is case-sensitive: "R1" is not "r1".
    const Case cases[] = {
        {P::Inter, "shared", true, Id::Id2}, {P::Reward, "shared", true, Id::Id3}, {P::Inter, "r1", false, Id::Id3},
        {P::Inter, "", false, Id::Id3},      {P::Reward, "R1", false, Id::Id3},    {P::Reward, "r4", true, Id::Id4},
    };
    for (const Case& c : cases) {
        // Starts at Id4 so that a miss which left the output untouched would be noticed.
        Id id = Id::Id4;
        EXPECT_EQ(ids.TryGetAdId(c.placement, c.adUnitId, id), c.found) << c.adUnitId;
        EXPECT_EQ(id, c.id) << c.adUnitId;
    }
}

TEST_F(StoresV4Test, TheShownAdRecordKeepsTheLastValuesPerPlacementAndUnit) {
    AdTrackingV4 tracking;
    tracking.TrackShownRequestedEcpm(P::Inter, "u", 1.5);
    tracking.TrackShownRequestedEcpm(P::Inter, "u", 2.5);
    tracking.TrackShownRetryCount(P::Reward, "u", 3);
    tracking.TrackShownTimestamps(P::Inter, "u", "2026-01-02 03:04:05", "2026-01-02 03:04:09");
    // An empty unit id is not recorded, so reading it back below gives 0 and not 9.
    tracking.TrackShownRequestedEcpm(P::Inter, "", 9);
    EXPECT_EQ(tracking.GetLastShownRequestedEcpm(P::Inter, "u"), 2.5);
    // The placement is part of the key: the same unit name has no eCPM under the rewarded
    // placement. Missing numbers read as 0 and missing times as empty text.
    EXPECT_EQ(tracking.GetLastShownRequestedEcpm(P::Reward, "u"), 0);
    EXPECT_EQ(tracking.GetLastShownRequestedEcpm(P::Inter, ""), 0);
    EXPECT_EQ(tracking.GetLastShownRetryCount(P::Reward, "u"), 3);
    EXPECT_EQ(tracking.GetLastShownRequestTimestamp(P::Inter, "u"), "2026-01-02 03:04:05");
    EXPECT_EQ(tracking.GetLastShownSuccessTimestamp(P::Inter, "u"), "2026-01-02 03:04:09");
    EXPECT_EQ(tracking.GetLastShownSuccessTimestamp(P::Reward, "u"), "");
}

}  // namespace
