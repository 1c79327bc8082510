#pragma once
// What revenue reporting keeps and passes around: the held-back "ad_remote" and "ad_impression"
// reports, the multi-id controller's details of a shown ad for "maxsdk_ad_impression", and the
// app-open network's answer for its revenue postback.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/multi_id/AdTypesV4.h"
#include "analytics/Metricove.h"
#include "platform/services/ads/MediationService.h"

// Placements and ad-unit id slots of the multi-id controller (one definition, in its namespace).
using NewSDKV4::AdIdV4;
using NewSDKV4::AdPlacementV4;
enum class ZidaduAdType : int32_t;  // analytics/ZidaduConfig.h
const char* AdIdV4UpperName(AdIdV4 id);

// A held-back "ad_remote" report, with the values it will be sent with.
struct TempAdRemoteData {
    std::string ad_format;
    AdPlatformType ad_platform = AdPlatformType::Max;
    std::string ad_source;
    std::string ad_unit_name;
    std::string placement;
    double best_value_call_int = 0;
    double best_value_call_rw = 0;
    double value = 0;
};

// A held-back "ad_impression": the ad information with the placement and the analytics format
// taken when the impression arrived, so a later show cannot relabel it.
struct TempAdImpressionData {
    platform::MediationAdInfo info;
    std::string placement;
    std::string analyticsFormat;
};

// What the multi-id controller knows of the last shown ad of one ad-unit id. An id that is not
// one of the controller's answers isControllerId false and the zero values.
struct MaxSdkShownAdDetails {
    bool isControllerId = false;
    AdIdV4 idType = AdIdV4::Id3;
    double floorPrice = 0;   // eCPM requested for the last shown ad of the id
    int32_t retryCount = 0;  // retries before it loaded
    std::string requestTimestamp;
    std::string successTimestamp;
};

// The controller's read-outs as "maxsdk_ad_impression" takes them. The multi-id controller is not
// built, so the default source knows no id and has a threshold and user eCPM of 0; the controller
// installs its own when it lands (tests install a scripted one).
struct MaxSdkImpressionSource {
    std::function<MaxSdkShownAdDetails(AdPlacementV4, const std::string& adUnitId)> shownAd;
    std::function<double()> ecpmThreshold;
    std::function<double(AdPlacementV4)> uecpm;
};

// The app-open network's paid-event value and the loaded adapter's response information.
struct AdmobAdValue {
    std::string currencyCode;
    std::string precision;
};
struct AdmobAdapterResponseInfo {
    std::string adSourceId;
    std::string adSourceInstanceName;
    std::string adSourceInstanceId;
};
// The response extras ("mediation_group_name", ...), in the order the network gave them.
using AdmobResponseExtras = std::vector<std::pair<std::string, std::string>>;
