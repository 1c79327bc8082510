/*
 * Requests bids for banner, interstitial and rewarded units and passes each answer, good or bad,
 * to the mediation service as a local extra parameter. AmazonInit opens the gate that the requests
 * check first; slot ids are read from the settings on first use. A request is stored before it is
 * loaded: banners in a pending list until they answer, the other formats in a map by mediation
 * unit. Reset closes the gate and empties both stores.
 */
#include "ads/startup/APSAdapterManager.h"

#include <any>

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "platform/engine/Application.h"
#include "platform/services/Services.h"
#include "remote_config/CV_Utils.h"

namespace {

// The banner request must live until its answer; it is released (and dropped) in its callback.
std::vector<std::shared_ptr<platform::IHeaderBidRequest>>& PendingBanners() {
    static std::vector<std::shared_ptr<platform::IHeaderBidRequest>> pending;
    return pending;
}

// Finds the request by address alone. A null pointer, or a request Reset has already removed,
// matches nothing and the call has no effect.
void DropBanner(const platform::IHeaderBidRequest* request) {
    auto& pending = PendingBanners();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->get() == request) {
            (*it)->Release();
            // Release comes first, since erasing may destroy the last shared pointer. The loop
            // must end here because the erase invalidates the iterator.
            pending.erase(it);
            return;
        }
    }
}

}  // namespace

bool APSAdapterManager::RunsInWindowsEditor() {
#ifdef _WIN32
    return platform::Application::isEditor();
#else
    return false;
#endif
}

void APSAdapterManager::EnsureSettings() {
    if (settingsRead_) return;
    // Set whatever the values are, so empty settings are not read again and later changes go
    // unseen until Reset.
    settingsRead_ = true;
    AdsSettings settings = AdsSettings::Resolve();
    apiKey_ = std::move(settings.amazonApiKey);
    interstitialId_ = std::move(settings.amazonInterstitialId);
    rewardedId_ = std::move(settings.amazonRewardedId);
    bannerId_ = std::move(settings.amazonBannerId);
}

// The reference is to the shared static string, which Reset empties in place; copy it to keep the
// value.
const std::string& APSAdapterManager::InterstitialId() {
    EnsureSettings();
    return interstitialId_;
}
const std::string& APSAdapterManager::RewardedId() {
    EnsureSettings();
    return rewardedId_;
}
const std::string& APSAdapterManager::BannerId() {
    EnsureSettings();
    return bannerId_;
}

void APSAdapterManager::AmazonInit() {
    isInit_ = true;
    if (RunsInWindowsEditor()) {
        // Requests stay closed here even if an earlier call had opened them.
        isInit_ = false;
        return;
    }
    EnsureSettings();
    CV_Utils::Log("Init Amazon Publishing Services");
    platform::IHeaderBiddingService& service = platform::Services::HeaderBidding();
    service.Initialize(apiKey_);
    // Stays false when there is no manager to ask, so both testing and logging are then off.
    bool debug = false;
    if (MediationManager::Exists()) {
        if (MediationManager* manager = MediationManager::Instance()) debug = manager->_isDebug;
    }
#ifdef NDEBUG
    // A release build never asks for test bids, whatever the settings say.
    service.SetTestMode(false);
#else
    service.SetTestMode(debug);
#endif
    // Unlike the test mode, logging follows the debug flag in release builds too.
    service.SetLogging(debug);
}

// Looks up the current banner id and no more; RequestBannerBid rejects an empty one.
void APSAdapterManager::RequestBannerAPS() {
    if (!isInit_) return;
    if (!MediationManager::Exists()) return;
    MediationManager* manager = MediationManager::Instance();
    if (!manager) return;
    RequestBannerBid(manager->BANNER_ID());
}

void APSAdapterManager::RequestBannerBid(const std::string& bannerAdUnitId) {
    if (!isInit_) return;
    EnsureSettings();
    // Both ids are needed: bannerId_ names the slot that is bid on, bannerAdUnitId the mediation
    // unit that gets the answer.
    if (bannerId_.empty() || bannerAdUnitId.empty()) return;
    platform::IHeaderBiddingService& service = platform::Services::HeaderBidding();
    const bool tablet = platform::Services::Mediation().IsTablet();
    const int width = tablet ? TabletBannerWidth : BannerWidth;
    const int height = tablet ? TabletBannerHeight : BannerHeight;
    // The id is copied now: the answer belongs to the banner that was current at the request.
    const std::string target = bannerAdUnitId;
    // The callbacks need the request's address but are created before the request exists, so they
    // share this cell, filled in below. It holds a raw pointer, because a shared one would make
    // the request and its callbacks keep each other alive.
    auto holder = std::make_shared<const platform::IHeaderBidRequest*>(nullptr);
    auto request = service.CreateBannerRequest(
        bannerId_, width, height, platform::HeaderBidMediation::Max,
        [target, holder](const platform::HeaderBidResponse& response) {
            CV_Utils::Log("Amazon ads banner success");
            platform::Services::Mediation().SetBannerLocalExtraParameter(target, ResponseKey,
                                                                         std::any(response.ResponseObject()));
            DropBanner(*holder);
        },
        [target, holder](const platform::HeaderBidError& error) {
            CV_Utils::Log("Amazon ads banner failed: " + error.Message());
            // The unit is told about a failure too, under a key of its own.
            platform::Services::Mediation().SetBannerLocalExtraParameter(target, ErrorKey,
                                                                         std::any(error.ErrorObject()));
            DropBanner(*holder);
        });
    // Nothing was queued, so there is nothing to drop, and the unit gets neither parameter.
    if (!request) return;
    *holder = request.get();
    // Queued before Load, so an answer that arrives during Load finds its entry. The local pointer
    // keeps the request alive until Load returns, even if the callback drops it.
    PendingBanners().push_back(request);
    request->Load();
}

