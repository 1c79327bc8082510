/*
 * Runs a simulated bid auction whose requests and service share one Impl block. A Create call
 * appends a record and returns a request holding that record's index; Load draws the whole outcome
 * at once from the script and the seeded generator, then hands it to the coroutine Run. After the
 * wait, Run checks the service's state, updates the record and calls one of the two callbacks.
 * Requests reach Impl through a weak pointer, so they may outlive the service. Settings changed
 * after a Load leave its drawn latency, bid and price alone, while a start or a lost network still
 * counts until the answer.
 */
#include "platform/services/header_bidding/EmbeddedHeaderBiddingService.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Task.h"
#include "platform/net/Network.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

const char* HeaderBidFormatName(HeaderBidFormat format) {
    switch (format) {
        case HeaderBidFormat::Banner: return "banner";
        case HeaderBidFormat::Interstitial: return "interstitial";
        case HeaderBidFormat::Video: return "video";
    }
    // Reached only by a value outside the three enumerators; the text matches the default format
    // of a request shape.
    return "interstitial";
}

namespace {

// Game seconds; with no engine running one trip around the main-thread queue.
Task<> WaitGameSeconds(double seconds) {
    if (!Engine::Current()) {
        co_await Task<>::Yield();
        co_return;
    }
    // A range of 0 to 0 seconds, as SetLatency(0, 0) sets, still costs one frame.
    if (seconds <= 0) {
        co_await WaitForNextFrame{};
        co_return;
    }
    co_await WaitForSeconds{static_cast<float>(seconds)};
}

}  // namespace

// Both ranges keep 0 <= min <= max, which the setters ensure. The records only grow, so an index
// handed to a request stays valid for the life of this block.
struct EmbeddedHeaderBiddingService::Impl {
    bool alive = true;
    ServiceScript script;
    RandomGenerator rng{1};
    double bidRate = 1;
    double minPrice = 0.5;
    double maxPrice = 5;
    double minLatency = 0.2;
    double maxLatency = 0.8;

    std::string appKey;
    bool initialized = false;
    int initializeCount = 0;
    bool testMode = false;
    bool logging = false;
    uint64_t requestNumbers = 0;
    std::vector<RequestRecord> records;
};

namespace {

// Stores an index and not a pointer to its record, because a later Create call can reallocate the
// vector.
class EmbeddedRequest : public IHeaderBidRequest, public std::enable_shared_from_this<EmbeddedRequest> {
  public:
    using Impl = EmbeddedHeaderBiddingService::Impl;

    EmbeddedRequest(std::shared_ptr<Impl> service, size_t record, HeaderBidRequestShape shape,
                    IHeaderBiddingService::SuccessCallback onSuccess, IHeaderBiddingService::FailureCallback onFailure)
        : service_(std::move(service)),
          record_(record),
          shape_(std::move(shape)),
          onSuccess_(std::move(onSuccess)),
          onFailure_(std::move(onFailure)) {}

    // An ignored call returns before anything is drawn, so it neither counts as a load nor shifts
    // the random sequence.
    void Load() override {
        if (released_ || loading_) return;
        std::shared_ptr<Impl> service = service_.lock();
        if (!service || !service->alive) return;
        loading_ = true;
        ++service->records[record_].loads;
        // Drawn at the request, so the sequence depends only on the order of requests.
        Draw draw;
        draw.step = service->script.Next("Load");
        // Latency, bid and price take three numbers in this fixed order, even when a scripted
        // failure will discard them; skipping one would change the results of later loads under
        // the same seed. With the default range a number of 0.5 gives 0.2 + 0.6 * 0.5 = 0.5
        // seconds.
        draw.latency = service->minLatency + std::max(0.0, service->maxLatency - service->minLatency) *
                                                 service->rng.NextDouble();
        draw.bids = service->rng.NextDouble() < service->bidRate;
        draw.price = service->minPrice + std::max(0.0, service->maxPrice - service->minPrice) *
                                             service->rng.NextDouble();
        // Counted over all requests of the service from 1; the answer, bid or error, carries it.
        draw.number = ++service->requestNumbers;
        Run(shared_from_this(), draw).Forget();
    }

    // Works after the service is gone too; then only the request's own flag is set.
    void Release() override {
        released_ = true;
        if (std::shared_ptr<Impl> service = service_.lock()) service->records[record_].released = true;
    }
    bool IsReleased() const override { return released_; }
    const HeaderBidRequestShape& Shape() const override { return shape_; }

