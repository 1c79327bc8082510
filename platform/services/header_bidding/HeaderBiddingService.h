#pragma once
// The header-bidding service as the game sees it: started once with the application's key, with
// testing and logging switches; then bid requests per slot id of the service (a banner of a given
// size, an interstitial, a video of a given size), each naming the mediating network. A request is
// loaded, answers once through its success callback (a response carrying the service's own
// response object, which the game hands to the mediation network untouched) or its failure
// callback (a message and the service's error object), and is released when no longer needed.
// Every callback is raised on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class HeaderBidFormat { Banner, Interstitial, Video };
// "banner", "interstitial", "video".
const char* HeaderBidFormatName(HeaderBidFormat format);

// The service's value for a mediating network.
namespace HeaderBidMediation {
inline constexpr const char* Max = "MAX";
}  // namespace HeaderBidMediation

// What one request asks for.
struct HeaderBidRequestShape {
    HeaderBidFormat format = HeaderBidFormat::Interstitial;
    std::string slotId;
    int width = 0;   // banner and video; 0 for interstitials
    int height = 0;
    std::string mediationNetwork;
};

// The service's platform-side response object: opaque to the game, read by the mediation network.
struct HeaderBidResponseObject {
    std::string slotId;
    HeaderBidFormat format = HeaderBidFormat::Interstitial;
    int width = 0;
    int height = 0;
    std::string pricePoint;  // the service's encoded price bucket
    double bidPriceUsd = 0;  // eCPM of the bid in USD
    uint64_t requestNumber = 0;
    bool operator==(const HeaderBidResponseObject&) const = default;
};

// The service's platform-side error object.
struct HeaderBidErrorObject {
    std::string slotId;
    int code = 0;
    std::string message;
    uint64_t requestNumber = 0;
    bool operator==(const HeaderBidErrorObject&) const = default;
};

namespace HeaderBidErrorCode {
inline constexpr int NoBid = 204;           // the auction had no bid for the slot
inline constexpr int NotInitialized = -1;   // a load before a successful start
inline constexpr int NetworkError = -1009;  // no connection
inline constexpr int InvalidRequest = 400;  // an empty slot id
}  // namespace HeaderBidErrorCode

struct HeaderBidResponse {
    HeaderBidResponseObject object;
    const HeaderBidResponseObject& ResponseObject() const { return object; }
};

struct HeaderBidError {
    std::string message;
    HeaderBidErrorObject object;
    const std::string& Message() const { return message; }
    const HeaderBidErrorObject& ErrorObject() const { return object; }
};

class IHeaderBidRequest {
  public:
    virtual ~IHeaderBidRequest() = default;
    // Asks for a bid; answers once per load. A load while one is running, or after Release, does
    // nothing.
    virtual void Load() = 0;
    // Frees the request; an answer still on its way is not delivered.
    virtual void Release() = 0;
    virtual bool IsReleased() const = 0;
    virtual const HeaderBidRequestShape& Shape() const = 0;
};

class IHeaderBiddingService {
  public:
    using SuccessCallback = std::function<void(const HeaderBidResponse&)>;
    using FailureCallback = std::function<void(const HeaderBidError&)>;

    virtual ~IHeaderBiddingService() = default;

    // The key is a secret: the service never logs it. An empty key is refused (logged); a second
    // start does nothing.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetTestMode(bool enabled) = 0;
    virtual void SetLogging(bool enabled) = 0;

    virtual std::shared_ptr<IHeaderBidRequest> CreateBannerRequest(const std::string& slotId, int width, int height,
                                                                   const std::string& mediationNetwork,
                                                                   SuccessCallback onSuccess,
                                                                   FailureCallback onFailure) = 0;
    virtual std::shared_ptr<IHeaderBidRequest> CreateInterstitialRequest(const std::string& slotId,
                                                                         const std::string& mediationNetwork,
                                                                         SuccessCallback onSuccess,
                                                                         FailureCallback onFailure) = 0;
    virtual std::shared_ptr<IHeaderBidRequest> CreateVideoRequest(const std::string& slotId, int width, int height,
                                                                  const std::string& mediationNetwork,
                                                                  SuccessCallback onSuccess,
                                                                  FailureCallback onFailure) = 0;
};

}  // namespace platform
