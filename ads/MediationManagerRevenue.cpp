// Revenue and impression reporting of the mediation manager: every paid impression the mediation
// service reports becomes the eCPM sums, the analytics events (held back until the analytics
// backend is ready), the attribution record, the marketing postback and the two threshold
// trackers; with the multi-id switch on, also "maxsdk_ad_impression".
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/multi_id/AdControllerV4.h"
#include "analytics/DorezeDuduzud.h"
#include "analytics/Metricove.h"
#include "analytics/ViroRazirad.h"
#include "analytics/ZidaduConfig.h"
#if defined(TANGLORY_DEVTOOLS)
#include "ads/VozeDebugRevenueTool.h"
#include "ads/ZidaduDebugTool.h"
#endif
#include "ads/AdFormatNames.h"
#include "platform/engine/Debug.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/AnalyticsService.h"
#include "platform/services/attribution/AttributionService.h"
#include "platform/services/marketing/MarketingService.h"
#include "platform/text/Format.h"
#include "remote_config/FirebaseManager.h"

namespace {

// Currency sent with every report built from a MediationAdInfo here; the AdMob postback takes its
// currency from the ad value instead.
constexpr const char* kCurrency = "USD";
// Two handlers send this event with different fields: interstitial and rewarded impressions add
// the threshold, id type, retry and timing fields, while banner and MREC impressions leave them
// out.
constexpr const char* kMaxSdkEvent = "maxsdk_ad_impression";
constexpr const char* kAdRevenueEvent = "ad_revenue";

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holding a non-ASCII byte can have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Revenue goes into property maps and log lines as text through this one format; the number itself
// travels separately, for example in event.value.
std::string Number(double value) {
    return platform::Format("{0}", value);
}

// Log text only. The pairs (a, 1) and (b, 2) give "a=1, b=2", in the order of the vector, and an
// empty map gives empty text.
std::string MapText(const std::vector<std::pair<std::string, std::string>>& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) out += ", ";
        out += key + "=" + value;
    }
    return out;
}

// The service raises every handler of a callback in turn and stops at the first that throws, so
// each handler keeps its own failures: a broken tracker must not cost the other reports.
template <class F>
void Guarded(const char* handler, F&& body) {
    // Stops exceptions derived from std::exception only; anything else that is thrown still
    // reaches the service. The handler name is there to tell the log lines apart, since all
    // handlers share this path.
    try {
        body();
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[MediationManager] ") + handler + " error: " + error.what());
    }
}

// The controller's record of the last ad shown for the id; zero values for an id that is not one
// of its own (or without a controller).
// The revenue a tracker is handed for a paid impression: the developer's fake amount while its
// switch is on (developer builds only), else the impression's own. Only a finite amount above 0
// is tracked: one NaN or infinity would spoil the tracker's stored sum for good.
std::optional<double> TrackedRevenue(double real, [[maybe_unused]] bool fakeOn, [[maybe_unused]] double fake,
                                     const char* tracker) {
    // With a real revenue of 0.01 and the fake switch on at 0.5, a developer build tracks 0.5;
    // other builds ignore both fake arguments and track 0.01.
    double revenue = real;
#if defined(TANGLORY_DEVTOOLS)
    if (fakeOn) revenue = fake;
#endif
    // isfinite comes first to reject NaN and infinity, then the sign is checked: 0 and -1 both end
    // in the warning and nullopt, and the callers then skip their tracker.
    if (std::isfinite(revenue) && revenue > 0) return revenue;
    platform::Debug::LogWarning(std::string("[") + tracker + "] Revenue " + Number(revenue) +
                                " not tracked: only a finite amount above 0 counts");
    return std::nullopt;
}

