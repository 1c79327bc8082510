// The small state holders of the multi-id controller: the state table, the flow flags, the set of
// pairs waiting for a delayed load, the id table and the shown-ad record.
#include <algorithm>

#include "ads/multi_id/AdFlowStateV4.h"
#include "ads/multi_id/AdRequestCooldownV4.h"
#include "ads/multi_id/AdStateManagerV4.h"
#include "ads/multi_id/AdTrackingV4.h"
#include "ads/multi_id/AdUnitIdResolverV4.h"
#include "platform/engine/Application.h"
#include "remote_config/FirebaseManager.h"

namespace NewSDKV4 {

// ---- AdStateManagerV4 ----

std::string AdStateManagerV4::Key(AdPlacementV4 placement, AdIdV4 adId) {
    std::string key = AdPlacementV4Name(placement);
    key += '_';
    key += AdIdV4Name(adId);
    return key;
}

AdStateInfoV4& AdStateManagerV4::GetOrCreate(AdPlacementV4 placement, AdIdV4 adId) {
    // The text key only finds the entry; the data lives in the deque, and the map stores its
    // position there.
    const std::string key = Key(placement, adId);
    auto it = _states.find(key);
    if (it != _states.end()) return _entries[it->second];
    // Appending to a deque leaves references to its existing elements valid, so callers may hold
    // one entry while another is made.
    AdStateInfoV4& entry = _entries.emplace_back();
    entry.Placement = placement;
    entry.AdId = adId;
    // The new entry is the last one: the third pair touched is stored under index 2. Indexes stay
    // right because entries are not removed.
    _states.emplace(key, _entries.size() - 1);
    return entry;
}

// Not const, like the three getters below: asking about an unknown pair makes its entry and so
// fixes its place in the walking order.
bool AdStateManagerV4::HasReady(AdPlacementV4 placement, AdIdV4 adId) {
    return GetOrCreate(placement, adId).IsReady;
}

bool AdStateManagerV4::IsLoading(AdPlacementV4 placement, AdIdV4 adId) {
    return GetOrCreate(placement, adId).IsLoading;
}

int32_t AdStateManagerV4::GetFailCount(AdPlacementV4 placement, AdIdV4 adId) {
    return GetOrCreate(placement, adId).FailCount;
}

double AdStateManagerV4::GetLoadedEcpm(AdPlacementV4 placement, AdIdV4 adId) {
    return GetOrCreate(placement, adId).LoadedEcpm;
}

void AdStateManagerV4::SetFailCount(AdPlacementV4 placement, AdIdV4 adId, int32_t failCount) {
    GetOrCreate(placement, adId).FailCount = failCount;
}

// FailCount is left alone, so the run of failures carries into the retry: after two failures the
// third attempt loads with a count of 2.
void AdStateManagerV4::MarkLoading(AdPlacementV4 placement, AdIdV4 adId) {
    AdStateInfoV4& e = GetOrCreate(placement, adId);
    e.LoadedEcpm = 0;
    e.IsLoading = true;
    e.IsReady = false;
}

void AdStateManagerV4::MarkLoaded(AdPlacementV4 placement, AdIdV4 adId, double ecpm) {
    AdStateInfoV4& e = GetOrCreate(placement, adId);
    e.LoadedEcpm = ecpm;
    e.IsLoading = false;
    e.IsReady = true;
    // A fill ends the run of failures, so the next failure counts as 1 again.
    e.FailCount = 0;
}

void AdStateManagerV4::MarkFailed(AdPlacementV4 placement, AdIdV4 adId) {
    AdStateInfoV4& e = GetOrCreate(placement, adId);
    e.IsLoading = false;
    e.IsReady = false;
    e.LoadedEcpm = 0;
    ++e.FailCount;
}

// Resets the pair as MarkFailed does but counts no failure, for cases where a load did not really
// fail.
void AdStateManagerV4::MarkNotReady(AdPlacementV4 placement, AdIdV4 adId) {
    AdStateInfoV4& e = GetOrCreate(placement, adId);
    e.IsLoading = false;
    e.IsReady = false;
    e.LoadedEcpm = 0;
}

// Walks the existing entries and makes none; a pair not touched yet simply does not count.
int32_t AdStateManagerV4::GetReadyCount(AdPlacementV4 placement) const {
    return static_cast<int32_t>(std::count_if(_entries.begin(), _entries.end(), [placement](const AdStateInfoV4& e) {
        return e.Placement == placement && e.IsReady;
    }));
}

bool AdStateManagerV4::IsCacheFull(AdPlacementV4 placement, int32_t cacheSize) const {
    // With cacheSize 2, one ready ad is not full and two are. A cacheSize of 0 stops at the first
    // test, otherwise an empty placement would count as full.
    return cacheSize >= 1 && GetReadyCount(placement) >= cacheSize;
}

const AdStateInfoV4* AdStateManagerV4::GetBestReadyCandidate(AdPlacementV4 placement) const {
    const AdStateInfoV4* best = nullptr;
    for (const AdStateInfoV4& e : _entries) {
        if (e.Placement != placement || !e.IsReady) continue;
        // The strict comparison keeps the earlier entry on a tie: for 3.5, 5 and 5 the second
        // entry wins. The result points into the table, so a later Mark call on that pair changes
        // what the caller sees.
        if (!best || e.LoadedEcpm > best->LoadedEcpm) best = &e;
    }
    return best;
}

const AdStateInfoV4* AdStateManagerV4::GetLowestReadyCandidate(AdPlacementV4 placement) const {
    const AdStateInfoV4* lowest = nullptr;
    for (const AdStateInfoV4& e : _entries) {
        if (e.Placement != placement || !e.IsReady) continue;
        // Strict here too: for 2, 2 and 4 the first entry is returned.
        if (!lowest || e.LoadedEcpm < lowest->LoadedEcpm) lowest = &e;
    }
    return lowest;
}

// ---- AdFlowStateV4 ----

void AdFlowStateV4::SetIsLoadedFirstTime(AdPlacementV4 placement, bool value) {
    _isLoadedFirstTime[placement] = value;
}

bool AdFlowStateV4::IsLoadedFirstTime(AdPlacementV4 placement) const {
    auto it = _isLoadedFirstTime.find(placement);
    // A placement that was not set reads as false, and looking it up adds nothing.
    return it != _isLoadedFirstTime.end() && it->second;
}

void AdFlowStateV4::SetWaitingToReset(AdPlacementV4 placement, AdIdV4 adId, bool value) {
    // Setting false keeps the key with a false flag, which IsWaitingToReset reads the same as a
    // missing key.
    _waitingToReset[{placement, adId}] = value;
}

bool AdFlowStateV4::IsWaitingToReset(AdPlacementV4 placement, AdIdV4 adId) const {
    auto it = _waitingToReset.find({placement, adId});
    return it != _waitingToReset.end() && it->second;
}

void AdFlowStateV4::SetOverload(AdPlacementV4 placement, AdIdV4 adId, bool value) {
    const Pair pair{placement, adId};
    // A known pair is updated in place, so it keeps its position when its flag is switched off and
    // on again. GetListOverLoadIds relies on that for its order: flag Id1, flag Id2, clear Id1,
    // flag Id1 again, and the list is still Id1, Id2.
    for (auto& [key, flag] : _isOverload) {
        if (key == pair) {
            flag = value;
            return;
        }
    }
    _isOverload.emplace_back(pair, value);
}

bool AdFlowStateV4::IsOverloadFlagged(AdPlacementV4 placement, AdIdV4 adId) const {
    const Pair pair{placement, adId};
    for (const auto& [key, flag] : _isOverload)
        if (key == pair) return flag;
    return false;
}

// Lists the flagged ids in the order their pairs were first set, not in AdIdHelperV4::All order;
// the result is empty when nothing is flagged.
std::vector<AdIdV4> AdFlowStateV4::GetListOverLoadIds(AdPlacementV4 placement) const {
    std::vector<AdIdV4> ids;
    for (const auto& [key, flag] : _isOverload)
        if (key.first == placement && flag) ids.push_back(key.second);
    return ids;
}

// ---- AdRequestCooldownV4 ----

bool AdRequestCooldownV4::IsWaiting(AdPlacementV4 placement, AdIdV4 adId) const {
    return _waitingToLoad.count({placement, adId}) != 0;
}

void AdRequestCooldownV4::SetWaiting(AdPlacementV4 placement, AdIdV4 adId, bool value) {
    // Both calls may be repeated: inserting a present pair or erasing an absent one changes
    // nothing, so WaitingCount counts a pair once.
    if (value) _waitingToLoad.insert({placement, adId});
    else _waitingToLoad.erase({placement, adId});
}

// ---- AdUnitIdResolverV4 ----

AdUnitIdResolverV4::AdUnitIdResolverV4(std::string interId1, std::string interId2, std::string interId3,
                                       std::string interId4, std::string rewardId1, std::string rewardId2,
                                       std::string rewardId3, std::string rewardId4)
    : _interIds{std::move(interId3), std::move(interId1), std::move(interId2), std::move(interId4)},
      _rewardIds{std::move(rewardId3), std::move(rewardId1), std::move(rewardId2), std::move(rewardId4)} {}

std::string AdUnitIdResolverV4::GetAdUnitId(AdPlacementV4 placement, AdIdV4 adId) const {
    // The enum value is the table index, and Id3 is 0, which is why the constructor puts the third
    // id first. Id1 reads slot 1 and Id4 slot 3. Reordering either side alone would request the
    // wrong ad unit.
    const auto index = static_cast<int32_t>(adId);
    // An enum can hold a value outside its names through a cast; such a value gives empty text
    // instead of reading past the table.
    if (index < 0 || index > 3) return {};
    return placement == AdPlacementV4::Inter ? _interIds[index] : _rewardIds[index];
}

bool AdUnitIdResolverV4::TryGetAdId(AdPlacementV4 placement, const std::string& adUnitId, AdIdV4& adId) const {
    // The output is set even on failure, so callers must test the result before they trust Id3.
    adId = AdIdV4::Id3;
    if (adUnitId.empty()) return false;
    const auto& ids = placement == AdPlacementV4::Inter ? _interIds : _rewardIds;
    // When two slots hold the same ad-unit id, the first in All order wins: text shared by Id1 and
    // Id3 resolves to Id1.
    for (AdIdV4 id : AdIdHelperV4::All) {
        const std::string& text = ids[static_cast<size_t>(id)];
        if (!text.empty() && text == adUnitId) {
            adId = id;
            return true;
        }
    }
    return false;
}

// ---- AdTrackingV4 ----

void AdTrackingV4::TrackShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId, double value) {
    if (adUnitId.empty()) return;
    // One record per placement and ad-unit id; the next show of the same id overwrites it.
    _lastShownRequestedEcpmByAdUnitId[{placement, adUnitId}] = value;
}