  private:
    struct Draw {
        ScriptStep step;
        double latency = 0;
        bool bids = false;
        double price = 0;
        uint64_t number = 0;
    };

    // Holding self by value keeps the request alive through the wait, so a caller that drops its
    // pointer without Release still gets the callback.
    static Task<> Run(std::shared_ptr<EmbeddedRequest> self, Draw draw) {
        if (draw.step.timing == ScriptStep::Timing::NextFrame) {
            co_await WaitGameSeconds(draw.latency);
        } else {
            // The copy carries only the timing into the wait; draw.step keeps the failure for the
            // checks below.
            ScriptStep timing = draw.step;
            timing.failure.reset();
            co_await detail::WaitForScriptedAnswer(timing);
        }
        // Cleared before the callbacks so that one of them may call Load again on this request.
        self->loading_ = false;
        std::shared_ptr<Impl> service = self->service_.lock();
        if (!service || !service->alive || self->released_) co_return;

        std::optional<HeaderBidError> error;
        // The text is copied into the error first and moved into its object second; the reverse
        // order would leave the outer message without its text.
        auto fail = [&](int code, std::string message) {
            HeaderBidError e;
            e.message = message;
            e.object = HeaderBidErrorObject{self->shape_.slotId, code, std::move(message), draw.number};
            error = std::move(e);
        };
        // The first match wins: an empty slot id before a start reports "not initialized", and a
        // scripted failure shows only once start, slot and network have passed.
        if (!service->initialized) {
            fail(HeaderBidErrorCode::NotInitialized, EmbeddedHeaderBiddingService::kNotInitializedMessage);
        } else if (self->shape_.slotId.empty()) {
            fail(HeaderBidErrorCode::InvalidRequest, EmbeddedHeaderBiddingService::kInvalidSlotMessage);
        } else if (Network::Reachability() == NetworkReachability::NotReachable) {
            fail(HeaderBidErrorCode::NetworkError, EmbeddedHeaderBiddingService::kNoNetworkMessage);
        } else if (draw.step.failure) {
            fail(HeaderBidErrorCode::NoBid, *draw.step.failure);
        } else if (!draw.bids) {
            fail(HeaderBidErrorCode::NoBid, EmbeddedHeaderBiddingService::kNoBidMessage);
        }
        // This reference must not be used after a callback, which may create a request and so move
        // the records; the counters are therefore raised first.
        EmbeddedHeaderBiddingService::RequestRecord& record = service->records[self->record_];
        if (error) {
            ++record.failures;
            if (service->logging) Debug::Log("header bidding: " + self->shape_.slotId + " failed: " + error->message);
            if (self->onFailure_) self->onFailure_(*error);
            co_return;
        }
        ++record.successes;
        HeaderBidResponse response;
        response.object.slotId = self->shape_.slotId;
        response.object.format = self->shape_.format;
        response.object.width = self->shape_.width;
        response.object.height = self->shape_.height;
        // Price and price point round to the same cent: a draw of 2.347 gives 2.35 and "pp_235".
        response.object.bidPriceUsd = std::round(draw.price * 100.0) / 100.0;
        response.object.pricePoint = "pp_" + std::to_string(static_cast<int64_t>(std::lround(draw.price * 100.0)));
        response.object.requestNumber = draw.number;
        if (service->logging) Debug::Log("header bidding: " + self->shape_.slotId + " bid " + response.object.pricePoint);
        if (self->onSuccess_) self->onSuccess_(response);
    }

    std::weak_ptr<Impl> service_;
    size_t record_;
    HeaderBidRequestShape shape_;
    IHeaderBiddingService::SuccessCallback onSuccess_;
    IHeaderBiddingService::FailureCallback onFailure_;
    bool released_ = false;
    bool loading_ = false;
};

// The service keeps the record but no pointer to the request, so the caller owns it. The record
// goes in first, since its index is the new size minus one.
std::shared_ptr<IHeaderBidRequest> MakeRequest(const std::shared_ptr<EmbeddedHeaderBiddingService::Impl>& impl,
                                               HeaderBidRequestShape shape,
                                               IHeaderBiddingService::SuccessCallback onSuccess,
                                               IHeaderBiddingService::FailureCallback onFailure) {
    EmbeddedHeaderBiddingService::RequestRecord record;
    record.shape = shape;
    impl->records.push_back(std::move(record));
    return std::make_shared<EmbeddedRequest>(impl, impl->records.size() - 1, std::move(shape), std::move(onSuccess),
                                             std::move(onFailure));
}

}  // namespace