// Collects what the multi-id controller recorded for the shown ad, for LogMaxSdkAdImpression.
// Exists is asked before Instance so that a mere report does not bring a controller into being.
MaxSdkShownAdDetails ControllerShownAd(AdPlacementV4 placement, const std::string& adUnitId) {
    MaxSdkShownAdDetails details;
    if (!NewSDKV4::AdControllerV4::Exists()) return details;
    NewSDKV4::AdControllerV4* controller = NewSDKV4::AdControllerV4::Instance();
    // Id3 is only a starting value; it is used solely after TryGetAdId has succeeded and filled it
    // in.
    AdIdV4 adId = AdIdV4::Id3;
    if (!controller || !controller->TryGetAdId(placement, adUnitId, adId)) return details;
    // Set only once the id lookup has succeeded. LogMaxSdkAdImpression relies on this flag, not on
    // the values being non-zero, to decide whether the fields below are reported.
    details.isControllerId = true;
    details.idType = adId;
    details.floorPrice = controller->GetLastShownRequestedEcpm(placement, adUnitId);
    details.retryCount = controller->GetLastShownRetryCount(placement, adUnitId);
    details.requestTimestamp = controller->GetLastShownRequestTimestamp(placement, adUnitId);
    details.successTimestamp = controller->GetLastShownSuccessTimestamp(placement, adUnitId);
    return details;
}

// Fallback for an unset ecpmThreshold source. It reads 0 without a controller, so a 0 in the event
// can mean that there was none.
double ControllerThreshold() {
    if (!NewSDKV4::AdControllerV4::Exists()) return 0.0;
    NewSDKV4::AdControllerV4* controller = NewSDKV4::AdControllerV4::Instance();
    return controller ? controller->SessionEcpmThreshold() : 0.0;
}

// Fallback for an unset uecpm source. The value is kept per placement, not per ad unit, so every
// unit of one placement reports the same number.
double ControllerUecpm(AdPlacementV4 placement) {
    if (!NewSDKV4::AdControllerV4::Exists()) return 0.0;
    NewSDKV4::AdControllerV4* controller = NewSDKV4::AdControllerV4::Instance();
    return controller ? controller->UecpmStore().GetUecpm(placement) : 0.0;
}

}  // namespace

// Gives the id_type text of the multi-id event. It lies outside the unnamed namespace, so other
// source files can link to it. The switch has no default, which lets the compiler warn when a new
// id has no case; the return after it covers values outside the enum.
const char* AdIdV4UpperName(AdIdV4 id) {
    switch (id) {
        case AdIdV4::Id3:
            return "ID3";
        case AdIdV4::Id1:
            return "ID1";
        case AdIdV4::Id2:
            return "ID2";
        case AdIdV4::Id4:
            return "ID4";
    }
    return "";
}

// Replaces all three read-outs together, so a field left empty in the new source goes back to the
// controller even if the previous source had set it. The source is static and outlives any one
// manager.
void MediationManager::SetMaxSdkImpressionSource(MaxSdkImpressionSource source) {
    maxSdkSource_ = std::move(source);
}

// ---- subscription ----

void MediationManager::SubscribeRevenue() {
    // A second call does nothing, which keeps each handler attached once; attached twice, a single
    // paid impression would be summed and reported twice.
    if (revenueSubscribed_) return;
    auto& service = platform::Services::Mediation();
    // The order of the Add calls is the order in which the handlers run for a paid impression.
    // Each Add needs its matching Remove in UnsubscribeRevenue, or the service would keep a
    // handler that points at a destroyed manager.
    auto& inter = service.InterstitialEvents().onAdRevenuePaid;
    inter.Add(this, &MediationManager::OnAdRevenuePaidEvent);
    inter.Add(this, &MediationManager::OnVozeRevenuePaidEvent);
    inter.Add(this, &MediationManager::OnInterAdRevenuePaidEvent);
    inter.Add(this, &MediationManager::OnZidaduInterstitialRevenuePaidEvent);
    auto& rewarded = service.RewardedEvents().onAdRevenuePaid;
    rewarded.Add(this, &MediationManager::OnAdRevenuePaidEvent);
    rewarded.Add(this, &MediationManager::OnVozeRevenuePaidEvent);
    rewarded.Add(this, &MediationManager::OnRewardedAdRevenuePaidEvent);
    rewarded.Add(this, &MediationManager::OnZidaduRewardedRevenuePaidEvent);
    // Banner and MREC share the same two handlers. Neither feeds the two threshold trackers, which
    // are attached to interstitials and rewarded videos only.
    for (auto* view : {&service.BannerEvents().onAdRevenuePaid, &service.MRecEvents().onAdRevenuePaid}) {
        view->Add(this, &MediationManager::OnAdRevenuePaidEvent);
        view->Add(this, &MediationManager::OnBannerAdRevenuePaidEvent);
    }
    // The address is kept both as the "already subscribed" mark and for UnsubscribeRevenue to
    // compare with the service current at that time.
    revenueSubscribed_ = &service;
    // Readiness is raised once per run; reports arriving after it are sent at once.
    if (!FirebaseManager::IsReady()) {
        FirebaseManager::onFirebaseInitSuccess.Add(this, &MediationManager::OnFirebaseInitSuccess);
        firebaseSubscribed_ = true;
    }
}