void AdTrackingV4::TrackShownTimestamps(AdPlacementV4 placement, const std::string& adUnitId,
                                        const std::string& request, const std::string& success) {
    if (adUnitId.empty()) return;
    // Both times are written together, so the pair read back belongs to one show.
    _lastShownRequestTimestampByAdUnitId[{placement, adUnitId}] = request;
    _lastShownSuccessTimestampByAdUnitId[{placement, adUnitId}] = success;
}

void AdTrackingV4::TrackShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId, int32_t value) {
    if (adUnitId.empty()) return;
    _lastShownRetryCountByAdUnitId[{placement, adUnitId}] = value;
}

namespace {
// Uses find because the maps are const here and a read must not add a key. A missing key gives the
// value type's default, 0 for numbers and empty text for strings.
template <class Map>
typename Map::mapped_type Read(const Map& map, AdPlacementV4 placement, const std::string& adUnitId) {
    auto it = map.find({placement, adUnitId});
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

double AdTrackingV4::GetLastShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId) const {
    return Read(_lastShownRequestedEcpmByAdUnitId, placement, adUnitId);
}

std::string AdTrackingV4::GetLastShownRequestTimestamp(AdPlacementV4 placement, const std::string& adUnitId) const {
    return Read(_lastShownRequestTimestampByAdUnitId, placement, adUnitId);
}

std::string AdTrackingV4::GetLastShownSuccessTimestamp(AdPlacementV4 placement, const std::string& adUnitId) const {
    return Read(_lastShownSuccessTimestampByAdUnitId, placement, adUnitId);
}

int32_t AdTrackingV4::GetLastShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId) const {
    return Read(_lastShownRetryCountByAdUnitId, placement, adUnitId);
}

void AdTrackingV4::SetUserProperty(const std::string& key, const std::string& value) {
    // The backend manager is gone while the app quits; nothing is sent then.
    if (platform::Application::isQuitting()) return;
    FirebaseManager::SetUserProperty(key, value);
}

}  // namespace NewSDKV4