EmbeddedHeaderBiddingService::EmbeddedHeaderBiddingService() : impl_(std::make_shared<Impl>()) {}

// The flag covers the moment when a request still holds a strong reference, for example when a
// callback destroys the service.
EmbeddedHeaderBiddingService::~EmbeddedHeaderBiddingService() {
    // Answers still on their way hold only a weak reference; they end without a callback.
    impl_->alive = false;
}

// Counts refused and repeated calls as well. A refused empty key leaves a later start possible;
// after a success the first key stays.
void EmbeddedHeaderBiddingService::Initialize(const std::string& appKey) {
    ++impl_->initializeCount;
    if (impl_->initialized) return;
    if (appKey.empty()) {
        Debug::LogError("header bidding: start refused: no application key");
        return;
    }
    impl_->appKey = appKey;
    impl_->initialized = true;
}

bool EmbeddedHeaderBiddingService::IsInitialized() const { return impl_->initialized; }
void EmbeddedHeaderBiddingService::SetTestMode(bool enabled) { impl_->testMode = enabled; }
void EmbeddedHeaderBiddingService::SetLogging(bool enabled) { impl_->logging = enabled; }

std::shared_ptr<IHeaderBidRequest> EmbeddedHeaderBiddingService::CreateBannerRequest(
    const std::string& slotId, int width, int height, const std::string& mediationNetwork, SuccessCallback onSuccess,
    FailureCallback onFailure) {
    return MakeRequest(impl_, {HeaderBidFormat::Banner, slotId, width, height, mediationNetwork}, std::move(onSuccess),
                       std::move(onFailure));
}

std::shared_ptr<IHeaderBidRequest> EmbeddedHeaderBiddingService::CreateInterstitialRequest(
    const std::string& slotId, const std::string& mediationNetwork, SuccessCallback onSuccess,
    FailureCallback onFailure) {
    return MakeRequest(impl_, {HeaderBidFormat::Interstitial, slotId, 0, 0, mediationNetwork}, std::move(onSuccess),
                       std::move(onFailure));
}

std::shared_ptr<IHeaderBidRequest> EmbeddedHeaderBiddingService::CreateVideoRequest(
    const std::string& slotId, int width, int height, const std::string& mediationNetwork, SuccessCallback onSuccess,
    FailureCallback onFailure) {
    return MakeRequest(impl_, {HeaderBidFormat::Video, slotId, width, height, mediationNetwork}, std::move(onSuccess),
                       std::move(onFailure));
}

ServiceScript& EmbeddedHeaderBiddingService::Script() { return impl_->script; }
// Restarts the random sequence but not the request numbers.
void EmbeddedHeaderBiddingService::SetSeed(uint32_t seed) { impl_->rng = RandomGenerator(seed); }
void EmbeddedHeaderBiddingService::SetBidRate(double probability) {
    impl_->bidRate = std::clamp(probability, 0.0, 1.0);
}
// Accepts the bounds in either order and lifts negatives to zero: (5, -1) becomes 0 to 5.
void EmbeddedHeaderBiddingService::SetBidPriceRange(double minUsd, double maxUsd) {
    impl_->minPrice = std::max(0.0, std::min(minUsd, maxUsd));
    impl_->maxPrice = std::max(0.0, std::max(minUsd, maxUsd));
}
void EmbeddedHeaderBiddingService::SetLatency(double minSeconds, double maxSeconds) {
    impl_->minLatency = std::max(0.0, std::min(minSeconds, maxSeconds));
    impl_->maxLatency = std::max(0.0, std::max(minSeconds, maxSeconds));
}

// False until a start succeeds, even for an empty key.
bool EmbeddedHeaderBiddingService::AppKeyEquals(std::string_view key) const {
    return impl_->initialized && impl_->appKey == key;
}
int EmbeddedHeaderBiddingService::InitializeCount() const { return impl_->initializeCount; }
bool EmbeddedHeaderBiddingService::IsTestMode() const { return impl_->testMode; }
bool EmbeddedHeaderBiddingService::IsLogging() const { return impl_->logging; }
// Gives the live list and no copy: a later Create call can invalidate references and iterators
// into it.
const std::vector<EmbeddedHeaderBiddingService::RequestRecord>& EmbeddedHeaderBiddingService::Requests() const {
    return impl_->records;
}

}  // namespace platform