void MediationManager::UnsubscribeRevenue() {
    // The analytics subscription has its own flag and is undone before the early return below,
    // since it does not depend on which mediation service is current.
    if (firebaseSubscribed_)
        FirebaseManager::onFirebaseInitSuccess.Remove(this, &MediationManager::OnFirebaseInitSuccess);
    firebaseSubscribed_ = false;
    if (!revenueSubscribed_) return;
    // A service replaced since (a new engine) holds none of these handlers.
    if (&platform::Services::Mediation() == revenueSubscribed_) {
        auto& service = *revenueSubscribed_;
        auto& inter = service.InterstitialEvents().onAdRevenuePaid;
        inter.Remove(this, &MediationManager::OnAdRevenuePaidEvent);
        inter.Remove(this, &MediationManager::OnVozeRevenuePaidEvent);
        inter.Remove(this, &MediationManager::OnInterAdRevenuePaidEvent);
        inter.Remove(this, &MediationManager::OnZidaduInterstitialRevenuePaidEvent);
        auto& rewarded = service.RewardedEvents().onAdRevenuePaid;
        rewarded.Remove(this, &MediationManager::OnAdRevenuePaidEvent);
        rewarded.Remove(this, &MediationManager::OnVozeRevenuePaidEvent);
        rewarded.Remove(this, &MediationManager::OnRewardedAdRevenuePaidEvent);
        rewarded.Remove(this, &MediationManager::OnZidaduRewardedRevenuePaidEvent);
        for (auto* view : {&service.BannerEvents().onAdRevenuePaid, &service.MRecEvents().onAdRevenuePaid}) {
            view->Remove(this, &MediationManager::OnAdRevenuePaidEvent);
            view->Remove(this, &MediationManager::OnBannerAdRevenuePaidEvent);
        }
    }
    // Cleared even when the service was replaced and nothing was removed, so that a later
    // SubscribeRevenue can attach to the current one.
    revenueSubscribed_ = nullptr;
}

// ---- the handlers ----

void MediationManager::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                            const platform::MediationAdInfo& info) {
    // One guard covers the whole chain, so if a step throws, the steps after it are skipped for
    // this impression; the service's other handlers still run.
    Guarded("OnAdRevenuePaidEvent", [&] {
        platform::Debug::Log("Impression adformat:" + info.adFormat);
        // Only the "INTER" and "BANNER" formats add to the eCPM sums. A "REWARDED" impression
        // skips both branches but still goes through all the reports below.
        if (info.adFormat == "INTER") {
            Metricove::AddInterRevenue(info.revenue);
            Metricove::LogECPM();
        } else if (info.adFormat == "BANNER") {
            Metricove::AddBannerRevenue(info.revenue);
            Metricove::LogECPM();
        }
        LogAdRemote(info);
        LogAdImpression(info);
        // An empty map instead of null; LogAdRevenue treats the two alike and attaches no extra
        // values.
        const std::vector<std::pair<std::string, std::string>> none;
        LogAdRevenue(info.networkName, AttributionMediationNetwork, info.revenue, kCurrency, &none);
        PostbackIAAToTikTokApplovin(info.revenue, info.networkName, info.adFormat, info.adUnitIdentifier,
                                    info.placement, info.networkPlacement);
    });
    (void)adUnitId;
}

