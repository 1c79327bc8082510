/*
 * Checks an embedded header bidding service: a request object is created with two callbacks, and a
 * load on it later ends in one of them. Loads are answered in game time, so the tests advance the
 * engine until an answer arrives, or past the longest latency to prove that none does. Prices, bid
 * rate, seed, reachability and a script decide the outcome. The service also keeps a record per
 * request, which shows which loads were accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/header_bidding/EmbeddedHeaderBiddingService.h"

namespace platform {
namespace {

// Holds one service and collects the answers in two lists; the tests that need a service of their
// own create it locally.
class HeaderBiddingServiceTest : public test::ServiceTest {
  protected:
    EmbeddedHeaderBiddingService bids;
    std::vector<HeaderBidResponse> responses;
    std::vector<HeaderBidError> errors;

    // Reachability is static and outlives the test. The destructor also runs when an ASSERT has
    // ended the test early.
    ~HeaderBiddingServiceTest() override {
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    std::shared_ptr<IHeaderBidRequest> Interstitial(const std::string& slot) {
        return bids.CreateInterstitialRequest(
            slot, HeaderBidMediation::Max, [this](const HeaderBidResponse& r) { responses.push_back(r); },
            [this](const HeaderBidError& e) { errors.push_back(e); });
    }
    // Runs until an answer came (the latency is at most 0.8 s of game time).
    bool Answered(size_t count = 1) {
        // Responses and errors count together, so an unexpected failure ends the wait as well and
        // the test's own checks then tell which it was.
        return engine->RunUntil([&] { return responses.size() + errors.size() >= count; }, 120);
    }
};

TEST_F(HeaderBiddingServiceTest, AStartedServiceAnswersEachLoadOnceWithTheSlotsBid) {
    bids.Initialize("app-key-SECRET");
    bids.SetBidPriceRange(1.0, 2.0);
    auto video = bids.CreateVideoRequest(
        "slot-video", 320, 480, HeaderBidMediation::Max, [this](const HeaderBidResponse& r) { responses.push_back(r); },
        [this](const HeaderBidError& e) { errors.push_back(e); });
    video->Load();
    video->Load();  // one answer per load: a second load while one runs does nothing
    EXPECT_TRUE(responses.empty());  // answers come later, in game time
    ASSERT_TRUE(Answered());
    // Longer than the longest latency of 0.8 s, so an answer to the second load would have arrived
    // by now.
    engine->RunSeconds(1.0);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(errors.empty());
    const HeaderBidResponseObject& object = responses[0].ResponseObject();
    EXPECT_EQ(object.slotId, "slot-video");
    EXPECT_EQ(object.format, HeaderBidFormat::Video);
    EXPECT_EQ(object.width, 320);
    EXPECT_EQ(object.height, 480);
    EXPECT_GE(object.bidPriceUsd, 1.0);
    EXPECT_LE(object.bidPriceUsd, 2.0);
    EXPECT_FALSE(object.pricePoint.empty());
    ASSERT_EQ(bids.Requests().size(), 1u);
    // The load that was ignored is not counted.
    EXPECT_EQ(bids.Requests()[0].loads, 1);
    EXPECT_EQ(bids.Requests()[0].shape.mediationNetwork, HeaderBidMediation::Max);
}

TEST_F(HeaderBiddingServiceTest, FailuresCarryAMessageAndTheErrorObject) {
    struct Case {
        const char* name;
        bool start;
        std::string slot;
        double bidRate;
        bool offline;
        bool scripted;
        int code;
        std::string message;
    };
    // Each row departs from a working setup in one point. The last row shares the NoBid code with
    // the row before it, but carries the script's text as its message.
    const std::vector<Case> cases = {
        {"before a start", false, "slot", 1, false, false, HeaderBidErrorCode::NotInitialized, "not initialized"},
        {"empty slot", true, "", 1, false, false, HeaderBidErrorCode::InvalidRequest, "invalid slot"},
        {"offline", true, "slot", 1, true, false, HeaderBidErrorCode::NetworkError, "no network"},
        {"no bid", true, "slot", 0, false, false, HeaderBidErrorCode::NoBid, "no bid"},
        {"scripted", true, "slot", 1, false, true, HeaderBidErrorCode::NoBid, "auction down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service per row keeps starts, bid rates and scripts apart. Reachability is not
        // part of the service, so every row has to set it.
        EmbeddedHeaderBiddingService service;
        if (c.start) service.Initialize("key");
        service.SetBidRate(c.bidRate);
        if (c.scripted) service.Script().FailNext("auction down", "Load");
        Network::SetReachability(c.offline ? NetworkReachability::NotReachable
                                           : NetworkReachability::ReachableViaLocalAreaNetwork);
        std::vector<HeaderBidError> failed;
        int succeeded = 0;
        auto request = service.CreateInterstitialRequest(
            c.slot, HeaderBidMediation::Max, [&](const HeaderBidResponse&) { ++succeeded; },
            [&](const HeaderBidError& e) { failed.push_back(e); });
        request->Load();
        // A success ends the wait too, so a wrong outcome shows up in the checks below and not as
        // a missing answer.
        ASSERT_TRUE(engine->RunUntil([&] { return !failed.empty() || succeeded > 0; }, 120));
        EXPECT_EQ(succeeded, 0);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].Message(), c.message);
        EXPECT_EQ(failed[0].ErrorObject().code, c.code);
        // The error names the slot as it was given, even when it is the empty one.
        EXPECT_EQ(failed[0].ErrorObject().slotId, c.slot);
        EXPECT_EQ(service.Requests()[0].failures, 1);
    }
}

TEST_F(HeaderBiddingServiceTest, OneSeedGivesOneSequenceOfBids) {
    // Plays eight loads on a new service and returns what came back, in order of arrival: a price
    // point for a bid, a message for a failure.
    auto run = [&](uint32_t seed) {
        EmbeddedHeaderBiddingService service;
        service.SetSeed(seed);
        // Half the loads get a bid on average, so the seed shows in the pattern of bids and
        // failures as well as in the prices.
        service.SetBidRate(0.5);
        service.Initialize("key");
        std::vector<std::string> outcomes;
        // Keeps the requests alive until all eight have answered, since they are all loading at
        // the same time.
        std::vector<std::shared_ptr<IHeaderBidRequest>> requests;
        for (int i = 0; i < 8; ++i) {
            requests.push_back(service.CreateInterstitialRequest(
                "slot", HeaderBidMediation::Max,
                [&](const HeaderBidResponse& r) { outcomes.push_back(r.ResponseObject().pricePoint); },
                [&](const HeaderBidError& e) { outcomes.push_back(e.Message()); }));
            requests.back()->Load();
        }
        engine->RunUntil([&] { return outcomes.size() == 8; }, 240);
        return outcomes;
    };
    const auto first = run(7);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(run(7), first);
    // Shows that the seed is really used: a fixed sequence would pass the check above just as
    // well.
    EXPECT_NE(run(8), first);
}

TEST_F(HeaderBiddingServiceTest, AReleasedRequestGetsNoAnswerAndCannotLoadAgain) {
    bids.Initialize("key");
    auto request = Interstitial("slot");
    request->Load();
    // Released while the load is still running, so its pending answer has to be dropped.
    request->Release();
    engine->RunSeconds(2.0);
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(errors.empty());
    // Loading after a release is quietly ignored: no callback comes and the load count stays at 1,
    // from the load before the release.
    request->Load();
    engine->RunSeconds(2.0);
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(bids.Requests()[0].released);
    EXPECT_EQ(bids.Requests()[0].loads, 1);
}

TEST_F(HeaderBiddingServiceTest, AStartNeedsAKeyAndKeepsItOutOfSight) {
    // An empty key leaves the service unstarted but not spoilt, as the next call can still start
    // it.
    bids.Initialize("");
    EXPECT_FALSE(bids.IsInitialized());
    bids.Initialize("app-key-SECRET");
    bids.Initialize("other");  // a second start changes nothing
    EXPECT_TRUE(bids.IsInitialized());
    EXPECT_TRUE(bids.AppKeyEquals("app-key-SECRET"));
    EXPECT_FALSE(bids.AppKeyEquals("other"));
    bids.SetTestMode(true);
    bids.SetLogging(true);
    EXPECT_TRUE(bids.IsTestMode());
    EXPECT_TRUE(bids.IsLogging());
}

}  // namespace
}  // namespace platform