void APSAdapterManager::RequestInterstitialAPS(const std::string& maxAdUnitId) {
    if (!isInit_ || maxAdUnitId.empty()) return;
    EnsureSettings();
    if (interstitialId_.empty()) return;
    // The callbacks capture a copy, since the caller's string may be gone when the answer comes.
    const std::string target = maxAdUnitId;
    auto request = platform::Services::HeaderBidding().CreateInterstitialRequest(
        interstitialId_, platform::HeaderBidMediation::Max,
        [target](const platform::HeaderBidResponse& response) {
            CV_Utils::Log("Amazon ads inter success -> " + target);
            platform::Services::Mediation().SetInterstitialLocalExtraParameter(target, ResponseKey,
                                                                               std::any(response.ResponseObject()));
        },
        [target](const platform::HeaderBidError& error) {
            CV_Utils::Log("Amazon ads inter failed: " + error.Message());
            platform::Services::Mediation().SetInterstitialLocalExtraParameter(target, ErrorKey,
                                                                               std::any(error.ErrorObject()));
        });
    if (!request) return;
    // The map keeps the request alive after this function returns; unlike a banner, its callbacks
    // do not remove it.
    Keep(target, request);
    request->Load();
}

void APSAdapterManager::RequestRewardVideoAPS(const std::string& maxAdUnitId) {
    if (!isInit_ || maxAdUnitId.empty()) return;
    EnsureSettings();
    if (rewardedId_.empty()) return;
    const std::string target = maxAdUnitId;
    // Same course as the interstitial, but a video bid also states its size, 320 x 480.
    auto request = platform::Services::HeaderBidding().CreateVideoRequest(
        rewardedId_, VideoWidth, VideoHeight, platform::HeaderBidMediation::Max,
        [target](const platform::HeaderBidResponse& response) {
            CV_Utils::Log("Amazon ads reward success -> " + target);
            platform::Services::Mediation().SetRewardedAdLocalExtraParameter(target, ResponseKey,
                                                                             std::any(response.ResponseObject()));
        },
        [target](const platform::HeaderBidError& error) {
            CV_Utils::Log("Amazon ads reward failed: " + error.Message());
            platform::Services::Mediation().SetRewardedAdLocalExtraParameter(target, ErrorKey,
                                                                             std::any(error.ErrorObject()));
        });
    if (!request) return;
    Keep(target, request);
    request->Load();
}

// Replacing an entry drops this class's hold on the older request without calling Release. Two
// requests for one unit and one for another leave two entries.
void APSAdapterManager::Keep(const std::string& maxAdUnitId, std::shared_ptr<platform::IHeaderBidRequest> request) {
    // Not released, as the service wants for these formats, but only the latest request of each
    // mediation unit is held, so a long session does not pile them up.
    kept_[maxAdUnitId] = std::move(request);
}

void APSAdapterManager::RequestInterstitialAPS() {
    if (!isInit_ || !MediationManager::Exists()) return;
    MediationManager* manager = MediationManager::Instance();
    // The empty check also guards back(), which is undefined on an empty vector.
    if (!manager || manager->LIST_INTERSTITIAL_ID.empty()) return;
    RequestInterstitialAPS(manager->LIST_INTERSTITIAL_ID.back());
}

void APSAdapterManager::RequestRewardVideoAPS() {
    if (!isInit_ || !MediationManager::Exists()) return;
    MediationManager* manager = MediationManager::Instance();
    if (!manager || manager->LIST_REWARDED_ID.empty()) return;
    RequestRewardVideoAPS(manager->LIST_REWARDED_ID.back());
}

void APSAdapterManager::Reset() {
    isInit_ = false;
    // The next use reads the settings afresh.
    settingsRead_ = false;
    apiKey_.clear();
    interstitialId_.clear();
    rewardedId_.clear();
    bannerId_.clear();
    kept_.clear();
    // Pending banners are released before their pointers go; the kept requests above are just let
    // go.
    for (auto& request : PendingBanners()) request->Release();
    PendingBanners().clear();
}