void MediationManager::OnVozeRevenuePaidEvent(const std::string& /*adUnitId*/,
                                              const platform::MediationAdInfo& info) {
    Guarded("OnVozeRevenuePaidEvent", [&] {
#if defined(TANGLORY_DEVTOOLS)
        // The tool's switch and amount are read anew for each impression, so a change in the
        // developer tool counts from the next paid ad on.
        const auto revenue = TrackedRevenue(info.revenue, VozeDebugRevenueTool::IsEnabled,
                                            VozeDebugRevenueTool::FakeRevenue, "VOZE");
#else
        const auto revenue = TrackedRevenue(info.revenue, false, 0, "VOZE");
#endif
        // CountryCode is the static that OnServiceInitialized fills; it is empty text when the
        // service gave no country.
        if (revenue) ViroRazirad::TrackAdRevenue(*revenue, info.adFormat, info.networkName, "", CountryCode);
    });
}

void MediationManager::OnInterAdRevenuePaidEvent(const std::string& adUnitId,
                                                 const platform::MediationAdInfo& info) {
    // The placement comes from the callback this handler is attached to, not from info.adFormat.
    // Attaching it to another format's callback would therefore look up the wrong controller
    // record.
    Guarded("OnInterAdRevenuePaidEvent",
            [&] { LogMaxSdkAdImpression(AdPlacementV4::Inter, adUnitId, info); });
}

void MediationManager::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId,
                                                    const platform::MediationAdInfo& info) {
    Guarded("OnRewardedAdRevenuePaidEvent",
            [&] { LogMaxSdkAdImpression(AdPlacementV4::Reward, adUnitId, info); });
}

void MediationManager::OnBannerAdRevenuePaidEvent(const std::string& adUnitId,
                                                  const platform::MediationAdInfo& info) {
    // Classic mode sends no "maxsdk_ad_impression" at all. The check stands before the guard, as
    // it cannot throw.
    if (!_useNewSdkV4) return;
    Guarded("OnBannerAdRevenuePaidEvent", [&] {
        // The controller is not asked here: the floor price is a fixed 0, and the fields that
        // depend on its record are left out.
        FirebaseManager::LogEvent(kMaxSdkEvent, {
                                                    {"ad_format", info.adFormat},
                                                    {"ad_platform", "AppLovin"},
                                                    {"ad_network", info.networkName},
                                                    {"ad_unit_id", adUnitId},
                                                    {"ad_unit_name", info.adUnitIdentifier},
                                                    {"floor_price", 0},
                                                    {"value", info.revenue},
                                                });
    });
}

void MediationManager::OnZidaduInterstitialRevenuePaidEvent(const std::string& /*adUnitId*/,
                                                            const platform::MediationAdInfo& info) {
    // As with the multi-id handlers, the ad type is fixed by the subscription;
    // TrackZidaduAdImpression does not look at info.adFormat.
    Guarded("OnZidaduInterstitialRevenuePaidEvent",
            [&] { TrackZidaduAdImpression(ZidaduAdType::Interstitial, info); });
}

void MediationManager::OnZidaduRewardedRevenuePaidEvent(const std::string& /*adUnitId*/,
                                                        const platform::MediationAdInfo& info) {
    Guarded("OnZidaduRewardedRevenuePaidEvent",
            [&] { TrackZidaduAdImpression(ZidaduAdType::Rewarded, info); });
}

// ---- analytics ----

void MediationManager::LogAdRemote(const platform::MediationAdInfo& info) {
    // Reports only an interstitial that stands in for a rewarded video in classic mode. A banner
    // paying while the replace is pending returns here and leaves the flag set for the
    // interstitial that follows.
    if (_useNewSdkV4 || info.adFormat != "INTER" || !_isReplaceReward) return;
    TempAdRemoteData data;
    data.ad_format = "interstitial";
    data.ad_platform = AdPlatformType::Max;
    data.ad_source = info.networkName.empty() ? "Unknown" : info.networkName;
    data.ad_unit_name = info.adUnitIdentifier.empty() ? "Unknown" : info.adUnitIdentifier;
    // Read now, even when the report is going to be held back, because a later show may change the
    // current placement.
    data.placement = CurrentInterPlacement();
    // The pair sets what the interstitial paid against the rewarded revenue remembered for the
    // replace. If the interstitial pays 0.02 and the remembered value is 0.015, the report carries
    // 0.02, 0.015 and a value of 0.02 again.
    data.best_value_call_int = info.revenue;
    data.best_value_call_rw = _lastReplaceRwRevenue;
    data.value = info.revenue;
    // One replacing show gives at most one report, whatever happens to it next.
    _isReplaceReward = false;
    if (FirebaseManager::IsReady()) {
        Metricove::PushAdRemote(data.ad_format, data.ad_platform, data.ad_source, data.ad_unit_name,
                                data.placement, data.best_value_call_int, data.best_value_call_rw,
                                data.value);
        return;
    }
    // With 200 reports held, the next one removes the first, raises the count by one and is
    // appended, so the size stays at 200. The cap applies to this list and the impression list
    // separately, while the drop count is shared.
    if (_listTempAdRemoteData.size() >= HeldBackCap) {
        _listTempAdRemoteData.erase(_listTempAdRemoteData.begin());
        ++droppedHeldBack_;
    }
    _listTempAdRemoteData.push_back(std::move(data));
}

