/*
 * Sends the ad requests of one placement and keeps, per ad-unit id, the record that later events
 * are built from. A load resolves its id through the controller, settles the bid parameter,
 * records and reports the request, disables the service's automatic retries and only then starts
 * loading. A fill adds its time, network and retry count to that record, and a show copies part of
 * it to the controller. The record holds the latest request only. Initialize must run first:
 * without a controller every id resolves to empty text and no load starts.
 */
#include "ads/multi_id/AdUnitBaseV4.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "ads/AdsConfigManager.h"
#include "ads/multi_id/AdControllerV4.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "remote_config/FirebaseManager.h"

namespace NewSDKV4 {

namespace {

// Returns a copy, or the fallback for a missing key, without adding the key to the map.
template <class Map, class Value = typename Map::mapped_type>
Value Lookup(const Map& map, const std::string& key, Value fallback = Value{}) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// The spelling used for "id_type" in the events; the state log uses AdIdV4Name instead.
const char* UpperIdName(AdIdV4 adId) {
    switch (adId) {
        case AdIdV4::Id1: return "ID1";
        case AdIdV4::Id2: return "ID2";
        case AdIdV4::Id3: return "ID3";
        case AdIdV4::Id4: return "ID4";
    }
    return "";
}

}  // namespace

// ---- set-up ----

void AdUnitBaseV4::Initialize(AdControllerV4* controller, const std::string& bidExtraKey) {
    // A second call is ignored whole: the first controller and key stay, and the handlers are not
    // added twice.
    if (_isInit) return;
    _controller = controller;
    _bidExtraKey = bidExtraKey;
    Subscribe();
    _isInit = true;
}

void AdUnitBaseV4::OnDestroy() {
    // The handlers are bound to this object, so they must be gone before it is.
    Unsubscribe();
}

void AdUnitBaseV4::Subscribe() {
    platform::IMediationService& service = platform::Services::Mediation();
    platform::FullscreenAdEvents& events = Events(service);
    // The handlers are virtual, so these member pointers reach the override of the concrete
    // format. Each Add here needs its matching Remove in Unsubscribe.
    events.onAdLoaded.Add(this, &AdUnitBaseV4::OnLoaded);
    events.onAdLoadFailed.Add(this, &AdUnitBaseV4::OnLoadFailed);
    events.onAdDisplayed.Add(this, &AdUnitBaseV4::OnDisplayed);
    events.onAdDisplayFailed.Add(this, &AdUnitBaseV4::OnDisplayFailed);
    events.onAdClicked.Add(this, &AdUnitBaseV4::OnClicked);
    events.onAdHidden.Add(this, &AdUnitBaseV4::OnHidden);
    events.onAdReceivedReward.Add(this, &AdUnitBaseV4::OnReceivedReward);
    // Remembered so that Unsubscribe can tell whether the current service is still the one that
    // holds the handlers.
    _subscribed = &service;
}

void AdUnitBaseV4::Unsubscribe() {
    // Null before Subscribe and after an earlier Unsubscribe, so a repeated call does nothing.
    if (!_subscribed) return;
    // A service replaced since (tests, a new engine) took its events with it.
    if (&platform::Services::Mediation() == _subscribed) {
        platform::FullscreenAdEvents& events = Events(*_subscribed);
        events.onAdLoaded.Remove(this, &AdUnitBaseV4::OnLoaded);
        events.onAdLoadFailed.Remove(this, &AdUnitBaseV4::OnLoadFailed);
        events.onAdDisplayed.Remove(this, &AdUnitBaseV4::OnDisplayed);
        events.onAdDisplayFailed.Remove(this, &AdUnitBaseV4::OnDisplayFailed);
        events.onAdClicked.Remove(this, &AdUnitBaseV4::OnClicked);
        events.onAdHidden.Remove(this, &AdUnitBaseV4::OnHidden);
        events.onAdReceivedReward.Remove(this, &AdUnitBaseV4::OnReceivedReward);
    }
    _subscribed = nullptr;
}

// ---- the bid parameter ----

std::string AdUnitBaseV4::BidExtraKey() const {
    // The key holder is refreshed after every fetch; a failed decryption leaves it empty, and a
    // bid under an empty name would reach no network, so none is sent until a key arrives.
    if (AdsConfigManager::Exists()) {
        // An existing key holder decides alone: while it has no key the result is empty, even if
        // Initialize was given one. The stored key serves only when there is no holder.
        if (const AdsConfigManager* keys = AdsConfigManager::Instance()) return keys->HasKey() ? keys->Key() : "";
    }
    return _bidExtraKey;
}

std::string AdUnitBaseV4::FormatBid(float bid) {
    // NaN, infinity, zero and negative bids all become "0", which SetBidParameter's callers use to
    // mean no bid.
    if (!std::isfinite(bid) || bid <= 0) return "0";
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float and
    // ignores the locale: 0.96f gives "0.96", not the longer digits of its double value.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, bid);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    // Only very large or very small bids get an exponent: 1e20f comes out as "1e+20" and leaves as
    // "1E+20".
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

void AdUnitBaseV4::SetBidParameter(const std::string& adUnitId, const std::string& value, bool applied) {
    const std::string key = BidExtraKey();
    // A bid left under an earlier key would still count: clear it there first.
    auto previous = _floorKeyByAdUnitId.find(adUnitId);
    // For a bid sent under key A while the current key is B, A is set to "0" before B gets its
    // value. When the key is unchanged, the write below simply replaces the value.
    if (previous != _floorKeyByAdUnitId.end() && previous->second != key && !previous->second.empty())
        SetUnitParameter(adUnitId, previous->second, "0");
    if (applied) {
        _floorAppliedAdUnitIds.insert(adUnitId);
    } else {
        _floorAppliedAdUnitIds.erase(adUnitId);
    }
    // Without a key both records are dropped, including the mark just added above, so LoadWithBid
    // sees that no bid was sent and reports 0.
    if (key.empty()) {
        _floorKeyByAdUnitId.erase(adUnitId);
        _floorAppliedAdUnitIds.erase(adUnitId);
        if (applied)
            platform::Debug::LogWarning(std::string(LogTag()) + " no ads key yet: " + adUnitId + " loads without its bid");
        return;
    }
    SetUnitParameter(adUnitId, key, value);
    // The key is remembered only while a bid stands under it; after a clear there is nothing left
    // to take back.
    if (applied) {
        _floorKeyByAdUnitId[adUnitId] = key;
    } else {
        _floorKeyByAdUnitId.erase(adUnitId);
    }
}

// ---- requests ----

std::string AdUnitBaseV4::GetAdUnitId(AdIdV4 adId) const {
    return _controller ? _controller->GetAdUnitId(Placement(), adId) : std::string();
}

bool AdUnitBaseV4::TryGetAdId(const std::string& adUnitId, AdIdV4& adId) const {
    return _controller && _controller->TryGetAdId(Placement(), adUnitId, adId);
}

void AdUnitBaseV4::LoadDefault() {
    const std::string u = GetAdUnitId(AdIdV4::Id3);
    // No load starts for an empty id, so no callback will follow; the controller is told here
    // instead.
    if (u.empty()) {
        if (_controller) _controller->MarkNotReady(Placement(), AdIdV4::Id3);
        return;
    }
    // Clears the parameter whether or not a bid is on record, unlike LoadWithoutFloor.
    SetBidParameter(u, "0", false);
    // Recorded before LoadUnit, so the start time and requested eCPM are in place when the result
    // arrives.
    TrackRequest(u, 0);
    DisableAutoRetry(AdIdV4::Id3);
    LoadUnit(u);
}

void AdUnitBaseV4::LoadWithoutFloor(AdIdV4 adId, bool requestAps) {
    const std::string u = GetAdUnitId(adId);
    if (u.empty()) {
        if (_controller) _controller->MarkNotReady(Placement(), adId);
        return;
    }
    // Only a bid left from an earlier request is taken back; otherwise the parameter stays as it is.
    if (_floorAppliedAdUnitIds.count(u)) SetBidParameter(u, "0", false);
    // The header bid is asked for before the load it accompanies.
    if (requestAps) RequestHeaderBid(u);
    TrackRequest(u, 0);
    DisableAutoRetry(adId);
    LoadUnit(u);
}

void AdUnitBaseV4::LoadWithBid(AdIdV4 adId, float bidEcpm) {
    const std::string u = GetAdUnitId(adId);
    if (u.empty()) {
        if (_controller) _controller->MarkNotReady(Placement(), adId);
        return;
    }
    const std::string text = FormatBid(bidEcpm);
    // A bid of 1.5 is sent as "1.5" and marked as applied; a bid of -1 has become "0" and clears
    // any earlier one.
    SetBidParameter(u, text, text != "0");
    // Without a key the bid could not be sent: the request goes out (and is reported) without one.
    const bool sent = _floorAppliedAdUnitIds.count(u) > 0;
    // The event carries what was really sent: 1.5 with a key, 0 without one.
    TrackRequest(u, sent ? static_cast<double>(bidEcpm) : 0.0);
    DisableAutoRetry(adId);
    LoadUnit(u);
}

bool AdUnitBaseV4::IsReady(AdIdV4 adId) const {
    const std::string u = GetAdUnitId(adId);
    // An id with no ad unit is never ready, and the service is not asked about it.
    return !u.empty() && IsUnitReady(u);
}

double AdUnitBaseV4::GetRequestedEcpm(const std::string& adUnitId) const {
    return Lookup(_requestedEcpmByAdUnitId, adUnitId, 0.0);
}

void AdUnitBaseV4::DisableAutoRetry(AdIdV4 adId) {
    const std::string u = GetAdUnitId(adId);
    if (!u.empty()) SetUnitParameter(u, DisableAutoRetriesKey, "true");
}

void AdUnitBaseV4::TrackRequest(const std::string& adUnitId, double requestedEcpm) {
    // Overwrites the previous request of this id; GetLoadTimeMs measures from here.
    _loadStartTimeByAdUnitId[adUnitId] = platform::Time::realtimeSinceStartup();
    _requestTimestampByAdUnitId[adUnitId] = GetEventTimestamp();
    _requestedEcpmByAdUnitId[adUnitId] = requestedEcpm;

    AdIdV4 adId = AdIdV4::Id3;
    // A foreign id leaves adId at Id3, so the flag must guard its use below, or the event would
    // carry Id3's name and fail count.
    const bool known = TryGetAdId(adUnitId, adId);
    const double uecpm = _controller ? static_cast<double>(_controller->UecpmStore().GetUecpm(Placement())) : 0.0;
    const double threshold = _controller ? static_cast<double>(_controller->SessionEcpmThreshold()) : 0.0;
    // Failures before this request: 0 on the first try, 2 after two failed loads in a row.
    const int64_t retry = known && _controller ? _controller->GetFailCount(Placement(), adId) : 0;
    LogFirebaseEvent("maxsdk_ad_request", {
                                              {"ad_format", RequestFormatName()},
                                              {"ad_platform", AdPlatformName},
                                              {"ad_unit_id", adUnitId},
                                              {"floor_price", requestedEcpm},
                                              {"uecpm", uecpm},
                                              {"ecpm_threshold", threshold},
                                              {"id_type", known ? UpperIdName(adId) : ""},
                                              {"retry_count", retry},
                                          });
}

void AdUnitBaseV4::TrackLoadSuccess(const std::string& adUnitId, AdIdV4 adId, const platform::MediationAdInfo& info) {
    // Read before the fill is marked, because AdStateManagerV4::MarkLoaded sets the fail count to
    // 0. A fill after two failures is recorded with 2 retries.
    const int32_t retry = _controller ? _controller->GetFailCount(Placement(), adId) : 0;
    _successTimestampByAdUnitId[adUnitId] = GetEventTimestamp();
    _networkNameByAdUnitId[adUnitId] = info.networkName;
    _loadSuccessRetryCountByAdUnitId[adUnitId] = retry;
    const double uecpm = _controller ? static_cast<double>(_controller->UecpmStore().GetUecpm(Placement())) : 0.0;
    const double threshold = _controller ? static_cast<double>(_controller->SessionEcpmThreshold()) : 0.0;
    LogFirebaseEvent("maxsdk_ad_load_success", {
                                                   {"ad_format", info.adFormat},
                                                   {"ad_platform", AdPlatformName},
                                                   {"ad_network", info.networkName},
                                                   {"ad_unit_id", adUnitId},
                                                   {"ad_unit_name", info.adUnitIdentifier},
                                                   {"uecpm", uecpm},
                                                   {"ecpm_threshold", threshold},
                                                   {"id_type", UpperIdName(adId)},
                                                   {"floor_price", GetRequestedEcpm(adUnitId)},
                                                   {"retry_count", static_cast<int64_t>(retry)},
                                                   {"is_load", static_cast<int64_t>(1)},
                                                   {"load_time", GetLoadTimeMs(adUnitId)},
                                               });
}

void AdUnitBaseV4::TrackShown(const std::string& adUnitId) {
    if (!_controller) return;
    // Copied at show time because the next request for the same ad-unit id overwrites this unit's
    // record, while the revenue report may come later.
    _controller->TrackShownRequestedEcpm(Placement(), adUnitId, GetRequestedEcpm(adUnitId));
    _controller->TrackShownTimestamps(Placement(), adUnitId, GetRequestTimestamp(adUnitId),
                                      GetSuccessTimestamp(adUnitId));
    _controller->TrackShownRetryCount(Placement(), adUnitId, GetLoadSuccessRetryCount(adUnitId));
}

// ---- records ----

std::string AdUnitBaseV4::GetLoadedNetworkName(const std::string& adUnitId) const {
    return Lookup(_networkNameByAdUnitId, adUnitId);
}
std::string AdUnitBaseV4::GetRequestTimestamp(const std::string& adUnitId) const {
    return Lookup(_requestTimestampByAdUnitId, adUnitId);
}
std::string AdUnitBaseV4::GetSuccessTimestamp(const std::string& adUnitId) const {
    return Lookup(_successTimestampByAdUnitId, adUnitId);
}
int32_t AdUnitBaseV4::GetLoadSuccessRetryCount(const std::string& adUnitId) const {
    return Lookup(_loadSuccessRetryCountByAdUnitId, adUnitId, 0);
}
double AdUnitBaseV4::GetLoadTimeMs(const std::string& adUnitId) const {
    auto it = _loadStartTimeByAdUnitId.find(adUnitId);
    // With no recorded request there is no start to measure from, so the time is 0.
    if (it == _loadStartTimeByAdUnitId.end()) return 0;
    // Seconds to milliseconds: a request at 10.0 that fills at 12.5 gives 2500.
    return (static_cast<double>(platform::Time::realtimeSinceStartup()) - it->second) * 1000.0;
}

std::string AdUnitBaseV4::GetEventTimestamp() {
    return platform::DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
}

// Measured from the value last given to SetTimeCall, which must be on the same
// realtimeSinceStartup clock in seconds.
double AdUnitBaseV4::MillisecondsSinceCall() const {
    return (static_cast<double>(platform::Time::realtimeSinceStartup()) - _timeCall) * 1000.0;
}

void AdUnitBaseV4::InvokeCallback(bool success) {
    // Taken out first: a completion that asks for the next ad finds no show pending.
    Completion callback = std::move(_callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise
    // a second call could run the completion again.
    _callback = nullptr;
    if (callback) callback(success);
}

void AdUnitBaseV4::LogFirebaseEvent(const std::string& eventName,
                                    const std::vector<platform::AnalyticsParameter>& parameters) {
    // The controller takes the event whenever there is one; the direct path serves only a unit
    // without a controller.
    if (_controller) {
        _controller->LogFirebaseEvent(eventName, parameters);
        return;
    }
    if (FirebaseManager::IsReady()) platform::Services::Analytics().LogEvent(eventName, parameters);
}

}  // namespace NewSDKV4
