#pragma once
// The state entry of every (placement, id) pair of the multi-id controller: loading, ready, failed
// loads in a row and the eCPM of the ready ad. Entries are made on first use by any query or
// change, never removed, and walked in the order they were made, so ties between equal eCPMs go to
// the pair that was touched first.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

struct AdStateInfoV4 {
    AdPlacementV4 Placement = AdPlacementV4::Inter;
    AdIdV4 AdId = AdIdV4::Id3;
    bool IsLoading = false;
    bool IsReady = false;
    int32_t FailCount = 0;
    double LoadedEcpm = 0;
};

class AdStateManagerV4 {
  public:
    // "{placement}_{id}", e.g. "Inter_Id3".
    static std::string Key(AdPlacementV4 placement, AdIdV4 adId);

    // The entry of the pair (made when missing). The reference stays valid for the manager's life.
    AdStateInfoV4& GetOrCreate(AdPlacementV4 placement, AdIdV4 adId);

    bool HasReady(AdPlacementV4 placement, AdIdV4 adId);
    bool IsLoading(AdPlacementV4 placement, AdIdV4 adId);
    int32_t GetFailCount(AdPlacementV4 placement, AdIdV4 adId);
    double GetLoadedEcpm(AdPlacementV4 placement, AdIdV4 adId);
    void SetFailCount(AdPlacementV4 placement, AdIdV4 adId, int32_t failCount);

    // eCPM 0, loading, not ready.
    void MarkLoading(AdPlacementV4 placement, AdIdV4 adId);
    // eCPM set, ready, not loading, fail count 0.
    void MarkLoaded(AdPlacementV4 placement, AdIdV4 adId, double ecpm);
    // Not loading, not ready, eCPM 0, fail count + 1.
    void MarkFailed(AdPlacementV4 placement, AdIdV4 adId);
    // Not loading, not ready, eCPM 0; the fail count stays.
    void MarkNotReady(AdPlacementV4 placement, AdIdV4 adId);

    int32_t GetReadyCount(AdPlacementV4 placement) const;
    // Only a cacheSize of 1 or more can be full (0 or less: no limit).
    bool IsCacheFull(AdPlacementV4 placement, int32_t cacheSize) const;
    // The ready entry of the placement with the highest (lowest) eCPM, the first made on a tie;
    // nullptr when nothing of the placement is ready.
    const AdStateInfoV4* GetBestReadyCandidate(AdPlacementV4 placement) const;
    const AdStateInfoV4* GetLowestReadyCandidate(AdPlacementV4 placement) const;

    // Every entry in the order it was made (tests, diagnostics).
    const std::deque<AdStateInfoV4>& Entries() const { return _entries; }

  private:
    // The deque keeps references stable as entries are added; the index finds them by key.
    std::deque<AdStateInfoV4> _entries;
    std::unordered_map<std::string, size_t> _states;
};

}  // namespace NewSDKV4