std::string MediationManager::ImpressionPlacement(const std::string& adFormat) const {
    if (adFormat == "INTER") return CurrentInterPlacement();
    if (adFormat == "REWARDED") return CurrentRewardPlacement();
    if (adFormat == "BANNER") return "banner";
    // The text "null", not an empty one, marks a format without a tracked placement; an MREC
    // format falls through to here.
    return "null";
}

std::string MediationManager::ImpressionAnalyticsFormat(const std::string& adFormat) const {
    // Only an interstitial can be reported as "ads_break". A banner paying during an ad break
    // keeps its usual format name.
    if (adFormat == "INTER" && IsAdsBreak()) return "ads_break";
    return AdFormatNames::ToMetricove(adFormat);
}

void MediationManager::LogAdImpression(const platform::MediationAdInfo& info) {
    // When ready, LogEventAdImpression works out placement and format at once. The held path below
    // calls the same two helpers, so both ways report the same values for the same moment.
    if (FirebaseManager::IsReady()) {
        LogEventAdImpression(info);
        return;
    }
    // The placement is the one of the ad that paid, not of whatever shows when the backend wakes.
    if (_listTempAdImpressionData.size() >= HeldBackCap) {
        _listTempAdImpressionData.erase(_listTempAdImpressionData.begin());
        ++droppedHeldBack_;
    }
    _listTempAdImpressionData.push_back(
        {info, ImpressionPlacement(info.adFormat), ImpressionAnalyticsFormat(info.adFormat)});
}

void MediationManager::LogEventAdImpression(const platform::MediationAdInfo& info) {
    Metricove::PushAdImpression(ImpressionAnalyticsFormat(info.adFormat), AdPlatformType::Max,
                                info.networkName, info.adUnitIdentifier, ImpressionPlacement(info.adFormat),
                                true, kCurrency, info.revenue);
}

void MediationManager::OnFirebaseInitSuccess() {
    // The lists are moved into locals before anything is sent, so the loops do not walk over a
    // member vector that a new report could change.
    std::vector<TempAdRemoteData> remotes = std::move(_listTempAdRemoteData);
    std::vector<TempAdImpressionData> impressions = std::move(_listTempAdImpressionData);
    _listTempAdRemoteData.clear();
    _listTempAdImpressionData.clear();
    // Replaces go out before impressions. Arrival order is kept within each list, not between the
    // two.
    for (const TempAdRemoteData& data : remotes) {
        // The guard is inside the loop, so one report that throws costs only itself and the rest
        // are still sent.
        Guarded("OnFirebaseInitSuccess", [&] {
            Metricove::PushAdRemote(data.ad_format, data.ad_platform, data.ad_source, data.ad_unit_name,
                                    data.placement, data.best_value_call_int, data.best_value_call_rw,
                                    data.value);
        });
    }
    for (const TempAdImpressionData& held : impressions) {
        Guarded("OnFirebaseInitSuccess", [&] {
            // Uses the stored placement and format instead of calling LogEventAdImpression, which
            // would read those of whatever ad is current now.
            Metricove::PushAdImpression(held.analyticsFormat, AdPlatformType::Max, held.info.networkName,
                                        held.info.adUnitIdentifier, held.placement, true, kCurrency,
                                        held.info.revenue);
        });
    }
    // One line for the drops of both lists together: 3 replaces and 2 impressions lost are logged
    // as 5. The count is not reset afterwards.
    if (droppedHeldBack_ > 0)
        platform::Debug::LogWarning(
            platform::Format("[MediationManager] {0} held-back ad reports were dropped (oldest first) before "
                             "analytics was ready",
                             droppedHeldBack_));
}

