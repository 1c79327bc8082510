#pragma once
// The header-bidding service of the headless platform: a simulated auction that reaches no server.
//
// Start: Initialize needs a non-empty key (else a logged error, and loads fail NotInitialized).
// A load answers after a latency of game time drawn from the service's own seeded generator
// (SetSeed; default seed 1, so a run with one seed repeats exactly; SetLatency, default 0.2 to
// 0.8 s): with a bid by the bid rate (SetBidRate, default 1) at a price drawn in the price range
// (SetBidPriceRange, default 0.5 to 5 USD eCPM), else with the failure "no bid". A load fails at
// its answer with "not initialized" before a start, "no network" when the device reads
// NotReachable, "invalid slot" for an empty slot id. Script operation "Load": a failure answers
// with that message (code NoBid), a delay replaces the drawn latency. A released request gets no
// answer. Records every request (Requests) for tests and the host.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/header_bidding/HeaderBiddingService.h"

namespace platform {

class EmbeddedHeaderBiddingService : public IHeaderBiddingService {
  public:
    static constexpr const char* kNoBidMessage = "no bid";
    static constexpr const char* kNotInitializedMessage = "not initialized";
    static constexpr const char* kNoNetworkMessage = "no network";
    static constexpr const char* kInvalidSlotMessage = "invalid slot";

    // One request as it was made, with what happened to it.
    struct RequestRecord {
        HeaderBidRequestShape shape;
        int loads = 0;
        int successes = 0;
        int failures = 0;
        bool released = false;
    };

    EmbeddedHeaderBiddingService();
    ~EmbeddedHeaderBiddingService() override;

    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override;
    void SetTestMode(bool enabled) override;
    void SetLogging(bool enabled) override;
    std::shared_ptr<IHeaderBidRequest> CreateBannerRequest(const std::string& slotId, int width, int height,
                                                           const std::string& mediationNetwork,
                                                           SuccessCallback onSuccess,
                                                           FailureCallback onFailure) override;
    std::shared_ptr<IHeaderBidRequest> CreateInterstitialRequest(const std::string& slotId,
                                                                 const std::string& mediationNetwork,
                                                                 SuccessCallback onSuccess,
                                                                 FailureCallback onFailure) override;
    std::shared_ptr<IHeaderBidRequest> CreateVideoRequest(const std::string& slotId, int width, int height,
                                                          const std::string& mediationNetwork,
                                                          SuccessCallback onSuccess,
                                                          FailureCallback onFailure) override;

    // --- scripting, for tests and the host
    ServiceScript& Script();
    void SetSeed(uint32_t seed);
    // Probability in [0, 1] (clamped) that a load answers with a bid.
    void SetBidRate(double probability);
    void SetBidPriceRange(double minUsd, double maxUsd);
    void SetLatency(double minSeconds, double maxSeconds);

    // --- what was set and done
    // Compares without exposing the key.
    bool AppKeyEquals(std::string_view key) const;
    int InitializeCount() const;
    bool IsTestMode() const;
    bool IsLogging() const;
    const std::vector<RequestRecord>& Requests() const;

    // The state the requests share (defined in the source file).
    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