// ---- attribution and marketing ----

void MediationManager::LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork,
                                    double revenue, const std::string& currency,
                                    const std::vector<std::pair<std::string, std::string>>* map) {
    platform::AdRevenueRecord record;
    record.monetizationNetwork = networkName;
    record.mediationNetwork = mediationNetwork;
    record.currency = currency;
    record.revenue = revenue;
    // A null map becomes an empty set of values, so callers without extra data may pass either.
    platform::Services::Attribution().LogAdRevenue(record, map ? *map : platform::AttributionValues{});
    platform::Debug::Log("==> Log ads revenue: NetworkName: " + networkName + " - NetworkType: " +
                         mediationNetwork + " - Revenue: " + Number(revenue) + " - Currency: " + currency +
                         " - Dictionary: " + (map ? MapText(*map) : std::string()));
}

// Static, as are the start state and the held list, so revenue from outside the mediation service
// can be sent without an instance.
bool MediationManager::SendMarketingRevenue(platform::MarketingRevenueEvent event) {
    switch (marketingStart_) {
        case MarketingStart::Started:
            platform::Services::Marketing().TrackRevenueEvent(event);
            return true;
        case MarketingStart::Starting:
            // At the cap the oldest event makes room, as with the analytics lists, but this drop
            // is not counted anywhere.
            if (heldMarketingRevenue_.size() >= HeldBackCap) heldMarketingRevenue_.erase(heldMarketingRevenue_.begin());
            heldMarketingRevenue_.push_back(std::move(event));
            return true;
        case MarketingStart::None:
        case MarketingStart::Failed:
            // Leaves the switch only, so both states reach the false below. Nothing is stored,
            // because no successful start is under way that would send it.
            break;
    }
    return false;
}

void MediationManager::PostbackIAAToTikTokApplovin(double revenue, const std::string& networkName,
                                                   const std::string& adFormat, const std::string& adUnitId,
                                                   const std::string& placement,
                                                   const std::string& networkPlacement) {
    // Has its own catch, so a failed postback is logged here and does not reach the caller, which
    // for a static function need not be one of the guarded handlers.
    try {
        platform::MarketingRevenueEvent event;
        event.name = kAdRevenueEvent;
        event.value = revenue;
        event.currency = kCurrency;
        // Takes the ad format as the service spells it, unlike the AdMob variant, which sends it
        // in lower case.
        event.properties = {
            {"revenue", Number(revenue)},
            {"country_code", CountryCode},
            {"currency", kCurrency},
            {"network_name", networkName},
            {"ad_unit_id", adUnitId},
            {"ad_format", adFormat},
            {"placement", placement},
            {"network_placement", networkPlacement},
            {"device_ad_mediation_platform", "applovin_max_sdk"},
        };
        // The event is moved away here, so the log line below is built from the parameters. True
        // also covers an event held during the start, so that line appears for a waiting event
        // too.
        if (!SendMarketingRevenue(std::move(event))) return;
        platform::Debug::Log("[TikTok IAA] Postback sent — network:" + networkName + " | format:" + adFormat +
                             " | mediation:applovin_max_sdk | " + platform::Format("revenue:{0}", revenue));
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[TikTok IAA] Postback error: ") + error.what());
    }
}

void MediationManager::PostbackIAAToTikTokAdmob(double revenue, const std::string& networkName,
                                                const std::string& adFormat, const AdmobAdValue& adValue,
                                                const AdmobResponseExtras& responseExtras,
                                                const AdmobAdapterResponseInfo& adapterInfo,
                                                const std::string& adUnitId) {
    try {
        // Finds the first entry with this name and returns a copy of its value, or "unknown" when
        // there is none. The fallback is written as std::string because all returns of the lambda
        // must have the same type.
        auto extra = [&responseExtras](const char* name) {
            for (const auto& [key, value] : responseExtras)
                if (key == name) return value;
            return std::string("unknown");
        };
        // Lowered once and used for both the event and the log line, so "BANNER" shows as "banner"
        // in each.
        const std::string format = Lower(adFormat);
        platform::MarketingRevenueEvent event;
        event.name = kAdRevenueEvent;
        event.value = revenue;
        // The amount is in the currency AdMob names for this ad, so it must travel with that code
        // and not with the fixed one used elsewhere in this file.
        event.currency = adValue.currencyCode;
        event.properties = {
            {"value", Number(revenue)},
            {"ad_format", format},
            {"device_ad_mediation_platform", "admob_sdk"},
            {"currency_code", adValue.currencyCode},
            {"precision", adValue.precision},
            {"ad_unit_id", adUnitId},
            {"ad_source_name", networkName},
            {"ad_source_id", adapterInfo.adSourceId},
            {"ad_source_instance_name", adapterInfo.adSourceInstanceName},
            {"ad_source_instance_id", adapterInfo.adSourceInstanceId},
            {"mediation_group_name", extra("mediation_group_name")},
            {"mediation_ab_test_name", extra("mediation_ab_test_name")},
            {"mediation_ab_test_variant", extra("mediation_ab_test_variant")},
        };
        if (!SendMarketingRevenue(std::move(event))) return;
        platform::Debug::Log("[TikTok IAA] Postback sent — network:" + networkName + " | format:" + format +
                             " | mediation:admob_sdk | " + platform::Format("revenue:{0}", revenue));
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[TikTok IAA] Postback error: ") + error.what());
    }
}

// ---- multi-id and threshold trackers ----

void MediationManager::LogMaxSdkAdImpression(AdPlacementV4 placement, const std::string& adUnitId,
                                             const platform::MediationAdInfo& info) {
    // Checked before any read-out, so classic mode asks neither the installed source nor the
    // controller.
    if (!_useNewSdkV4) return;
    // Each of the three read-outs falls back on its own; a source that sets only ecpmThreshold
    // still takes the shown ad and the smoothed eCPM from the controller.
    const MaxSdkShownAdDetails shown = maxSdkSource_.shownAd ? maxSdkSource_.shownAd(placement, adUnitId)
                                                             : ControllerShownAd(placement, adUnitId);
    const double threshold = maxSdkSource_.ecpmThreshold ? maxSdkSource_.ecpmThreshold() : ControllerThreshold();
    const double uecpm = maxSdkSource_.uecpm ? maxSdkSource_.uecpm(placement) : ControllerUecpm(placement);
    // For an ad unit the controller does not own, floor price and retry count become 0 and the id
    // type and timestamps empty. Threshold and uecpm are sent either way, since neither depends on
    // the ad unit.
    const bool own = shown.isControllerId;
    FirebaseManager::LogEvent(kMaxSdkEvent, {
                                                {"ad_format", info.adFormat},
                                                {"ad_platform", "AppLovin"},
                                                {"ad_network", info.networkName},
                                                {"ad_unit_id", adUnitId},
                                                {"ad_unit_name", info.adUnitIdentifier},
                                                {"floor_price", own ? shown.floorPrice : 0.0},
                                                {"ecpm_threshold", threshold},
                                                {"uecpm", uecpm},
                                                {"id_type", own ? AdIdV4UpperName(shown.idType) : ""},
                                                {"retry_count", own ? shown.retryCount : 0},
                                                {"ad_request_timestamp", own ? shown.requestTimestamp : ""},
                                                {"ad_success_timestamp", own ? shown.successTimestamp : ""},
                                                {"value", info.revenue},
                                            });
}

void MediationManager::TrackZidaduAdImpression(ZidaduAdType type, const platform::MediationAdInfo& info) {
#if defined(TANGLORY_DEVTOOLS)
    const auto revenue =
        TrackedRevenue(info.revenue, ZidaduDebugTool::IsEnabled, ZidaduDebugTool::FakeRevenue, "ZIDADU");
#else
    // Passes the switch as off and the amount as 0; this build does not include the debug tool's
    // header, so its names cannot appear here.
    const auto revenue = TrackedRevenue(info.revenue, false, 0, "ZIDADU");
#endif
    // An empty result means the amount was rejected and already logged by TrackedRevenue, so
    // nothing more is reported here.
    if (revenue) DorezeDuduzud::TrackAdImpression(*revenue, type, info.networkName, CountryCode);
}
